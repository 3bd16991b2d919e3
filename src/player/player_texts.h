// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string_view>

namespace orvo::player {

// What the player is doing, as its status line tells it.
enum class StatusKind { Ready, Connecting, Buffering, Playing, Paused, Stopped, Ended, Error };

// Why an address could not be played, as far as the engine's log tells.
struct FailureReason {
    enum class Kind { None, HttpStatus, ConnectionRefused, TimedOut, HostNotFound, Unreachable, Other };
    Kind kind = Kind::None;
    int httpStatus = 0;
    QString detail; // the engine's own words, for Kind::Other

    // A specific reason ("HTTP 404") outranks a generic one ("connection failure") logged
    // for the same attempt, whichever comes first.
    int strength() const;
};

// The reason named by one error line of the engine's log; Kind::None when it names none.
FailureReason failureReasonFromLog(std::string_view message);

// Short texts for the window title and the status line: Chinese for language id 2052,
// English otherwise. `detail` is the stream title (Playing) or unused; `percent` is for
// Buffering.
QString statusText(int languageId, StatusKind kind, const QString& detail = {}, int percent = 0);
QString errorStatusText(int languageId, const FailureReason& reason);

} // namespace orvo::player
