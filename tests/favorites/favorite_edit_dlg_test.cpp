// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "favorites/addtofavoritelistdlg.h"
#include "favorites/favoriteeditdlg.h"
#include "favorites/favorites_dialog_test_util.h"
#include "platform/list_view.h"
#include "resources/resource_ids.h"
#include "support/dialog_driver.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <memory>
#include <ostream>

using namespace Qt::Literals::StringLiterals;

namespace orvo::favorites::test {
namespace {

// A failing case prints as its label.
template <class Case>
    requires requires(const Case& c) { c.label; }
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.label;
}

using orvo::test::clickItem;
using orvo::test::Column;
using orvo::test::itemText;
using orvo::test::showActive;
using orvo::test::tickedRows;
using orvo::test::typeInto;
using platform::ListView;
using platform::MessageAnswer;
using platform::MessageButtons;
using Rows = QList<station_list::StationRow>;

const Stations kFive{
    {u"Zero"_s, u"http://0.example/"_s},  {u"One"_s, u"http://1.example/"_s},  {u"Two"_s, u"http://2.example/"_s},
    {u"Three"_s, u"http://3.example/"_s}, {u"Four"_s, u"http://4.example/"_s},
};

Rows rowsOf(const Stations& stations)
{
    Rows rows;
    for (const FavoriteStation& station : stations) {
        rows.append({station.title, station.address});
    }
    return rows;
}

// Stations `indexes` of kFive, in that order.
Stations pick(const QList<int>& indexes)
{
    Stations stations;
    for (const int index : indexes) {
        stations.append(kFive.at(index));
    }
    return stations;
}

class FavoriteEditDlgTest : public FavoritesDialogTest {
protected:
    std::unique_ptr<FavoriteEditDlg> open(int languageId = platform::kLangEnglish, const QString& fileName = {})
    {
        m_services.language.setId(languageId);
        auto dialog =
            std::make_unique<FavoriteEditDlg>(m_services.services(), nullptr, fileName.isEmpty() ? path() : fileName);
        dialog->create();
        EXPECT_TRUE(showActive(*dialog));
        return dialog;
    }
    std::unique_ptr<FavoriteEditDlg> openOnFive()
    {
        writeFavorites(kFive);
        return open();
    }
};

struct EditorLanguageCase {
    const char* label;
    int languageId;
    QList<Column> columns;
    const char* caption;
    const char* ok;
    const char* addNew;
    const char* instead;
    const char* inlineOk;
    const char* editLabel;
};

class FavoriteEditDlgLanguageTest : public FavoriteEditDlgTest,
                                    public ::testing::WithParamInterface<EditorLanguageCase> {};

TEST_P(FavoriteEditDlgLanguageTest, ShowsTheColumnsAndTextsOfItsLanguage)
{
    const EditorLanguageCase& c = GetParam();
    writeFavorites(pick({0}));
    const auto dialog = open(c.languageId);
    EXPECT_EQ(orvo::test::columns(*dialog->list()), c.columns);
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(itemText(*dialog, res::IDOK), QString::fromUtf8(c.ok));
    EXPECT_EQ(itemText(*dialog, res::IDC_BUTTON_ADDNEW), QString::fromUtf8(c.addNew));
    EXPECT_EQ(itemText(*dialog, res::IDC_BUTTON_INSTEAD), QString::fromUtf8(c.instead));
    EXPECT_EQ(itemText(*dialog, res::IDC_BUTTON_INLINEOK), QString::fromUtf8(c.inlineOk));
    EXPECT_EQ(itemText(*dialog, res::IDC_LABEL_EDIT), QString::fromUtf8(c.editLabel));

    // The label is shown whole, beside the name edit.
    orvo::test::doubleClickRow(*dialog->list(), 0);
    const auto* label = dialog->item<QLabel>(res::IDC_LABEL_EDIT);
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
    EXPECT_GE(label->x(), 0);
    EXPECT_LT(label->geometry().right(), dialog->GetDlgItem(res::IDC_EDIT1)->x());
}

const QList<Column> kEnglishColumns{{u"  "_s, 30}, {u"Name"_s, 100}, {u"Address"_s, 340}};

INSTANTIATE_TEST_SUITE_P(
    Languages, FavoriteEditDlgLanguageTest,
    ::testing::Values(EditorLanguageCase{"Chinese",
                                         platform::kLangChinese,
                                         {{u"选"_s, 25}, {u"名字"_s, 100}, {u"地址"_s, 340}},
                                         "收藏夹编辑",
                                         "完成",
                                         "添加新列表",
                                         "交换位置",
                                         "完成",
                                         "编辑所选"},
                      EditorLanguageCase{"English", platform::kLangEnglish, kEnglishColumns, "Favorite Edit", "OK",
                                         "Add New", "Instead", "OK", "Edit"},
                      EditorLanguageCase{"Taiwan", platform::kLangTaiwan, kEnglishColumns, "Favorite Edit", "OK",
                                         "Add New", "Instead", "OK", "Edit"}),
    orvo::test::caseLabel<EditorLanguageCase>);

TEST_F(FavoriteEditDlgTest, OpensWithTheFileStationsUntickedAndTheFocusOnOk)
{
    const auto dialog = openOnFive();
    const ListView& list = *dialog->list();
    EXPECT_EQ(dialog->rows(), rowsOf(kFive));
    for (int row = 0; row < list.itemCount(); ++row) {
        EXPECT_EQ(list.itemText(row, 0), QString()) << row;
        EXPECT_FALSE(list.check(row)) << row;
    }
    for (const int id : {res::IDC_EDIT1, res::IDC_EDIT2, res::IDC_BUTTON_INLINEOK, res::IDC_LABEL_EDIT}) {
        EXPECT_FALSE(dialog->GetDlgItem(id)->isVisible()) << id;
    }
    EXPECT_EQ(QApplication::focusWidget(), dialog->GetDlgItem(res::IDOK));
    EXPECT_TRUE(dialog->hasTimer(FavoriteEditDlg::kSlotTimerId));
}

TEST_F(FavoriteEditDlgTest, MissingFileShowsNoRowsAndOkLeavesAFileWithoutStations)
{
    const auto dialog = open();
    EXPECT_EQ(dialog->list()->itemCount(), 0);
    clickItem(*dialog, res::IDOK);

    EXPECT_TRUE(QFile::exists(path()));
    EXPECT_TRUE(ReadFavorites(path()).isEmpty());
    EXPECT_FALSE(dialog->isVisible());
}

// --- Hand-over from the add dialog ---------------------------------------------------------

TEST_F(FavoriteEditDlgTest, EachTickTakesAtMostOneEntryTheLatest)
{
    writeFavorites(pick({0}));
    const auto dialog = open();
    NewFavoriteSlot& slot = NewFavoriteSlot::instance();

    slot.post(u"A"_s, u"http://a.example/"_s);
    dialog->takePendingEntry();
    slot.post(u"B"_s, u"http://b.example/"_s);
    slot.post(u"C"_s, u"http://c.example/"_s);
    dialog->takePendingEntry();
    dialog->takePendingEntry();

    EXPECT_EQ(dialog->rows(), Rows({{u"Zero"_s, u"http://0.example/"_s},
                                    {u"A"_s, u"http://a.example/"_s},
                                    {u"C"_s, u"http://c.example/"_s}}));
    EXPECT_EQ(dialog->list()->itemText(1, 0), QString());
    EXPECT_FALSE(dialog->list()->check(1));
    EXPECT_FALSE(slot.pending());
    // Taken into the list, not into the file.
    EXPECT_EQ(ReadFavorites(path()), pick({0}));
}

TEST_F(FavoriteEditDlgTest, OpeningDropsAnEntryPostedBefore)
{
    NewFavoriteSlot::instance().post(u"Stale"_s, u"http://stale.example/"_s);
    const auto dialog = open();
    dialog->takePendingEntry();
    EXPECT_EQ(dialog->list()->itemCount(), 0);
}

// The one test that waits for the real timer, to prove it is wired to the slot.
TEST_F(FavoriteEditDlgTest, TimerTakesThePostedEntry)
{
    const auto dialog = open();
    NewFavoriteSlot::instance().post(u"A"_s, u"http://a.example/"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->list()->itemCount() == 1; }, 3000));
}

