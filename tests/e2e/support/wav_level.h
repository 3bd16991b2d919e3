// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace orvo::e2e {

// Root mean square of the samples of a WAV file written by the player's file output, on a
// 0..1 scale; -1 when it is not a WAV file that output could have written. A file still being
// written counts up to its current end.
double wavLevel(const QString& path);

} // namespace orvo::e2e
