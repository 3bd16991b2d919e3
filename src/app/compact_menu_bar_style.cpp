// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/compact_menu_bar_style.h"

namespace orvo::app {
namespace {

// Around each title: 3 pixels left and right, 2 above and below; no gap between two titles.
constexpr int kItemPaddingX = 3;
constexpr int kItemPaddingY = 2;
constexpr int kItemSpacing = 0;

} // namespace

int CompactMenuBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (metric == PM_MenuBarItemSpacing) {
        return kItemSpacing;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QSize CompactMenuBarStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                            const QWidget* widget) const
{
    // An empty item (a separator, a hidden action) takes no room at all, as the style has it.
    if (type == CT_MenuBarItem && !contentsSize.isEmpty()) {
        return contentsSize + QSize(2 * kItemPaddingX, 2 * kItemPaddingY);
    }
    return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
}

} // namespace orvo::app
