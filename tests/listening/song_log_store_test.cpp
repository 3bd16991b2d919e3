// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The song log against a real SQLite file.
#include "listening/song_csv.h"
#include "listening/song_log.h"
#include "listening/song_log_store.h"
#include "listening/song_title.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using orvo::listening::SongLog;
using orvo::listening::SongLogStore;
using orvo::listening::SongRecord;

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

SongRecord song(const QString& title, qint64 minute = 0)
{
    return {0,
            QDateTime(QDate(2027, 1, 4), QTime(8, 0)).addSecs(minute * 60),
            title,
            u"Jazz FM"_s,
            u"http://127.0.0.1:8000/jazz.mp3"_s,
            false};
}

class SongLogStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path() const { return m_dir.filePath(u"SongsHeard.sqlite"_s); }
    QStringList titles(bool starredOnly = false) const
    {
        QStringList list;
        const QList<SongRecord> songs = store.all(starredOnly).value.value();
        for (const SongRecord& s : songs) {
            list.append(s.title);
        }
        return list;
    }

    QTemporaryDir m_dir;
    SongLogStore store;
};

TEST_F(SongLogStoreTest, DatabaseAndItsWriteAheadLogAreTheUsersAlone)
{
    ASSERT_EQ(store.open(path()), std::nullopt);
    ASSERT_TRUE(store.add(song(u"One"_s)).value);
    EXPECT_EQ(QFileInfo(path()).permissions(), kOwnerOnly);
    ASSERT_TRUE(QFileInfo::exists(path() + u"-wal"_s));
    EXPECT_EQ(QFileInfo(path() + u"-wal"_s).permissions(), kOwnerOnly);
    QSqlQuery mode(QSqlDatabase::database(QSqlDatabase::connectionNames().constFirst()));
    ASSERT_TRUE(mode.exec(u"PRAGMA journal_mode"_s) && mode.next());
    EXPECT_EQ(mode.value(0).toString(), u"wal"_s);
}

TEST_F(SongLogStoreTest, LooseModeOfAnOlderFileIsTightened)
{
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.setPermissions(kOwnerOnly | QFile::ReadGroup | QFile::ReadOther);
    }
    ASSERT_EQ(store.open(path()), std::nullopt);
    EXPECT_EQ(QFileInfo(path()).permissions(), kOwnerOnly);
}

TEST_F(SongLogStoreTest, LinkInPlaceOfTheDatabaseIsRefused)
{
    const QString target = m_dir.filePath(u"elsewhere"_s);
    QFile(target).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(target, path()));
    EXPECT_NE(store.open(path()), std::nullopt);
    EXPECT_EQ(QFileInfo(target).size(), 0);
}

// Titles come from the stations: quotes, control and bidi characters, 16 KB.
TEST_F(SongLogStoreTest, HostileTitlesAreKeptAsTheyCameAfterCleaning)
{
    ASSERT_EQ(store.open(path()), std::nullopt);
    const QStringList hostile{
        u"Robert'); DROP TABLE songs;--"_s,
        u"\"quoted\" 'single' `back` \\ %_"_s,
        orvo::listening::cleanTitle(u"\u202Eevil\u202C\r\nnext\u0000line"_s),
        orvo::listening::cleanTitle(QString(16 * 1024, u'\u6b4c')),
    };
    for (const QString& title : hostile) {
        ASSERT_TRUE(store.add(song(title)).value);
    }
    QStringList expected = hostile;
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(titles(), expected);
    EXPECT_EQ(hostile[2], u"evil nextline"_s);
}

TEST_F(SongLogStoreTest, OldestUnstarredSongsGoPastTheLimitStarredOnesStay)
{
    ASSERT_EQ(store.open(path()), std::nullopt);
    const auto first = store.add(song(u"Starred oldest"_s), 3).value;
    ASSERT_TRUE(first);
    ASSERT_EQ(store.setStarred(first->id, true), std::nullopt);
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(store.add(song(u"Song %1"_s.arg(i), i), 3).value);
    }
    EXPECT_EQ(titles(), (QStringList{u"Song 5"_s, u"Song 4"_s, u"Song 3"_s, u"Starred oldest"_s}));
    EXPECT_EQ(titles(true), QStringList{u"Starred oldest"_s});
}

TEST_F(SongLogStoreTest, StationWithoutNameIsKept)
{
    ASSERT_EQ(store.open(path()), std::nullopt);
    SongRecord nameless = song(u"Song"_s);
    nameless.station = QString();
    ASSERT_TRUE(store.add(nameless).value);
    EXPECT_EQ(store.all().value->constFirst().station, QString());
}

