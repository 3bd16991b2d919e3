// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A signal that asks the program to end ends its event loop instead of the process, so that
// what it writes is closed as File › Exit closes it.
#include "desktop/quit_on_signal.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

using orvo::desktop::QuitOnSignal;

namespace {

constexpr int kBoundMs = 5000;

} // namespace

TEST(QuitOnSignal, EachEndingSignalEndsTheEventLoopAndTheProcessLivesOn)
{
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(number);
        QuitOnSignal watcher;
        ASSERT_TRUE(watcher.isWatching());
        QSignalSpy received(&watcher, &QuitOnSignal::received);
        // Raised from inside the loop; a loop that never ends is cut by the bound, and fails.
        QTimer::singleShot(0, [number] { std::raise(number); });
        bool bounded = false;
        QTimer::singleShot(kBoundMs, [&bounded] {
            bounded = true;
            QCoreApplication::quit();
        });
        QCoreApplication::exec();
        EXPECT_FALSE(bounded);
        ASSERT_EQ(received.count(), 1);
        EXPECT_EQ(received.at(0).at(0).toInt(), number);
    }
}

// Once the program is on its way out, a second request ends it at once (death by the signal,
// seen from a child process), should closing up hang.
TEST(QuitOnSignal, ASecondSignalWhileEndingEndsTheProcess)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QuitOnSignal watcher;
        QTimer::singleShot(0, [] { std::raise(SIGTERM); });
        QCoreApplication::exec();
        std::raise(SIGTERM); // "closing up": the default action now
        std::_Exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
}

TEST(QuitOnSignal, OnlyOneWatchesAtATime)
{
    QuitOnSignal first;
    QuitOnSignal second;
    EXPECT_TRUE(first.isWatching());
    EXPECT_FALSE(second.isWatching());
}
