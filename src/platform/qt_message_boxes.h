// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/message_boxes.h"

#include <QPoint>
#include <QRect>
#include <QSize>

class QFont;

namespace orvo::platform {

// The real boxes: a QMessageBox in plain text, its first button the default one; an empty
// caption shows the application's name. A box opens centred on its owner, or on the screen
// while the owner is hidden or there is none, and is wide enough for its caption.
class QtMessageBoxes final : public MessageBoxes {
public:
    MessageAnswer show(QWidget* owner, const QString& text, const QString& caption = {},
                       MessageButtons buttons = MessageButtons::Ok) override;
    // Shown without a modal loop; the box deletes itself when it is closed.
    void notify(QWidget* owner, const QString& text) override;
};

// Where a box whose outer frame is `frameSize` goes: centred on `around` (the owner's frame,
// or the work area), then moved back onto `workArea` where it hangs over an edge, the top and
// left edges last so that its title bar can always be reached.
QPoint messageBoxFramePosition(QSize frameSize, const QRect& around, const QRect& workArea);

// The client width a box needs so that the window manager's title bar shows `caption` whole:
// the caption in `titleFont` and room for the icon and buttons of a title bar
// `titleBarHeight` pixels high (the owner's frame tells it; never less than the caption's).
int captionWidth(const QString& caption, const QFont& titleFont, int titleBarHeight);

} // namespace orvo::platform
