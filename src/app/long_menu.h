// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMenu;

namespace orvo::app {

// Makes `menu` scroll when it is longer than the screen, instead of laying its items out in
// as many columns as it takes (with a couple of hundred favorites, a wall over the whole screen
// that opened somewhere else each time). The menu keeps the style it draws with otherwise.
void scrollWhenLong(QMenu& menu);

} // namespace orvo::app
