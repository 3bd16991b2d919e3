// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "favorites/favorites_file.h"

class QWidget;

namespace orvo::platform {
struct Services;
}

namespace orvo::favorites {

// Favorites › Empty Favorites List: asks first, keeps the list as it was in a backup copy,
// empties it, and tells where the copy is so that the user can bring the list back by hand.
// The Favorites submenu follows the file, so it shows the empty list at its next opening.
void emptyFavoritesList(platform::Services& services, QWidget* owner, const document::DocumentFile& file);

} // namespace orvo::favorites
