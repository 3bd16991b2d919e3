// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resources/text_pair.h"

#include <QString>

#include <string_view>

namespace orvo::player {

// What the player is doing, as its status line tells it.
enum class StatusKind {
    Ready,
    Connecting,
    Buffering,
    Playing,
    Paused,
    Stopped,
    Ended,
    Error,
    BeyondBound, // stopped: the station went beyond the bound of the play (playback_limits.h)
};

// Why an address could not be played, as far as the engine's log tells.
struct FailureReason {
    enum class Kind {
        None,
        HttpStatus,
        ConnectionRefused,
        TimedOut,
        HostNotFound,
        Unreachable,
        Other,
        // Found by the player itself rather than the engine's log.
        NoAudio,          // nothing playable came within the start's limits
        PlaylistLoop,     // a playlist leads back to itself
        PlaylistTooDeep,  // playlists nested deeper than the player follows
        PlaylistTooLarge, // more entries or bytes than a station's playlist ever needs
    };
    Kind kind = Kind::None;
    int httpStatus = 0;
    QString detail; // the engine's own words, for Kind::Other

    // A specific reason ("HTTP 404") outranks a generic one ("connection failure") logged
    // for the same attempt, whichever comes first.
    int strength() const;
};

// The reason named by one error line of the engine's log; Kind::None when it names none.
FailureReason failureReasonFromLog(std::string_view message);

// Short texts for the window title and the status line. `detail` is the stream title
// (Playing) or unused; `percent` is for Buffering.
QString statusText(resources::Language language, StatusKind kind, const QString& detail = {}, int percent = 0);
QString errorStatusText(resources::Language language, const FailureReason& reason);

// An address as it is shown (the window title, the tray tip, MPRIS, which any program of the
// session reads): as the user gave it, but a password in it ("http://user:secret@host/")
// is left out ("http://user@host/").
QString addressForDisplay(const QString& address);

} // namespace orvo::player
