// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace orvo::player {

// Play states as the station keeper reads them: only kPlaying counts as playing.
enum PlayState : int {
    kUndefined = 0,
    kStopped = 1,
    kPaused = 2,
    kPlaying = 3,
    kBuffering = 6,
    kMediaEnded = 8,
    kTransitioning = 9,
    kReady = 10,
};

class PlayerControls {
public:
    virtual ~PlayerControls() = default;
    virtual void play() = 0;
    virtual void stop() = 0;
};

class PlayerSettings {
public:
    virtual ~PlayerSettings() = default;
    virtual bool mute() const = 0;
    virtual void setMute(bool on) = 0;
    virtual int volume() const = 0;
    // Kept within 0..100 by the player, whatever the caller passes.
    virtual void setVolume(int volume) = 0;
};

// The player control: it fetches, resolves playlists, decodes and plays. The station keeper
// hands it addresses and reads its state; the main window hosts its view.
class Player : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Player() override = default;

    // Opens and plays `url`; the same address again restarts it. An empty address stops.
    virtual void setUrl(const QString& url) = 0;
    virtual QString url() const = 0;
    virtual PlayerControls& controls() = 0;
    virtual PlayerSettings& settings() = 0;
    virtual int playState() const = 0;
    virtual QString status() const = 0;
    // What plays, in one line: the stream's title when it sends one, else the station's name;
    // empty while nothing plays.
    virtual QString title() const = 0;
    // The two halves of title(), for those who show the station and the song apart: the
    // stream's now-playing text alone (ICY StreamTitle), and the name the station gives itself
    // (icy-name, or a playlist's name for its entry). Each empty while nothing plays or when the
    // station sends none.
    virtual QString streamTitle() const { return {}; }
    virtual QString stationName() const { return {}; }
    // The control's own view (transport bar and status line), placed by the main window.
    virtual QWidget* view() = 0;

signals:
    // Raised by a double click on the view; the main window ignores the arguments.
    void doubleClick(short button, short shiftState, int x, int y);
    // Every change of play state or status text, for those who would rather not poll.
    void statusChanged(int state, const QString& status);
    // Every new address given to the player, the same one again included.
    void urlChanged(const QString& url);
    // Every change of mute or volume, whoever made it.
    void audioChanged(bool mute, int volume);
    // The user pressed the view's own Stop (Play) button; the player has already acted on it.
    // The station keeper holds a stop the user asked for until the user asks for sound again.
    // userStopped() also comes when the player stopped a station that went beyond the bound of
    // the play (its status says so): that stop holds the same way, or the reconnect would
    // start the station again at once.
    void userStopped();
    void userPlayed();
};

} // namespace orvo::player
