// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resources/text_pair.h"

#include <span>

namespace orvo::platform {

class CDialogEx;

// A control's text in the two languages, in a table beside its dialog. A language whose text
// is nullptr keeps the template's text.
struct ControlText {
    int id;
    resources::TextPair text;
};

// Puts the texts of the dialog's language into its controls and its caption (a language
// without a caption text keeps the template's) and repaints it.
void applyTexts(CDialogEx& dialog, std::span<const ControlText> items, const resources::TextPair& caption = {});

} // namespace orvo::platform
