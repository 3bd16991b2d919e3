// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the favorites and the OverTime list editors share, tested once over each of them.
#include "document/file_lock.h"
#include "favorites/addtofavoritelistdlg.h"
#include "favorites/favoriteeditdlg.h"
#include "favorites/new_favorite_slot.h"
#include "overtime/addplaylistdlg.h"
#include "overtime/new_overtime_slot.h"
#include "overtime/playlistdlg.h"
#include "platform/list_view.h"
#include "resources/resource_ids.h"
#include "station_list/sample_stations.h"
#include "support/dialog_driver.h"
#include "support/fake_services.h"
#include "support/printers.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/file.h>
#include <unistd.h>

#include <memory>
#include <ostream>

using namespace Qt::Literals::StringLiterals;

namespace orvo::station_list::test {

using orvo::test::clickItem;
using orvo::test::itemText;
using orvo::test::showActive;
using orvo::test::tickedRows;
using orvo::test::typeInto;
using platform::ListView;
using Stations = QList<Station>;

// What the tests need to know of each list: its dialogs, slot and file, and where the two
// editors part ways.
struct FavoritesList {
    using Editor = favorites::FavoriteEditDlg;
    using AddDialog = favorites::AddToFavoriteListDlg;
    static constexpr const char* kFileName = "Favorites.xml";
    // Column 0 of the rows read from the file.
    static constexpr const char* kFileRowMark = "";
    // What Delete asks before it removes the ticked rows.
    static QStringList deleteQuestions() { return {}; }
    static HandOverSlot& slot() { return favorites::NewFavoriteSlot::instance(); }
    static Stations read(const QString& path) { return favorites::ReadFavorites(path); }
    static document::SaveResult write(const Stations& stations, const QString& path)
    {
        return favorites::ReplaceFavorites([](const QString&) {}, stations, path);
    }
};

struct OverTimeList {
    using Editor = overtime::PlayListDlg;
    using AddDialog = overtime::AddPlayListDlg;
    static constexpr const char* kFileName = "Playlist.xml";
    static constexpr const char* kFileRowMark = "       "; // seven spaces
    static QStringList deleteQuestions() { return {u"Confirm it!?"_s}; }
    static HandOverSlot& slot() { return overtime::NewOverTimeSlot::instance(); }
    static Stations read(const QString& path) { return overtime::ReadOverTimeStations(path); }
    static document::SaveResult write(const Stations& stations, const QString& path)
    {
        return overtime::ReplaceOverTimeStations({}, stations, path);
    }
};

namespace {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A folder of its own with the list's file in it, the services of a dialog, and an empty
// hand-over slot (it lives as long as the test program). Message boxes are answered with
// their first button, so Delete's question is answered Yes.
template <class List> class StationListEditorTest : public ::testing::Test {
protected:
    using Editor = typename List::Editor;

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        List::slot().clear();
    }
    void TearDown() override { List::slot().clear(); }

    QString path() const { return m_dir.filePath(QString::fromUtf8(List::kFileName)); }
    // Through the (separately tested) file logic.
    void writeStations(const Stations& stations, const QString& fileName)
    {
        ASSERT_TRUE(List::write(stations, fileName));
    }
    void writeStations(const Stations& stations) { writeStations(stations, path()); }

    std::unique_ptr<Editor> open(const QString& fileName = {})
    {
        auto dialog = std::make_unique<Editor>(m_services.services(), nullptr, fileName.isEmpty() ? path() : fileName);
        dialog->create();
        EXPECT_TRUE(showActive(*dialog));
        return dialog;
    }
    std::unique_ptr<Editor> openOnFive()
    {
        writeStations(kFive);
        return open();
    }

