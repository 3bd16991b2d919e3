// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/foreign_file.h"
#include "overtime/addplaylistdlg.h"
#include "overtime/overtime_dialog_test_util.h"
#include "overtime/playlistdlg.h"
#include "platform/list_view.h"
#include "resources/resource_ids.h"
#include "station_list/sample_stations.h"
#include "support/dialog_driver.h"

#include <QApplication>
#include <QFile>

#include <memory>
#include <ostream>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace orvo::overtime::test {
namespace {

// A failing case prints as its label.
template <class Case>
    requires requires(const Case& c) { c.label; }
// Drives the playlist editor through its controls, with message boxes faked, and checks both its
// rows and the Playlist.xml it leaves behind. Where a test needs a file, it writes it before
// open(), then queues the answers, clicks, and looks at the recorded boxes and the file. Edits and
// new rows are checked in the file after OK, while a confirmed All Delete writes at once. A new
// entry travels through NewOverTimeSlot, which holds one entry at a time until takePendingEntry()
// moves it into the list.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.label;
}

using orvo::test::caseLabel;
using orvo::test::clickItem;
using orvo::test::Column;
using orvo::test::itemText;
using orvo::test::showActive;
using orvo::test::typeInto;
using platform::MessageAnswer;
using platform::MessageButtons;

// The recorded boxes are compared with these texts by equality, so a change of wording in the
// dialog, down to a single letter or mark, has to be made here too.
const QString kConfirmCaption = u"deleteing All Confirm"_s;
const QString kConfirm = u"Confirm it!?"_s;
const QString kAllQuestion = u"You will deleteing All ListAddress??"_s;
const QString kAllDeleted = u"All Deleted!!!"_s;

using station_list::test::kFive;
using station_list::test::pick;

class PlayListDlgTest : public OverTimeDialogTest {
protected:
    std::unique_ptr<PlayListDlg> open(int localeId = resources::kLocaleEnUs, const QString& fileName = {})
    {
        m_services.locale = platform::SystemLocale(localeId);
        auto dialog =
            std::make_unique<PlayListDlg>(m_services.services(), nullptr, fileName.isEmpty() ? path() : fileName);
        dialog->create();
        EXPECT_TRUE(showActive(*dialog));
        return dialog;
    }
    std::unique_ptr<PlayListDlg> openOnFive()
    {
        writeStations(kFive);
        return open();
    }
    void queueAnswers(const QList<MessageAnswer>& answers)
    {
        for (const MessageAnswer answer : answers) {
            m_services.messages.queueAnswer(answer);
        }
    }
};

struct EditorLanguageCase {
    const char* label;
    int localeId;
    QList<Column> columns;
    const char* caption;
    const char* cancel;
    const char* allDelete;
    const char* download;
    const char* editLabel;
};

class PlayListDlgLanguageTest : public PlayListDlgTest, public ::testing::WithParamInterface<EditorLanguageCase> {};

TEST_P(PlayListDlgLanguageTest, ShowsTheColumnsAndTextsOfItsLanguage)
{
    const EditorLanguageCase& c = GetParam();
    const auto dialog = open(c.localeId);
    EXPECT_EQ(orvo::test::columns(*dialog->list()), c.columns);
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(itemText(*dialog, resources::IDCANCEL), QString::fromUtf8(c.cancel));
    EXPECT_EQ(itemText(*dialog, resources::IDC_BUTTON_ALLDELETE), QString::fromUtf8(c.allDelete));
    EXPECT_EQ(itemText(*dialog, resources::IDC_BUTTON_DOWNLOAD), QString::fromUtf8(c.download));
    EXPECT_EQ(itemText(*dialog, resources::IDC_LABEL_EDIT), QString::fromUtf8(c.editLabel));
    EXPECT_EQ(QApplication::focusWidget(), dialog->GetDlgItem(resources::IDOK));
}

// Used for English and for Taiwan, which is expected to show the English texts as well. Chinese
// has its own, with a first column 23 wide instead of 22.
const QList<Column> kEnglishColumns{{u"  "_s, 22}, {u"Name"_s, 100}, {u"Address"_s, 340}};

INSTANTIATE_TEST_SUITE_P(
    Languages, PlayListDlgLanguageTest,
    ::testing::Values(EditorLanguageCase{"Chinese",
                                         resources::kLocaleZhCn,
                                         {{u"选"_s, 23}, {u"名字"_s, 100}, {u"地址"_s, 340}},
                                         "超时列表编辑",
                                         "取消修改",
                                         "全部删除",
                                         "下载列表",
                                         "编辑"},
                      EditorLanguageCase{"English", resources::kLocaleEnUs, kEnglishColumns, "OverTime List Edit",
                                         "Cancel", "All Delete", "Download", "Edit"},
                      EditorLanguageCase{"Taiwan", resources::kLocaleZhTw, kEnglishColumns, "OverTime List Edit",
                                         "Cancel", "All Delete", "Download", "Edit"}),
    caseLabel<EditorLanguageCase>);

