// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "listening/alarm.h"

#include "listening/fake_clock.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using orvo::listening::AlarmClock;
using orvo::listening::AlarmSettings;
using orvo::listening::kAlarmRiseMs;
using orvo::listening::nextRing;

namespace {

// 2027-01-04 is a Monday.
const QDate kMonday(2027, 1, 4);
// Bit 0 is Monday and bit 6 Sunday, so 0x7F sets the whole week and 0 sets no day.
constexpr int kMon = 1 << 0;
constexpr int kWed = 1 << 2;
constexpr int kSat = 1 << 5;
constexpr int kSun = 1 << 6;

// Gives an alarm that can ring: switched on, with a station address. Tests then spoil one field at
// a time to see it fall silent.
AlarmSettings alarmAt(QTime time, int days)
{
    AlarmSettings alarm;
    alarm.enabled = true;
    alarm.time = time;
    alarm.days = days;
    alarm.address = u"http://127.0.0.1:8000/morning.mp3"_s;
    alarm.name = u"Morning"_s;
    alarm.volume = 60;
    return alarm;
}

struct RingCase {
    int days;
    QTime now;      // on Monday
    QDate expected; // invalid: none
};

class NextRingTest : public ::testing::TestWithParam<RingCase> {};

TEST_P(NextRingTest, NextRingIsTheFirstDaySetWhoseTimeIsStillToCome)
{
    const RingCase& c = GetParam();
    // The alarm is fixed at 07:00, so a case varies only the days and the time it is asked. Monday
    // and Wednesday asked on Monday at 08:00 gives Wednesday, two days on, as Monday's ring has
    // passed.
    const std::optional<QDateTime> next = nextRing(alarmAt(QTime(7, 0), c.days), QDateTime(kMonday, c.now));
    if (!c.expected.isValid()) {
        EXPECT_FALSE(next.has_value());
        return;
    }
    // Stops here on an empty result, which must not be dereferenced below.
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(*next, QDateTime(c.expected, QTime(7, 0)));
}

INSTANTIATE_TEST_SUITE_P(Days, NextRingTest,
                         ::testing::Values(RingCase{kMon, QTime(6, 0), kMonday},
                                           RingCase{kMon, QTime(7, 0), kMonday.addDays(7)}, // this very minute: rung
                                           RingCase{kMon | kWed, QTime(8, 0), kMonday.addDays(2)},
                                           RingCase{kSat | kSun, QTime(6, 0), kMonday.addDays(5)},
                                           RingCase{0x7F, QTime(23, 0), kMonday.addDays(1)},
                                           RingCase{0, QTime(6, 0), QDate()}));

TEST(NextRing, AlarmSwitchedOffOrWithoutStationNeverRings)
{
    AlarmSettings off = alarmAt(QTime(7, 0), 0x7F);
    off.enabled = false;
    EXPECT_FALSE(nextRing(off, QDateTime(kMonday, QTime(6, 0))));
    AlarmSettings noStation = alarmAt(QTime(7, 0), 0x7F);
    // An address of blanks alone counts as no station.
    noStation.address = u"  "_s;
    EXPECT_FALSE(nextRing(noStation, QDateTime(kMonday, QTime(6, 0))));
}

class AlarmClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QObject::connect(&alarm, &AlarmClock::playRequested,
                         [this](const QString& address, const QString& name) { played.append(address + u'|' + name); });
        QObject::connect(&alarm, &AlarmClock::setVolume, [this](int v) { volumes.append(v); });
    }
    // Moves both clock readings on in steps and ticks after each one, as the alarm is driven here
    // by tick() alone. A length that is no multiple of the step runs over to the next full step.
    void run(qint64 ms, qint64 step = 1000)
    {
        for (qint64 done = 0; done < ms; done += step) {
            clock.advanceMs(step);
            alarm.tick();
        }
    }

    // Thirty seconds before the ring. The clock is declared before the alarm because members are
    // built in this order and the alarm is constructed from it.
    orvo::test::FakeClock clock{QDateTime(kMonday, QTime(6, 59, 30))};
    AlarmClock alarm{clock};
    QStringList played;
    QList<int> volumes;
};

TEST_F(AlarmClockTest, RingsAtItsTimeWithTheVolumeRisingFromNothingOverAMinute)
{
    alarm.setSettings(alarmAt(QTime(7, 0), kMon));
    // Ends at 06:59:59; the single step after it reaches 07:00:00 exactly.
    run(29'000);
    EXPECT_TRUE(played.isEmpty());
    run(1000);
    ASSERT_EQ(played, QStringList{u"http://127.0.0.1:8000/morning.mp3|Morning"_s});
    ASSERT_FALSE(volumes.isEmpty());
    EXPECT_EQ(volumes.first(), 0);
    run(kAlarmRiseMs / 2);
    // Half of the rise should give half of the alarm's volume of 60, with one either way for
    // rounding.
    EXPECT_NEAR(volumes.last(), 30, 1);
    // A full rise on top of the half goes past its end, so the volume must stop at 60 and not
    // climb on.
    run(kAlarmRiseMs);
    EXPECT_EQ(volumes.last(), 60);
    for (qsizetype i = 1; i < volumes.size(); ++i) {
        EXPECT_GE(volumes[i], volumes[i - 1]);
    }
    EXPECT_FALSE(alarm.isRising());
    EXPECT_EQ(played.size(), 1);
    // Only Monday is set, so once rung the next is a whole week later.
    EXPECT_EQ(alarm.next(), QDateTime(kMonday.addDays(7), QTime(7, 0)));
}

// The computer woke from suspend a little after the alarm's time: it still rings. Woken hours
// later, it does not ring a morning that has passed.
TEST_F(AlarmClockTest, LateWakeRingsWithinTenMinutesAndNotLater)
{
    alarm.setSettings(alarmAt(QTime(7, 0), 0x7F));
    // Eight minutes late, in a single jump with no tick at 07:00.
    clock.setWallClock(QDateTime(kMonday, QTime(7, 8)));
    alarm.tick();
    EXPECT_EQ(played.size(), 1);
    // Tuesday's ring is four hours old by now, so it is passed over and the next is Wednesday's.
    clock.setWallClock(QDateTime(kMonday.addDays(1), QTime(11, 0)));
    alarm.tick();
    EXPECT_EQ(played.size(), 1);
    EXPECT_EQ(alarm.next(), QDateTime(kMonday.addDays(2), QTime(7, 0)));
}

TEST_F(AlarmClockTest, SwitchingOffBeforeTheTimeKeepsItSilent)
{
    alarm.setSettings(alarmAt(QTime(7, 0), kMon));
    AlarmSettings off = alarm.settings();
    off.enabled = false;
    alarm.setSettings(off);
    // Runs to 07:00:30, past the time at which the first settings would have rung.
    run(60'000);
    EXPECT_TRUE(played.isEmpty());
    EXPECT_FALSE(alarm.next().has_value());
}

} // namespace
