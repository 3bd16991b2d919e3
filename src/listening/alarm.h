// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTime>
#include <QTimer>

#include <optional>

namespace orvo::listening {

// The volume rises from nothing to the alarm's over this long.
inline constexpr qint64 kAlarmRiseMs = 60'000;
inline constexpr int kAlarmRiseStepMs = 1'000;
// A ring missed by at most this long (the computer woke from suspend a little late) still
// rings; one missed by more (the computer was off) waits for the next day.
inline constexpr qint64 kAlarmLateMs = 10 * 60'000;
// The longest the alarm sleeps before it looks at the clock again: a change of the system
// time or a suspend is noticed within this long.
inline constexpr int kAlarmCheckMs = 30'000;

// The alarm as the user set it.
struct AlarmSettings {
    bool enabled = false;
    QTime time{7, 0};
    // Bit 0 is Monday ... bit 6 Sunday (Qt's day numbers less one).
    int days = 0b0011111;
    QString address;
    QString name;
    int volume = 50;
    bool operator==(const AlarmSettings&) const = default;
};

inline constexpr int kEveryDay = 0b1111111;

// When the alarm next rings after `after` (local time); nullopt when it is off, has no day,
// or no station.
std::optional<QDateTime> nextRing(const AlarmSettings& alarm, const QDateTime& after);

class Clock;

// Rings the alarm: at its time on its days the station plays (ending a held stop), its volume
// rising from nothing over a minute.
class AlarmClock final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AlarmClock)
public:
    explicit AlarmClock(const Clock& clock, QObject* parent = nullptr);

    const AlarmSettings& settings() const { return m_alarm; }
    std::optional<QDateTime> next() const { return m_next; }
    bool isRising() const { return m_riseStartMs.has_value(); }

public slots:
    void setSettings(const orvo::listening::AlarmSettings& alarm);
    // Rings when it is time, moves the rise on; the alarm's QTimer calls it, tests too.
    void tick();

signals:
    void playRequested(const QString& address, const QString& name);
    void setVolume(int volume);
    // The next ring changed (set, rung, switched off): invalid when none.
    void nextChanged(const QDateTime& next);

private:
    void ring();
    void planNext(const QDateTime& after);
    void schedule();

    const Clock& m_clock;
    AlarmSettings m_alarm;
    std::optional<QDateTime> m_next;
    std::optional<qint64> m_riseStartMs;
    int m_riseVolume = -1;
    QTimer m_timer;
};

} // namespace orvo::listening
