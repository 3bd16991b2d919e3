// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/document_file.h"
#include "overtime/overtime_rotation.h"
#include "playback/check_timer.h"

#include <QObject>
#include <QString>

#include <memory>

namespace orvo::player {
class Player;
}

namespace orvo::recording {
class Recorder;
}

namespace orvo::playback {

// How often the keeper looks at the player: the reconnect check and the status check.
inline constexpr int kCheckPeriodMs = 7000;

// A station as it was chosen: the address the user gave, and the name it was chosen by.
struct ChosenStation {
    QString address;
    QString name;        // the favorite's, preset's, directory's or History title; empty: none given
    QString stationUuid; // the directory's identity, where known
};

// Why a station plays.
enum class Why {
    StartUp,   // the command line's address, or AutoPlayOnStart's
    OpenUrl,   // typed into Open URL
    Preset,    // a Presets menu item
    Favorite,  // the Favorites menu or the tray's
    History,   // the History submenu
    Directory, // Web Presets' Play
    HandOver,  // a second start handed its address over
    Remote,    // the desktop's remote control (MPRIS OpenUri)
    Rotation,  // the next OverTime entry
    Alarm,     // a timer the user set chose it
    Current,   // the current station again (Open URL cancelled, Simply mode)
};

// What the keeper is given besides the player.
struct KeeperParts {
    // The two checks; null: each runs on a QTimer.
    std::unique_ptr<CheckTimer> reconnectCheck;
    std::unique_ptr<CheckTimer> statusCheck;
    // Follows the station (see StationKeeper); null: nothing records.
    recording::Recorder* recorder = nullptr;
    // The OverTime list that next() walks (Playlist.xml of the data folder).
    document::DocumentFile overTimeFile;
};

// Keeps the chosen station going. It owns the current station, the stop the user asked for,
// the reconnect and status checks and the OverTime position, and ends a recording that no
// longer follows the station. Whoever asks for sound (menus, tray, hotkeys, the desktop's
// remote, a second start, Web Presets) calls its verbs; whoever shows what plays listens to
// its signals. It speaks to the engine only through player::Player.
//
// The rules:
// - Every kCheckPeriodMs the reconnect check gives the player the current station again when
//   it does not play, whatever stopped it (a drop, a stall, a failed start), unless the user
//   stopped it: that stop holds until the user asks for sound again (resume, or any station
//   chosen, the current one or an OverTime entry included).
// - A recording follows the station: another address given to the player ends it, the same
//   one again (the reconnect check's included) does not; the user's stop ends it.
// - A preset restarts both checks, so the new station gets a whole period before it is judged.
class StationKeeper final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StationKeeper)
public:
    explicit StationKeeper(player::Player& player, KeeperParts parts = {}, QObject* parent = nullptr);
    ~StationKeeper() override;

    // Starts both checks. The main window does at its initialisation, right after start-up's
    // station was given to the player, so the first checks come a whole period after that.
    void startChecks();

    // Start-up gave the player `station` before the keeper was made (its sound comes sooner
    // so): it becomes the current station and is not given to the player again. An empty
    // address says start-up played nothing.
    void adoptStarted(const ChosenStation& station);
    // AutoPlayOnStart's station: becomes the current station and plays, unless start-up
    // already gave the player one (adoptStarted), which stays.
    void playAtStartUp(const ChosenStation& station);

    // A station chosen: it becomes the current station and plays; a held stop ends.
    void play(const ChosenStation& station, Why why);
    // The current station again (Open URL cancelled, Simply mode).
    void playCurrent();
    // The user's stop: holds until resume() or a station is chosen.
    void stop();
    // The user's play: the player plays what it had again.
    void resume();
    // The next OverTime entry plays; the current station stays as it is. The end of the list
    // plays nothing and leaves everything as it was.
    void next();

    const ChosenStation& current() const { return m_current; }
    bool isStopHeld() const { return m_stopHeld; }
    // The player plays and no user's stop holds.
    bool isPlaying() const;
    // The stream's title, else the station's name; empty while nothing plays.
    QString title() const;
    const overtime::OverTimeRotation& rotation() const { return m_rotation; }

signals:
    // A station was chosen (not for the reconnect check's restarts). For Why::Rotation it is
    // the OverTime entry that now plays; current() stays the station the user chose.
    void stationChosen(const orvo::playback::ChosenStation& station, orvo::playback::Why why);
    // True while it plays; false when it stops, is held, drops, stalls or fails.
    void playingChanged(bool playing);
    // The stream's title changed (empty: nothing plays now).
    void titleChanged(const QString& title);
    // The user stopped playback (any Stop, the player bar's own included).
    void stoppedByUser();
    // The station the player was on its way to or playing ended without the user's stop: a
    // drop, a stall or a failed start. The next reconnect check asks for it again.
    void dropped();
    // Every change of the player's state or status text.
    void statusChanged(int state, const QString& status);
    // The status check's tick, with what the player shows at that moment.
    void statusChecked(int state, const QString& status);

private:
    // Gives the player `address`; a held stop ends.
    void give(const QString& address);
    void holdStop();
    void endHold();
    void reconnectCheck();
    void restartChecks();
    void onStatusChanged(int state, const QString& status);
    void onAddressGiven(const QString& address);
    void stopRecording();
    void updatePlaying();

    player::Player& m_player;
    KeeperParts m_parts;
    ChosenStation m_current;
    bool m_startedAdopted = false;
    bool m_stopHeld = false;
    overtime::OverTimeRotation m_rotation;
    // What was last told, so that each signal says a change.
    bool m_playing = false;
    bool m_running = false; // on its way to playing or playing
    QString m_title;
};

} // namespace orvo::playback
