// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/freed_memory_return.h"

#include <QPixmapCache>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orvo::app {

namespace {

// By then the window is up, the tray icon drawn and the station's first sound out.
constexpr int kSettledAfterStartMs = 20 * 1000;
// Seldom enough to cost nothing, often enough that a day's play keeps what it needs only.
constexpr int kReturnIntervalMs = 10 * 60 * 1000;

} // namespace

FreedMemoryReturn::FreedMemoryReturn(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        returnNow();
        m_timer.start(kReturnIntervalMs);
    });
}

void FreedMemoryReturn::start()
{
    m_timer.start(kSettledAfterStartMs);
}

void FreedMemoryReturn::returnNow()
{
    // An icon shown again is drawn again from its source, in a few microseconds.
    QPixmapCache::clear();
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace orvo::app
