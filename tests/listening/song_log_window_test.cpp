// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The songs heard window over a real song log (SQLite in a folder of the test's).
#include "listening/song_log.h"
#include "listening/song_log_window.h"
#include "listening/song_table_model.h"
#include "support/fake_services.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using orvo::listening::SongLog;
using orvo::listening::SongLogWindow;
using orvo::listening::SongLogWindowParts;
using orvo::listening::SongRecord;
using orvo::listening::SongTableModel;

namespace {

constexpr int kWaitMs = 5000;

class SongLogWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        log = std::make_unique<SongLog>(m_dir.filePath(u"SongsHeard.sqlite"_s));
        const QDateTime start(QDate(2027, 1, 4), QTime(8, 0));
        const QList<SongRecord> songs{
            {0, start, u"Miles Davis - So What"_s, u"Jazz FM"_s, u"http://127.0.0.1:8000/jazz.mp3"_s, false},
            {0, start.addSecs(240), u"<b>Not bold</b> \u202Eevil"_s, u"Hit FM"_s, u"http://127.0.0.1:8000/hit.mp3"_s,
             false},
            {0, start.addSecs(480), u"周杰伦 - 稻香"_s, u"Hit FM"_s, u"http://127.0.0.1:8000/hit.mp3"_s, false},
        };
        QSignalSpy added(log.get(), &SongLog::added);
        for (const SongRecord& song : songs) {
            log->add(song);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return added.size() == songs.size(); }, kWaitMs));
    }

    SongLogWindow& open(orvo::resources::Language language = orvo::resources::Language::English)
    {
        window = std::make_unique<SongLogWindow>(SongLogWindowParts{
            *log, fakes.services(), language,
            [](const QString& title) { return u"http://127.0.0.1/search?q="_s + title; },
            [this](const QString& address, const QString& name) { played.append(address + u'|' + name); }});
        QSignalSpy shown(window.get(), &SongLogWindow::songsShown);
        EXPECT_TRUE(shown.wait(kWaitMs));
        return *window;
    }
    QStringList shownTitles() const
    {
        QStringList titles;
        const SongTableModel& model = window->model();
        for (int row = 0; row < model.rowCount(); ++row) {
            titles.append(model.data(model.index(row, SongTableModel::Title), Qt::DisplayRole).toString());
        }
        return titles;
    }
    void select(int row) { window->table().setCurrentIndex(window->model().index(row, SongTableModel::Title)); }

    QTemporaryDir m_dir;
    orvo::test::FakeServices fakes;
    std::unique_ptr<SongLog> log;
    std::unique_ptr<SongLogWindow> window;
    QStringList played;
};

TEST_F(SongLogWindowTest, ListsNewestFirstAndSearchesAsTheUserTypes)
{
    open();
    EXPECT_EQ(shownTitles(),
              (QStringList{u"周杰伦 - 稻香"_s, u"<b>Not bold</b> \u202Eevil"_s, u"Miles Davis - So What"_s}));
    QTest::keyClicks(&window->searchField(), u"hit"_s);
    EXPECT_EQ(shownTitles().size(), 2);
    window->searchField().insert(u" 稻"_s); // typed through an input method
    EXPECT_EQ(shownTitles(), QStringList{u"周杰伦 - 稻香"_s});
    EXPECT_EQ(window->statusText(), u"1 of 3 songs"_s);
    window->searchField().clear();
    EXPECT_EQ(shownTitles().size(), 3);
}

TEST_F(SongLogWindowTest, SongHeardWhileOpenComesFirstWhenItMatches)
{
    open();
    window->searchField().setText(u"jazz"_s);
    QSignalSpy added(log.get(), &SongLog::added);
    log->add(
        {0, QDateTime::currentDateTime(), u"Coltrane - Naima"_s, u"Jazz FM"_s, u"http://127.0.0.1:8000/j"_s, false});
    log->add({0, QDateTime::currentDateTime(), u"Pop song"_s, u"Hit FM"_s, u"http://127.0.0.1:8000/h"_s, false});
    ASSERT_TRUE(QTest::qWaitFor([&] { return added.size() == 2; }, kWaitMs));
    QTest::qWait(50);
    EXPECT_EQ(shownTitles(), (QStringList{u"Coltrane - Naima"_s, u"Miles Davis - So What"_s}));
    EXPECT_EQ(window->model().totalCount(), 5);
}

TEST_F(SongLogWindowTest, StarIsKeptInTheLogAndStarredSongsExportAlone)
{
    open();
    select(2);
    window->toggleStar();
    EXPECT_EQ(window->model().data(window->model().index(2, SongTableModel::Star), Qt::DisplayRole), u"\u2605"_s);
    const QString csv = m_dir.filePath(u"starred.csv"_s);
    QSignalSpy exported(log.get(), &SongLog::exported);
    window->exportTo(csv, true);
    ASSERT_TRUE(exported.wait(kWaitMs));
    QTest::qWait(10);
    EXPECT_EQ(window->statusText(), u"Written to %1"_s.arg(csv));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 3); // header, the one song, the empty end
    EXPECT_TRUE(lines[1].contains("Miles Davis - So What,Jazz FM,http://127.0.0.1:8000/jazz.mp3,yes"));

    // The star is in the database: a window opened later shows it.
    window.reset();
    open();
    EXPECT_EQ(window->model().data(window->model().index(2, SongTableModel::Star), Qt::DisplayRole), u"\u2605"_s);
}

TEST_F(SongLogWindowTest, SelectedSongIsCopiedSearchedOnTheWebAndPlayedAgain)
{
    open();
    select(0);
    window->copyTitle();
    EXPECT_EQ(QApplication::clipboard()->text(), u"周杰伦 - 稻香"_s);
    window->searchWeb();
    EXPECT_EQ(fakes.shell.opened, QStringList{u"http://127.0.0.1/search?q=周杰伦 - 稻香"_s});
    window->playStation();
    EXPECT_EQ(played, QStringList{u"http://127.0.0.1:8000/hit.mp3|Hit FM"_s});
}

TEST_F(SongLogWindowTest, NothingSelectedDoesNothing)
{
    open();
    window->toggleStar();
    window->searchWeb();
    window->playStation();
    EXPECT_TRUE(fakes.shell.opened.isEmpty());
    EXPECT_TRUE(played.isEmpty());
}

TEST_F(SongLogWindowTest, ChineseWindowHasChineseTexts)
{
    open(orvo::resources::Language::Chinese);
    EXPECT_EQ(window->windowTitle(), u"听过的歌曲"_s);
    EXPECT_EQ(window->model().headerData(SongTableModel::Title, Qt::Horizontal, Qt::DisplayRole), u"歌曲"_s);
    EXPECT_EQ(window->statusText(), u"3 首中的 3 首"_s);
}

} // namespace
