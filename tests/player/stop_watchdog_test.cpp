// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The watchdog of the engine's stop: a stop held up by an input that never ends has its
// connections cut; a stop that ends in time cuts nothing.
#include "player/stop_watchdog.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <initializer_list>
#include <thread>

namespace orvo::player {
namespace {

// A TCP connection of this process to a station on the loopback; the station is a child
// process, so that only the program's end is among this process's connections.
struct Connection {
    int ours = -1;
    pid_t station = -1;

    // On a free port, or the first free one of `ports`.
    explicit Connection(std::initializer_list<std::uint16_t> ports = {0})
    {
        const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        bool bound = false;
        for (const std::uint16_t port : ports) {
            address.sin_port = htons(port);
            if (::bind(listener, reinterpret_cast<sockaddr*>(&address), size) == 0) {
                bound = true;
                break;
            }
        }
        if (!bound || ::listen(listener, 1) != 0 ||
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            ::close(listener);
            return;
        }
        station = ::fork();
        if (station == 0) {
            const int peer = ::accept(listener, nullptr, nullptr);
            char byte = 0;
            while (::read(peer, &byte, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(listener);
        ours = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(ours, reinterpret_cast<sockaddr*>(&address), size) != 0) {
            ::close(ours);
            ours = -1;
        }
    }
    ~Connection()
    {
        if (ours >= 0) {
            ::close(ours);
        }
        if (station > 0) {
            ::kill(station, SIGKILL);
            ::waitpid(station, nullptr, 0);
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
    ASSERT_GE(station.ours, 0);
    {
        const StopWatchdog watchdog(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // a stop that does not end
    }
    EXPECT_EQ(station.readNow(), 0) << "cut: a read ends at once";
}

// An X display over TCP (ssh -X) or a sound server: cut, the program would end.
TEST(StopWatchdog, TheDesktopsConnectionsStay)
{
    Connection display({6059, 6060, 6061, 6062, 6063});
    Connection sound({4713});
    if (display.ours < 0 && sound.ours < 0) {
        GTEST_SKIP() << "the desktop's ports are taken";
    }
    EXPECT_GE(cutTcpConnections(), 0);
    for (const Connection* kept : {&display, &sound}) {
        if (kept->ours >= 0) {
            EXPECT_EQ(kept->readNow(), -1);
            EXPECT_EQ(errno, EAGAIN);
        }
    }
}

TEST(StopWatchdog, AStopThatEndsInTimeCutsNothing)
{
    Connection station;
    ASSERT_GE(station.ours, 0);
    {
        const StopWatchdog watchdog(std::chrono::seconds(10));
    }
    EXPECT_EQ(station.readNow(), -1);
    EXPECT_EQ(errno, EAGAIN);
}

} // namespace
} // namespace orvo::player
