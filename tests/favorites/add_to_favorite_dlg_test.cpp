// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/file_lock.h"
#include "favorites/addtofavoritedlg.h"
#include "favorites/addtofavoritelistdlg.h"
#include "favorites/favoriteeditdlg.h"
#include "favorites/favorites_dialog_test_util.h"
#include "resources/resource_ids.h"
#include "support/dialog_driver.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <sys/file.h>
#include <unistd.h>

#include <memory>
#include <ostream>

using namespace Qt::Literals::StringLiterals;

namespace orvo::favorites::test {
namespace {

// A failing case prints as its label.
template <class Case>
    requires requires(const Case& c) { c.label; }
// The constraint limits this template to types with a label member, such as most of the case
// structs below. GoogleTest finds it by argument-dependent lookup, so it has to stay in the
// namespace of those structs.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.label;
}

using orvo::test::clickItem;
using orvo::test::itemText;
using orvo::test::showActive;
using orvo::test::typeInto;
using resources::kLocaleEnUs;
using resources::kLocaleInvariant;
using resources::kLocaleZhCn;
using resources::kLocaleZhTw;

// Used both as the address offered and as the address expected back, so the tests that use it also
// show that the dialog passes the address on unchanged.
const QString kNowPlaying = u"http://now.example/stream"_s;

// --- AddToFavoriteDlg ----------------------------------------------------------------------

class AddToFavoriteDlgTest : public FavoritesDialogTest {
protected:
    // Makes the dialog without showing it: its texts can be read at once, but a test that depends
    // on the focus must call showActive first. An empty fileName stands for path(), and an empty
    // currentName for a station that gave no name.
    std::unique_ptr<AddToFavoriteDlg> open(int localeId, const QString& currentAddress, const QString& fileName = {},
                                           const QString& currentName = {})
    {
        // The locale is set before the services are handed over, so the dialog finds the wanted
        // language from its construction on.
        m_services.locale = platform::SystemLocale(localeId);
        // Both callbacks hold their strings by value, so they stay valid after open returns. The
        // first also holds the fixture for its counter, so the dialog must not outlive the
        // fixture; the tests keep it in a local variable, which goes first.
        auto dialog = std::make_unique<AddToFavoriteDlg>(
            m_services.services(),
            [this, currentAddress] {
                ++m_addressReads;
                return currentAddress;
            },
            nullptr, fileName.isEmpty() ? path() : fileName, [currentName] { return currentName; });
        dialog->create();
        return dialog;
    }

