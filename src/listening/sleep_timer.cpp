// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "listening/sleep_timer.h"

#include "listening/clock.h"

#include <algorithm>

namespace orvo::listening {

namespace {

constexpr qint64 kMinuteMs = 60'000;

} // namespace

SleepTimer::SleepTimer(const Clock& clock, QObject* parent) : QObject(parent), m_clock(clock)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SleepTimer::tick);
}

int SleepTimer::minutesLeft() const
{
    if (!m_endMs) {
        return 0;
    }
    const qint64 left = std::max<qint64>(*m_endMs - m_clock.steadyMs(), 0);
    return static_cast<int>(std::max<qint64>((left + kMinuteMs - 1) / kMinuteMs, 1));
}

void SleepTimer::start(int minutes)
{
    if (m_fadeVolume) {
        // A new time while fading: the music comes back up first.
        m_fadeVolume.reset();
        emit setVolume(m_volume);
    }
    m_endMs = m_clock.steadyMs() + std::clamp(minutes, 1, kMaxSleepMinutes) * kMinuteMs;
    tick();
}

void SleepTimer::cancel()
{
    if (!m_endMs) {
        return;
    }
    m_endMs.reset();
    m_timer.stop();
    if (m_fadeVolume) {
        m_fadeVolume.reset();
        emit setVolume(m_volume);
    }
    m_shownMinutes = 0;
    emit minutesLeftChanged(0);
}

void SleepTimer::onVolumeChanged(int volume)
{
    if (m_fadeVolume && volume == *m_fadeVolume) {
        return; // the fade's own step
    }
    if (m_fadeVolume) {
        // The user turned the volume while it faded: that is the volume to come back to, and
        // the fade goes on from there.
        m_fadeVolume.reset();
    }
    m_volume = volume;
}

void SleepTimer::tick()
{
    if (!m_endMs) {
        return;
    }
    const qint64 left = *m_endMs - m_clock.steadyMs();
    if (left <= 0) {
        finishFade();
        return;
    }
    if (left <= kSleepFadeMs) {
        const int volume = static_cast<int>((m_volume * left + kSleepFadeMs - 1) / kSleepFadeMs);
        if (!m_fadeVolume || *m_fadeVolume != volume) {
            m_fadeVolume = volume;
            emit setVolume(volume);
        }
    }
    if (const int minutes = minutesLeft(); minutes != m_shownMinutes) {
        m_shownMinutes = minutes;
        emit minutesLeftChanged(minutes);
    }
    schedule();
}

void SleepTimer::schedule()
{
    const qint64 left = *m_endMs - m_clock.steadyMs();
    qint64 wait = 0;
    if (left <= kSleepFadeMs) {
        wait = std::min<qint64>(kSleepFadeStepMs, left);
    } else {
        // Up to the next change of the minutes shown or the start of the fade, whichever first.
        const qint64 toMinute = (left - 1) % kMinuteMs + 1;
        wait = std::min(toMinute, left - kSleepFadeMs);
    }
    m_timer.start(static_cast<int>(std::max<qint64>(wait, 1)));
}

void SleepTimer::finishFade()
{
    m_endMs.reset();
    m_timer.stop();
    m_fadeVolume = 0;
    emit setVolume(0);
    emit stopRequested();
    // Back for the next play, which the user starts.
    m_fadeVolume.reset();
    emit setVolume(m_volume);
    m_shownMinutes = 0;
    emit minutesLeftChanged(0);
}

} // namespace orvo::listening
