// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/plain_line.h"

#include "document/invisible_marks.h"

#include <algorithm>

namespace orvo::document {
namespace {

// Walks the text once by code point, skipping dropped characters and copying the rest up to the
// limit; white space is only remembered, then written as one space before the next kept character.
constexpr char32_t kZeroWidthNonJoiner = 0x200C;
constexpr char32_t kZeroWidthJoiner = 0x200D;
// The tags that follow a black flag to name a region's flag (U+E0020–U+E007F).
constexpr char32_t kFirstTag = 0xE0020;
constexpr char32_t kLastTag = 0xE007F;

bool isDropped(char32_t code)
{
    if (isInvisibleFormatMark(code)) {
        return true;
    }
    switch (QChar::category(code)) {
    case QChar::Other_Control:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
        return true;
    case QChar::Other_Format:
        return code != kZeroWidthNonJoiner && code != kZeroWidthJoiner && (code < kFirstTag || code > kLastTag);
    default:
        return false;
    }
}

} // namespace

QString plainLine(QStringView text, qsizetype maxLength)
{
    QString line;
    // The default maxLength is the largest qsizetype, so reserving it unbounded would fail.
    line.reserve(std::min(text.size(), maxLength));
    bool pendingSpace = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A half without its partner keeps its surrogate code, which isDropped() rejects.
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(c, text[i + 1]) : c.unicode();
        const qsizetype units = pair ? 2 : 1;
        // Must precede isDropped(): tabs and line breaks are control characters too, and dropping
        // them would join words.
        if (QChar::isSpace(code)) {
            pendingSpace = !line.isEmpty();
            continue;
        }
        if (isDropped(code)) {
            i += units - 1;
            continue;
        }
        // Counts the pending space: with maxLength 3, "ab cd" needs 2 + 1 + 1 = 4 at the c, giving
        // "ab" without a trailing space.
        if (line.size() + (pendingSpace ? 1 : 0) + units > maxLength) {
            break;
        }
        if (pendingSpace) {
            line.append(u' ');
            pendingSpace = false;
        }
        line.append(text.sliced(i, units));
        i += units - 1;
    }
    return line;
}

} // namespace orvo::document
