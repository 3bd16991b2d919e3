// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/list_view.h"

#include <QHeaderView>

#include <algorithm>
#include <memory>

namespace orvo::platform {

// Builds a report-style table in which each cell gets its item as soon as a row or column is added
// here. insertItem() and insertColumn() fill cells through cell(), which makes a missing one with
// newCell(), while appendItems() calls newCell() directly. The tick state lives in the item of
// column 0, so a table without columns holds no ticks. The setters ignore a position out of range,
// and the readers answer it with empty text or false.
ListView::ListView(QWidget* parent) : QTableWidget(parent)
{
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The platform's header reports clicks and the program ignores them; a clickable Qt
    // header would select whole columns instead.
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    // Columns take the width they are given, however narrow (Qt would widen them to fit the
    // header's font).
    horizontalHeader()->setMinimumSectionSize(0);
    // Row height comes from the font at construction: a 15 pixel high font gives 19 pixel rows.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

ListView::~ListView() = default;

void ListView::insertColumn(int column, const QString& heading, int width)
{
    QTableWidget::insertColumn(column);
    setHorizontalHeaderItem(column, new QTableWidgetItem(heading));
    setColumnWidth(column, width);
    // Rows that exist already get the new column's cell; column 0 carries the tick box.
    for (int row = 0; row < rowCount(); ++row) {
        cell(row, column);
    }
}

std::unique_ptr<QTableWidgetItem> ListView::newCell(int column, const QString& text)
{
    auto created = std::make_unique<QTableWidgetItem>(text);
    created->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (column == 0) {
        created->setFlags(created->flags() | Qt::ItemIsUserCheckable);
        // Qt draws a tick box only once a check state is set; the checkable flag alone shows none.
        created->setCheckState(Qt::Unchecked);
    }
    return created;
}

// Expects a position inside the table; the item returned stays the table's, so callers must not
// delete it.
QTableWidgetItem* ListView::cell(int row, int column)
{
    QTableWidgetItem* found = item(row, column);
    if (found == nullptr) {
        auto created = newCell(column, {});
        found = created.get();
        setItem(row, column, created.release()); // the table owns its items
    }
    return found;
}

int ListView::insertItem(int row, const QString& text)
{
    // With 3 rows, 10 becomes 3 (append) and -1 becomes 0; the caller gets the clamped index back.
    row = std::clamp(row, 0, rowCount());
    insertRow(row);
    for (int column = 0; column < columnCount(); ++column) {
        cell(row, column);
    }
    if (columnCount() > 0) {
        cell(row, 0)->setText(text);
    }
    return row;
}

void ListView::appendItems(const QList<QStringList>& rows)
{
    const int first = rowCount();
    // Kept so that a caller who had already turned updates off still finds them off afterwards.
    const bool updating = updatesEnabled();
    setUpdatesEnabled(false);
    setRowCount(first + static_cast<int>(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList& texts = rows.at(i);
        for (int column = 0; column < columnCount(); ++column) {
            // value() yields an empty text where a row has fewer texts than columns; surplus texts
            // are dropped.
            setItem(first + i, column, newCell(column, texts.value(column)).release());
        }
    }
    setUpdatesEnabled(updating);
}

void ListView::setItemText(int row, int column, const QString& text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
        return;
    }
    cell(row, column)->setText(text);
}

QString ListView::itemText(int row, int column) const
{
    const QTableWidgetItem* found = item(row, column);
    return found != nullptr ? found->text() : QString();
}

bool ListView::check(int row) const
{
    const QTableWidgetItem* found = item(row, 0);
    return found != nullptr && found->checkState() == Qt::Checked;
}

void ListView::setCheck(int row, bool checked)
{
    if (row < 0 || row >= rowCount() || columnCount() == 0) {
        return;
    }
    cell(row, 0)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void ListView::deleteItem(int row)
{
    if (row >= 0 && row < rowCount()) {
        removeRow(row);
    }
}

void ListView::deleteAllItems()
{
    // Removes the rows and their items but keeps the columns and headings.
    setRowCount(0);
}

int ListView::hitTest(QPoint viewportPos) const
{
    // Both axes must hit: a point level with row 2 but right of the last column gives -1.
    return rowAt(viewportPos.y()) >= 0 && columnAt(viewportPos.x()) >= 0 ? rowAt(viewportPos.y()) : -1;
}

} // namespace orvo::platform