    // Counts the calls of the address callback. GoogleTest builds a new fixture for each test, so
    // the count starts at 0 for each case.
    int m_addressReads = 0;
};

// The texts are UTF-8 and go through QString::fromUtf8 before they are compared. currentName is
// what the station reports and offeredName what the edit should show; they differ when the name is
// trimmed, replaced by the hint or dropped.
struct AddToFavoriteLanguageCase {
    const char* label;
    int localeId;
    const char* currentAddress;
    const char* currentName;
    const char* caption;
    const char* ok;
    const char* cancel;
    const char* nameLabel;
    const char* addressLabel;
    const char* offeredName; // what the name edit shows: the station's name or the hint
};

class AddToFavoriteDlgLanguageTest : public AddToFavoriteDlgTest,
                                     public ::testing::WithParamInterface<AddToFavoriteLanguageCase> {};

// Every language offers the playing address, with the station's name where it gave one and
// else a hint in the user's language; before any station was chosen both edits are empty.
TEST_P(AddToFavoriteDlgLanguageTest, ShowsTheTextsAndTheOfferOfItsLanguage)
{
    const AddToFavoriteLanguageCase& c = GetParam();
    // The empty third argument selects the fixture's own path(), which lets the station's name
    // follow as the fourth.
    const auto dialog = open(c.localeId, QString::fromUtf8(c.currentAddress), {}, QString::fromUtf8(c.currentName));

    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(itemText(*dialog, resources::IDOK), QString::fromUtf8(c.ok));
    EXPECT_EQ(itemText(*dialog, resources::IDCANCEL), QString::fromUtf8(c.cancel));
    EXPECT_EQ(itemText(*dialog, resources::IDC_LABEL_NAME), QString::fromUtf8(c.nameLabel));
    EXPECT_EQ(itemText(*dialog, resources::IDC_LABEL_ADDRESS), QString::fromUtf8(c.addressLabel));
    // The address decides first: with "" and "Stale Name" the edit stays empty. With an address, a
    // reported name wins over the hint and loses its outer spaces, so " 北京音乐广播 " is offered as
    // "北京音乐广播".
    EXPECT_EQ(itemText(*dialog, resources::IDC_EDIT1), QString::fromUtf8(c.offeredName));
    EXPECT_EQ(itemText(*dialog, resources::IDC_EDIT2), QString::fromUtf8(c.currentAddress));
    EXPECT_EQ(dialog->address(), QString::fromUtf8(c.currentAddress)) << "the fields follow the edits";
    // One read even after create() and address(): the offer is a snapshot of what was playing when
    // the dialog was made, and asking again could bring in another station's address.
    EXPECT_EQ(m_addressReads, 1);
}

// The hints are written out here, while AddToFavoriteHintTest takes them from the dialog's own
// constants. A changed wording in the dialog therefore fails in this table and not there.
constexpr const char* kChineseHint = "当前播放地址已经添加,仅需添加名字";
constexpr const char* kEnglishHint = "The address playing is filled in: type a name";

// Only the kLocaleZhCn rows expect Chinese; Taiwan and the invariant locale get the English texts.
// The name with "<FM> & more" must reach the edit as it is, with nothing escaped or taken for
// markup.
INSTANTIATE_TEST_SUITE_P(
    Languages, AddToFavoriteDlgLanguageTest,
    ::testing::Values(AddToFavoriteLanguageCase{"ChineseWhilePlaying", kLocaleZhCn, "http://now.example/stream", "",
                                                "添加到收藏夹", "保存到收藏夹", "算了", "名字", "地址", kChineseHint},
                      AddToFavoriteLanguageCase{"ChineseNamedStation", kLocaleZhCn, "http://now.example/stream",
                                                " 北京音乐广播 ", "添加到收藏夹", "保存到收藏夹", "算了", "名字",
                                                "地址", "北京音乐广播"},
                      AddToFavoriteLanguageCase{"ChineseBeforeAnyStation", kLocaleZhCn, "", "", "添加到收藏夹",
                                                "保存到收藏夹", "算了", "名字", "地址", ""},
                      AddToFavoriteLanguageCase{"EnglishWhilePlaying", kLocaleEnUs, "http://now.example/stream", "",
                                                "Dialog", "OK", "Cancel", "Name", "Address", kEnglishHint},
                      AddToFavoriteLanguageCase{"EnglishNamedStation", kLocaleEnUs, "http://now.example/stream",
                                                "Jazz <FM> & more", "Dialog", "OK", "Cancel", "Name", "Address",
                                                "Jazz <FM> & more"},
                      AddToFavoriteLanguageCase{"EnglishBeforeAnyStation", kLocaleEnUs, "", "Stale Name", "Dialog",
                                                "OK", "Cancel", "Name", "Address", ""},
                      AddToFavoriteLanguageCase{"Taiwan", kLocaleZhTw, "http://now.example/stream", "", "Dialog", "OK",
                                                "Cancel", "Name", "Address", kEnglishHint},
                      AddToFavoriteLanguageCase{"Invariant", kLocaleInvariant, "http://now.example/stream", "",
                                                "Dialog", "OK", "Cancel", "Name", "Address", kEnglishHint}),
    orvo::test::caseLabel<AddToFavoriteLanguageCase>);

struct HintCase {
    const char* label;
    int localeId;
    QString hint;
};

class AddToFavoriteHintTest : public AddToFavoriteDlgTest, public ::testing::WithParamInterface<HintCase> {};

// The hint must stay readable until the user goes to the name edit, so the focus starts on
// OK; entering the edit removes the hint but keeps the offered address.
TEST_P(AddToFavoriteHintTest, HintStaysUntilTheNameEditGetsTheFocus)
{
    // No station name is passed, so the name edit starts with the hint.
    const auto dialog = open(GetParam().localeId, kNowPlaying);
    // The dialog must be the active window before the focus is looked at:
    // QApplication::focusWidget() gives null while no widget of the program has the focus.
    ASSERT_TRUE(showActive(*dialog));
    EXPECT_EQ(QApplication::focusWidget(), dialog->GetDlgItem(resources::IDOK));
    EXPECT_EQ(itemText(*dialog, resources::IDC_EDIT1), GetParam().hint);

    // The hint is real text in the edit, not a placeholder, so the dialog itself has to remove it
    // when the focus arrives.
    dialog->GetDlgItem(resources::IDC_EDIT1)->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(itemText(*dialog, resources::IDC_EDIT1), QString());
    // The stored field has to be emptied along with the edit, or the hint could still be taken for
    // the name.
    EXPECT_EQ(dialog->name(), QString());
    EXPECT_EQ(itemText(*dialog, resources::IDC_EDIT2), kNowPlaying);
    EXPECT_EQ(dialog->address(), kNowPlaying);

    // A typed name survives leaving and re-entering the edit.
    orvo::test::typeKeys(dialog->GetDlgItem(resources::IDC_EDIT1), u"爵士"_s);
    // Leaving for OK and coming back brings a second focus-in. If the dialog cleared the edit each
    // time instead of only while it shows the hint, the typed name would be lost here.
    dialog->GetDlgItem(resources::IDOK)->setFocus(Qt::TabFocusReason);
    dialog->GetDlgItem(resources::IDC_EDIT1)->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(itemText(*dialog, resources::IDC_EDIT1), u"爵士"_s);

    // Saves through the same dialog, so the file proves that neither the hint nor an emptied name
    // got in on the way.
    clickItem(*dialog, resources::IDOK);
    EXPECT_EQ(ReadFavorites(path()), Stations({{u"爵士"_s, kNowPlaying}}));
}

INSTANTIATE_TEST_SUITE_P(Languages, AddToFavoriteHintTest,
                         ::testing::Values(HintCase{"Chinese", kLocaleZhCn, AddToFavoriteDlg::kHintText},
                                           HintCase{"English", kLocaleEnUs, AddToFavoriteDlg::kEnglishHintText}),
                         orvo::test::caseLabel<HintCase>);

// A station's own name is a name: Enter at once stores it with the address.
TEST_F(AddToFavoriteDlgTest, EnterAtOnceStoresTheStationsOwnName)
{
    const auto dialog = open(kLocaleEnUs, kNowPlaying, {}, u"Orvo Test Station"_s);
    ASSERT_TRUE(showActive(*dialog));
    // The key goes to whichever widget the dialog gave the focus, as it would for a user who
    // presses Enter without touching anything first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    EXPECT_EQ(ReadFavorites(path()), Stations({{u"Orvo Test Station"_s, kNowPlaying}}));
    EXPECT_FALSE(dialog->isVisible());
}

// nullptr and "" mean different things for the typed texts: nullptr leaves the offer alone, so the
// hint can still be there, while "" empties the edit. AddressButNoName uses "" to test a name that
// is really missing.
struct RefusalCase {
    const char* label;
    int languageId;
    const char* currentAddress;
    const char* typedName;    // typed over the offer; nullptr: the offer left as it is
    const char* typedAddress; // likewise
    const char* message;
    int focused; // the edit the user is sent to
};

class AddToFavoriteRefusalTest : public AddToFavoriteDlgTest, public ::testing::WithParamInterface<RefusalCase> {};

// A favorite without an address stopped the player when chosen, and one named by the untouched
// hint (or not at all) is a useless line in the menu: OK says what is missing in the user's
// language, writes nothing and keeps the dialog open with what was typed.
TEST_P(AddToFavoriteRefusalTest, RefusesAStationWithoutAddressOrName)
{
    const RefusalCase& c = GetParam();
    const auto dialog = open(c.languageId, QString::fromUtf8(c.currentAddress));
    ASSERT_TRUE(showActive(*dialog));
    // Skipping typeInto keeps the untouched hint in the edit, which is the state the two
    // UntouchedHint cases need.
    if (c.typedName != nullptr) {
        typeInto(*dialog, resources::IDC_EDIT1, QString::fromUtf8(c.typedName));
    }
    if (c.typedAddress != nullptr) {
        typeInto(*dialog, resources::IDC_EDIT2, QString::fromUtf8(c.typedAddress));
    }
    clickItem(*dialog, resources::IDOK);

    // The whole list is compared, so a second message would fail too. When both entries are
    // missing, as in the EmptyForm cases, only the address is asked for and the focus goes to
    // IDC_EDIT2.
    EXPECT_EQ(m_services.messages.texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(m_services.messages.shown().first().owner, dialog.get());
    // No file was written beforehand, so a refusal must not even leave an empty one behind.
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog->GetDlgItem(c.focused));
    if (c.typedName != nullptr) {
        EXPECT_EQ(itemText(*dialog, resources::IDC_EDIT1), QString::fromUtf8(c.typedName));
    }
}

// The address is judged without its blanks: three spaces with the name "Jazz" count as no address.
// Each message pairs with the edit that has to be filled in, the address with IDC_EDIT2 and the
// name with IDC_EDIT1.
INSTANTIATE_TEST_SUITE_P(Entries, AddToFavoriteRefusalTest,
                         ::testing::Values(RefusalCase{"EmptyFormEnglish", kLocaleEnUs, "", nullptr, nullptr,
                                                       "Type the station's address first.", resources::IDC_EDIT2},
                                           RefusalCase{"EmptyFormChinese", kLocaleZhCn, "", nullptr, nullptr,
                                                       "请先填写电台的地址。", resources::IDC_EDIT2},
                                           RefusalCase{"NameButBlankAddress", kLocaleEnUs, "", "Jazz", "   ",
                                                       "Type the station's address first.", resources::IDC_EDIT2},
                                           RefusalCase{"UntouchedHintChinese", kLocaleZhCn, "http://now.example/stream",
                                                       nullptr, nullptr, "请先填写电台的名字。", resources::IDC_EDIT1},
                                           RefusalCase{"UntouchedHintEnglish", kLocaleEnUs, "http://now.example/stream",
                                                       nullptr, nullptr, "Type a name for the station first.",
                                                       resources::IDC_EDIT1},
                                           RefusalCase{"AddressButNoName", kLocaleEnUs, "", "", "http://typed.example/",
                                                       "Type a name for the station first.", resources::IDC_EDIT1}),
                         orvo::test::caseLabel<RefusalCase>);

TEST_F(AddToFavoriteDlgTest, OkAppendsTheTypedStationShowsItsTitleAndCloses)
{
    // One station is there already, so the test can tell appending at the end from replacing the
    // list.
    writeFavorites({{u"Old"_s, u"http://old.example/"_s}});
    const auto dialog = open(kLocaleEnUs, kNowPlaying);
    ASSERT_TRUE(showActive(*dialog));
    typeInto(*dialog, resources::IDC_EDIT1, u"Jazz & Blues"_s);
    // The ampersands in name and address must survive the way into the XML file and back, where a
    // bare & is not allowed.
    typeInto(*dialog, resources::IDC_EDIT2, u"http://jazz.example/?a=1&b=2"_s);
    clickItem(*dialog, resources::IDOK);

    EXPECT_EQ(ReadFavorites(path()),
              Stations({{u"Old"_s, u"http://old.example/"_s}, {u"Jazz & Blues"_s, u"http://jazz.example/?a=1&b=2"_s}}));
    EXPECT_EQ(m_services.messages.texts(), QStringList({u"Jazz & Blues"_s}));
    // The confirmation is the dialog's own box with the application's name as its caption.
    EXPECT_EQ(m_services.messages.shown().first().owner, dialog.get());
    EXPECT_TRUE(m_services.messages.shown().first().caption.isEmpty());
    EXPECT_EQ(m_services.messages.shown().first().buttons, platform::MessageButtons::Ok);
    EXPECT_FALSE(dialog->isVisible());
    // Hiding alone would not tell OK from Cancel; callers can see from the result which way the
    // dialog was closed.
    EXPECT_EQ(dialog->result(), platform::IDOK);
}

TEST_F(AddToFavoriteDlgTest, CancelWritesNothing)
{
    const auto dialog = open(kLocaleZhCn, kNowPlaying);
    ASSERT_TRUE(showActive(*dialog));
    // With a name typed over the hint the entry is complete, so OK would have stored it. That
    // leaves Cancel as the reason that nothing is written.
    typeInto(*dialog, resources::IDC_EDIT1, u"Jazz"_s);
    clickItem(*dialog, resources::IDCANCEL);

    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_TRUE(m_services.messages.shown().isEmpty());
    EXPECT_FALSE(dialog->isVisible());
}

// On another program's Favorites.xml the OK does what the editor's OK does: the station is
// stored in a new file, and after its title a second box names the copy of the old file, in
// both languages, over the dialog.
TEST_F(AddToFavoriteDlgTest, OkOnAForeignFileStoresTheStationAndNamesTheBackup)
{
    // Well-formed XML with a root that is not a favorites list. It is compared byte for byte with
    // the backup later, so the CRLF line ends also show that the old file is copied and not
    // written anew.
    const QByteArray foreign = "<?xml version=\"1.0\"?>\r\n<Radio><Station title=\"Theirs\"/></Radio>\r\n";
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(foreign) == foreign.size());
    // QFile buffers what it writes, so the file is closed before the dialog gets to read it.
    file.close();

