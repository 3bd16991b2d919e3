// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shell_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace orvo::platform {

// Hands the trimmed address to the desktop; fromUserInput() completes one typed without a scheme,
// and blank input returns false unopened.
bool DesktopShellOpener::open(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty()) {
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromUserInput(trimmed));
}

} // namespace orvo::platform
