// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace orvo::app {

// Builds Qt menus from resource tables and sends the command number of each triggered item to one
// handler. m_actions finds an item by its command, and m_shown remembers which list showItems()
// last put into a menu, so that an unchanged list is not built again. Each filled popup announces
// that it is about to open, which leaves time to bring its items up to date first. The free
// functions find popups by position or text and put Chinese texts over the English ones.
MenuCommands::MenuCommands(Handler handler, QObject* parent) : QObject(parent), m_handler(std::move(handler)) {}

void MenuCommands::fillMenuBar(QMenuBar& bar, std::span<const resources::MenuEntry> entries)
{
    for (const auto& entry : entries) {
        // addMenu() does not take ownership of a popup, so the bar is made its parent and deletes
        // it.
        auto* popup = new QMenu(QString::fromUtf8(entry.text), &bar);
        fillMenu(*popup, entry.children);
        bar.addMenu(popup);
    }
}

void MenuCommands::fillMenu(QMenu& menu, std::span<const resources::MenuEntry> entries)
{
    // Popups nested in this one come back here through addEntry(), so each level announces its own
    // opening.
    connect(&menu, &QMenu::aboutToShow, this, [this, &menu] { emit popupOpening(&menu); });
    for (const auto& entry : entries) {
        addEntry(menu, entry);
    }
}

QAction* MenuCommands::addEntry(QMenu& menu, const resources::MenuEntry& entry)
{
    switch (entry.kind) {
    case resources::MenuEntry::Kind::Separator:
        return menu.addSeparator();
    case resources::MenuEntry::Kind::Popup: {
        auto* popup = new QMenu(QString::fromUtf8(entry.text), &menu);
        fillMenu(*popup, entry.children);
        return menu.addMenu(popup);
    }
    case resources::MenuEntry::Kind::Item:
        return appendItem(menu, entry.command, QString::fromUtf8(entry.text));
    }
    return nullptr;
}

// Null when no item holds the command. If the item that held it is removed, a copy in another menu
// does not take its place; only a newly appended item does.
QAction* MenuCommands::action(int command) const
{
    return m_actions.value(command, nullptr);
}

QAction* MenuCommands::appendItem(QMenu& menu, int command, const QString& text)
{
    forgetShown(menu);
    auto* act = new QAction(text, &menu);
    // The command is kept as the action's data, which is how the removing methods know it.
    // Separators and popups added by addEntry() carry no data and so never match a command.
    act->setData(command);
    connect(act, &QAction::triggered, this, [this, command] { m_handler(command); });
    menu.addAction(act);
    // The tray menu repeats a few commands of the menu bar; the menu bar's item keeps the id.
    if (!m_actions.contains(command)) {
        m_actions.insert(command, act);
    }
    return act;
}

void MenuCommands::removeActions(QMenu& menu, const std::function<bool(const QAction&)>& which)
{
    forgetShown(menu);
    const auto actions = menu.actions();
    for (QAction* act : actions) {
        if (!which(*act)) {
            continue;
        }
        // The entry is dropped only if it points to this very item. Removing the tray's copy of a
        // command leaves the menu bar's item registered.
        if (act->data().isValid() && m_actions.value(act->data().toInt()) == act) {
            m_actions.remove(act->data().toInt());
        }
        menu.removeAction(act);
        // Deleted later and not at once, since the removal may be running inside this action's own
        // triggered signal.
        act->deleteLater();
    }
}

void MenuCommands::removeItem(QMenu& menu, int command)
{
    removeActions(menu,
                  [command](const QAction& act) { return act.data().isValid() && act.data().toInt() == command; });
}

void MenuCommands::clear(QMenu& menu)
{
    removeActions(menu, [](const QAction&) { return true; });
}

// Puts the first `limit` texts at the end of the menu under consecutive commands and returns how
// many there are: 12 texts with limit 10 give 10 items, from firstCommand to firstCommand + 9. A
// negative limit counts as 0. All the texts are compared with the last call, so a change in the
// eleventh also rebuilds the list.
int MenuCommands::showItems(QMenu& menu, int firstCommand, int removeCount, const QStringList& texts, int limit)
{
    const int count = std::clamp<int>(texts.size(), 0, std::max(limit, 0));
    const auto shown = m_shown.constFind(&menu);
    if (shown != m_shown.cend() && shown->firstCommand == firstCommand && shown->limit == limit &&
        shown->texts == texts) {
        return count;
    }
    if (removeCount == kEveryItem) {
        clear(menu);
    } else {
        // With firstCommand 100 and removeCount 5, `last` is 104 and the items 100 to 104 go. A
        // removeCount of 0 removes nothing. Separators and popups have no command and stay.
        const int last = firstCommand + removeCount - 1;
        removeActions(menu, [firstCommand, last](const QAction& act) {
            if (!act.data().isValid()) {
                return false;
            }
            const int command = act.data().toInt();
            return command >= firstCommand && command <= last;
        });
    }
    for (int i = 0; i < count; ++i) {
        appendItem(menu, firstCommand + i, literalMenuText(texts.at(i)));
    }
    if (!m_shown.contains(&menu)) {
        // A menu that goes away takes its record with it; a new one may get its address.
        connect(&menu, &QObject::destroyed, this, [this, key = &menu] { m_shown.remove(key); });
    }
    // Must come after the loop, because each appendItem() above wipes the menu's record.
    m_shown.insert(&menu, Shown{texts, firstCommand, limit});
    return count;
}