// Add New, fill in, OK: the entry shows up as the last row, and Cancel on the editor drops it.
TEST_F(FavoriteEditDlgTest, AddNewEntryBecomesTheLastRowAndCancelDropsIt)
{
    const auto dialog = openOnFive();
    const QByteArray before = readBytes(path());
    clickItem(*dialog, res::IDC_BUTTON_ADDNEW);
    auto* add = dialog->findChild<AddToFavoriteListDlg*>();
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->isVisible());
    ASSERT_TRUE(showActive(*add));
    typeInto(*add, res::IDC_EDIT1, u"New"_s);
    typeInto(*add, res::IDC_EDIT_ADDRESS, u"http://new.example/"_s);
    typeInto(*add, res::IDC_EDIT_DETAIL, u"a detail"_s);
    clickItem(*add, res::IDOK);
    dialog->takePendingEntry();

    EXPECT_EQ(dialog->rows().last(), (station_list::StationRow{u"New"_s, u"http://new.example/"_s}));
    clickItem(*dialog, res::IDCANCEL);
    EXPECT_EQ(readBytes(path()), before);
}

// --- Delete and Instead --------------------------------------------------------------------

struct DeleteCase {
    const char* label;
    QList<int> ticked;
    QList<int> remaining;
};

class FavoriteEditDlgDeleteTest : public FavoriteEditDlgTest, public ::testing::WithParamInterface<DeleteCase> {};