// Two add dialogs confirmed between two ticks: only the second entry arrives, and the detail
// typed into them is stored nowhere.
TEST_F(PlayListDlgTest, OnlyTheLastOfTwoAddDialogsArrivesWithoutItsDetail)
{
    const auto dialog = open();
    clickItem(*dialog, resources::IDC_BUTTON_ADDNEW);
    clickItem(*dialog, resources::IDC_BUTTON_ADDNEW);
    const QList<AddPlayListDlg*> adds = dialog->findChildren<AddPlayListDlg*>();
    ASSERT_EQ(adds.size(), 2);
    for (int i = 0; i < adds.size(); ++i) {
        ASSERT_TRUE(showActive(*adds.at(i)));
        typeInto(*adds.at(i), resources::IDC_EDIT1, u"Station %1"_s.arg(i));
        typeInto(*adds.at(i), resources::IDC_EDIT_ADDRESS, u"http://%1.example/"_s.arg(i));
        typeInto(*adds.at(i), resources::IDC_EDIT_DETAIL, u"secret detail"_s);
        clickItem(*adds.at(i), resources::IDOK);
    }
    dialog->takePendingEntry();
    dialog->takePendingEntry();
    EXPECT_EQ(dialog->rows(), Stations({{u"Station 1"_s, u"http://1.example/"_s}}));

    clickItem(*dialog, resources::IDOK);
    EXPECT_EQ(ReadOverTimeStations(path()), Stations({{u"Station 1"_s, u"http://1.example/"_s}}));
    EXPECT_FALSE(readBytes(path()).contains("secret detail"));
}

// --- Delete --------------------------------------------------------------------------------

struct DeleteCase {
    // Ticked and remaining are row numbers from 0 in kFive. With rows 2 and 3 ticked, Yes leaves
    // 0, 1 and 4, while No leaves all five.
    const char* label;
    QList<int> ticked;
    MessageAnswer answer;
    QList<int> remaining;
};

class PlayListDlgDeleteTest : public PlayListDlgTest, public ::testing::WithParamInterface<DeleteCase> {};

// Delete asks first: after Yes the ticked rows go (every tick pattern is tried in the shared
// editor's tests), after No nothing changes.
TEST_P(PlayListDlgDeleteTest, RemovesTheTickedRowsAfterConfirmation)
{
    const DeleteCase& c = GetParam();
    const auto dialog = openOnFive();
    orvo::test::tickRows(*dialog->list(), c.ticked);
    m_services.messages.queueAnswer(c.answer);
    clickItem(*dialog, resources::IDC_BUTTON_DELETE);

    ASSERT_EQ(m_services.messages.shown().size(), 1);
    const auto& question = m_services.messages.shown().first();
    EXPECT_EQ(question.text, kConfirm);
    EXPECT_EQ(question.caption, kConfirmCaption);
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    EXPECT_EQ(dialog->rows(), pick(c.remaining));

    clickItem(*dialog, resources::IDOK);
    EXPECT_EQ(ReadOverTimeStations(path()), pick(c.remaining));
    EXPECT_EQ(readBytes(path()).count("<Station "), c.remaining.size());
}

INSTANTIATE_TEST_SUITE_P(Ticks, PlayListDlgDeleteTest,
                         ::testing::Values(DeleteCase{"TwoAdjacent", {2, 3}, MessageAnswer::Yes, {0, 1, 4}},
                                           DeleteCase{"TwoAdjacentNo", {2, 3}, MessageAnswer::No, {0, 1, 2, 3, 4}}),
                         caseLabel<DeleteCase>);

// --- All Delete ----------------------------------------------------------------------------

struct RefusedAllDeleteCase {
    const char* label;
    // The length is also the number of boxes expected: No or Cancel alone ends the matter after
    // one, Yes then No takes two.
    QList<MessageAnswer> answers;
};

class PlayListDlgAllDeleteRefusedTest : public PlayListDlgTest,
                                        public ::testing::WithParamInterface<RefusedAllDeleteCase> {};

