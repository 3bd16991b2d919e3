// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "station_list/dialog_texts.h"

#include "platform/dialog_ex.h"

namespace orvo::station_list {

// Caption and items are converted from UTF-8 and set one by one; a control whose id is not in the
// table keeps its text.
void applyTexts(platform::CDialogEx& dialog, const DialogTexts& texts)
{
    dialog.setWindowTitle(QString::fromUtf8(texts.caption));
    for (const ItemText& item : texts.items) {
        dialog.SetDlgItemText(item.id, QString::fromUtf8(item.text));
    }
    dialog.update();
}

} // namespace orvo::station_list
