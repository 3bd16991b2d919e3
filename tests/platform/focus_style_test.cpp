// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/focus_style.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include <gtest/gtest.h>

namespace orvo::platform {
namespace {

// How many pixels of `image` are `colour`.
int pixelsOf(const QImage& image, QColor colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixelColor(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

// The mark of the keyboard's focus is a frame in the selection colour, two pixels wide, drawn
// only once a key moved the focus.
TEST(VisibleFocusStyle, FramesTheControlAfterAKeyMovedTheFocus)
{
    VisibleFocusStyle style;
    QStyleOptionFocusRect option;
    option.rect = QRect(0, 0, 40, 20);
    option.palette = QApplication::palette();
    const QColor highlight = option.palette.color(QPalette::Active, QPalette::Highlight);
    for (const bool byKey : {true, false}) {
        QImage image(40, 20, QImage::Format_ARGB32);
        image.fill(Qt::white);
        option.state = QStyle::State_HasFocus | (byKey ? QStyle::State_KeyboardFocusChange : QStyle::State_None);
        QPainter painter(&image);
        style.drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter);
        painter.end();
        // The whole outline, two pixels deep: 2 * (40 + 20) * 2 less the corners counted twice.
        EXPECT_EQ(pixelsOf(image, highlight), byKey ? 2 * 2 * (40 + 20) - 16 : 0) << byKey;
    }
}

} // namespace
} // namespace orvo::platform
