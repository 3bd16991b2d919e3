// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "station_list/hand_over_slot.h"

namespace orvo::station_list {

void HandOverSlot::post(const QString& name, const QString& address)
{
    m_entry = {name, address};
    m_pending = true;
}

std::optional<SlotEntry> HandOverSlot::take()
{
    if (!m_pending) {
        return std::nullopt;
    }
    m_pending = false;
    return m_entry;
}

} // namespace orvo::station_list
