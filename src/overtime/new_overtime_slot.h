// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station_list/hand_over_slot.h"

namespace orvo::overtime {

// Where AddPlayListDlg leaves a new station for the open OverTime list editors; apart from the
// favorites' slot.
//
// The one deliberately process-wide object of the OverTime list: an add dialog outlives no
// editor it could be handed, yet any open editor may take its entry, so the slot belongs to
// neither. Everything runs on the GUI thread, so it needs no lock.
class NewOverTimeSlot final : public station_list::HandOverSlot {
public:
    static NewOverTimeSlot& instance();

private:
    NewOverTimeSlot() = default;
    ~NewOverTimeSlot() = default;
};

} // namespace orvo::overtime
