// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station_list/add_station_dlg.h"

namespace orvo::overtime {

// The OverTime list editor's Add New: leaves a name and an address in NewOverTimeSlot for the
// open editors. A name or an address left empty is refused with a message; spaces count as
// filled in.
class AddPlayListDlg final : public station_list::AddStationDlg {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddPlayListDlg)
public:
    explicit AddPlayListDlg(platform::Services& services, QWidget* parent = nullptr);
    ~AddPlayListDlg() override;

protected:
    bool OnInitDialog() override;
    void refuseIncomplete() override;
};

} // namespace orvo::overtime
