// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "listening/song_logger.h"

#include "listening/fake_clock.h"
#include "listening/song_title.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using orvo::listening::kHeardAfterMs;
using orvo::listening::SongLogger;
using orvo::listening::SongRecord;

namespace {

const QString kAddress = u"http://127.0.0.1:8000/jazz.mp3"_s;

class SongLoggerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QObject::connect(&logger, &SongLogger::songHeard, [this](const SongRecord& song) { heard.append(song); });
        logger.onStationChosen(kAddress, u"Jazz FM"_s);
        logger.onPlayingChanged(true);
    }
    void play(qint64 ms)
    {
        clock.advanceMs(ms);
        logger.tick();
    }
    QStringList titles() const
    {
        QStringList list;
        for (const SongRecord& song : heard) {
            list.append(song.title);
        }
        return list;
    }

    orvo::test::FakeClock clock;
    SongLogger logger{clock};
    QList<SongRecord> heard;
};

TEST_F(SongLoggerTest, TitleThatPlayedAFewSecondsIsLoggedWithItsStartAndStation)
{
    const QDateTime started = clock.now();
    logger.onTitleChanged(u"Artist - Song"_s);
    play(kHeardAfterMs - 1);
    EXPECT_TRUE(heard.isEmpty());
    play(1);
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard[0].title, u"Artist - Song"_s);
    EXPECT_EQ(heard[0].heardAt, started);
    EXPECT_EQ(heard[0].station, u"Jazz FM"_s);
    EXPECT_EQ(heard[0].address, kAddress);
}

TEST_F(SongLoggerTest, TitleShownForAMomentOrCutShortIsNotLogged)
{
    logger.onTitleChanged(u"Jingle"_s);
    play(2000);
    logger.onTitleChanged(u"Song"_s);
    play(3000);
    logger.onPlayingChanged(false); // dropped before it counted
    play(kHeardAfterMs);
    EXPECT_TRUE(heard.isEmpty());
}

TEST_F(SongLoggerTest, ReconnectInTheMiddleOfASongDoesNotLogItTwice)
{
    logger.onTitleChanged(u"Song"_s);
    play(kHeardAfterMs);
    logger.onPlayingChanged(false);
    logger.onPlayingChanged(true);
    logger.onTitleChanged(u"Song"_s);
    play(kHeardAfterMs);
    EXPECT_EQ(titles(), QStringList{u"Song"_s});
}

TEST_F(SongLoggerTest, AddressStationNameAndEmptyTitlesAreNotSongs)
{
    for (const QString& title : {kAddress, u"Jazz FM"_s, QString()}) {
        logger.onTitleChanged(title);
        play(kHeardAfterMs);
    }
    EXPECT_TRUE(heard.isEmpty());
}

TEST_F(SongLoggerTest, HostileTitleIsLoggedAsOneBoundedLine)
{
    QString hostile = u"'); DELETE FROM songs; --\n\u202Eevil\u0007"_s;
    hostile += QString(16 * 1024, u'x');
    logger.onTitleChanged(hostile);
    play(kHeardAfterMs);
    ASSERT_EQ(heard.size(), 1);
    EXPECT_TRUE(heard[0].title.startsWith(u"'); DELETE FROM songs; -- evil"_s));
    EXPECT_LE(heard[0].title.size(), orvo::listening::kMaxTitleLength);
}

TEST_F(SongLoggerTest, EverySongInTurnIsLogged)
{
    for (const QString& title : {u"One"_s, u"Two"_s, u"Three"_s}) {
        logger.onTitleChanged(title);
        play(kHeardAfterMs + 5000);
    }
    EXPECT_EQ(titles(), (QStringList{u"One"_s, u"Two"_s, u"Three"_s}));
}

} // namespace