    QTemporaryDir m_dir;
    orvo::test::FakeServices m_services;
};

// ctest names each test after its list type: "StationListEditorTest.CancelWritesNothing<...::OverTimeList>".
using Lists = ::testing::Types<FavoritesList, OverTimeList>;
TYPED_TEST_SUITE(StationListEditorTest, Lists);

TYPED_TEST(StationListEditorTest, OpensWithTheFileStationsUntickedAndTheFocusOnOk)
{
    const auto dialog = this->openOnFive();
    const ListView& list = *dialog->list();
    EXPECT_EQ(dialog->rows(), kFive);
    for (int row = 0; row < list.itemCount(); ++row) {
        EXPECT_EQ(list.itemText(row, 0), QString::fromUtf8(TypeParam::kFileRowMark)) << row;
        EXPECT_FALSE(list.check(row)) << row;
    }
    for (const int id :
         {resources::IDC_EDIT1, resources::IDC_EDIT2, resources::IDC_BUTTON_INLINEOK, resources::IDC_LABEL_EDIT}) {
        EXPECT_FALSE(dialog->GetDlgItem(id)->isVisible()) << id;
    }
    EXPECT_EQ(QApplication::focusWidget(), dialog->GetDlgItem(resources::IDOK));
    EXPECT_TRUE(dialog->hasTimer(TypeParam::Editor::kSlotTimerId));
}

TYPED_TEST(StationListEditorTest, MissingFileShowsNoRowsAndOkLeavesAFileWithoutStations)
{
    const auto dialog = this->open();
    EXPECT_EQ(dialog->list()->itemCount(), 0);
    clickItem(*dialog, resources::IDOK);

    EXPECT_TRUE(QFile::exists(this->path()));
    EXPECT_TRUE(TypeParam::read(this->path()).isEmpty());
    EXPECT_FALSE(dialog->isVisible());
}

// --- Hand-over from the add dialog ---------------------------------------------------------

TYPED_TEST(StationListEditorTest, EachTickTakesAtMostOneEntryTheLatest)
{
    this->writeStations(pick({0}));
    const auto dialog = this->open();
    HandOverSlot& slot = TypeParam::slot();

    slot.post({u"A"_s, u"http://a.example/"_s});
    dialog->takePendingEntry();
    slot.post({u"B"_s, u"http://b.example/"_s});
    slot.post({u"C"_s, u"http://c.example/"_s});
    dialog->takePendingEntry();
    dialog->takePendingEntry();

    EXPECT_EQ(dialog->rows(), Stations({{u"Zero"_s, u"http://0.example/"_s},
                                        {u"A"_s, u"http://a.example/"_s},
                                        {u"C"_s, u"http://c.example/"_s}}));
    EXPECT_EQ(dialog->list()->itemText(1, 0), QString());
    EXPECT_FALSE(dialog->list()->check(1));
    EXPECT_FALSE(slot.pending());
    // Taken into the list, not into the file.
    EXPECT_EQ(TypeParam::read(this->path()), pick({0}));
}

// Rows from the file carry the list's mark in column 0, rows taken from the slot nothing.
TYPED_TEST(StationListEditorTest, ColumnZeroMarksTheRowsReadFromTheFile)
{
    this->writeStations(pick({0, 1}));
    const auto dialog = this->open();
    TypeParam::slot().post({u"New"_s, u"http://new.example/"_s});
    dialog->takePendingEntry();

    const ListView& list = *dialog->list();
    const QString mark = QString::fromUtf8(TypeParam::kFileRowMark);
    EXPECT_EQ(dialog->rows(), (pick({0, 1}) + Stations{{u"New"_s, u"http://new.example/"_s}}));
    EXPECT_EQ(list.itemText(0, 0), mark);
    EXPECT_EQ(list.itemText(1, 0), mark);
    EXPECT_EQ(list.itemText(2, 0), QString());
}

TYPED_TEST(StationListEditorTest, OpeningDropsAnEntryPostedBefore)
{
    TypeParam::slot().post({u"Stale"_s, u"http://stale.example/"_s});
    const auto dialog = this->open();
    dialog->takePendingEntry();
    EXPECT_EQ(dialog->list()->itemCount(), 0);
}

// The one test that waits for the real timer, to prove it is wired to the slot.
TYPED_TEST(StationListEditorTest, TimerTakesThePostedEntry)
{
    const auto dialog = this->open();
    TypeParam::slot().post({u"A"_s, u"http://a.example/"_s});
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->list()->itemCount() == 1; }, 3000));
}

// Add New, fill in, OK: the entry shows up as the last row, and Cancel on the editor drops it.
TYPED_TEST(StationListEditorTest, AddNewEntryBecomesTheLastRowAndCancelDropsIt)
{
    const auto dialog = this->openOnFive();
    const QByteArray before = readBytes(this->path());
    clickItem(*dialog, resources::IDC_BUTTON_ADDNEW);
    auto* add = dialog->template findChild<typename TypeParam::AddDialog*>();
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->isVisible());
    ASSERT_TRUE(showActive(*add));
    typeInto(*add, resources::IDC_EDIT1, u"New"_s);
    typeInto(*add, resources::IDC_EDIT_ADDRESS, u"http://new.example/"_s);
    typeInto(*add, resources::IDC_EDIT_DETAIL, u"a detail"_s);
    clickItem(*add, resources::IDOK);
    dialog->takePendingEntry();

    EXPECT_EQ(dialog->rows().last(), (Station{u"New"_s, u"http://new.example/"_s}));
    clickItem(*dialog, resources::IDCANCEL);
    EXPECT_EQ(readBytes(this->path()), before);
}

