// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/save_result.h"
#include "station/station.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace orvo::playlists {

using station::Station;

// The formats a list is written in: what other players read.
enum class WriteFormat { M3u, Pls, Xspf };

// The file name ending of each format, without the dot.
QString extensionOf(WriteFormat format);

// The list in `format`, in UTF-8 (M3U and PLS without a byte-order mark):
// - M3U: `#EXTM3U`, then per station `#RADIOBROWSERUUID:<uuid>` where known, `#EXTINF:-1,<name>`
//   and the address, each on a line of its own (the directory's players keep the identity so);
// - PLS: `[playlist]`, `FileN`, `TitleN`, `LengthN=-1`, `RadioBrowserUuidN` where known, then
//   `NumberOfEntries` and `Version=2`;
// - XSPF: one `<track>` per station with `<location>`, `<title>` and, where known,
//   `<identifier>urn:uuid:…</identifier>`.
// A line break or control character in a name would end its line early: names are written
// as one line of plain text.
QByteArray writePlaylist(const QList<Station>& stations, WriteFormat format);

// Writes the list to `path` atomically (a temporary file beside it, then renamed over it),
// readable and writable by the user alone. A link at `path` is replaced, never followed.
document::SaveResult savePlaylistFile(const QString& path, const QList<Station>& stations, WriteFormat format);

} // namespace orvo::playlists
