// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "listening/song_table_model.h"

#include "listening/listening_texts.h"

#include <QLocale>
#include <QUrl>

namespace orvo::listening {

using namespace Qt::Literals::StringLiterals;

namespace {

// Serves the song log to a table view through m_shown, the positions in m_songs that pass the
// current search: a view's row is an index into m_shown, not into the songs. New songs as a whole
// or a new search rebuild m_shown inside a model reset, while a single added song or a changed
// star is announced as a row insertion or a cell change. The query and the star filter are kept,
// so that songs added later are tested against them.
const QString kStarOn = u"\u2605"_s;
const QString kStarOff = u"\u2606"_s;

QString stationShown(const SongRecord& song)
{
    return song.station.isEmpty() ? QUrl(song.address).toString(QUrl::RemovePassword) : song.station;
}

} // namespace

SongTableModel::SongTableModel(resources::Language language, QObject* parent)
    : QAbstractTableModel(parent), m_language(language)
{
}

void SongTableModel::reset(SongList songs)
{
    beginResetModel();
    m_songs = std::move(songs);
    m_shown = m_songs.matching(m_query, m_starredOnly);
    endResetModel();
}

void SongTableModel::prepend(const SongRecord& song)
{
    m_songs.prepend(song);
    // Every position moved by one; the new song shows when it matches the search.
    for (qsizetype& position : m_shown) {
        ++position;
    }
    // With positions 0 and 2 shown, the shift gives 1 and 3, and a match puts 0 in front: 0, 1, 3.
    // Without a match the rows still show the same songs, so the view needs no signal.
    if (songMatches(song, m_query, m_starredOnly)) {
        beginInsertRows({}, 0, 0);
        m_shown.insert(m_shown.begin(), 0);
        endInsertRows();
    }
}

void SongTableModel::setStarred(qint64 id, bool starred)
{
    m_songs.setStarred(id, starred);
    // Only the star's cell is announced; m_shown is not filtered again. With the star filter on, a
    // song just unstarred keeps its row until the next search() or reset().
    for (size_t row = 0; row < m_shown.size(); ++row) {
        if (m_songs.at(m_shown[row]).id == id) {
            emit dataChanged(index(static_cast<int>(row), Star), index(static_cast<int>(row), Star));
        }
    }
}

void SongTableModel::search(const QString& query, bool starredOnly)
{
    beginResetModel();
    m_query = query;
    m_starredOnly = starredOnly;
    m_shown = m_songs.matching(query, starredOnly);
    endResetModel();
}

const SongRecord& SongTableModel::songAt(int row) const
{
    // The row must be below rowCount(): std::vector::at throws for one outside, a negative one
    // included, as the cast makes it huge.
    return m_songs.at(m_shown.at(static_cast<size_t>(row)));
}

int SongTableModel::rowCount(const QModelIndex& parent) const
{
    // Qt asks for the children of a cell with a valid parent; a table's cells have none.
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

int SongTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SongTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const SongRecord& song = songAt(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case Star:
            return song.starred ? kStarOn : kStarOff;
        case Time:
            // The date and time follow the program's language, not the system's locale.
            return QLocale(m_language == resources::Language::Chinese ? QLocale::Chinese : QLocale::English)
                .toString(song.heardAt.toLocalTime(), QLocale::ShortFormat);
        case Title:
            return song.title;
        case Station:
            return stationShown(song);
        default:
            return {};
        }
    }
    if (role == Qt::ToolTipRole && (index.column() == Title || index.column() == Station)) {
        return index.column() == Title ? song.title : song.address;
    }
    return {};
}

QVariant SongTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case Star:
        return kStarOn;
    case Time:
        return resources::text(m_language, text::kColumnTime);
    case Title:
        return resources::text(m_language, text::kColumnTitle);
    case Station:
        return resources::text(m_language, text::kColumnStation);
    default:
        return {};
    }
}

} // namespace orvo::listening
