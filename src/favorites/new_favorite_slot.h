// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station_list/hand_over_slot.h"

namespace orvo::favorites {

// Where AddToFavoriteListDlg leaves a new station for the open favorites editors.
//
// The one deliberately process-wide object of the favorites: an add dialog outlives no
// editor it could be handed, yet any open editor may take its entry, so the slot belongs to
// neither. Everything runs on the GUI thread, so it needs no lock.
class NewFavoriteSlot final : public station_list::HandOverSlot {
public:
    static NewFavoriteSlot& instance();

private:
    NewFavoriteSlot() = default;
    ~NewFavoriteSlot() = default;
};

} // namespace orvo::favorites
