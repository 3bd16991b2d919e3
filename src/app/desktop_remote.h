// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/mpris_service.h"
#include "desktop/player_remote.h"

namespace orvo::player {
class Player;
}

namespace orvo::playback {
class StationKeeper;
}

namespace orvo::app {

class COrvoRadio2Dlg;

// The desktop's remote control over the keeper and the main window: each request calls the
// verb the menu item or hotkey of the same name calls, so a remote adds no behaviour of its own.
class WindowRemote final : public desktop::PlayerRemote {
public:
    WindowRemote(COrvoRadio2Dlg& window, playback::StationKeeper& keeper, player::Player& player);

    bool isPlaying() const override;
    QString address() const override;
    QString title() const override;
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
};

// A later start for this data folder asked for `address` (empty: none): it plays as the
// current station, and the window comes to the front.
void takeHandOver(const QString& address, playback::StationKeeper& keeper, COrvoRadio2Dlg& window);

// Who the program is to MPRIS clients: its name, its desktop file, and what it opens.
desktop::MprisDescription mprisDescription();

} // namespace orvo::app
