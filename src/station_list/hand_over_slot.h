// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station/station.h"

#include <QtGlobal>

#include <optional>

namespace orvo::station_list {

using station::Station;

// Room for one station on its way from an add dialog to an open list editor. The add dialog
// never knows which editor (if any) is open: it posts here, and every open editor polls once a
// second. A second post before an editor has taken the first replaces it.
//
// Each station list has exactly one slot per process (NewFavoriteSlot, NewOverTimeSlot), so the
// constructor is for those subclasses only.
class HandOverSlot {
public:
    Q_DISABLE_COPY_MOVE(HandOverSlot)

    void post(const Station& station);
    bool pending() const { return m_pending; }
    // The pending station, which is then no longer pending; nullopt when nothing waits.
    std::optional<Station> take();
    // Drops a pending station (an editor that opens starts from the file alone).
    void clear() { m_pending = false; }

protected:
    HandOverSlot() = default;
    ~HandOverSlot() = default;

private:
    Station m_station;
    bool m_pending = false;
};

} // namespace orvo::station_list
