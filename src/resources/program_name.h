// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resources/build_settings.h"

namespace orvo::resources {

// The program's Chinese name with its version: the main window's title on a Chinese system,
// and the About box's line on every system.
inline constexpr const char* kChineseNameAndVersion = "洛塔收音机 " ORVO_BUILD_VERSION;
// The About box's line as its template holds it (two blanks), before the dialog replaces it.
inline constexpr const char* kTemplateNameAndVersion = "OrvoRadio  " ORVO_BUILD_VERSION;

} // namespace orvo::resources
