// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>

class QMenuBar;
class QWidget;

namespace orvo::app {

class MenuCommands;

// The menus' keyboard: access keys (Alt+F opens File, then O chooses Open Url), F10 for the
// menu bar, and the global hotkeys shown beside the items that they do.
//
// The access keys leave the fixed texts' words as they are: an English text gets its key
// underlined in a letter it has ("&File" shows "File"), a text without that letter (the Chinese
// ones) gets the key after it in brackets, as Chinese programs show their keys ("文件(&F)" shows
// "文件(F)"). A, S, W, Z, X and C are never access keys: Alt with them is a global hotkey.

// `text` with `key` as its access key, by the rule above; a text that has one keeps it.
QString withAccessKey(const QString& text, QChar key);

// What a menu text shows: without the access-key marks ("文件(&F)" → "文件", "&File" → "File",
// "R&&B" → "R&B").
QString shownMenuText(const QString& text);

// Gives the menu bar's popups and fixed items their access keys (after the texts of the
// language are set), and lets F10 open the menu bar of `window`.
void giveMenuBarKeys(QMenuBar& bar, const MenuCommands& commands, QWidget& window);

// Shows the hotkeys beside the items they do (Stop: Alt+S, Play: Alt+A, Mute: Alt+W, Next
// Station: Alt+C). Only where the hotkeys were registered: elsewhere the keys do nothing.
void showHotkeysInMenus(const MenuCommands& commands);

} // namespace orvo::app