    const auto dialog = open(kLocaleZhCn, kNowPlaying);
    ASSERT_TRUE(showActive(*dialog));
    typeInto(*dialog, resources::IDC_EDIT1, u"爵士"_s);
    clickItem(*dialog, resources::IDOK);

    EXPECT_EQ(ReadFavorites(path()), Stations({{u"爵士"_s, kNowPlaying}}));
    EXPECT_EQ(readBytes(path() + u".bak"_s), foreign);
    // Fatal on failure, since first() and last() below stand for two different boxes only when
    // there are exactly two.
    ASSERT_EQ(m_services.messages.texts().size(), 2);
    EXPECT_EQ(m_services.messages.texts().first(), u"爵士"_s);
    const QString notice = m_services.messages.texts().last();
    EXPECT_TRUE(notice.contains(u"Favorites.xml.bak"_s) && notice.contains(u"kept as"_s) &&
                notice.contains(u"原文件已保存为"_s))
        << notice.toStdString();
    EXPECT_EQ(m_services.messages.shown().last().owner, dialog.get());
    EXPECT_FALSE(dialog->isVisible());
}

// A failed save names the file and keeps the dialog open with what the user typed.
TEST_F(AddToFavoriteDlgTest, FailedSaveIsReportedAndTheDialogStaysOpen)
{
    // No temporary file can be named beside a name this long (root ignores permissions).
    const QString longName = m_dir.filePath(QString(251, u'F') + u".xml"_s);
    // 251 letters and ".xml" make 255 bytes, the longest file name that common Linux file systems
    // accept. The file itself can exist, but a name with even one more character cannot.
    writeFavorites({{u"Old"_s, u"http://old.example/"_s}}, longName);
    const QByteArray before = readBytes(longName);

    // With an empty current address the dialog offers nothing, so both edits have to be typed in
    // for OK to get as far as saving.
    const auto dialog = open(kLocaleEnUs, {}, longName);
    ASSERT_TRUE(showActive(*dialog));
    typeInto(*dialog, resources::IDC_EDIT1, u"Jazz"_s);
    typeInto(*dialog, resources::IDC_EDIT2, u"http://jazz.example/"_s);
    clickItem(*dialog, resources::IDOK);

    ASSERT_EQ(m_services.messages.shown().size(), 1);
    EXPECT_TRUE(m_services.messages.texts().first().contains(longName));
    EXPECT_EQ(m_services.messages.shown().first().owner, dialog.get());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(itemText(*dialog, resources::IDC_EDIT1), u"Jazz"_s);
    EXPECT_EQ(itemText(*dialog, resources::IDC_EDIT2), u"http://jazz.example/"_s);
    // A failed save must leave the old list as it was, to the byte, and not cut short or empty.
    EXPECT_EQ(readBytes(longName), before);
}

