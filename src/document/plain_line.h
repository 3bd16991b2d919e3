// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <limits>

namespace orvo::document {

inline constexpr qsizetype kUnboundedLine = std::numeric_limits<qsizetype>::max();

// A text from the network or from a file of someone else's (a stream title, a station's name,
// a directory's tag) as one line of plain text, the same wherever it is shown or kept:
// - white space of any kind (line breaks, tabs, NEL, the line and paragraph separators) becomes
//   one space between words, none at either end;
// - every other control character goes, and so does every invisible format character that
//   could reorder or hide what is read (invisible_marks.h and the rest of Unicode's format
//   class), but the zero-width joiner and non-joiner and the tag characters, which emoji and
//   several scripts are built with;
// - private-use characters and halves of a surrogate pair without the other go;
// - the rest stays as it came: markup is characters, shown and never rendered;
// - at most `maxLength` UTF-16 units, never cutting a pair in two.
QString plainLine(QStringView text, qsizetype maxLength = kUnboundedLine);

} // namespace orvo::document
