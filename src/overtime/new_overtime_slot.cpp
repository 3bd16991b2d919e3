// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "overtime/new_overtime_slot.h"

namespace orvo::overtime {

NewOverTimeSlot& NewOverTimeSlot::instance()
{
    static NewOverTimeSlot slot;
    return slot;
}

} // namespace orvo::overtime