// Another program holds the file's lock: OK gives up after a short wait, says the file is in
// use in both languages, and keeps what the user typed.
TEST_F(AddToFavoriteDlgTest, ALockHeldElsewhereIsReportedAndTheDialogKeepsTheEntries)
{
    writeFavorites({{u"Old"_s, u"http://old.example/"_s}});
    const QByteArray before = readBytes(path());
    // The lock is taken on a file named by lockFileName, not on the favorites file itself, so the
    // test has to lock that same name to get in the dialog's way.
    const int held = document::openLockFile(document::FileLock::lockFileName(path()));
    ASSERT_GE(held, 0);
    // flock ties the lock to this open file description. Another open of the same file conflicts
    // with it even within one process, so the test can play the other program without starting
    // one.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    const auto dialog = open(kLocaleZhCn, kNowPlaying);
    ASSERT_TRUE(showActive(*dialog));
    typeInto(*dialog, resources::IDC_EDIT1, u"Jazz"_s);
    // The descriptor stays open until the click has returned, because closing it releases the lock
    // and the save could then succeed.
    clickItem(*dialog, resources::IDOK);
    ::close(held);

    ASSERT_EQ(m_services.messages.shown().size(), 1);
    // The expected text comes from the document helpers, so this checks which failure is reported
    // and for which file, not the wording.
    EXPECT_EQ(m_services.messages.texts().first(),
              document::saveFailureText({false, document::lockBusyText(path())}, path()));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(itemText(*dialog, resources::IDC_EDIT1), u"Jazz"_s);
    EXPECT_EQ(itemText(*dialog, resources::IDC_EDIT2), kNowPlaying);
    EXPECT_EQ(readBytes(path()), before);
}

