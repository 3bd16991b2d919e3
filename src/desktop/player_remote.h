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
    // The station as it is shown: the name it was chosen by, else its own, else its address;
    // empty when nothing was chosen.
    virtual QString station() const = 0;
    // The song while it plays, split as stations send "Artist - Title": the artist (empty when
    // the title holds no " - ") and the title (the whole stream title then); both empty when
    // the stream sends none.
    virtual QString artist() const = 0;
    virtual QString songTitle() const = 0;
    // The station's icon as a file of ours; empty when we have none.
    virtual QString artFile() const = 0;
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
