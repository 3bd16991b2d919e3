// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "playback/check_timer.h"

namespace orvo::test {

// A keeper's check that ticks when the test says so.
class FakeCheckTimer final : public playback::CheckTimer {
public:
    void start(int periodMs) override
    {
        ++m_starts;
        m_periodMs = periodMs;
    }
    void tick() { emit ticked(); }

    int starts() const { return m_starts; } // every start, restarts included
    int periodMs() const { return m_periodMs; }

private:
    int m_starts = 0;
    int m_periodMs = 0;
};

} // namespace orvo::test
