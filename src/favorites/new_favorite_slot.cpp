// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "favorites/new_favorite_slot.h"

namespace orvo::favorites {

NewFavoriteSlot& NewFavoriteSlot::instance()
{
    static NewFavoriteSlot slot;
    return slot;
}

} // namespace orvo::favorites