// Called whenever items are added or removed, so showItems() can't take a changed menu for the one
// it left. The record is blanked and not removed: while it is there, showItems() knows that the
// menu's destroyed signal is already connected and doesn't connect it twice.
void MenuCommands::forgetShown(const QMenu& menu)
{
    const auto shown = m_shown.find(&menu);
    if (shown != m_shown.end()) {
        shown->texts.clear();
        shown->limit = -1; // matches no call: the next showItems rebuilds
    }
}

// Qt reads a single & in a menu text as the mark of an access key. "Rock & Roll" becomes "Rock &&
// Roll", which is shown with one &.
QString literalMenuText(const QString& text)
{
    QString escaped = text;
    return escaped.replace(u'&', QStringLiteral("&&"));
}

// Positions count from 0. The result is null outside the bar and also for an entry that opens no
// popup, so callers must test it.
QMenu* popupAt(const QMenuBar& bar, int position)
{
    const auto actions = bar.actions();
    if (position < 0 || position >= actions.size()) {
        return nullptr;
    }
    return actions.at(position)->menu();
}

// Separators count as positions here too, since they are actions of the menu.
QMenu* popupAt(const QMenu& menu, int position)
{
    const auto actions = menu.actions();
    if (position < 0 || position >= actions.size()) {
        return nullptr;
    }
    return actions.at(position)->menu();
}

namespace {

// Finds a popup by its English text anywhere below `menu`.
QMenu* findPopup(const QList<QAction*>& actions, const QString& text)
{
    // Depth first: a popup's own text is tested before its children, and the first match wins. The
    // text must be the same to the letter, with any & it holds.
    for (QAction* act : actions) {
        QMenu* sub = act->menu();
        if (sub == nullptr) {
            continue;
        }
        if (act->text() == text) {
            return sub;
        }
        if (QMenu* nested = findPopup(sub->actions(), text)) {
            return nested;
        }
    }
    return nullptr;
}

} // namespace

void setChineseMenuTexts(QMenuBar& bar)
{
    // Items are looked up by their English texts, so find every popup before any is renamed.
    QList<QPair<QMenu*, std::span<const resources::TextPair>>> work;
    for (const auto& popupTexts : resources::chineseItemTexts()) {
        if (QMenu* popup = findPopup(bar.actions(), QString::fromUtf8(popupTexts.popupEnglish))) {
            work.append({popup, popupTexts.items});
        }
    }
    for (const auto& [popup, items] : work) {
        const auto actions = popup->actions();
        for (const auto& text : items) {
            const QString english = QString::fromUtf8(text.english);
            for (QAction* act : actions) {
                // Popups are passed over even when their text matches, as they are renamed by
                // position below. An English text that is not found leaves the menu as it was, and
                // only the first match is changed.
                if (act->menu() == nullptr && !act->isSeparator() && act->text() == english) {
                    act->setText(resources::text(resources::Language::Chinese, text));
                    break;
                }
            }
        }
    }
    // The bar's own popups go by position, so the order in the text table must follow the bar.
    // Those without an entry keep their text.
    const auto top = bar.actions();
    for (int i = 0; i < top.size(); ++i) {
        if (const resources::TextPair* text = resources::popupText(i)) {
            top.at(i)->setText(resources::text(resources::Language::Chinese, *text));
        }
    }
    // Nested popups are found by their parent's place in the bar and their own place in the
    // parent, which the renaming above does not change.
    for (const auto& nested : resources::chineseNestedPopupTexts()) {
        if (QMenu* parent = popupAt(bar, nested.parentPosition)) {
            const auto actions = parent->actions();
            if (nested.position < actions.size()) {
                actions.at(nested.position)->setText(resources::text(resources::Language::Chinese, nested.text));
            }
        }
    }
}

} // namespace orvo::app
