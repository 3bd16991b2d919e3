// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/dialog_ex.h"

namespace orvo::platform {

// A dialog whose bound fields follow its edits as the user types: every change notice of an
// edit copies all controls into the fields.
//
// The framework also reports changes the program makes, so writing the fields into the edits
// one by one would copy the edits not yet written back over their fields (an offered address
// would be lost as soon as the name is written). writeFields() keeps those notices out.
class LiveFieldsDialog : public CDialogEx {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LiveFieldsDialog)
public:
    ~LiveFieldsDialog() override;

protected:
    using CDialogEx::CDialogEx;

    // The framework's initialisation (fields into controls) and writeFields() both keep the
    // change notices they cause out of the fields.
    bool OnInitDialog() override;
    void writeFields();
    void OnEditChange(int id) override;

private:
    bool m_writingFields = false;
};

} // namespace orvo::platform
