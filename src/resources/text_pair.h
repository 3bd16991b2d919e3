// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resources/language.h"

#include <QString>

namespace orvo::resources {

// One text in the program's two languages (UTF-8). Every table of texts is made of these, so a
// third language is one more field here, one more value of Language and one more case in
// text(): the compiler then names every table that lacks it (-Wmissing-field-initializers).
//
// Where a window keeps its template's text in one language, that language's field is nullptr.
struct TextPair {
    const char* english;
    const char* chinese;
};

// `pair` in `language`; a null string where that language has no text of its own (nullptr).
inline QString text(Language language, const TextPair& pair)
{
    switch (language) {
    case Language::Chinese:
        return QString::fromUtf8(pair.chinese);
    case Language::English:
        break;
    }
    return QString::fromUtf8(pair.english);
}

} // namespace orvo::resources
