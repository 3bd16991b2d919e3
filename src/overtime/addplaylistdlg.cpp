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

// Adapts the shared add-station dialog to the OverTime list. The constructor hands the base class
// this dialog's template and the slot for the new entry; the overrides supply the language setup
// and the refusal message.
constexpr std::array kChineseItems{
    ControlText{res::IDOK, "添加到超时列表"},    ControlText{res::IDCANCEL, "算了"},
    ControlText{res::IDC_LABEL_ADDRESS, "地址"}, ControlText{res::IDC_LABEL_NAME, "名字"},
    ControlText{res::IDC_LABEL_DETAIL, "注解"},
};
constexpr platform::DialogTexts kChinese{"添加到超时列表", kChineseItems};
// The Chinese OK text is longer than the template's button: the button grows, in pixels.
constexpr QRect kChineseOkPlace{51, 148, 90, 25};

const QString kIncompleteText = u"表格未填完!"_s;

} // namespace

AddPlayListDlg::AddPlayListDlg(platform::Services& services, QWidget* parent)
    : AddStationDlg(res::IDD_ADDPLAYLIST, NewOverTimeSlot::instance(), services, parent)
{
}

AddPlayListDlg::~AddPlayListDlg() = default;

bool AddPlayListDlg::OnInitDialog()
{
    AddStationDlg::OnInitDialog();
    setAppIcon();
    if (languageId() == platform::kLangChinese) {
        // The controls already exist here, and create() fits the texts only after this method
        // returns, so fitting sees the wider button with its Chinese caption.
        MoveWindow(res::IDOK, kChineseOkPlace);
        platform::applyTexts(*this, kChinese);
    } else if (languageId() == platform::kLangEnglish) {
        // No texts are replaced: English, like any language other than Chinese, keeps the
        // template's own.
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
