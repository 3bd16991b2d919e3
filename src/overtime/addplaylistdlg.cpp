// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "overtime/addplaylistdlg.h"

#include "overtime/new_overtime_slot.h"
#include "platform/dialog_texts.h"
#include "platform/message_boxes.h"
#include "resources/resource_ids.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace orvo::overtime {
namespace {

using platform::ControlText;

// Only a Chinese system sets them; the others keep the template's.
constexpr resources::TextPair kCaption{nullptr, "添加到超时列表"};
constexpr std::array kTexts{
    ControlText{resources::IDOK, {nullptr, "添加到超时列表"}},
    ControlText{resources::IDCANCEL, {nullptr, "算了"}},
    ControlText{resources::IDC_LABEL_ADDRESS, {nullptr, "地址"}},
    ControlText{resources::IDC_LABEL_NAME, {nullptr, "名字"}},
    ControlText{resources::IDC_LABEL_DETAIL, {nullptr, "注解"}},
};
// The Chinese OK text is longer than the template's button: the button grows, in pixels.
constexpr QRect kChineseOkPlace{51, 148, 90, 25};

const QString kIncompleteText = u"表格未填完!"_s;

} // namespace

AddPlayListDlg::AddPlayListDlg(platform::Services& services, QWidget* parent)
    : AddStationDlg(resources::IDD_ADDPLAYLIST, NewOverTimeSlot::instance(), services, parent)
{
}

AddPlayListDlg::~AddPlayListDlg() = default;

bool AddPlayListDlg::OnInitDialog()
{
    AddStationDlg::OnInitDialog();
    setAppIcon();
    if (language() == resources::Language::Chinese) {
        MoveWindow(resources::IDOK, kChineseOkPlace);
        platform::applyTexts(*this, kTexts, kCaption);
    } else if (localeId() == resources::kLocaleEnUs) {
        update();
    }
    return true;
}

void AddPlayListDlg::refuseIncomplete()
{
    // Shown in Chinese whatever languageId() says.
    services().messages.show(this, kIncompleteText);
}

} // namespace orvo::overtime
