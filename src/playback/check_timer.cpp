// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/check_timer.h"

namespace orvo::playback {

// Passes each timeout of a repeating QTimer on as ticked; starting a running timer again begins
// its period anew.
QtCheckTimer::QtCheckTimer(QObject* parent) : CheckTimer(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &CheckTimer::ticked);
}

void QtCheckTimer::start(int periodMs)
{
    m_timer.start(periodMs);
}

} // namespace orvo::playback
