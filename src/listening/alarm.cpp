// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "listening/alarm.h"

#include "listening/clock.h"

#include <algorithm>

namespace orvo::listening {

namespace {

// Finds the next moment an alarm is due and rings it from a single-shot timer. Settings go to
// planNext, which stores the next ring, announces it and arms the timer; each tick moves a running
// rise on, rings when due and arms the timer again. The wall clock decides when to ring, while the
// rise is measured on the steady clock, so a change of the system time does not disturb it.
constexpr int kWeekDays = 7;

bool ringsOn(const AlarmSettings& alarm, const QDate& date)
{
    // Qt counts Monday as 1, so Wednesday (3) tests bit 2: days 31 & 4 is set, while Sunday tests
    // 64 and is not.
    return (alarm.days & (1 << (date.dayOfWeek() - 1))) != 0;
}

} // namespace

std::optional<QDateTime> nextRing(const AlarmSettings& alarm, const QDateTime& after)
{
    if (!alarm.enabled || (alarm.days & kEveryDay) == 0 || alarm.address.trimmed().isEmpty() || !alarm.time.isValid()) {
        return std::nullopt;
    }
    const QDateTime local = after.toLocalTime();
    // Eight days: today's time may have passed, and the one day set may be today.
    for (int i = 0; i <= kWeekDays; ++i) {
        const QDate date = local.date().addDays(i);
        if (!ringsOn(alarm, date)) {
            continue;
        }
        // A time that a change to summer time skips rings at the first minute that exists.
        QDateTime at(date, QTime(alarm.time.hour(), alarm.time.minute()));
        // Strictly later, so planning from the very moment of a ring finds the following one and
        // not the same again.
        if (at > local) {
            return at;
        }
    }
    return std::nullopt;
}

AlarmClock::AlarmClock(const Clock& clock, QObject* parent) : QObject(parent), m_clock(clock)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &AlarmClock::tick);
}

void AlarmClock::setSettings(const AlarmSettings& alarm)
{
    m_alarm = alarm;
    m_alarm.volume = std::clamp(m_alarm.volume, 0, 100);
    planNext(m_clock.now());
}

void AlarmClock::planNext(const QDateTime& after)
{
    m_next = nextRing(m_alarm, after);
    emit nextChanged(m_next.value_or(QDateTime()));
    schedule();
}

void AlarmClock::schedule()
{
    if (m_riseStartMs) {
        m_timer.start(kAlarmRiseStepMs);
    } else if (m_next) {
        // A ring eight hours off waits 30 seconds and looks again; one already due waits 1 ms.
        const qint64 wait = std::clamp<qint64>(m_clock.now().msecsTo(*m_next), 1, kAlarmCheckMs);
        m_timer.start(static_cast<int>(wait));
    } else {
        m_timer.stop();
    }
}

void AlarmClock::tick()
{
    if (m_riseStartMs) {
        const qint64 risen = m_clock.steadyMs() - *m_riseStartMs;
        // With volume 50, 30 seconds into the rise gives 50 * 30000 / 60000 = 25; a late tick is
        // capped at 50.
        const int volume = static_cast<int>(std::min<qint64>(m_alarm.volume, m_alarm.volume * risen / kAlarmRiseMs));
        if (volume != m_riseVolume) {
            m_riseVolume = volume;
            emit setVolume(volume);
        }
        if (risen >= kAlarmRiseMs) {
            m_riseStartMs.reset();
        }
    }
    const QDateTime now = m_clock.now();
    if (m_next && now >= *m_next) {
        if (m_next->msecsTo(now) <= kAlarmLateMs) {
            ring();
        }
        // Rung or missed by too much, the old time is replaced here, and planNext also arms the
        // timer that carries the rise.
        planNext(now);
        return;
    }
    schedule();
}

void AlarmClock::ring()
{
    m_riseStartMs = m_clock.steadyMs();
    m_riseVolume = 0;
    // Silent first, so the station starts at nothing and rises.
    emit setVolume(0);
    emit playRequested(m_alarm.address, m_alarm.name);
}

} // namespace orvo::listening