// --- Delete and Instead --------------------------------------------------------------------

// Ticked rows go, wherever they are, once the list's question (if any) is answered Yes; OK
// then writes exactly the rest, with no empty stations in place of the removed ones.
TYPED_TEST(StationListEditorTest, DeleteRemovesEveryTickedRow)
{
    struct Case {
        const char* label;
        QList<int> ticked;
        QList<int> remaining;
    };
    const Case cases[] = {
        {"None", {}, {0, 1, 2, 3, 4}},     {"One", {1}, {0, 2, 3, 4}},   {"TwoAdjacent", {2, 3}, {0, 1, 4}},
        {"ThreeApart", {0, 2, 4}, {1, 3}}, {"All", {0, 1, 2, 3, 4}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        this->m_services.messages.clear();
        const auto dialog = this->openOnFive();
        orvo::test::tickRows(*dialog->list(), c.ticked);
        clickItem(*dialog, resources::IDC_BUTTON_DELETE);

        EXPECT_EQ(this->m_services.messages.texts(), TypeParam::deleteQuestions());
        EXPECT_EQ(dialog->rows(), pick(c.remaining));
        clickItem(*dialog, resources::IDOK);
        EXPECT_EQ(TypeParam::read(this->path()), pick(c.remaining));
        EXPECT_EQ(readBytes(this->path()).count("<Station "), c.remaining.size());
    }
}

// Only the texts move; with a third ticked row the user is told once, every tick goes, and
// the first two are still exchanged.
TYPED_TEST(StationListEditorTest, InsteadExchangesTheFirstTwoTickedRows)
{
    struct Case {
        const char* label;
        QList<int> ticked;
        int messages;
        QList<int> tickedAfter;
        QList<int> order;
    };
    const Case cases[] = {
        {"None", {}, 0, {}, {0, 1, 2, 3, 4}},           {"One", {1}, 0, {1}, {0, 1, 2, 3, 4}},
        {"Two", {1, 3}, 0, {1, 3}, {0, 3, 2, 1, 4}},    {"Three", {1, 3, 5}, 1, {}, {0, 3, 2, 1, 4}},
        {"Four", {0, 1, 2, 4}, 1, {}, {1, 0, 2, 3, 4}},
    };
    const Station five{u"Five"_s, u"http://5.example/"_s};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        this->m_services.messages.clear();
        this->writeStations(kFive + Stations{five});
        const auto dialog = this->open();
        orvo::test::tickRows(*dialog->list(), c.ticked);
        clickItem(*dialog, resources::IDC_BUTTON_INSTEAD);

        ASSERT_EQ(this->m_services.messages.shown().size(), c.messages);
        for (const auto& shown : this->m_services.messages.shown()) {
            EXPECT_EQ(shown.text, u"只能选择二个"_s);
            EXPECT_EQ(shown.buttons, platform::MessageButtons::Ok);
        }
        EXPECT_EQ(tickedRows(*dialog->list()), c.tickedAfter);
        EXPECT_EQ(dialog->rows(), pick(c.order) + Stations{five});
    }
}

// --- Inline editing ------------------------------------------------------------------------

TYPED_TEST(StationListEditorTest, AppliedInlineEditIsStoredByOk)
{
    const Station edits[] = {
        {u"Renamed & Co"_s, u"http://renamed.example/<x>"_s}, {QString(), QString()}, // emptied
    };
    for (const Station& edited : edits) {
        SCOPED_TRACE(edited.name.toStdString());
        const auto dialog = this->openOnFive();
        orvo::test::doubleClickRow(*dialog->list(), 1);
        for (const int id :
             {resources::IDC_EDIT1, resources::IDC_EDIT2, resources::IDC_BUTTON_INLINEOK, resources::IDC_LABEL_EDIT}) {
            EXPECT_TRUE(dialog->GetDlgItem(id)->isVisible()) << id;
        }
        EXPECT_EQ(itemText(*dialog, resources::IDC_EDIT1), u"One"_s);
        EXPECT_EQ(itemText(*dialog, resources::IDC_EDIT2), u"http://1.example/"_s);

        typeInto(*dialog, resources::IDC_EDIT1, edited.name);
        typeInto(*dialog, resources::IDC_EDIT2, edited.address);
        clickItem(*dialog, resources::IDC_BUTTON_INLINEOK);
        for (const int id :
             {resources::IDC_EDIT1, resources::IDC_EDIT2, resources::IDC_BUTTON_INLINEOK, resources::IDC_LABEL_EDIT}) {
            EXPECT_FALSE(dialog->GetDlgItem(id)->isVisible()) << id;
        }
        EXPECT_EQ(dialog->rows().at(1), edited);

        clickItem(*dialog, resources::IDOK);
        EXPECT_EQ(TypeParam::read(this->path()),
                  Stations({kFive.at(0), edited, kFive.at(2), kFive.at(3), kFive.at(4)}));
    }
}

