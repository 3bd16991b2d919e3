// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/support/wait.h"

#include <QDeadlineTimer>
#include <QThread>

namespace orvo::e2e {
namespace {

// Two polling loops that block the calling thread between checks: one ends at the first true, the
// other at the first false.
constexpr int kPollMs = 50;

} // namespace

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // Tested before the deadline, so a timeout of 0 still checks once.
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(kPollMs);
    }
    return true;
}

bool holds(const std::function<bool()>& condition, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (!condition()) {
            return false;
        }
        QThread::msleep(kPollMs);
    }
    return condition();
}

} // namespace orvo::e2e
