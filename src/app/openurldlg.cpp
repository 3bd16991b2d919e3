// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/openurldlg.h"

#include "platform/dialog_texts.h"
#include "resources/resource_ids.h"
#include "station/address_bound.h"

#include <QLineEdit>

#include <array>

namespace orvo::app {
namespace {

using platform::ControlText;

// The English caption and buttons are the template's; the English label is set again, since
// the first data exchange empties it.
constexpr resources::TextPair kCaption{nullptr, "打开地址"};
constexpr std::array kItems{
    ControlText{resources::IDC_LABEL_URL, {"URL", "网络地址"}},
    ControlText{resources::IDOK, {nullptr, "打开"}},
    ControlText{resources::IDCANCEL, {nullptr, "算了"}},
};

} // namespace

OpenUrlDlg::OpenUrlDlg(platform::Services& services, QWidget* parent)
    : CDialogEx(resources::IDD_OPENURL, services, parent)
{
}

void OpenUrlDlg::DoDataExchange(platform::DataExchange& dx)
{
    dx.text(resources::IDC_EDIT1, m_url);
    dx.text(resources::IDC_LABEL_URL, m_label);
}

bool OpenUrlDlg::OnInitDialog()
{
    // The framework writes the fields into the controls: the edit starts empty at every
    // opening, and the label loses its template text unless the language gives it one.
    CDialogEx::OnInitDialog();
    UpdateData(false);
    // A UTF-16 unit is at most three bytes: the edit holds no more than the bound allows.
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(resources::IDC_EDIT1))) {
        edit->setMaxLength(static_cast<int>(station::kMaxAddressBytes / 3));
    }
    setAppIcon();
    if (language() == resources::Language::Chinese) {
        MoveWindow(resources::IDC_LABEL_URL, QRect(3, 6, 55, 15));
        platform::applyTexts(*this, kItems, kCaption);
    } else if (localeId() == resources::kLocaleEnUs) {
        MoveWindow(resources::IDC_LABEL_URL, QRect(15, 4, 25, 17));
        MoveWindow(resources::IDC_EDIT1, QRect(45, 1, 260, 21));
        platform::applyTexts(*this, kItems, kCaption);
    }
    // The address field, not the first control in tab order (OK): what the user types at once
    // is the address.
    GetDlgItem(resources::IDC_EDIT1)->setFocus(Qt::OtherFocusReason);
    return false;
}

} // namespace orvo::app
