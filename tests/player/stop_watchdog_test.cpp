// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The watchdog of the engine's stop: a stop held up by an input that never ends has its
// connections cut; a stop that ends in time cuts nothing.
#include "player/stop_watchdog.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace orvo::player {
namespace {

// A connected pair of TCP sockets on the loopback: the program's end and the station's.
struct Connection {
    int listener = -1;
    int ours = -1;
    int theirs = -1;

    Connection()
    {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(listener, 1) != 0 ||
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            return;
        }
        ours = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(ours, reinterpret_cast<sockaddr*>(&address), size) == 0) {
            theirs = ::accept(listener, nullptr, nullptr);
        }
    }
    ~Connection()
    {
        for (const int fd : {listener, ours, theirs}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    // What the program's end reads now: 0 once the connection was cut, -1 while it is open.
    ssize_t readNow() const
    {
        char byte = 0;
        return ::recv(ours, &byte, 1, MSG_DONTWAIT);
    }
};

TEST(StopWatchdog, AStopHeldUpPastItsPatienceHasTheConnectionsCut)
{
    Connection station;
    ASSERT_GE(station.theirs, 0);
    {
        const StopWatchdog watchdog(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // a stop that does not end
    }
    EXPECT_EQ(station.readNow(), 0) << "cut: a read ends at once";
}

TEST(StopWatchdog, AStopThatEndsInTimeCutsNothing)
{
    Connection station;
    ASSERT_GE(station.theirs, 0);
    {
        const StopWatchdog watchdog(std::chrono::seconds(10));
    }
    EXPECT_EQ(station.readNow(), -1);
    EXPECT_EQ(errno, EAGAIN);
}

} // namespace
} // namespace orvo::player
