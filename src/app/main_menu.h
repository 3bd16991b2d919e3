// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resources/menus.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace orvo::app {

// Builds QMenus from a menu resource and keeps the command → action map, so commands are
// found, checked and renamed by id as the window's handlers expect.
class MenuCommands final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MenuCommands)
public:
    using Handler = std::function<void(int command)>;
    explicit MenuCommands(Handler handler, QObject* parent = nullptr);

    // Fills `bar` with the entries' popups; every popup that opens calls `onPopupOpening`.
    void fillMenuBar(QMenuBar& bar, std::span<const res::MenuEntry> entries);
    void fillMenu(QMenu& menu, std::span<const res::MenuEntry> entries);

    QAction* action(int command) const;
    // Appends an item with `command` to `menu`; "&" in `text` marks a mnemonic (see
    // literalMenuText for texts read from files).
    QAction* appendItem(QMenu& menu, int command, const QString& text);
    // Removes the item with `command` from `menu`; absent commands are ignored.
    void removeItem(QMenu& menu, int command);
    // Removes every item of `menu`.
    void clear(QMenu& menu);

signals:
    void popupOpening(QMenu* menu);

private:
    QAction* addEntry(QMenu& menu, const res::MenuEntry& entry);

    Handler m_handler;
    QHash<int, QAction*> m_actions;
};

// A text from a file shown as it is: "&" stays a character, not a mnemonic.
QString literalMenuText(const QString& text);

// The popup of `bar` at `position` (top level), or nullptr.
QMenu* popupAt(const QMenuBar& bar, int position);
// The popup at `position` inside `menu`, or nullptr.
QMenu* popupAt(const QMenu& menu, int position);

// Gives the menu bar its Chinese texts: top-level popups by position, nested popups by their
// position in their parent, items by their exact English text. Presets, Web Presets, the
// History placeholder and the English item of Languages keep their texts.
void setChineseMenuTexts(QMenuBar& bar);

} // namespace orvo::app
