// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station_list/live_fields_dialog.h"

namespace orvo::favorites {

// The favorites editor's Add New: takes a name, an address and a detail, and leaves name and
// address in NewFavoriteSlot for the open editors. It writes no file. OK without a name or
// an address does nothing, silently. It keeps the system's colours and sets no window icon.
class AddToFavoriteListDlg final : public station_list::LiveFieldsDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddToFavoriteListDlg)
public:
    explicit AddToFavoriteListDlg(platform::Services& services, QWidget* parent = nullptr);
    ~AddToFavoriteListDlg() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& exchange) override;
    void OnOK() override;
    std::optional<platform::ColourAnswer> OnCtlColor(platform::CtlColor kind) override;

private:
    QString m_name;
    QString m_address;
    QString m_detail; // shown while typing, kept nowhere
};

} // namespace orvo::favorites
