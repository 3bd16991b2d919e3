// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>

class QWidget;
class QWindow;

namespace orvo::platform {

// The frame the window manager has drawn around `window`; zero while it has drawn none. On X11
// it is read from the server itself: Qt's own figure lags behind, as Qt renews it only when the
// window is moved or its frame property changes, and a window manager that frames a window
// where it stands may send neither before the window is on the screen. Elsewhere it is Qt's.
QMargins windowFrameMargins(const QWindow& window);

// The frame the window manager will draw around `window` once it shows it, asked of the window
// manager before the window is shown (X11 window managers answer such a request by publishing
// their estimate at once). Waits a moment for the answer; zero when none comes or there is no
// window manager to ask.
QMargins requestFrameMargins(QWindow& window);

// Whether the program may place its windows itself and keep one above all others. X11 window
// managers (and the offscreen platform of the tests) honour both requests; a Wayland compositor
// places every window by itself, and no Wayland protocol lets a client keep itself on top.
bool clientPlacesWindows();

} // namespace orvo::platform

namespace orvo::platform {

// Makes the top-level `window` translucent, `opacity` from 0 (clear) to 1 (opaque). On X11 the
// window manager's compositor blends the whole window. Qt's Wayland platform has no window
// opacity; there the window's own background is drawn with that alpha (the compositor blends
// every window by its alpha), its controls and texts stay solid. Call it before the window is
// first shown: on Wayland the alpha channel is chosen when the native window is made.
void setWindowTranslucency(QWidget& window, double opacity);

} // namespace orvo::platform
