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
    void fillMenuBar(QMenuBar& bar, std::span<const resources::MenuEntry> entries);
    void fillMenu(QMenu& menu, std::span<const resources::MenuEntry> entries);

    QAction* action(int command) const;
    // Appends an item with `command` to `menu`; "&" in `text` marks a mnemonic (see
    // literalMenuText for texts read from files).
    QAction* appendItem(QMenu& menu, int command, const QString& text);
    // Removes the item with `command` from `menu`; absent commands are ignored.
    void removeItem(QMenu& menu, int command);
    // Removes every item of `menu`.
    void clear(QMenu& menu);

    // For showItems: remove every item of the menu, not only a range of commands.
    static constexpr int kEveryItem = -1;
    // Makes `menu` end in one item per text of `texts`, at most `limit` of them, each shown as it
    // is (literalMenuText), with the commands firstCommand, firstCommand + 1, ... First removes,
    // in one pass, the items whose commands lie in [firstCommand, firstCommand + removeCount), or
    // every item for kEveryItem. A menu that shows these very texts since the last call (and was
    // not changed otherwise) is left as it is. Returns how many items show the texts.
    int showItems(QMenu& menu, int firstCommand, int removeCount, const QStringList& texts, int limit);

signals:
    void popupOpening(QMenu* menu);

private:
    QAction* addEntry(QMenu& menu, const resources::MenuEntry& entry);

    void removeActions(QMenu& menu, const std::function<bool(const QAction&)>& which);
    void forgetShown(const QMenu& menu);

    // What showItems last gave each menu.
    struct Shown {
        QStringList texts;
        int firstCommand = 0;
        int limit = 0;
    };

    Handler m_handler;
    QHash<int, QAction*> m_actions;
    QHash<const QMenu*, Shown> m_shown;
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
