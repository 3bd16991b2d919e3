// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/live_fields_dialog.h"

#include <QScopedValueRollback>

namespace orvo::platform {

// Copies the controls into the bound fields on edit notices, except while m_writingFields marks
// the program's own writing.
LiveFieldsDialog::~LiveFieldsDialog() = default;

bool LiveFieldsDialog::OnInitDialog()
{
    const QScopedValueRollback writing(m_writingFields, true);
    return CDialogEx::OnInitDialog();
}

void LiveFieldsDialog::writeFields()
{
    // The rollback restores the earlier value, so a nested write leaves the outer one guarded.
    const QScopedValueRollback writing(m_writingFields, true);
    UpdateData(false);
}

void LiveFieldsDialog::OnEditChange(int)
{
    if (!m_writingFields) {
        UpdateData(true);
    }
}

} // namespace orvo::platform
