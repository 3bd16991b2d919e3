// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/mpris_service.h"
#include "desktop/player_remote.h"

#include <functional>

namespace orvo::player {
class Player;
}

namespace orvo::playback {
class StationKeeper;
struct ChosenStation;
} // namespace orvo::playback

namespace orvo::app {

class COrvoRadio2Dlg;

// The desktop's remote control over the keeper and the main window: each request calls the
// verb the menu item or hotkey of the same name calls, so a remote adds no behaviour of its own.
class WindowRemote final : public desktop::PlayerRemote {
public:
    // `iconFile`: the file of ours that holds the station's icon; empty when there is none.
    using IconFile = std::function<QString(const playback::ChosenStation& station)>;
    WindowRemote(COrvoRadio2Dlg& window, playback::StationKeeper& keeper, player::Player& player,
                 IconFile iconFile = {});

    bool isPlaying() const override;
    QString address() const override;
    QString station() const override;
    QString artist() const override;
    QString songTitle() const override;
    QString artFile() const override;
    int volume() const override;
    void setVolume(int volume) override;
    void play() override;
    void stop() override;
    void next() override;
    void openAddress(const QString& address) override;
    void raise() override;
    void quit() override;

private:
    COrvoRadio2Dlg& m_window;
    playback::StationKeeper& m_keeper;
    player::Player& m_player;
    IconFile m_iconFile;
};

// A later start for this data folder asked for `address` (empty: none): it plays as the
// current station, and the window comes to the front.
void takeHandOver(const QString& address, playback::StationKeeper& keeper, COrvoRadio2Dlg& window);

// Who the program is to MPRIS clients: its name, its desktop file, and what it opens.
desktop::MprisDescription mprisDescription();

} // namespace orvo::app
