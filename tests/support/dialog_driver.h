// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a user does to a dialog built from the templates, for ui tests: clicks, typing, and
// the list view's double clicks, header clicks and selections.

#include "platform/dialog_ex.h"
#include "platform/list_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace orvo::test {

// Shows `dialog` and waits until it is the active window, so focus moves as for a user.
inline bool showActive(QWidget& dialog)
{
    dialog.show();
    dialog.activateWindow();
    return QTest::qWaitForWindowActive(&dialog);
}

inline void clickItem(const platform::CDialogEx& dialog, int id)
{
    auto* button = dialog.item<QAbstractButton>(id);
    ASSERT_NE(button, nullptr) << "no button " << id;
    ASSERT_TRUE(button->isVisible()) << "button " << id << " is hidden";
    QTest::mouseClick(button, Qt::LeftButton);
}

// Types `text` into the focus of `widget`, key by key; also characters no key names.
inline void typeKeys(QWidget* widget, const QString& text)
{
    for (const QChar character : text) {
        if (character.unicode() < 0x80) {
            QTest::keyClick(widget, static_cast<char>(character.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
        }
    }
}

// Replaces the text of edit `id` by typing `text` into it.
inline void typeInto(const platform::CDialogEx& dialog, int id, const QString& text)
{
    auto* edit = dialog.item<QLineEdit>(id);
    ASSERT_NE(edit, nullptr) << "no edit " << id;
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeKeys(edit, text);
}

inline QString itemText(const platform::CDialogEx& dialog, int id)
{
    return dialog.GetDlgItemText(id);
}

inline QPoint cellCentre(const platform::ListView& list, int row, int column)
{
    return list.visualRect(list.model()->index(row, column)).center();
}

inline void doubleClickAt(platform::ListView& list, QPoint viewportPos)
{
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, viewportPos);
}

inline void doubleClickRow(platform::ListView& list, int row)
{
    doubleClickAt(list, cellCentre(list, row, 1));
}

inline void clickHeader(platform::ListView& list, int column)
{
    QHeaderView* header = list.horizontalHeader();
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
}

inline void selectRows(platform::ListView& list, const QList<int>& rows)
{
    list.clearSelection();
    for (const int row : rows) {
        list.selectionModel()->select(list.model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

inline void tickRows(platform::ListView& list, const QList<int>& rows)
{
    for (const int row : rows) {
        list.setCheck(row, true);
    }
}

inline QList<int> tickedRows(const platform::ListView& list)
{
    QList<int> rows;
    for (int row = 0; row < list.itemCount(); ++row) {
        if (list.check(row)) {
            rows.append(row);
        }
    }
    return rows;
}

struct Column {
    QString heading;
    int width;
    friend bool operator==(const Column&, const Column&) = default;
};

inline QList<Column> columns(const platform::ListView& list)
{
    QList<Column> result;
    for (int column = 0; column < list.columnCount(); ++column) {
        result.append({list.horizontalHeaderItem(column)->text(), list.columnWidth(column)});
    }
    return result;
}

// Names a parameterised test after its case's `label`.
template <class Case> std::string caseLabel(const ::testing::TestParamInfo<Case>& param)
{
    return param.param.label;
}

} // namespace orvo::test
