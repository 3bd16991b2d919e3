// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

namespace orvo::recording {

// File names are kept within this many bytes of UTF-8, extension and " (n)" included: the
// limit of most file systems is 255, and some tools choke well before it.
inline constexpr qsizetype kMaxFileNameBytes = 200;

// A station's title as plain text: control characters (C0, DEL, C1) and the Unicode line and
// paragraph separators removed, white space at both ends trimmed.
QString plainTitle(const QString& text);

// "<station> - <title>", or "<station> - <yyyy-MM-dd HH-mm-ss>" when the title is empty, made
// safe for any file system: no path separators or characters Windows refuses (they become
// "_"), no control characters, no leading dots or spaces, no trailing dots or spaces.
QString fileStem(const QString& station, const QString& title, const QDateTime& startedAt);

// `stem` + " (number)" (from 2) + `extension`, the stem shortened on a character boundary so
// that the whole stays within kMaxFileNameBytes.
QString fileName(const QString& stem, int number, const QString& extension);

struct ArtistAndTitle {
    QString artist; // empty when the title holds no " - "
    QString title;
};
// Split at the first " - ", as stations send "Artist - Title".
ArtistAndTitle splitArtistAndTitle(const QString& streamTitle);

} // namespace orvo::recording
