// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace orvo::station {

// A station as both lists know it, from the add dialogs through the slots and the list editor
// to the favorites and OverTime files.
struct Station {
    QString name;
    QString address;
    // The community directory's identity of the station (its stationuuid, lower case, without
    // braces), empty when it is not known. It outlives the address: a station that moved is
    // found again by it.
    QString stationUuid{};
    friend bool operator==(const Station&, const Station&) = default;
};

} // namespace orvo::station
