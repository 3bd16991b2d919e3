// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace orvo::desktop {

// The reverse-DNS name the desktop knows the program by: the desktop file, the AppStream
// metainfo and the icon are named after it, and Wayland shells and MPRIS clients match the
// window and the player to the desktop file through it. Set once, in the top CMakeLists.txt.
inline constexpr char kApplicationId[] = ORVO_APPLICATION_ID;

} // namespace orvo::desktop
