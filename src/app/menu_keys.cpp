// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/menu_keys.h"

#include "app/main_menu.h"
#include "resources/resource_ids.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace orvo::app {
namespace {

struct PopupKey {
    int position; // in the menu bar
    int nested;   // the position of a popup inside it; -1: the top-level popup itself
    char key;
};

// File, Favorites, Playing, Presets, Recording, Setting, Help; History, Mode, Languages.
constexpr std::array kPopupKeys{
    PopupKey{0, -1, 'F'}, PopupKey{1, -1, 'O'}, PopupKey{2, -1, 'P'}, PopupKey{3, -1, 'E'}, PopupKey{4, -1, 'R'},
    PopupKey{5, -1, 'T'}, PopupKey{6, -1, 'H'}, PopupKey{0, 2, 'H'},  PopupKey{2, 4, 'O'},  PopupKey{5, 2, 'L'},
};

struct ItemKey {
    int command;
    char key;
};

// One key per item, none twice in a menu (tested): what the user presses with the menu open.
constexpr std::array kItemKeys{
    // File
    ItemKey{resources::ID_FILE_OPENURL, 'O'},
    ItemKey{resources::ID_FILE_MINI, 'M'},
    ItemKey{resources::ID_FILE_EXIT, 'E'},
    // Favorites
    ItemKey{resources::ID_FAVORITES_ADDCURRENT, 'D'},
    ItemKey{resources::ID_FAVORITES_EMPTY, 'E'},
    // Playing and Mode
    ItemKey{resources::ID_PLAYING_STOP, 'T'},
    ItemKey{resources::ID_PLAYING_PLAY, 'P'},
    ItemKey{resources::ID_PLAYING_MUTE, 'M'},
    ItemKey{resources::ID_PLAYING_NEXTSTATION, 'N'},
    ItemKey{resources::ID_MODE_OVERTIME, 'O'},
    ItemKey{resources::ID_MODE_SIMPLY, 'I'},
    // Presets (the station named like a domain has no fixed text to take a letter from)
    ItemKey{resources::ID_PRESET_LOVE_SONGS, 'L'},
    ItemKey{resources::ID_PRESET_RADIO_LOVE_HD, 'R'},
    ItemKey{resources::ID_PRESET_BBC_NEWS, 'B'},
    ItemKey{resources::ID_PRESET_VOA_NEWS, 'V'},
    ItemKey{resources::ID_PRESET_CRI_NEWS, 'I'},
    ItemKey{resources::ID_PRESET_ABC_NEWS, 'N'},
    ItemKey{resources::ID_PRESET_KSL_RADIO, 'K'},
    ItemKey{resources::ID_PRESET_RADIO_LOVE_32, '3'},
    ItemKey{resources::ID_PRESET_WEB, 'P'},
    // Recording
    ItemKey{resources::ID_RECORDING_BEGIN, 'B'},
    ItemKey{resources::ID_RECORDING_STOP, 'T'},
    ItemKey{resources::ID_RECORDING_OPENFOLDER, 'O'},
    // Setting and Languages
    ItemKey{resources::ID_SETTING_PREFERENCES, 'P'},
    ItemKey{resources::ID_SETTING_ALWAYSONTOP, 'T'},
    ItemKey{resources::ID_SETTING_OVERTIMELIST, 'O'},
    ItemKey{resources::ID_SETTING_FAVORITELIST, 'F'},
    ItemKey{resources::ID_LANGUAGES_CHINESE, 'H'},
    ItemKey{resources::ID_LANGUAGES_ENGLISH, 'E'},
    // Help
    ItemKey{resources::ID_HELP_UPDATE, 'U'},
    ItemKey{resources::ID_HELP_HELP, 'H'},
    ItemKey{resources::ID_HELP_ABOUT, 'B'},
};

struct HotkeyItem {
    int command;
    Qt::Key key; // with Alt, as the global hotkeys are registered
};
constexpr std::array kHotkeyItems{
    HotkeyItem{resources::ID_PLAYING_STOP, Qt::Key_S},
    HotkeyItem{resources::ID_PLAYING_PLAY, Qt::Key_A},
    HotkeyItem{resources::ID_PLAYING_MUTE, Qt::Key_W},
    HotkeyItem{resources::ID_PLAYING_NEXTSTATION, Qt::Key_C},
};

// The position of the access-key mark in `text`, -1 when it has none ("&&" is a plain "&").
qsizetype accessKeyMark(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != u'&') {
            continue;
        }
        if (text.at(i + 1) != u'&') {
            return i;
        }
        ++i;
    }
    return -1;
}

void giveKey(QAction* action, char key)
{
    if (action != nullptr) {
        action->setText(withAccessKey(action->text(), QChar::fromLatin1(key)));
    }
}

} // namespace

QString withAccessKey(const QString& text, QChar key)
{
    if (accessKeyMark(text) >= 0) {
        return text;
    }
    // The letter itself, not one that "&&" stands for.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&') {
            ++i;
            continue;
        }
        if (text.at(i).toUpper() == key.toUpper()) {
            return text.left(i) + u'&' + text.mid(i);
        }
    }
    return text + u"(&"_s + key.toUpper() + u')';
}

QString shownMenuText(const QString& text)
{
    QString shown = text;
    const qsizetype mark = accessKeyMark(shown);
    const qsizetype bracketed = shown.size() - 3; // where the mark of "(&F)" at the end is
    if (mark >= 1 && mark == bracketed && shown.at(mark - 1) == u'(' && shown.endsWith(u')')) {
        shown.chop(4);
    } else if (mark >= 0) {
        shown.remove(mark, 1);
    }
    return shown.replace(u"&&"_s, u"&"_s);
}

void giveMenuBarKeys(QMenuBar& bar, const MenuCommands& commands, QWidget& window)
{
    for (const PopupKey& popup : kPopupKeys) {
        const auto top = bar.actions();
        if (popup.position >= top.size()) {
            continue;
        }
        QAction* action = top.at(popup.position);
        if (popup.nested >= 0) {
            QMenu* menu = action->menu();
            const auto inner = menu != nullptr ? menu->actions() : QList<QAction*>();
            action = popup.nested < inner.size() ? inner.at(popup.nested) : nullptr;
        }
        giveKey(action, popup.key);
    }
    for (const ItemKey& item : kItemKeys) {
        giveKey(commands.action(item.command), item.key);
    }
    // F10 opens the first menu, as on the other desktops' programs; Alt alone marks the bar.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), &window);
    QObject::connect(f10, &QShortcut::activated, &bar, [&bar] {
        const auto top = bar.actions();
        if (!top.isEmpty()) {
            bar.setActiveAction(top.first());
        }
    });
}

void showHotkeysInMenus(const MenuCommands& commands)
{
    for (const HotkeyItem& item : kHotkeyItems) {
        if (QAction* action = commands.action(item.command)) {
            action->setShortcut(QKeySequence(Qt::AltModifier | item.key));
            // Shown in the menu; while the menu has the focus the key does what the hotkey does.
            // Everywhere else the global hotkey is the one that acts.
            action->setShortcutContext(Qt::WidgetShortcut);
        }
    }
}

} // namespace orvo::app
