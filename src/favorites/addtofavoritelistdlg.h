// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station_list/add_station_dlg.h"

namespace orvo::favorites {

// The favorites editor's Add New: leaves a name and an address in NewFavoriteSlot for the open
// editors. OK without a name or an address does nothing, silently. It keeps the system's
// colours and sets no window icon.
class AddToFavoriteListDlg final : public station_list::AddStationDlg {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddToFavoriteListDlg)
public:
    explicit AddToFavoriteListDlg(platform::Services& services, QWidget* parent = nullptr);
    ~AddToFavoriteListDlg() override;

protected:
    bool OnInitDialog() override;
    std::optional<platform::ColourAnswer> OnCtlColor(platform::CtlColor kind) override;
};

} // namespace orvo::favorites
