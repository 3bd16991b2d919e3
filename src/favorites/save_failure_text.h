// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/markup.h"

#include <QString>

namespace orvo::favorites {

// The message the list editors show when their OK could not write the file; the dialog then
// stays open with its rows. Shown the same in every system language, so it carries both.
QString saveFailureText(const settings::SaveResult& result, const QString& fileName);

} // namespace orvo::favorites
