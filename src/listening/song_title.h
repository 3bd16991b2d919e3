// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace orvo::listening {

// A title is kept to this many characters: a stream may send 16 KB in one Ogg comment or ID3
// frame, far more than any song's name, and every copy of it (the log, a notification, a CSV
// line) would carry it.
inline constexpr qsizetype kMaxTitleLength = 1000;

// A title from a stream as one line of plain text the log and the notifications can keep
// (document::plainLine), cut to kMaxTitleLength.
QString cleanTitle(const QString& title);

// Whether `title` (clean) names something that plays rather than the station: not empty, not
// the address (as given, or shown without its password), not the station's own name, not the
// player's connecting text.
bool isSongTitle(const QString& title, const QString& address, const QString& stationName);

} // namespace orvo::listening
