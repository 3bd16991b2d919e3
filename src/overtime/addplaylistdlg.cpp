// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "overtime/addplaylistdlg.h"

#include "overtime/new_overtime_slot.h"
#include "platform/message_boxes.h"
#include "resources/resource_ids.h"
#include "station_list/dialog_texts.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace orvo::overtime {
namespace {

constexpr std::array kChineseItems{
    station_list::ItemText{res::IDOK, "添加到超时列表"},    station_list::ItemText{res::IDCANCEL, "算了"},
    station_list::ItemText{res::IDC_LABEL_ADDRESS, "地址"}, station_list::ItemText{res::IDC_LABEL_NAME, "名字"},
    station_list::ItemText{res::IDC_LABEL_DETAIL, "注解"},
};
constexpr station_list::DialogTexts kChinese{"添加到超时列表", kChineseItems};
// The Chinese OK text is longer than the template's button: the button grows, in pixels.
constexpr QRect kChineseOkPlace{51, 148, 90, 25};

const QString kIncompleteText = u"表格未填完!"_s;

} // namespace

AddPlayListDlg::AddPlayListDlg(platform::Services& services, QWidget* parent)
    : LiveFieldsDialog(res::IDD_ADDPLAYLIST, services, parent)
{
}

AddPlayListDlg::~AddPlayListDlg() = default;

void AddPlayListDlg::DoDataExchange(platform::DataExchange& exchange)
{
    exchange.text(res::IDC_EDIT1, m_name);
    exchange.text(res::IDC_EDIT_ADDRESS, m_address);
    exchange.text(res::IDC_EDIT_DETAIL, m_detail);
}

bool AddPlayListDlg::OnInitDialog()
{
    LiveFieldsDialog::OnInitDialog();
    setAppIcon();
    if (languageId() == platform::kLangChinese) {
        MoveWindow(res::IDOK, kChineseOkPlace);
        station_list::applyTexts(*this, kChinese);
    } else if (languageId() == platform::kLangEnglish) {
        update();
    }
    return true;
}

void AddPlayListDlg::OnOK()
{
    UpdateData(true);
    if (m_name.isEmpty() || m_address.isEmpty()) {
        services().messages.show(this, kIncompleteText);
        return;
    }
    NewOverTimeSlot::instance().post(m_name, m_address);
    LiveFieldsDialog::OnOK();
}

} // namespace orvo::overtime
