// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "playback/station_keeper.h"
#include "resources/language.h"

#include <QObject>
#include <QString>

namespace orvo::player {
class Player;
}

namespace orvo::playback {

// Between the status (with the song) and the station in one line: "Playing: A - B — Station".
inline constexpr char16_t kStationSeparator[] = u" \u2014 ";

// What plays, as the window title, the tray tip and the desktop's remote show it: the station
// by the name it was chosen by (favorite, preset, directory, History, OverTime entry), else the
// name it gives itself, else its address as given (without a password), and the song apart.
//
// Everything is read from the keeper and the player at the moment it is asked for, so nothing
// shown can lag behind or outlive what the player does: "Playing" only while it plays, no song
// of an earlier station next to another station's error.
class NowPlaying final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NowPlaying)
public:
    NowPlaying(StationKeeper& keeper, player::Player& player, resources::Language language, QObject* parent = nullptr);

    // The station the player was last given, as it was chosen; the address alone when the
    // player was given one that nobody chose (the reconnect check's return to the current one
    // is the current station).
    ChosenStation station() const;
    // Its name as shown; empty when nothing was given to the player.
    QString stationName() const;
    // The stream's title while it plays; empty otherwise.
    QString song() const;
    // One line for the window title and the tray tip: the player's status and the station
    // ("Connecting... — Radio X", "Playing: A - B — Radio X", "Playing: Radio X",
    // "Stopped — Radio X", "Error: host not found — Radio X"; the status alone when there is
    // nothing to name); empty until a station is chosen.
    QString statusLine() const;

signals:
    // Any of the above may read differently now.
    void changed();

private:
    StationKeeper& m_keeper;
    player::Player& m_player;
    resources::Language m_language;
    void learnOwnName();

    ChosenStation m_chosen;   // the last stationChosen
    bool m_anyChosen = false; // even one without an address (a favorite that has none)
    // The name the station gave itself, kept for its address: the engine tells it only while
    // it plays, and the station keeps it while it connects again or stands stopped.
    QString m_ownNameAddress;
    QString m_ownName;
};

} // namespace orvo::playback
