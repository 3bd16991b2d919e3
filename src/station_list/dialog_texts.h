// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

namespace orvo::platform {
class CDialogEx;
}

namespace orvo::station_list {

// A control's text in one language (UTF-8).
struct ItemText {
    int id;
    const char* text;
};

// A dialog's caption and control texts in one language, as a table beside the dialog.
struct DialogTexts {
    const char* caption;
    std::span<const ItemText> items;
};

// Puts `texts` into the dialog's caption and controls and repaints it.
void applyTexts(platform::CDialogEx& dialog, const DialogTexts& texts);

} // namespace orvo::station_list
