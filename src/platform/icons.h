// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace orvo::platform {

// Icon 135, the application's icon (windows, tray).
inline constexpr int kAppIconId = 135;

// The platform's large icon size, in which icon controls show their icon.
inline constexpr int kIconSize = 32;

// Icon `iconId` of the resources (":/icons/<id>.svg", else ".png"); a null icon when the
// resources do not hold it, which callers simply do not draw.
QIcon resourceIcon(int iconId);

} // namespace orvo::platform
