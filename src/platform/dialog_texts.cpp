// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog_texts.h"

#include "platform/dialog_ex.h"

namespace orvo::platform {

// Looks up the caption, then each row, in the dialog's one language, and skips null results so the
// present text stays.
void applyTexts(CDialogEx& dialog, std::span<const ControlText> items, const resources::TextPair& caption)
{
    const resources::Language language = dialog.language();
    // Tests for null, not empty: an empty, non-null text still replaces the title.
    if (const QString title = resources::text(language, caption); !title.isNull()) {
        dialog.setWindowTitle(title);
    }
    for (const ControlText& item : items) {
        if (const QString text = resources::text(language, item.text); !text.isNull()) {
            dialog.SetDlgItemText(item.id, text);
        }
    }
    // Only queues a paint event, so the repaint comes after all texts are set.
    dialog.update();
}

} // namespace orvo::platform
