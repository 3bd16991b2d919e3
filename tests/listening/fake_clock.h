// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "listening/clock.h"

namespace orvo::test {

// A clock the test moves on by hand: both readings go forward together.
class FakeClock final : public listening::Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2027, 1, 4), QTime(6, 0))) : m_now(std::move(start)) {}
    QDateTime now() const override { return m_now; }
    qint64 steadyMs() const override { return m_steadyMs; }

    void advanceMs(qint64 ms)
    {
        m_now = m_now.addMSecs(ms);
        m_steadyMs += ms;
    }
    // The wall clock alone (the user set the time, the computer woke from suspend).
    void setWallClock(const QDateTime& now) { m_now = now; }

private:
    QDateTime m_now;
    qint64 m_steadyMs = 1'000'000;
};

} // namespace orvo::test
