// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace orvo::desktop {

// What a remote control on the desktop (media keys, the shell's media controls, phone
// remotes, playerctl) may read and do. The application implements it over its station keeper,
// main window and player; nothing in this folder knows them.
class PlayerRemote {
public:
    virtual ~PlayerRemote() = default;

    virtual bool isPlaying() const = 0;
    // The address the player was given last (an OverTime entry as well as the current address).
    virtual QString address() const = 0;
    // One line: the stream's title when it sends one, else the station's name; empty while
    // nothing plays.
    virtual QString title() const = 0;
    // 0..100, the player control's scale.
    virtual int volume() const = 0;
    virtual void setVolume(int volume) = 0;

    // Sound again: ends a stop the user asked for.
    virtual void play() = 0;
    // A stop the user asked for: it holds until play() or a station is chosen.
    virtual void stop() = 0;
    // The next station of the OverTime list.
    virtual void next() = 0;
    // Plays `address` as the current address, as Open URL does. The service hands over only
    // addresses of the schemes it declares.
    virtual void openAddress(const QString& address) = 0;
    // Shows the window and brings it to the front.
    virtual void raise() = 0;
    virtual void quit() = 0;
};

} // namespace orvo::desktop
