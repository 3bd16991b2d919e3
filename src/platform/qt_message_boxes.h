// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/message_boxes.h"

namespace orvo::platform {

// The real boxes: a QMessageBox in plain text, its first button the default one; an empty
// caption shows the application's name.
class QtMessageBoxes final : public MessageBoxes {
public:
    MessageAnswer show(QWidget* owner, const QString& text, const QString& caption = {},
                       MessageButtons buttons = MessageButtons::Ok) override;
};

} // namespace orvo::platform
