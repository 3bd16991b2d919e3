// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace orvo::res {

// One text in the program's two languages (UTF-8).
struct TextPair {
    const char* english;
    const char* chinese;
};

} // namespace orvo::res
