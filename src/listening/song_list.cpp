// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "listening/song_list.h"

namespace orvo::listening {

namespace {

// Searches songs by plain substring, with songs and query folded to one case in the same way.
// SongList keeps two lists in step: position i of m_folded belongs to position i of m_songs. So
// reset() and prepend() change both, while setStarred() changes just the record, as the star is no
// part of the folded text. songMatches() puts a single song to the same test, folding it on the
// spot.
QString foldedText(const SongRecord& song)
{
    // A line break between the two: no word of the query can span them.
    return (song.title + u'\n' + song.station).toCaseFolded();
}

bool containsAll(const QString& folded, const QStringList& words)
{
    for (const QString& word : words) {
        if (!folded.contains(word)) {
            return false;
        }
    }
    return true;
}

QStringList foldedWords(const QString& query)
{
    // simplified() turns tabs and runs of spaces into single spaces. A blank query gives no words,
    // and containsAll() then accepts the song.
    return query.simplified().toCaseFolded().split(u' ', Qt::SkipEmptyParts);
}

} // namespace

bool songMatches(const SongRecord& song, const QString& query, bool starredOnly)
{
    return (!starredOnly || song.starred) && containsAll(foldedText(song), foldedWords(query));
}

void SongList::reset(QList<SongRecord> newestFirst)
{
    m_songs = std::move(newestFirst);
    m_folded.clear();
    m_folded.reserve(m_songs.size());
    for (const SongRecord& song : m_songs) {
        m_folded.append(foldedText(song));
    }
}

void SongList::prepend(const SongRecord& song)
{
    m_songs.prepend(song);
    m_folded.prepend(foldedText(song));
}

void SongList::setStarred(qint64 id, bool starred)
{
    for (SongRecord& song : m_songs) {
        if (song.id == id) {
            song.starred = starred;
            return;
        }
    }
}

std::vector<qsizetype> SongList::matching(const QString& query, bool starredOnly) const
{
    const QStringList words = foldedWords(query);
    std::vector<qsizetype> found;
    found.reserve(static_cast<size_t>(m_songs.size()));
    for (qsizetype i = 0; i < m_songs.size(); ++i) {
        if (starredOnly && !m_songs.at(i).starred) {
            continue;
        }
        if (containsAll(m_folded.at(i), words)) {
            found.push_back(i);
        }
    }
    return found;
}

} // namespace orvo::listening
