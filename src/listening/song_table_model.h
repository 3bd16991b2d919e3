// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "listening/song_list.h"
#include "resources/language.h"

#include <QAbstractTableModel>

#include <vector>

namespace orvo::listening {

// The songs that match the search, newest first, as the log window's table shows them: a star,
// the time, the title, the station. Every text is plain text.
class SongTableModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SongTableModel)
public:
    enum Column { Star, Time, Title, Station, ColumnCount };

    SongTableModel(resources::Language language, QObject* parent = nullptr);

    void reset(SongList songs);
    void prepend(const SongRecord& song);
    void setStarred(qint64 id, bool starred);
    // Shows the songs that match `query` (SongList::matching).
    void search(const QString& query, bool starredOnly);

    // The song of a row shown.
    const SongRecord& songAt(int row) const;
    int totalCount() const { return static_cast<int>(m_songs.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    resources::Language m_language;
    SongList m_songs;
    std::vector<qsizetype> m_shown;
    QString m_query;
    bool m_starredOnly = false;
};

} // namespace orvo::listening