TEST_P(PlayListDlgAllDeleteRefusedTest, AnythingButYesTwiceChangesNothing)
{
    const RefusedAllDeleteCase& c = GetParam();
    writeStations(kFive);
    const QByteArray before = readBytes(path());
    const auto dialog = open();
    queueAnswers(c.answers);
    clickItem(*dialog, resources::IDC_BUTTON_ALLDELETE);

    const auto& shown = m_services.messages.shown();
    ASSERT_EQ(shown.size(), c.answers.size());
    EXPECT_EQ(shown.at(0).text, kAllQuestion);
    EXPECT_EQ(shown.at(0).caption, kConfirmCaption);
    EXPECT_EQ(shown.at(0).buttons, MessageButtons::YesNoCancel);
    if (shown.size() > 1) {
        EXPECT_EQ(shown.at(1).text, kConfirm);
        EXPECT_EQ(shown.at(1).caption, kConfirmCaption);
        EXPECT_EQ(shown.at(1).buttons, MessageButtons::YesNo);
    }
    EXPECT_EQ(dialog->rows(), kFive);
    EXPECT_EQ(readBytes(path()), before);
}

INSTANTIATE_TEST_SUITE_P(Answers, PlayListDlgAllDeleteRefusedTest,
                         ::testing::Values(RefusedAllDeleteCase{"No", {MessageAnswer::No}},
                                           RefusedAllDeleteCase{"Cancel", {MessageAnswer::Cancel}},
                                           RefusedAllDeleteCase{"YesThenNo", {MessageAnswer::Yes, MessageAnswer::No}}),
                         caseLabel<RefusedAllDeleteCase>);

// Yes twice empties the file at once, before OK; stations outside `Playlist1` stay in the file
// and show while "All Deleted!!!" is up, and the list ends empty. Cancel afterwards does not
// bring the stations back.
TEST_F(PlayListDlgTest, AllDeleteWithYesTwiceEmptiesTheFileAtOnce)
{
    writeBytes(path(), readBytes(fixture("two_lists.xml")));
    const auto dialog = open();
    ASSERT_EQ(dialog->list()->itemCount(), 3);
    Stations rowsWhileTold;
    m_services.messages.setOnShow([&](const orvo::test::FakeMessageBoxes::Shown& shown) {
        if (shown.text == kAllDeleted) {
            rowsWhileTold = dialog->rows();
        }
    });
    queueAnswers({MessageAnswer::Yes, MessageAnswer::Yes});
    clickItem(*dialog, resources::IDC_BUTTON_ALLDELETE);

    EXPECT_EQ(m_services.messages.texts(), QStringList({kAllQuestion, kConfirm, kAllDeleted}));
    EXPECT_EQ(m_services.messages.shown().last().caption, QString());
    const Stations outside{{u"Other list"_s, u"http://other.example/"_s}};
    EXPECT_EQ(rowsWhileTold, outside);
    EXPECT_EQ(dialog->list()->itemCount(), 0);
    EXPECT_EQ(ReadOverTimeStations(path()), outside);

    const QByteArray emptied = readBytes(path());
    clickItem(*dialog, resources::IDCANCEL);
    EXPECT_EQ(readBytes(path()), emptied);
}

// --- Header clicks -------------------------------------------------------------------------

struct HeaderCase {
    // The rows are selected in the order given, but the messages follow the row order: selecting 2
    // and then 0 reports 0 first. The cases click columns 0, 1 and 2, and the text names the row,
    // not the column. With no row selected no message is shown.
    const char* label;
    QList<int> selected;
    int column;
    QStringList texts;
};

class PlayListDlgHeaderTest : public PlayListDlgTest, public ::testing::WithParamInterface<HeaderCase> {};

// One message per selected row, in row order, numbered from 0 with a blank before the number.
TEST_P(PlayListDlgHeaderTest, ClickOnAColumnHeaderNamesEachSelectedRow)
{
    const HeaderCase& c = GetParam();
    const auto dialog = openOnFive();
    orvo::test::selectRows(*dialog->list(), c.selected);
    orvo::test::clickHeader(*dialog->list(), c.column);

    EXPECT_EQ(m_services.messages.texts(), c.texts);
    EXPECT_EQ(dialog->rows(), kFive);
}

INSTANTIATE_TEST_SUITE_P(
    Selections, PlayListDlgHeaderTest,
    ::testing::Values(HeaderCase{"TwoRows", {2, 0}, 1, {u"the selected s 0 line"_s, u"the selected s 2 line"_s}},
                      HeaderCase{"OneRowTickColumn", {4}, 0, {u"the selected s 4 line"_s}},
                      HeaderCase{"NoRow", {}, 2, {}}),
    caseLabel<HeaderCase>);

