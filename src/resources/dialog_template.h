// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>

namespace orvo::resources {

enum class ControlKind {
    PushButton,
    DefPushButton,
    Edit,
    PasswordEdit,
    Label, // static text
    CheckBox,
    GroupBox,
    Icon,
    ListView,
    TabControl,
    ComboBox,
    ProgressBar,
    HotKey,
    PlayerHost, // where the player control's view goes
    TableView,  // a table over a model the dialog sets (large lists: rows are not widgets' items)
};

// Control style bits (the subset our templates use).
enum ControlStyle : std::uint32_t {
    kHidden = 1u << 0,
    kCentered = 1u << 1,     // text centred (labels, icons)
    kRightAligned = 1u << 2, // text right-aligned (labels)
    kBorder = 1u << 3,
    kAutoHScroll = 1u << 4,
    kSorted = 1u << 5,
    kVScroll = 1u << 6,
};

// Dialog style bits.
enum DialogStyle : std::uint32_t {
    kCaption = 1u << 0,
    kSysMenu = 1u << 1,
    kModalFrame = 1u << 2,
    kCenter = 1u << 3,
    kMinimizeBox = 1u << 4,
    kMaximizeBox = 1u << 5,
    kSizingBorder = 1u << 6,
    kVisible = 1u << 7,
};

// One control of a dialog template. Place and size are in dialog units; `text` is UTF-8.
struct ControlTemplate {
    int id; // -1 for controls without an id (static decorations)
    ControlKind kind;
    int x, y, cx, cy;
    const char* text;
    std::uint32_t style = 0;
    int iconId = 0; // for ControlKind::Icon set from the template
};

// A dialog as the resources describe it; CDialogEx builds its window from one of these.
struct DialogTemplate {
    int id;
    const char* caption;
    int cx, cy; // dialog units
    const char* fontName;
    int pointSize;
    std::uint32_t style;
    std::span<const ControlTemplate> controls;
    int menuId = 0;
};

// The template with that number; aborts on an unknown id (a programming error).
// Registered templates are looked up before the built-in ones.
const DialogTemplate& dialogTemplate(int id);

// Adds a template (a copy; its controls must outlive every dialog built from it), so tests can
// build dialogs of their own. A later registration of the same id hides an earlier one.
// GUI thread only, like everything that builds dialogs.
void registerDialogTemplate(const DialogTemplate& dialog);

// The program's own templates, the table of the resources.
std::span<const DialogTemplate> builtInDialogTemplates();

} // namespace orvo::resources
