// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "listening/sleep_timer.h"

#include "listening/fake_clock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using orvo::listening::kSleepFadeMs;
using orvo::listening::SleepTimer;

namespace {

constexpr qint64 kMinute = 60'000;

// The player's volume as the timer's signals leave it, echoed back as the player does.
class SleepTimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QObject::connect(&timer, &SleepTimer::setVolume, [this](int v) {
            volume = v;
            volumes.append(v);
            timer.onVolumeChanged(v);
        });
        QObject::connect(&timer, &SleepTimer::stopRequested, [this] {
            ++stops;
            volumeAtStop = volume;
        });
        QObject::connect(&timer, &SleepTimer::minutesLeftChanged, [this](int m) { minutes.append(m); });
        timer.onVolumeChanged(volume);
    }
    // Moves the clock on in steps of the fade, ticking like the timer's QTimer.
    void run(qint64 ms)
    {
        for (qint64 done = 0; done < ms; done += 500) {
            clock.advanceMs(std::min<qint64>(500, ms - done));
            timer.tick();
        }
    }

    orvo::test::FakeClock clock;
    SleepTimer timer{clock};
    int volume = 80;
    QList<int> volumes;
    QList<int> minutes;
    int stops = 0;
    int volumeAtStop = -1;
};

TEST_F(SleepTimerTest, MinutesLeftCountDownAndVolumeStaysUntilTheLastThirtySeconds)
{
    timer.start(15);
    EXPECT_EQ(timer.minutesLeft(), 15);
    run(14 * kMinute);
    EXPECT_EQ(timer.minutesLeft(), 1);
    run(kMinute - kSleepFadeMs - 500);
    EXPECT_TRUE(volumes.isEmpty());
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(minutes.first(), 15);
    EXPECT_EQ(minutes.last(), 1);
}

TEST_F(SleepTimerTest, FadesOutThenStopsSilentThenGivesTheVolumeBackForTheNextPlay)
{
    timer.start(1);
    run(kMinute - kSleepFadeMs / 2);
    ASSERT_FALSE(volumes.isEmpty());
    EXPECT_NEAR(volume, 40, 2); // half way through the fade
    for (qsizetype i = 1; i < volumes.size(); ++i) {
        EXPECT_LE(volumes[i], volumes[i - 1]);
    }
    run(kSleepFadeMs);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(volumeAtStop, 0);
    EXPECT_EQ(volume, 80);
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(minutes.last(), 0);
}

TEST_F(SleepTimerTest, OffWhileFadingEndsTheTimerAndBringsTheVolumeBack)
{
    timer.start(1);
    run(kMinute - 10'000);
    ASSERT_LT(volume, 80);
    timer.cancel();
    run(kMinute);
    EXPECT_EQ(volume, 80);
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(minutes.last(), 0);
}

TEST_F(SleepTimerTest, VolumeTheUserSetsBeforeTheEndIsTheOneRestored)
{
    timer.start(2);
    run(kMinute);
    volume = 55;
    timer.onVolumeChanged(55); // the user turned it down
    run(kMinute + 500);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(volume, 55);
}

TEST_F(SleepTimerTest, NewTimeReplacesTheRunningOne)
{
    timer.start(1);
    run(kMinute - 5'000);
    timer.start(30);
    EXPECT_EQ(volume, 80); // back up from the fade
    EXPECT_EQ(timer.minutesLeft(), 30);
    run(kMinute);
    EXPECT_EQ(stops, 0);
}

TEST_F(SleepTimerTest, TypedNumbersAreKeptWithinADay)
{
    timer.start(0);
    EXPECT_EQ(timer.minutesLeft(), 1);
    timer.start(100'000);
    EXPECT_EQ(timer.minutesLeft(), orvo::listening::kMaxSleepMinutes);
}

} // namespace
