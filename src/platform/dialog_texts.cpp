// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog_texts.h"

#include "platform/dialog_ex.h"

namespace orvo::platform {

// Decodes a table of UTF-8 texts and hands it to the dialog entry by entry, in table order; a null
// caption with no items leaves only the repaint request.
void applyTexts(CDialogEx& dialog, const DialogTexts& texts)
{
    if (texts.caption != nullptr) {
        dialog.setWindowTitle(QString::fromUtf8(texts.caption));
    }
    for (const ControlText& item : texts.items) {
        dialog.SetDlgItemText(item.id, QString::fromUtf8(item.text));
    }
    dialog.update();
}

} // namespace orvo::platform
