// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/services.h"

#include <QString>

namespace orvo::platform {

// The platform's number of a locale name as Qt gives it ("zh_CN", "en_US", "C"): zh_CN 2052,
// zh_TW 1028, en_US 1033, zh_HK 3076, zh_MO 5124, zh_SG 4100 and so on, each locale its own
// number. A locale missing from the table is the invariant locale, 127.
int localeIdForName(const QString& name);

// The system's default locale, read now. Start-up reads it once and hands it to every window.
SystemLocale systemLocale();

} // namespace orvo::platform
