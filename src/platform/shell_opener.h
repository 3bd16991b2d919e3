// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/services.h"

namespace orvo::platform {

// Opens addresses with the desktop's handler (the browser for web pages).
class DesktopShellOpener final : public ShellOpener {
public:
    bool open(const QString& address) override;
};

} // namespace orvo::platform
