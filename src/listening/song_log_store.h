// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "listening/song_record.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvo::listening {

// The log keeps this many songs that carry no star; the oldest go. Starred songs are kept
// whatever their age: the user marked them to find them again.
inline constexpr int kMaxSongs = 50'000;
inline constexpr char kSongLogFileName[] = "SongsHeard.sqlite";

// What a read or write of the log gives back: a value, or why there is none.
template <typename T> struct LogResult {
    std::optional<T> value;
    QString error; // empty when value is there
};

// The songs heard, in an SQLite file of the user's alone (0600, write-ahead log), through Qt's
// SQL module. Used from one thread (SongLog's): a connection belongs to the thread that opened
// it.
class SongLogStore final {
public:
    SongLogStore();
    ~SongLogStore();
    SongLogStore(const SongLogStore&) = delete;
    SongLogStore& operator=(const SongLogStore&) = delete;

    // Opens (and makes, 0600) the database at `path`. A path that is a link is refused: it
    // could point at any file of the user's.
    std::optional<QString> open(const QString& path);
    bool isOpen() const;

    // Keeps `song` (its id is ignored) and lets the oldest unstarred ones go past kMaxSongs.
    // Gives the song with its new id.
    LogResult<SongRecord> add(const SongRecord& song, int keep = kMaxSongs);
    std::optional<QString> setStarred(qint64 id, bool starred);
    // Every song, newest first.
    LogResult<QList<SongRecord>> all(bool starredOnly = false) const;

private:
    QString m_connection;
};

} // namespace orvo::listening
