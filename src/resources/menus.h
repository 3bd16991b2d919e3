// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resources/text_pair.h"

#include <span>

namespace orvo::resources {

// One entry of a menu resource. Texts are UTF-8; "&" marks the mnemonic as usual.
struct MenuEntry {
    enum class Kind { Item, Popup, Separator };
    Kind kind;
    int command; // 0 for popups and separators
    const char* text;
    std::span<const MenuEntry> children = {};
};

// Menu bar 134 of the main window, with its English texts.
std::span<const MenuEntry> mainMenu();
// The first (and only) popup of menu 164, the tray icon's menu.
std::span<const MenuEntry> trayMenu();

// Chinese texts of the main menu: top-level popups by position, nested popups by their
// position in their parent, items by their English text. nullptr past the last popup.
const TextPair* popupText(int topLevelPosition);
struct NestedPopupText {
    int parentPosition;
    int position;
    TextPair text;
};
std::span<const NestedPopupText> chineseNestedPopupTexts();
// Per top-level popup (by its English text): the items to translate.
struct PopupItemTexts {
    const char* popupEnglish;
    std::span<const TextPair> items;
};
std::span<const PopupItemTexts> chineseItemTexts();

// String table.
const char* stringResource(int id);

// The preset stations of the Presets popup, in menu order (0 command marks a separator).
struct Preset {
    int command;
    const char* name;
    const char* address;
};
std::span<const Preset> presets();

} // namespace orvo::resources
