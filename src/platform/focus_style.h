// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

namespace orvo::platform {

// The desktop's style, with a focus mark that can be seen: once the keyboard has moved the
// focus (Tab), the control that has it is framed in the selection colour, two pixels wide. The
// style's own mark, a faint line, was lost on the theme's pictures and on pale buttons.
class VisibleFocusStyle final : public QProxyStyle {
public:
    VisibleFocusStyle() = default;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

} // namespace orvo::platform
