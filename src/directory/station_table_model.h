// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "directory/directory_station.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>

#include <functional>
#include <vector>

namespace orvo::directory {

// The search results as the dialog's table shows them: one row per station, the favicon in
// front of the name. Only the rows in view are asked for their texts and pictures, so tens of
// thousands of rows cost their data and nothing more.
class StationTableModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StationTableModel)
public:
    enum Column { Name, Country, Tags, Format, Votes, Clicks, ColumnCount };

    explicit StationTableModel(QObject* parent = nullptr);
    ~StationTableModel() override;

    // The favicon of an address, or a null icon while there is none (yet).
    void setIconSource(std::function<QIcon(const QString& favicon)> source) { m_iconSource = std::move(source); }
    void setHeadings(const QStringList& headings);

    // A new search: the rows are exactly `stations`.
    void setStations(QList<DirectoryStation> stations);
    // The next page: added after the rows there are, in the current sort.
    void appendStations(const QList<DirectoryStation>& stations);
    void clear();
    const DirectoryStation* station(int row) const;
    // The picture of `favicon` has come: the rows that show it are drawn again.
    void faviconArrived(const QString& favicon);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;
    // The rows come sorted by the directory, which sorts all its results and not only those
    // loaded: they are kept in the order they came, pages after the rows there are.
    void keepDirectoryOrder() { m_keepOrder = true; }

private:
    // Sorts the rows; gives, for each new row, the row it was before.
    std::vector<int> sortRows();

    std::vector<DirectoryStation> m_rows;
    QStringList m_headings;
    std::function<QIcon(const QString&)> m_iconSource;
    int m_sortColumn = Votes;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
    bool m_keepOrder = false;
};

} // namespace orvo::directory
