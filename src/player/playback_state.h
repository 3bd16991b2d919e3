// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/player.h"
#include "player/player_texts.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace orvo::player {

// Something the engine reported, copied off its thread. `generation` names the start it
// belongs to; the fields after it are filled only for the types that use them.
struct PlaybackEvent {
    enum class Type {
        MediaChanged, // a new item: the address itself, or the entry a playlist led to
        Opening,
        Buffering,
        Playing,
        Paused,
        Stopped,
        Ended,
        Error,
        MetaChanged,
        LogError, // an error line of the engine's log
        Dropped,  // the station closed the stream under the engine
    };
    Type type = Type::Opening;
    quint64 generation = 0;
    float cache = 0;         // Buffering: how full the cache is, in percent
    QString title;           // Buffering, Playing, MetaChanged: what plays now, one line
    bool hasEntries = false; // Ended: the item that ended was a playlist with entries
    QByteArray message;      // LogError: the log line
};

// The play state of one player, fed with engine events: the state the main window polls,
// the status text it shows and the buffering percent. It knows nothing of the engine; what
// the engine has to do in return comes back as an Effect.
class PlaybackState final {
public:
    enum class Effect {
        None,
        FollowMedia, // watch the new item's metadata
        ApplyAudio,  // the audio output exists now: give it volume and mute
        Halt,        // stop the engine; the stream is over
    };

    explicit PlaybackState(int languageId);

    int state() const { return m_state; }
    const QString& status() const { return m_status; }
    int percent() const { return m_percent; }
    // The engine said Playing for this start, so an audio output exists.
    bool started() const { return m_started; }
    quint64 generation() const { return m_generation; }

    // A new start or a stop: events of earlier generations are ignored from now on, and
    // nothing of the previous start is remembered. The state and status stay as they are.
    void reset(quint64 generation);

    // What the player shows when it, not the engine, decides.
    void showIdle();       // nothing to play
    void showStopped();    // stopped by the user
    void showConnecting(); // handed to the engine
    void showFailure(const FailureReason& reason);

    Effect handle(const PlaybackEvent& event);

private:
    void set(int state, QString status);
    void showPlaying(const QString& title);
    void showBuffering();

    const int m_languageId;
    quint64 m_generation = 0;
    int m_state = kReady;
    QString m_status;

    // Per start.
    bool m_started = false;  // the engine said Playing
    bool m_buffered = false; // the cache filled: audio flows
    bool m_failed = false;   // an error was reported; later Stopped/Ended must not hide it
    bool m_ended = false;    // the stream ended by itself; the list player's Stopped follows
    int m_percent = 0;
    FailureReason m_reason;
};

} // namespace orvo::player
