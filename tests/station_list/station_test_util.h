// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station_list/station.h"

#include <ostream>

namespace orvo::station_list {
// A failing comparison prints the station as {"name", "address"}.
inline void PrintTo(const Station& station, std::ostream* os)
{
    *os << "{\"" << station.name.toStdString() << "\", \"" << station.address.toStdString() << "\"}";
}
} // namespace orvo::station_list
