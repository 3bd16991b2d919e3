// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

namespace orvo::platform {

class CDialogEx;

// A control's text in one language (UTF-8).
struct ControlText {
    int id;
    const char* text;
};

// A dialog's caption and control texts in one language, as a table beside the dialog. A
// dialog that keeps its template's caption has none.
struct DialogTexts {
    const char* caption; // nullptr: the caption stays
    std::span<const ControlText> items;
};

// Puts `texts` into the dialog's caption and controls and repaints it.
void applyTexts(CDialogEx& dialog, const DialogTexts& texts);

} // namespace orvo::platform
