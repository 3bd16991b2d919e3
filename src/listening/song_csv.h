// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/save_result.h"
#include "listening/song_record.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace orvo::listening {

// One CSV field (RFC 4180): quoted when it holds a comma, a quote or a line break, quotes
// doubled. A field that a spreadsheet would take for a formula ("=", "+", "-", "@" first) gets
// an apostrophe before it, so that a title from a station never runs as one.
QString csvField(const QString& text);

// The songs as a CSV file: a header line, then one line per song (time in ISO 8601 with the
// local offset, title, station, address, starred), UTF-8 with a byte-order mark, which is what
// spreadsheets need to read Chinese titles right.
QByteArray songsCsv(const QList<SongRecord>& songs);

// Writes `bytes` to `file` at once (temporary file, then rename), readable by the user alone.
// A `file` that is a link is refused.
document::SaveResult writeFileAtomically(const QString& file, const QByteArray& bytes);

} // namespace orvo::listening
