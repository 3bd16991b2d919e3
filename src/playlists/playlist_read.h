// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station/station.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QUrl>

#include <optional>

namespace orvo::playlists {

using station::Station;

// What one list may bring. A list is read whole into memory, so its size is bounded before
// it is read; entries beyond the count are not read (the editor says so); a line longer than
// the bound is no entry's (a 1 MB line of garbage, or a name that is a document).
inline constexpr qint64 kMaxListBytes = 16 * 1024 * 1024;
inline constexpr int kMaxListEntries = 10000;
inline constexpr int kMaxLineLength = 64 * 1024;
// A station's name is a line in a list, not a document.
inline constexpr int kMaxNameLength = 300;

enum class ListFormat { M3u, Pls, Xspf, Asx, DirectoryJson, Csv };

struct ReadOptions {
    // Where the list came from: relative entries resolve against it, and an entry naming the
    // list itself is no station. Empty for a local file.
    QUrl origin{};
    // The encoding the server named (the charset of its reply); empty: none.
    QByteArray declaredEncoding{};
    // For a text that names no encoding and is not UTF-8 (legacyEncodingFor()).
    QByteArray legacyEncoding = "windows-1252";
};

enum class ReadError {
    TooLarge,        // larger than kMaxListBytes
    NotAList,        // binary, or text of no format we read (a web page)
    NoAddressColumn, // a CSV whose header names no address column
};

struct ReadList {
    ListFormat format = ListFormat::M3u;
    QList<Station> stations; // in list order, each with a usable address
    int withoutAddress = 0;  // entries skipped: no address, or none the player plays
    bool cut = false;        // more than kMaxListEntries entries: the rest was not read
    std::optional<ReadError> error;
};

// The stations of a list in any of the formats, told apart by their content. Names are plain
// text (control characters taken out, white space made single spaces, at most kMaxNameLength);
// an entry without a name is named by its address.
ReadList readPlaylist(QByteArrayView bytes, const ReadOptions& options = {});

} // namespace orvo::playlists