TEST_F(SongLogStoreTest, SongsOutliveTheConnection)
{
    ASSERT_EQ(store.open(path()), std::nullopt);
    ASSERT_TRUE(store.add(song(u"Kept"_s)).value);
    SongLogStore again;
    ASSERT_EQ(again.open(path()), std::nullopt);
    EXPECT_EQ(again.all().value->constFirst().title, u"Kept"_s);
    EXPECT_EQ(again.all().value->constFirst().heardAt, song(u"Kept"_s).heardAt);
}

// The window thread only hands work over; the answers come back as signals.
TEST_F(SongLogStoreTest, LogOnItsOwnThreadAddsLoadsAndExports)
{
    const QString csv = m_dir.filePath(u"out.csv"_s);
    {
        SongLog log(path());
        QSignalSpy added(&log, &SongLog::added);
        QSignalSpy loaded(&log, &SongLog::loaded);
        QSignalSpy exported(&log, &SongLog::exported);
        log.add(song(u"One"_s));
        log.add(song(u"Two, \"with\" quotes"_s, 1));
        ASSERT_TRUE(added.wait(5000) || added.size() == 2);
        while (added.size() < 2) {
            ASSERT_TRUE(added.wait(5000));
        }
        const qint64 firstId = added.at(0).at(0).value<SongRecord>().id;
        log.setStarred(firstId, true);
        log.requestAll();
        ASSERT_TRUE(loaded.wait(5000));
        const auto songs = loaded.at(0).at(0).value<orvo::listening::SongList>();
        ASSERT_EQ(songs.size(), 2);
        EXPECT_EQ(songs.at(0).title, u"Two, \"with\" quotes"_s);
        EXPECT_TRUE(songs.at(1).starred);
        log.exportCsv(csv, false);
        ASSERT_TRUE(exported.wait(5000));
        EXPECT_EQ(exported.at(0).at(1).toString(), QString());
    }
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFTime,Title,Station,Address,Starred\r\n"));
    const QString text = QString::fromUtf8(bytes);
    EXPECT_TRUE(text.contains(u",\"Two, \"\"with\"\" quotes\",Jazz FM,"_s));
    EXPECT_TRUE(text.contains(u",One,Jazz FM,http://127.0.0.1:8000/jazz.mp3,yes\r\n"_s));
    EXPECT_EQ(QFileInfo(csv).permissions(), kOwnerOnly);
}

// A station that never names a song, played all day, costs no database: none is made.
TEST_F(SongLogStoreTest, LogMakesItsDatabaseOnlyForTheFirstSong)
{
    {
        SongLog log(path());
    } // its thread has run all it was given
    EXPECT_FALSE(QFileInfo::exists(path()));
    SongLog log(path());
    QSignalSpy added(&log, &SongLog::added);
    log.add(song(u"First"_s));
    ASSERT_TRUE(added.wait(5000));
    EXPECT_TRUE(QFileInfo::exists(path()));
}

TEST_F(SongLogStoreTest, LogThatCannotOpenSaysSoAndTakesSongsWithoutHarm)
{
    SongLog log(m_dir.filePath(u"no/such/folder/SongsHeard.sqlite"_s));
    QSignalSpy failed(&log, &SongLog::failed);
    QSignalSpy loaded(&log, &SongLog::loaded);
    // The database is opened for the first song, and its failure told then.
    log.add(song(u"Lost"_s));
    ASSERT_TRUE(failed.wait(5000));
    log.add(song(u"Lost too"_s));
    log.requestAll();
    ASSERT_TRUE(loaded.wait(5000));
    EXPECT_EQ(loaded.at(0).at(0).value<orvo::listening::SongList>().size(), 0);
}

struct CsvCase {
    const char* field;
    const char* written;
};

class CsvFieldTest : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvFieldTest, FieldIsQuotedWhereNeededAndNeverAFormula)
{
    EXPECT_EQ(orvo::listening::csvField(QString::fromUtf8(GetParam().field)), QString::fromUtf8(GetParam().written));
}

INSTANTIATE_TEST_SUITE_P(Fields, CsvFieldTest,
                         ::testing::Values(CsvCase{"plain", "plain"}, CsvCase{"a,b", "\"a,b\""},
                                           CsvCase{"say \"hi\"", "\"say \"\"hi\"\"\""},
                                           CsvCase{"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
                                           CsvCase{"+1", "'+1"}, CsvCase{"-2", "'-2"}, CsvCase{"@SUM", "'@SUM"},
                                           CsvCase{"周杰伦 - 稻香", "周杰伦 - 稻香"}, CsvCase{"", ""}));

} // namespace
