// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

namespace orvo::app {

// The main window's seven menu titles share a bar about 380 pixels wide: items closer together
// and less padded than the style's own keep them all in view, in Chinese too. The bar's own
// style, given to the bar alone: a style sheet would do the same, but it puts every popup of the
// bar under a style sheet engine that keeps rules and caches for each of them as long as the
// program runs.
class CompactMenuBarStyle final : public QProxyStyle {
public:
    CompactMenuBarStyle() = default;

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                           const QWidget* widget) const override;
};

} // namespace orvo::app
