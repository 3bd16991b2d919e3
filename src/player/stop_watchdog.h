// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace orvo::player {

// A stop of the engine that takes longer than this is held up by its input, not by its work.
inline constexpr std::chrono::milliseconds kStopPatience{300};

// Cuts every TCP connection of this program but the desktop's (an X display or a sound server
// reached over TCP) with shutdown(), so that a read on it ends at once; the number cut. libVLC's input may never end on
// its own: its demuxer reads an HLS segment that never ends until the segment does, and stopping the engine waits for
// it, while the program grows by a gigabyte a second. Ending the connection ends the segment. Connections of the
// recorder and the directory are cut too; they connect again or say so, as after a drop.
int cutTcpConnections();

// Watches one stop of the engine from a thread of its own, for as long as it lives: a stop that
// is still under way after `patience` has its input ended by cutTcpConnections(), again and
// again until it is over.
class StopWatchdog final {
public:
    explicit StopWatchdog(std::chrono::milliseconds patience = kStopPatience);
    ~StopWatchdog();
    StopWatchdog(const StopWatchdog&) = delete;
    StopWatchdog& operator=(const StopWatchdog&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_stopped = false;
    std::thread m_thread;
};

} // namespace orvo::player
