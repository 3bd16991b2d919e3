// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/live_fields_dialog.h"
#include "station_list/hand_over_slot.h"

namespace orvo::station_list {

// The Add New dialog of either list editor: takes a name (edit 1001), an address (1022) and a
// detail (1023), and on OK leaves name and address in the list's hand-over slot for the open
// editors. It writes no file; the detail is shown while typing and kept nowhere. Subclasses
// bring their texts and say what OK does when a name or an address is empty.
class AddStationDlg : public platform::LiveFieldsDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddStationDlg)
public:
    ~AddStationDlg() override;

protected:
    AddStationDlg(int templateId, HandOverSlot& slot, platform::Services& services, QWidget* parent);

    // OK with an empty name or address: the dialog stays open; by default nothing is said.
    virtual void refuseIncomplete() {}

    void DoDataExchange(platform::DataExchange& exchange) override;
    void OnOK() override;

private:
    HandOverSlot& m_slot;
    QString m_name;
    QString m_address;
    QString m_detail;
};

} // namespace orvo::station_list
