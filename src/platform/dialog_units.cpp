// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog_ex.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace orvo::platform {

// Turns a template's font name and dialog-unit rectangles into a Qt font and pixels. Measuring a
// font gives the base units, and these scale each rectangle through the one rounding division
// here, so positions and sizes round alike. No state is kept between calls.
int mulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0) {
        return -1;
    }
    std::int64_t product = std::int64_t{number} * numerator;
    std::int64_t divisor = denominator;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    const std::int64_t half = divisor / 2;
    // Integer division truncates towards zero, so half the divisor is first added in the product's
    // own direction: 7 * 6 / 4 gives (42 + 2) / 4 = 11, and -7 gives -11.
    const std::int64_t result = product >= 0 ? (product + half) / divisor : (product - half) / divisor;
    // The range is symmetric, so the lowest int also gives -1.
    if (result > std::numeric_limits<int>::max() || result < -std::numeric_limits<int>::max()) {
        return -1;
    }
    return static_cast<int>(result);
}

int averageCharWidth(int alphabetWidth)
{
    // Dividing by 26 leaves two letters' width, which is halved rounding up: 338 gives 13, then 7.
    return (alphabetWidth / 26 + 1) / 2;
}

QSize dialogBaseUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int width =
        averageCharWidth(metrics.horizontalAdvance(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"_s));
    // A font without glyphs would give zero and collapse every dialog to nothing.
    return {std::max(width, 1), std::max(metrics.height(), 1)};
}

QRect dialogUnitsToPixels(const QRect& dialogUnits, QSize baseUnits)
{
    return {mulDiv(dialogUnits.x(), baseUnits.width(), 4), mulDiv(dialogUnits.y(), baseUnits.height(), 8),
            mulDiv(dialogUnits.width(), baseUnits.width(), 4), mulDiv(dialogUnits.height(), baseUnits.height(), 8)};
}

QFont templateFont(const char* fontName, int pointSize)
{
    // The platform's dialog fonts do not exist here; the desktop's own sans font plays their part.
    static constexpr std::array kDialogFonts{"MS Shell Dlg", "MS Shell Dlg 2", "MS Sans Serif", "Tahoma"};
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const bool dialogFont = fontName == nullptr || *fontName == '\0' ||
                            std::any_of(kDialogFonts.begin(), kDialogFonts.end(),
                                        [fontName](const char* name) { return std::strcmp(name, fontName) == 0; });
    if (!dialogFont) {
        // The desktop family stays second, as fallback where the named font is not installed.
        font.setFamilies({QString::fromUtf8(fontName), font.family()});
    }
    // Zero or less keeps the desktop font's own size.
    if (pointSize > 0) {
        font.setPointSize(pointSize);
    }
    return font;
}

} // namespace orvo::platform
