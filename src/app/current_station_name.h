// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station/station.h"

#include <QString>

namespace orvo::app {

// The name of the station that is the main window's current address, as Add current Station
// offers it: the directory's name when it was chosen in Web Presets, else the name the station
// gives itself while it plays (its icy-name). Empty when neither is known.
class CurrentStationName final {
public:
    // A station was chosen with a name of its own (Web Presets' Play).
    void chosen(const station::Station& station) { m_chosen = station; }

    // `currentAddress`: the main window's current address; `playing` and `playingName`: what the
    // player plays now and the name that station gives itself (empty when none).
    QString nameOf(const QString& currentAddress, const QString& playing, const QString& playingName) const;

private:
    station::Station m_chosen;
};

} // namespace orvo::app
