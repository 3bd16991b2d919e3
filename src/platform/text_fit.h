// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRect>

class QWidget;

namespace orvo::platform {

// How many pixels wider `control` would have to be to show its text whole, as its style draws
// it (the caption of a push button or tick box, a one-line label, a group box's title); 0 when
// the text fits or the control has no text of its own.
int textOverflow(const QWidget& control);

// Makes the text of `control` fit: the templates place controls for another platform's dialog
// font, and here a text (a Chinese one above all) can be longer than its control. First the
// control widens into free room on the side its text grows to (a left-aligned text to the
// right, a right-aligned one to the left, a centred one to both), up to the nearest of
// `obstacles` beside it and never out of `bounds`, and a label whose line is taller than the
// label (Chinese glyphs come from a taller fallback font) lengthens downwards the same way;
// push buttons and group boxes keep their places. What is still too long is drawn in a smaller font, down to
// kSmallestFitScale of the dialog's. Gives the pixels still missing (0: it fits).
int fitText(QWidget& control, const QList<const QWidget*>& obstacles, const QRect& bounds);

// The smallest font, relative to the dialog's, that fitText draws a text in.
inline constexpr double kSmallestFitScale = 0.75;

} // namespace orvo::platform
