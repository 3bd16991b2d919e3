// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "listening/song_record.h"

#include <QList>
#include <QString>

#include <vector>

namespace orvo::listening {

// Whether `song` is one that SongList::matching(query, starredOnly) finds.
bool songMatches(const SongRecord& song, const QString& query, bool starredOnly = false);

// The songs the log window shows, newest first, and the search over them. Held in memory (the
// 50,000 songs of a full log are a few megabytes), so that a search as the user types costs a
// pass over folded texts and no trip to the disk.
class SongList final {
public:
    void reset(QList<SongRecord> newestFirst);
    // A song just heard goes first.
    void prepend(const SongRecord& song);
    void setStarred(qint64 id, bool starred);

    qsizetype size() const { return m_songs.size(); }
    const SongRecord& at(qsizetype index) const { return m_songs.at(index); }

    // The positions of the songs whose title or station holds every word of `query` (any
    // case), newest first; every song for an empty query. `starredOnly` keeps the starred.
    std::vector<qsizetype> matching(const QString& query, bool starredOnly = false) const;

private:
    QList<SongRecord> m_songs;
    // Per song, its title and station folded to one case, searched in place of the song.
    QList<QString> m_folded;
};

} // namespace orvo::listening

Q_DECLARE_METATYPE(orvo::listening::SongList)
