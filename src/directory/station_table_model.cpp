// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/station_table_model.h"

#include <QLocale>

#include <algorithm>
#include <numeric>
#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace orvo::directory {
namespace {

// Holds search results as the rows of a flat table and gives a view their texts, icons and
// alignment. New rows come in through setStations() and appendStations(), which change them
// between the begin and end of a model reset and pass them through sortRows(). sort() uses the
// same sortRows() but reports a layout change, so that persistent indexes can follow their
// stations. data() reaches a row through station(), whose range check covers it.
QString formatOf(const DirectoryStation& station)
{
    if (station.bitrate <= 0) {
        return station.codec;
    }
    return station.codec.isEmpty() ? u"%1 kbit/s"_s.arg(station.bitrate)
                                   : u"%1 %2 kbit/s"_s.arg(station.codec).arg(station.bitrate);
}

// Compares two rows by `column`; ties keep their order (stable sort).
bool less(const DirectoryStation& a, const DirectoryStation& b, int column)
{
    switch (column) {
    case StationTableModel::Name:
        return a.station.name.compare(b.station.name, Qt::CaseInsensitive) < 0;
    case StationTableModel::Country:
        return a.country.compare(b.country, Qt::CaseInsensitive) < 0;
    case StationTableModel::Tags:
        return a.tags.compare(b.tags, Qt::CaseInsensitive) < 0;
    case StationTableModel::Format:
        // Codec decides first and bitrate only between equal codecs, so MP3 at 320 comes before
        // OGG at 64. The codec comparison minds case, unlike the text columns above.
        return std::tie(a.codec, a.bitrate) < std::tie(b.codec, b.bitrate);
    case StationTableModel::Votes:
        return a.votes < b.votes;
    case StationTableModel::Clicks:
        return a.clicks < b.clicks;
    default:
        // With no order between any two rows, the stable sort leaves them as they are.
        return false;
    }
}

} // namespace

StationTableModel::StationTableModel(QObject* parent) : QAbstractTableModel(parent)
{
    m_headings = {u"Name"_s, u"Country"_s, u"Tags"_s, u"Format"_s, u"Votes"_s, u"Clicks"_s};
}

StationTableModel::~StationTableModel() = default;

void StationTableModel::setHeadings(const QStringList& headings)
{
    m_headings = headings;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

void StationTableModel::setStations(QList<DirectoryStation> stations)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(static_cast<std::size_t>(stations.size()));
    // `stations` is this function's own copy, so its elements can be moved out.
    std::move(stations.begin(), stations.end(), std::back_inserter(m_rows));
    sortRows();
    endResetModel();
}

void StationTableModel::appendStations(const QList<DirectoryStation>& stations)
{
    if (stations.isEmpty()) {
        return;
    }
    // Kept sorted: the whole table is laid out again once, not row by row.
    beginResetModel();
    m_rows.insert(m_rows.end(), stations.begin(), stations.end());
    sortRows();
    endResetModel();
}

void StationTableModel::clear()
{
    beginResetModel();
    m_rows.clear();
    // Clearing alone keeps the vector's capacity; this asks for the memory back.
    m_rows.shrink_to_fit();
    endResetModel();
}

const DirectoryStation* StationTableModel::station(int row) const
{
    // The sign is tested before the cast, which would turn -1 into a huge index. The pointer holds
    // until the rows are next changed or sorted.
    return row >= 0 && static_cast<std::size_t>(row) < m_rows.size() ? &m_rows[static_cast<std::size_t>(row)] : nullptr;
}

void StationTableModel::faviconArrived(const QString& favicon)
{
    // No stop at the first match: several stations can share one favicon address.
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].favicon == favicon) {
            const QModelIndex cell = index(static_cast<int>(row), Name);
            emit dataChanged(cell, cell, {Qt::DecorationRole});
        }
    }
}

int StationTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int StationTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StationTableModel::data(const QModelIndex& index, int role) const
{
    const DirectoryStation* row = station(index.row());
    if (row == nullptr) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
        case Name:
            return row->station.name;
        case Country:
            return row->country;
        case Tags:
            return row->tags;
        case Format:
            return formatOf(*row);
        case Votes:
            return role == Qt::DisplayRole ? QVariant(row->votes) : QVariant();
        case Clicks:
            return role == Qt::DisplayRole ? QVariant(row->clicks) : QVariant();
        default:
            return {};
        }
    }
    if (role == Qt::DecorationRole && index.column() == Name && !row->favicon.isEmpty() && m_iconSource) {
        const QIcon icon = m_iconSource(row->favicon);
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    if (role == Qt::TextAlignmentRole && (index.column() == Votes || index.column() == Clicks)) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant StationTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headings.size()) {
        return m_headings.at(section);
    }
    return {};
}

void StationTableModel::sort(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const std::vector<int> before = sortRows();
    // The selection follows its station to its new row.
    std::vector<int> newRow(before.size());
    // Turns the permutation round: `before` {2, 0, 1} gives `newRow` {1, 2, 0}, so the station
    // once in row 0 is now in row 1.
    for (std::size_t row = 0; row < before.size(); ++row) {
        newRow[static_cast<std::size_t>(before[row])] = static_cast<int>(row);
    }
    // Read after layoutAboutToBeChanged, since a view may make persistent indexes in answer to
    // that signal.
    const QModelIndexList old = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(old.size());
    for (const QModelIndex& index : old) {
        moved.append(this->index(newRow[static_cast<std::size_t>(index.row())], index.column()));
    }
    changePersistentIndexList(old, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

std::vector<int> StationTableModel::sortRows()
{
    // Row numbers are sorted rather than stations, which yields the permutation sort() needs and
    // moves each station once.
    std::vector<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    // The unchanged order makes sort() map each index onto itself.
    if (m_keepOrder) {
        return order;
    }
    const int column = m_sortColumn;
    const bool ascending = m_sortOrder == Qt::AscendingOrder;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const auto& x = m_rows[static_cast<std::size_t>(a)];
        const auto& y = m_rows[static_cast<std::size_t>(b)];
        // Descending swaps the arguments instead of negating the result, which would call equal
        // rows less than each other and break the sort. Votes 5, 9, 5 descending give the order
        // {1, 0, 2}, ties still in their old order.
        return ascending ? less(x, y, column) : less(y, x, column);
    });
    std::vector<DirectoryStation> sorted;
    sorted.reserve(m_rows.size());
    for (const int row : order) {
        sorted.push_back(std::move(m_rows[static_cast<std::size_t>(row)]));
    }
    m_rows = std::move(sorted);
    return order;
}

} // namespace orvo::directory