// Ticked rows go, wherever they are, without a question; OK then writes exactly the rest.
TEST_P(FavoriteEditDlgDeleteTest, RemovesEveryTickedRow)
{
    const DeleteCase& c = GetParam();
    const auto dialog = openOnFive();
    orvo::test::tickRows(*dialog->list(), c.ticked);
    clickItem(*dialog, res::IDC_BUTTON_DELETE);

    EXPECT_TRUE(m_services.messages.shown().isEmpty());
    EXPECT_EQ(dialog->rows(), rowsOf(pick(c.remaining)));
    clickItem(*dialog, res::IDOK);
    EXPECT_EQ(ReadFavorites(path()), pick(c.remaining));
}

INSTANTIATE_TEST_SUITE_P(Ticks, FavoriteEditDlgDeleteTest,
                         ::testing::Values(DeleteCase{"None", {}, {0, 1, 2, 3, 4}},
                                           DeleteCase{"One", {1}, {0, 2, 3, 4}},
                                           DeleteCase{"TwoAdjacent", {2, 3}, {0, 1, 4}},
                                           DeleteCase{"ThreeApart", {0, 2, 4}, {1, 3}},
                                           DeleteCase{"All", {0, 1, 2, 3, 4}, {}}),
                         orvo::test::caseLabel<DeleteCase>);

struct InsteadCase {
    const char* label;
    QList<int> ticked;
    int messages;
    QList<int> tickedAfter;
    QList<int> order;
};

class FavoriteEditDlgInsteadTest : public FavoriteEditDlgTest, public ::testing::WithParamInterface<InsteadCase> {};

// Only the texts move; with a third ticked row the user is told once, every tick goes, and
// the first two are still exchanged.
TEST_P(FavoriteEditDlgInsteadTest, ExchangesTheFirstTwoTickedRows)
{
    const InsteadCase& c = GetParam();
    writeFavorites(kFive + Stations{{u"Five"_s, u"http://5.example/"_s}});
    const auto dialog = open();
    orvo::test::tickRows(*dialog->list(), c.ticked);
    clickItem(*dialog, res::IDC_BUTTON_INSTEAD);

    ASSERT_EQ(m_services.messages.shown().size(), c.messages);
    for (const auto& shown : m_services.messages.shown()) {
        EXPECT_EQ(shown.text, u"只能选择二个"_s);
        EXPECT_EQ(shown.buttons, MessageButtons::Ok);
    }
    EXPECT_EQ(tickedRows(*dialog->list()), c.tickedAfter);
    Stations expected = pick(c.order);
    expected.append({u"Five"_s, u"http://5.example/"_s});
    EXPECT_EQ(dialog->rows(), rowsOf(expected));
}