TYPED_TEST(StationListEditorTest, DoubleClickBelowTheRowsOpensNothing)
{
    this->writeStations(pick({0, 1}));
    const auto dialog = this->open();
    ListView& list = *dialog->list();
    orvo::test::doubleClickAt(list, QPoint(10, list.viewport()->height() - 3));
    EXPECT_FALSE(dialog->GetDlgItem(resources::IDC_EDIT1)->isVisible());
}

// Unsaved typing is lost when the inline editor moves to another row.
TYPED_TEST(StationListEditorTest, DoubleClickOnAnotherRowMovesTheInlineEditor)
{
    const auto dialog = this->openOnFive();
    orvo::test::doubleClickRow(*dialog->list(), 0);
    typeInto(*dialog, resources::IDC_EDIT1, u"Typed"_s);
    orvo::test::doubleClickRow(*dialog->list(), 3);
    EXPECT_EQ(itemText(*dialog, resources::IDC_EDIT1), u"Three"_s);
    EXPECT_EQ(itemText(*dialog, resources::IDC_EDIT2), u"http://3.example/"_s);

    clickItem(*dialog, resources::IDC_BUTTON_INLINEOK);
    EXPECT_EQ(dialog->rows(), kFive);
}

// Enter in the inline editor is the dialog's Enter: OK saves the rows without that edit.
TYPED_TEST(StationListEditorTest, EnterWhileTypingInTheInlineEditorConfirmsTheEditor)
{
    const auto dialog = this->openOnFive();
    orvo::test::doubleClickRow(*dialog->list(), 2);
    auto* name = dialog->template item<QLineEdit>(resources::IDC_EDIT1);
    name->setFocus();
    typeInto(*dialog, resources::IDC_EDIT1, u"Unapplied"_s);
    QTest::keyClick(name, Qt::Key_Return);

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), platform::IDOK);
    EXPECT_EQ(TypeParam::read(this->path()), kFive);
}

// --- Cancel and failures -------------------------------------------------------------------

TYPED_TEST(StationListEditorTest, CancelWritesNothing)
{
    this->writeStations(kFive);
    const QByteArray before = readBytes(this->path());
    const auto dialog = this->open();
    orvo::test::tickRows(*dialog->list(), {0, 1});
    clickItem(*dialog, resources::IDC_BUTTON_DELETE);
    TypeParam::slot().post({u"New"_s, u"http://new.example/"_s});
    dialog->takePendingEntry();
    clickItem(*dialog, resources::IDCANCEL);

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(readBytes(this->path()), before);
}

// A save that fails names the file and keeps the editor open with its rows.
TYPED_TEST(StationListEditorTest, FailedSaveIsReportedAndTheEditorStaysOpen)
{
    // No temporary file can be named beside a name this long (root ignores permissions).
    const QString longName = this->m_dir.filePath(QString(251, u'L') + u".xml"_s);
    this->writeStations(kFive, longName);
    const QByteArray before = readBytes(longName);
    const auto dialog = this->open(longName);
    orvo::test::tickRows(*dialog->list(), {4});
    clickItem(*dialog, resources::IDC_BUTTON_DELETE);
    this->m_services.messages.clear();
    clickItem(*dialog, resources::IDOK);

    ASSERT_EQ(this->m_services.messages.shown().size(), 1);
    EXPECT_TRUE(this->m_services.messages.texts().first().contains(longName));
    EXPECT_EQ(this->m_services.messages.shown().first().owner, dialog.get());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->rows(), pick({0, 1, 2, 3}));
    EXPECT_EQ(readBytes(longName), before);
}

