// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QElapsedTimer>

namespace orvo::listening {

// Where the listening parts read the time. Injected, so that tests move it on at will and no
// test waits for a minute to pass.
class Clock {
public:
    virtual ~Clock() = default;
    // The wall clock, in local time: what an alarm rings by and a song is logged with.
    virtual QDateTime now() const = 0;
    // A clock that only goes forward (not moved by a change of the system time): what
    // durations (a sleep timer, the gap between two notifications) are measured on.
    virtual qint64 steadyMs() const = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock() { m_started.start(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 steadyMs() const override { return m_started.elapsed(); }

private:
    QElapsedTimer m_started;
};

} // namespace orvo::listening
