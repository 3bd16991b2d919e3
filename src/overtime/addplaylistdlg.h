// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station_list/live_fields_dialog.h"

namespace orvo::overtime {

// The OverTime list editor's Add New: takes a name, an address and a detail, and leaves name
// and address in NewOverTimeSlot for the open editors. It writes no file. A name or an
// address left empty is refused with a message; spaces count as filled in.
class AddPlayListDlg final : public station_list::LiveFieldsDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddPlayListDlg)
public:
    explicit AddPlayListDlg(platform::Services& services, QWidget* parent = nullptr);
    ~AddPlayListDlg() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& exchange) override;
    void OnOK() override;

private:
    QString m_name;
    QString m_address;
    QString m_detail; // shown while typing, kept nowhere
};

} // namespace orvo::overtime