INSTANTIATE_TEST_SUITE_P(Ticks, FavoriteEditDlgInsteadTest,
                         ::testing::Values(InsteadCase{"None", {}, 0, {}, {0, 1, 2, 3, 4}},
                                           InsteadCase{"One", {1}, 0, {1}, {0, 1, 2, 3, 4}},
                                           InsteadCase{"Two", {1, 3}, 0, {1, 3}, {0, 3, 2, 1, 4}},
                                           InsteadCase{"Three", {1, 3, 5}, 1, {}, {0, 3, 2, 1, 4}},
                                           InsteadCase{"Four", {0, 1, 2, 4}, 1, {}, {1, 0, 2, 3, 4}}),
                         orvo::test::caseLabel<InsteadCase>);

// --- Inline editing ------------------------------------------------------------------------

struct InlineCase {
    const char* label;
    const char* name;
    const char* address;
};

class FavoriteEditDlgInlineTest : public FavoriteEditDlgTest, public ::testing::WithParamInterface<InlineCase> {};

TEST_P(FavoriteEditDlgInlineTest, AppliedEditIsStoredByOk)
{
    const InlineCase& c = GetParam();
    const auto dialog = openOnFive();
    orvo::test::doubleClickRow(*dialog->list(), 1);
    for (const int id : {res::IDC_EDIT1, res::IDC_EDIT2, res::IDC_BUTTON_INLINEOK, res::IDC_LABEL_EDIT}) {
        EXPECT_TRUE(dialog->GetDlgItem(id)->isVisible()) << id;
    }
    EXPECT_EQ(itemText(*dialog, res::IDC_EDIT1), u"One"_s);
    EXPECT_EQ(itemText(*dialog, res::IDC_EDIT2), u"http://1.example/"_s);

    typeInto(*dialog, res::IDC_EDIT1, QString::fromUtf8(c.name));
    typeInto(*dialog, res::IDC_EDIT2, QString::fromUtf8(c.address));
    clickItem(*dialog, res::IDC_BUTTON_INLINEOK);
    for (const int id : {res::IDC_EDIT1, res::IDC_EDIT2, res::IDC_BUTTON_INLINEOK, res::IDC_LABEL_EDIT}) {
        EXPECT_FALSE(dialog->GetDlgItem(id)->isVisible()) << id;
    }
    const FavoriteStation edited{QString::fromUtf8(c.name), QString::fromUtf8(c.address)};
    EXPECT_EQ(dialog->rows().at(1), (station_list::StationRow{edited.title, edited.address}));

    clickItem(*dialog, res::IDOK);
    EXPECT_EQ(ReadFavorites(path()), Stations({kFive.at(0), edited, kFive.at(2), kFive.at(3), kFive.at(4)}));
}

INSTANTIATE_TEST_SUITE_P(Edits, FavoriteEditDlgInlineTest,
                         ::testing::Values(InlineCase{"NewTexts", "Renamed & Co", "http://renamed.example/<x>"},
                                           InlineCase{"Emptied", "", ""}),
                         orvo::test::caseLabel<InlineCase>);

TEST_F(FavoriteEditDlgTest, DoubleClickBelowTheRowsOpensNothing)
{
    writeFavorites(pick({0, 1}));
    const auto dialog = open();
    ListView& list = *dialog->list();
    orvo::test::doubleClickAt(list, QPoint(10, list.viewport()->height() - 3));
    EXPECT_FALSE(dialog->GetDlgItem(res::IDC_EDIT1)->isVisible());
}

// Unsaved typing is lost when the inline editor moves to another row.
TEST_F(FavoriteEditDlgTest, DoubleClickOnAnotherRowMovesTheInlineEditor)
{
    const auto dialog = openOnFive();
    orvo::test::doubleClickRow(*dialog->list(), 0);
    typeInto(*dialog, res::IDC_EDIT1, u"Typed"_s);
    orvo::test::doubleClickRow(*dialog->list(), 3);
    EXPECT_EQ(itemText(*dialog, res::IDC_EDIT1), u"Three"_s);
    EXPECT_EQ(itemText(*dialog, res::IDC_EDIT2), u"http://3.example/"_s);

    clickItem(*dialog, res::IDC_BUTTON_INLINEOK);
    EXPECT_EQ(dialog->rows(), rowsOf(kFive));
}

