// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "station_list/hand_over_slot.h"

namespace orvo::station_list {

// Works with one station and a flag: post overwrites both, take lowers the flag, so a posted
// station is handed out once.
void HandOverSlot::post(const Station& station)
{
    m_station = station;
    m_pending = true;
}

std::optional<Station> HandOverSlot::take()
{
    if (!m_pending) {
        return std::nullopt;
    }
    m_pending = false;
    return m_station;
}

} // namespace orvo::station_list
