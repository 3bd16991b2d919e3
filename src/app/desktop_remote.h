// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/mpris_service.h"
#include "desktop/player_remote.h"

namespace orvo::player {
class Player;
}

namespace orvo::app {

class COrvoRadio2Dlg;

// The desktop's remote control over the main window: each request does what the menu item or
// hotkey of the same name does, so a remote adds no behaviour of its own.
class WindowRemote final : public desktop::PlayerRemote {
public:
    WindowRemote(COrvoRadio2Dlg& window, player::Player& player);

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
    player::Player& m_player;
};

// Who the program is to MPRIS clients: its name, its desktop file, and what it opens.
desktop::MprisDescription mprisDescription();

} // namespace orvo::app
