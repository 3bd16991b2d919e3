// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "station_list/add_station_dlg.h"

#include "resources/resource_ids.h"

namespace orvo::station_list {

// Collects a station's name and address and posts them to the hand-over slot when OK is accepted.
// The slot is held by reference and must outlive the dialog.
AddStationDlg::AddStationDlg(int templateId, HandOverSlot& slot, platform::Services& services, QWidget* parent)
    : LiveFieldsDialog(templateId, services, parent), m_slot(slot)
{
}

AddStationDlg::~AddStationDlg() = default;

void AddStationDlg::DoDataExchange(platform::DataExchange& exchange)
{
    exchange.text(resources::IDC_EDIT1, m_name);
    exchange.text(resources::IDC_EDIT_ADDRESS, m_address);
    exchange.text(resources::IDC_EDIT_DETAIL, m_detail);
}

void AddStationDlg::OnOK()
{
    // Brings the edits' current contents into the members; the check and the post below read only
    // those.
    UpdateData(true);
    // Spaces count as filled in.
    if (m_name.isEmpty() || m_address.isEmpty()) {
        refuseIncomplete();
        return;
    }
    // The directory identity stays empty, as the dialog asks for none.
    m_slot.post({m_name, m_address});
    EndDialog(platform::IDOK);
}

} // namespace orvo::station_list