// --- AddToFavoriteListDlg ------------------------------------------------------------------

class AddToFavoriteListDlgTest : public FavoritesDialogTest {
protected:
    // This dialog is given no address, name or file: its result leaves through NewFavoriteSlot,
    // and the tests look there instead of reading a file.
    std::unique_ptr<AddToFavoriteListDlg> open(int localeId)
    {
        m_services.locale = platform::SystemLocale(localeId);
        auto dialog = std::make_unique<AddToFavoriteListDlg>(m_services.services());
        dialog->create();
        return dialog;
    }
};

struct ListLanguageCase {
    const char* label;
    int localeId;
    const char* caption;
    const char* ok;
    const char* cancel;
    const char* name;
    const char* address;
    const char* detail;
};

class AddToFavoriteListDlgLanguageTest : public AddToFavoriteListDlgTest,
                                         public ::testing::WithParamInterface<ListLanguageCase> {};

TEST_P(AddToFavoriteListDlgLanguageTest, ShowsTheTextsOfItsLanguage)
{
    const ListLanguageCase& c = GetParam();
    const auto dialog = open(c.localeId);
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(itemText(*dialog, resources::IDOK), QString::fromUtf8(c.ok));
    EXPECT_EQ(itemText(*dialog, resources::IDCANCEL), QString::fromUtf8(c.cancel));
    EXPECT_EQ(itemText(*dialog, resources::IDC_LABEL_NAME), QString::fromUtf8(c.name));
    EXPECT_EQ(itemText(*dialog, resources::IDC_LABEL_ADDRESS), QString::fromUtf8(c.address));
    EXPECT_EQ(itemText(*dialog, resources::IDC_LABEL_DETAIL), QString::fromUtf8(c.detail));
    // Unlike AddToFavoriteDlg, this dialog offers nothing, so its edits start empty in each
    // language.
    for (const int edit : {resources::IDC_EDIT1, resources::IDC_EDIT_ADDRESS, resources::IDC_EDIT_DETAIL}) {
        EXPECT_EQ(itemText(*dialog, edit), QString());
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, AddToFavoriteListDlgLanguageTest,
                         ::testing::Values(ListLanguageCase{"Chinese", kLocaleZhCn, "添加到收藏夹列表", "保存到收藏夹",
                                                            "算了", "名字", "地址", "备注"},
                                           ListLanguageCase{"English", kLocaleEnUs, "Add To Favorites List", "OK",
                                                            "Cancel", "Name", "Address", "Detail"},
                                           ListLanguageCase{"Taiwan", kLocaleZhTw, "Add To Favorites List", "OK",
                                                            "Cancel", "Name", "Address", "Detail"}),
                         orvo::test::caseLabel<ListLanguageCase>);

// posted says whether OK should hand the entry over; the test takes both the dialog's visibility
// and the content of the slot from it.
struct ListOkCase {
    const char* label;
    const char* name;
    const char* address;
    bool posted;
};

class AddToFavoriteListDlgOkTest : public AddToFavoriteListDlgTest, public ::testing::WithParamInterface<ListOkCase> {};

// An incomplete entry is refused without a word: the dialog just stays as it is.
TEST_P(AddToFavoriteListDlgOkTest, PostsOnlyANameWithAnAddress)
{
    const ListOkCase& c = GetParam();
    const auto dialog = open(kLocaleEnUs);
    ASSERT_TRUE(showActive(*dialog));
    typeInto(*dialog, resources::IDC_EDIT1, QString::fromUtf8(c.name));
    typeInto(*dialog, resources::IDC_EDIT_ADDRESS, QString::fromUtf8(c.address));
    // The detail is filled in for each case to show that it has no say in whether the entry is
    // posted and does not reach the Station, which is compared by name and address.
    typeInto(*dialog, resources::IDC_EDIT_DETAIL, u"kept nowhere"_s);
    clickItem(*dialog, resources::IDOK);

    EXPECT_TRUE(m_services.messages.shown().isEmpty());
    EXPECT_EQ(dialog->isVisible(), !c.posted);
    // The slot is shared by the whole process. Taking the entry before the branch empties it in
    // both cases, so a posted entry does not leak into the next test.
    const std::optional<Station> entry = NewFavoriteSlot::instance().take();
    if (c.posted) {
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(*entry, (Station{QString::fromUtf8(c.name), QString::fromUtf8(c.address)}));
    } else {
        EXPECT_FALSE(entry.has_value());
        EXPECT_EQ(itemText(*dialog, resources::IDC_EDIT1), QString::fromUtf8(c.name));
        EXPECT_EQ(itemText(*dialog, resources::IDC_EDIT_ADDRESS), QString::fromUtf8(c.address));
        EXPECT_EQ(itemText(*dialog, resources::IDC_EDIT_DETAIL), u"kept nowhere"_s);
    }
}

// The Spaces row marks the difference from AddToFavoriteDlg: here a single blank counts as filled
// in, so " " with " " is posted as it stands.
INSTANTIATE_TEST_SUITE_P(Entries, AddToFavoriteListDlgOkTest,
                         ::testing::Values(ListOkCase{"NameWithoutAddress", "Jazz", "", false},
                                           ListOkCase{"AddressWithoutName", "", "http://jazz.example/", false},
                                           ListOkCase{"Nothing", "", "", false}, ListOkCase{"Spaces", " ", " ", true},
                                           ListOkCase{"Complete", "Jazz", "http://jazz.example/", true}),
                         orvo::test::caseLabel<ListOkCase>);

TEST_F(AddToFavoriteListDlgTest, CancelPostsNothing)
{
    const auto dialog = open(kLocaleEnUs);
    ASSERT_TRUE(showActive(*dialog));
    typeInto(*dialog, resources::IDC_EDIT1, u"Jazz"_s);
    typeInto(*dialog, resources::IDC_EDIT_ADDRESS, u"http://jazz.example/"_s);
    clickItem(*dialog, resources::IDCANCEL);

    // pending() only looks and leaves an entry in place. The form was complete, so OK would have
    // posted it.
    EXPECT_FALSE(NewFavoriteSlot::instance().pending());
    EXPECT_FALSE(dialog->isVisible());
}

// Its colours are the system's even with the theme on: it never even asks.
TEST_F(AddToFavoriteListDlgTest, IsNeverThemed)
{
    orvo::test::FakeDialogTheme theme;
    // Prepares a glaring answer for each kind from 0 up to Static, so that a dialog that did ask
    // would turn red whichever kind it asked for.
    for (int kind = 0; kind <= static_cast<int>(platform::CtlColor::Static); ++kind) {
        theme.setAnswer(resources::IDD_ADDTOFAVORITELIST, static_cast<platform::CtlColor>(kind),
                        {QBrush(Qt::red), QColor(Qt::yellow)});
    }
    // The theme is set before the dialog is made, so the dialog could find it. As a local declared
    // earlier, it also outlives the dialog.
    m_services.setTheme(&theme);
    const auto dialog = open(kLocaleEnUs);
    // Colours are needed when a widget paints. Without showing and repainting, a count of zero
    // questions would prove little.
    dialog->show();
    dialog->repaint();

    EXPECT_EQ(theme.questions, 0);
    EXPECT_NE(dialog->palette().window().color(), QColor(Qt::red));
}

// Every favorites dialog but the list dialog carries the application's icon.
TEST_F(AddToFavoriteListDlgTest, IsTheOneWithoutTheApplicationIcon)
{
    // QWidget::windowIcon() falls back to the application's icon when a widget has none of its
    // own, so with one set the list dialog would seem to have an icon too.
    ASSERT_TRUE(QApplication::windowIcon().isNull()) << "an icon of the whole test program would hide the difference";
    const auto list = open(kLocaleEnUs);
    // The address callback returns an empty string and nothing is saved; this dialog and the
    // editor are created only to have their icons compared with the list dialog's.
    AddToFavoriteDlg add(
        m_services.services(), [] { return QString(); }, nullptr, path());
    add.create();
    FavoriteEditDlg editor(m_services.services(), nullptr, path());
    editor.create();

    EXPECT_TRUE(list->windowIcon().isNull());
    EXPECT_FALSE(add.windowIcon().isNull());
    EXPECT_FALSE(editor.windowIcon().isNull());
}

// --- NewFavoriteSlot -----------------------------------------------------------------------

TEST(NewFavoriteSlotTest, HoldsOneEntryTheLatestPost)
{
    // The slot is a single object for the whole process, so an entry left by an earlier test is
    // cleared before anything is checked.
    NewFavoriteSlot& slot = NewFavoriteSlot::instance();
    slot.clear();
    EXPECT_FALSE(slot.take().has_value());

    slot.post({u"First"_s, u"http://1.example/"_s});
    // Posted while the first entry is still waiting: the slot keeps no queue, so "First" is
    // dropped and can no longer be taken.
    slot.post({u"Second"_s, u"http://2.example/"_s});
    EXPECT_TRUE(slot.pending());
    // An optional equals a plain value only when it holds one, so this checks both that there is
    // an entry and which one it is.
    EXPECT_EQ(slot.take(), (Station{u"Second"_s, u"http://2.example/"_s}));
    EXPECT_FALSE(slot.pending());
    // Taking hands the entry over once; a second take finds nothing, so one post cannot add the
    // same station twice.
    EXPECT_FALSE(slot.take().has_value());
}

} // namespace
} // namespace orvo::favorites::test
