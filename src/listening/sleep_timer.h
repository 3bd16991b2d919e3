// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

#include <array>
#include <optional>

namespace orvo::listening {

class Clock;

// The choices of Playing › Sleep Timer, in minutes; any other number is typed.
inline constexpr std::array kSleepChoices{15, 30, 45, 60, 90};
inline constexpr int kMaxSleepMinutes = 24 * 60;
// The volume falls to nothing over the timer's last this many milliseconds.
inline constexpr qint64 kSleepFadeMs = 30'000;
inline constexpr int kSleepFadeStepMs = 500;

// Stops the radio after a number of minutes, as the user's own stop would (it holds), after
// the volume has faded out over the last 30 seconds; then the volume goes back to what it was,
// for the next play. Starting again replaces the running timer; cancel() ends it (the volume
// comes back at once when it was fading).
class SleepTimer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SleepTimer)
public:
    explicit SleepTimer(const Clock& clock, QObject* parent = nullptr);

    bool isRunning() const { return m_endMs.has_value(); }
    // Whole minutes left, rounded up (1 in the last minute); 0 when not running.
    int minutesLeft() const;

public slots:
    // Kept within 1..kMaxSleepMinutes.
    void start(int minutes);
    void cancel();
    // The player's volume whoever set it; the fade's own steps are not taken for the user's.
    void onVolumeChanged(int volume);
    // Moves the fade on, stops at the end; the timer's own QTimer calls it, tests too.
    void tick();

signals:
    void setVolume(int volume);
    void stopRequested();
    // Each change of the minutes left; 0 when the timer ends or is cancelled.
    void minutesLeftChanged(int minutes);

private:
    void schedule();
    void finishFade();

    const Clock& m_clock;
    std::optional<qint64> m_endMs;
    int m_volume = 100;              // the user's volume
    std::optional<int> m_fadeVolume; // the last volume the fade set
    int m_shownMinutes = 0;
    QTimer m_timer;
};

} // namespace orvo::listening