// Enter in the inline editor is the dialog's Enter: OK saves the rows without that edit.
TEST_F(FavoriteEditDlgTest, EnterWhileTypingInTheInlineEditorConfirmsTheEditor)
{
    const auto dialog = openOnFive();
    orvo::test::doubleClickRow(*dialog->list(), 2);
    auto* name = dialog->item<QLineEdit>(res::IDC_EDIT1);
    name->setFocus();
    typeInto(*dialog, res::IDC_EDIT1, u"Unapplied"_s);
    QTest::keyClick(name, Qt::Key_Return);

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), platform::IDOK);
    EXPECT_EQ(ReadFavorites(path()), kFive);
}

// --- All Delete, Cancel, failures ----------------------------------------------------------

struct AllDeleteCase {
    const char* label;
    int languageId;
    MessageAnswer answer;
    const char* question;
    bool emptied;
};

class FavoriteEditDlgAllDeleteTest : public FavoriteEditDlgTest, public ::testing::WithParamInterface<AllDeleteCase> {};

// One question; the list empties, the file waits for OK.
TEST_P(FavoriteEditDlgAllDeleteTest, EmptiesTheListAfterYes)
{
    const AllDeleteCase& c = GetParam();
    writeFavorites(kFive);
    const QByteArray before = readBytes(path());
    const auto dialog = open(c.languageId);
    m_services.messages.queueAnswer(c.answer);
    clickItem(*dialog, res::IDC_BUTTON_ALLDELETE);

    ASSERT_EQ(m_services.messages.shown().size(), 1);
    EXPECT_EQ(m_services.messages.shown().first().text, QString::fromUtf8(c.question));
    EXPECT_EQ(m_services.messages.shown().first().buttons, MessageButtons::YesNo);
    EXPECT_EQ(dialog->list()->itemCount(), c.emptied ? 0 : kFive.size());
    EXPECT_EQ(readBytes(path()), before);

    clickItem(*dialog, res::IDOK);
    EXPECT_EQ(ReadFavorites(path()), c.emptied ? Stations() : kFive);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FavoriteEditDlgAllDeleteTest,
    ::testing::Values(
        AllDeleteCase{"EnglishYes", platform::kLangEnglish, MessageAnswer::Yes, "Delete all favorites?", true},
        AllDeleteCase{"EnglishNo", platform::kLangEnglish, MessageAnswer::No, "Delete all favorites?", false},
        AllDeleteCase{"ChineseYes", platform::kLangChinese, MessageAnswer::Yes, "删除全部收藏?", true},
        AllDeleteCase{"ChineseNo", platform::kLangChinese, MessageAnswer::No, "删除全部收藏?", false}),
    orvo::test::caseLabel<AllDeleteCase>);

TEST_F(FavoriteEditDlgTest, CancelWritesNothing)
{
    writeFavorites(kFive);
    const QByteArray before = readBytes(path());
    const auto dialog = open();
    orvo::test::tickRows(*dialog->list(), {0, 1});
    clickItem(*dialog, res::IDC_BUTTON_DELETE);
    clickItem(*dialog, res::IDCANCEL);

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(readBytes(path()), before);
}

// A save that fails names the file and keeps the editor open with its rows.
TEST_F(FavoriteEditDlgTest, FailedSaveIsReportedAndTheEditorStaysOpen)
{
    // No temporary file can be named beside a name this long (root ignores permissions).
    const QString longName = m_dir.filePath(QString(251, u'F') + u".xml"_s);
    writeFavorites(kFive, longName);
    const QByteArray before = readBytes(longName);
    const auto dialog = open(platform::kLangEnglish, longName);
    orvo::test::tickRows(*dialog->list(), {4});
    clickItem(*dialog, res::IDC_BUTTON_DELETE);
    clickItem(*dialog, res::IDOK);

    ASSERT_EQ(m_services.messages.shown().size(), 1);
    EXPECT_TRUE(m_services.messages.texts().first().contains(longName));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->rows(), rowsOf(pick({0, 1, 2, 3})));
    EXPECT_EQ(readBytes(longName), before);
}

} // namespace
} // namespace orvo::favorites::test