// Another program holds the file's lock and never lets go: OK gives up after a short wait,
// says the file is in use, and the editor keeps its rows for another try.
TYPED_TEST(StationListEditorTest, ALockHeldElsewhereIsReportedAndTheEditorKeepsItsRows)
{
    this->writeStations(kFive);
    const QByteArray before = readBytes(this->path());
    const int held = document::openLockFile(document::FileLock::lockFileName(this->path()));
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0); // an open of its own: excludes this process's saves too
    const auto dialog = this->open();
    orvo::test::tickRows(*dialog->list(), {4});
    clickItem(*dialog, resources::IDC_BUTTON_DELETE);
    this->m_services.messages.clear();
    clickItem(*dialog, resources::IDOK);
    ::close(held);

    ASSERT_EQ(this->m_services.messages.shown().size(), 1);
    EXPECT_TRUE(this->m_services.messages.texts().first().contains(document::lockBusyText(this->path())))
        << this->m_services.messages.texts().first().toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->rows(), pick({0, 1, 2, 3}));
    EXPECT_EQ(readBytes(this->path()), before);

    clickItem(*dialog, resources::IDOK);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(TypeParam::read(this->path()), pick({0, 1, 2, 3}));
}

// --- Another writer ------------------------------------------------------------------------

// Another dialog or another copy of the program wrote the file while the editor was open: OK
// asks before overwriting it. No keeps the editor open with its rows; Yes writes them.
TYPED_TEST(StationListEditorTest, OkAsksBeforeOverwritingAFileChangedSinceItWasRead)
{
    for (const bool existedAtOpening : {true, false}) {
        SCOPED_TRACE(existedAtOpening ? "file changed" : "file created");
        QFile::remove(this->path());
        if (existedAtOpening) {
            this->writeStations(pick({0, 1}));
        }
        const auto dialog = this->open();
        TypeParam::slot().post(kFive.at(2));
        dialog->takePendingEntry();
        this->writeStations(pick({3, 4})); // the other writer
        this->m_services.messages.clear();
        this->m_services.messages.queueAnswer(platform::MessageAnswer::No);
        clickItem(*dialog, resources::IDOK);

        ASSERT_EQ(this->m_services.messages.shown().size(), 1);
        const auto& question = this->m_services.messages.shown().first();
        EXPECT_EQ(question.buttons, platform::MessageButtons::YesNo);
        EXPECT_TRUE(question.text.contains(QString::fromUtf8(TypeParam::kFileName))) << question.text.toStdString();
        EXPECT_TRUE(dialog->isVisible());
        const Stations rows = existedAtOpening ? pick({0, 1, 2}) : pick({2});
        EXPECT_EQ(dialog->rows(), rows);
        EXPECT_EQ(TypeParam::read(this->path()), pick({3, 4}));

        this->m_services.messages.queueAnswer(platform::MessageAnswer::Yes);
        clickItem(*dialog, resources::IDOK);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(TypeParam::read(this->path()), rows);
    }
}

// OK on another program's file keeps it as a backup, says which, and stores the rows anew.
TYPED_TEST(StationListEditorTest, OkOnAForeignFileSaysWhichBackupKeepsIt)
{
    QFile foreign(this->path());
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    const QByteArray original = "<Radio><Station title=\"Theirs\"/></Radio>";
    foreign.write(original);
    foreign.close();
    const auto dialog = this->open();
    TypeParam::slot().post(kFive.at(0));
    dialog->takePendingEntry();
    this->m_services.messages.clear();
    clickItem(*dialog, resources::IDOK);

    const QString backup = this->path() + u".bak"_s;
    ASSERT_EQ(this->m_services.messages.shown().size(), 1);
    EXPECT_EQ(this->m_services.messages.shown().first().owner, dialog.get());
    EXPECT_TRUE(this->m_services.messages.texts().first().contains(QFileInfo(backup).fileName()));
    EXPECT_EQ(readBytes(backup), original);
    EXPECT_EQ(TypeParam::read(this->path()), pick({0}));
    EXPECT_FALSE(dialog->isVisible());
}

// Nobody else wrote the file, however recently it was saved: OK asks nothing.
TYPED_TEST(StationListEditorTest, OkOnAFileNobodyChangedAsksNothing)
{
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "file" : "no file");
        QFile::remove(this->path());
        if (exists) {
            this->writeStations(kFive);
        }
        const auto dialog = this->open();
        this->m_services.messages.clear();
        clickItem(*dialog, resources::IDOK);

        // A missing favorites file still brings the rebuild's notices; no question is asked.
        for (const auto& shown : this->m_services.messages.shown()) {
            EXPECT_EQ(shown.buttons, platform::MessageButtons::Ok) << shown.text.toStdString();
        }
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(TypeParam::read(this->path()), exists ? kFive : Stations());
    }
}

} // namespace
} // namespace orvo::station_list::test