// --- OK, Cancel, failures ------------------------------------------------------------------

// Every kind of change at once: the file then holds exactly the rows, in list order.
TEST_F(PlayListDlgTest, OkWritesExactlyTheRows)
{
    const auto dialog = openOnFive();
    orvo::test::tickRows(*dialog->list(), {1, 3});
    clickItem(*dialog, resources::IDC_BUTTON_INSTEAD);
    orvo::test::doubleClickRow(*dialog->list(), 0);
    typeInto(*dialog, resources::IDC_EDIT1, u""_s);
    typeInto(*dialog, resources::IDC_EDIT2, u""_s);
    clickItem(*dialog, resources::IDC_BUTTON_INLINEOK);
    NewOverTimeSlot::instance().post({u"New & <Co>"_s, u"http://new.example/?a=1&b=2"_s});
    dialog->takePendingEntry();
    m_services.messages.queueAnswer(MessageAnswer::Yes);
    // Instead leaves its ticks: untick them so only the last file row goes.
    dialog->list()->setCheck(1, false);
    dialog->list()->setCheck(3, false);
    orvo::test::tickRows(*dialog->list(), {4});
    clickItem(*dialog, resources::IDC_BUTTON_DELETE);
    clickItem(*dialog, resources::IDOK);

    const Stations expected{
        {u""_s, u""_s}, kFive.at(3), kFive.at(2), kFive.at(1), {u"New & <Co>"_s, u"http://new.example/?a=1&b=2"_s}};
    EXPECT_EQ(ReadOverTimeStations(path()), expected);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), platform::IDOK);
}

// The first save creates the file, so rows are kept even without a Playlist.xml.
TEST_F(PlayListDlgTest, OkOnAMissingFileStoresTheRows)
{
    const auto dialog = open();
    EXPECT_EQ(dialog->list()->itemCount(), 0);
    NewOverTimeSlot::instance().post({u"New"_s, u"http://new.example/"_s});
    dialog->takePendingEntry();
    clickItem(*dialog, resources::IDOK);

    EXPECT_EQ(ReadOverTimeStations(path()), Stations({{u"New"_s, u"http://new.example/"_s}}));
}

// A Playlist.xml cut short is repaired from what could be read; the old file is kept as a
// backup and the editor says which, in the same words as for another program's file.
TEST_F(PlayListDlgTest, OkOnAnIllFormedFileStoresTheRowsAndNamesTheBackup)
{
    const QByteArray cutShort = "<?xml version=\"1.0\"?>\r\n<OrvoRadio>\r\n<Playlist1>\r\n<Station Name=\"Old\">ht";
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(cutShort) == cutShort.size());
    file.close();
    const auto dialog = open();
    NewOverTimeSlot::instance().post({u"New"_s, u"http://new.example/"_s});
    dialog->takePendingEntry();
    clickItem(*dialog, resources::IDOK);

    EXPECT_EQ(ReadOverTimeStations(path()).last(), Station({u"New"_s, u"http://new.example/"_s}));
    QFile backup(path() + u".bak"_s);
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), cutShort);
    EXPECT_EQ(m_services.messages.texts(), QStringList({document::foreignFileKeptText(path(), path() + u".bak"_s)}));
    EXPECT_EQ(m_services.messages.shown().last().owner, dialog.get());
    EXPECT_FALSE(dialog->isVisible());
}

// The name has 251 + 4 = 255 characters, the usual limit for one file name. The file itself can be
// made, but a longer name derived from it cannot.
class PlayListDlgSaveFailureTest : public PlayListDlgTest {
protected:
    // No temporary file can be named beside a name this long (root ignores permissions).
    QString longName() const { return m_dir.filePath(QString(251, u'P') + u".xml"_s); }
};

TEST_F(PlayListDlgSaveFailureTest, FailedAllDeleteIsReportedAndKeepsTheRows)
{
    writeBytes(longName(), readBytes(fixture("three_stations.xml")));
    const auto dialog = open(resources::kLocaleEnUs, longName());
    const Stations rows = dialog->rows();
    queueAnswers({MessageAnswer::Yes, MessageAnswer::Yes});
    clickItem(*dialog, resources::IDC_BUTTON_ALLDELETE);

    ASSERT_EQ(m_services.messages.shown().size(), 3);
    EXPECT_TRUE(m_services.messages.texts().last().contains(longName()));
    EXPECT_FALSE(m_services.messages.texts().contains(kAllDeleted));
    EXPECT_EQ(dialog->rows(), rows);
}

} // namespace
} // namespace orvo::overtime::test
