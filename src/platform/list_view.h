// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTableWidget>

#include <memory>

namespace orvo::platform {

// The list view of the templates in report view, as the program uses it: a header with
// columns, a tick box in column 0 of every row, grid lines, whole rows selected, several rows
// selectable at once, no in-place label editing. Rows are counted from 0.
class ListView final : public QTableWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListView)
public:
    explicit ListView(QWidget* parent = nullptr);
    ~ListView() override;

    // Adds a column at `column` with its heading and width in pixels (left-aligned).
    void insertColumn(int column, const QString& heading, int width);
    // Adds a row at `row` (itemCount() appends) with `text` in column 0; the row starts
    // unticked. Returns the row's index.
    int insertItem(int row, const QString& text = {});
    // Appends one row per entry of `rows`, its texts column by column from column 0, unticked.
    // The table grows once for all of them: a list of thousands of rows is laid out once, not
    // once per row.
    void appendItems(const QList<QStringList>& rows);
    void setItemText(int row, int column, const QString& text);
    QString itemText(int row, int column) const;
    bool check(int row) const;
    void setCheck(int row, bool checked);
    int itemCount() const { return rowCount(); }
    void deleteItem(int row);
    void deleteAllItems();
    // The row under `viewportPos` (the list's client coordinates), or -1 on no row.
    int hitTest(QPoint viewportPos) const;

private:
    QTableWidgetItem* cell(int row, int column);
    static std::unique_ptr<QTableWidgetItem> newCell(int column, const QString& text);
};

} // namespace orvo::platform
