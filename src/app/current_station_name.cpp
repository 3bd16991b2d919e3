// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/current_station_name.h"

namespace orvo::app {

QString CurrentStationName::nameOf(const QString& currentAddress, const QString& playing,
                                   const QString& playingName) const
{
    if (currentAddress.isEmpty()) {
        return {};
    }
    // The name the user chose the station by comes first: a directory's entry is named as the
    // user found it, a station's own name is often a slogan.
    if (m_chosen.address == currentAddress && !m_chosen.name.trimmed().isEmpty()) {
        return m_chosen.name.trimmed();
    }
    // What plays may be an OverTime station, which leaves the current address as it was: its
    // name is not the current station's.
    if (playing == currentAddress) {
        return playingName.trimmed();
    }
    return {};
}

} // namespace orvo::app
