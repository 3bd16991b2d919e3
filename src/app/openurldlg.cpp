// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/openurldlg.h"

#include "platform/dialog_texts.h"
#include "resources/resource_ids.h"
#include "station_list/address_bound.h"

#include <QLineEdit>

#include <array>

namespace orvo::app {
namespace {

using platform::ControlText;

constexpr std::array kChineseItems{
    ControlText{res::IDC_LABEL_URL, "网络地址"},
    ControlText{res::IDOK, "打开"},
    ControlText{res::IDCANCEL, "算了"},
};
constexpr platform::DialogTexts kChinese{"打开地址", kChineseItems};
constexpr std::array kEnglishItems{ControlText{res::IDC_LABEL_URL, "URL"}};
constexpr platform::DialogTexts kEnglish{nullptr, kEnglishItems};

} // namespace

OpenUrlDlg::OpenUrlDlg(platform::Services& services, QWidget* parent) : CDialogEx(res::IDD_OPENURL, services, parent) {}

void OpenUrlDlg::DoDataExchange(platform::DataExchange& dx)
{
    dx.text(res::IDC_EDIT1, m_url);
    dx.text(res::IDC_LABEL_URL, m_label);
}

bool OpenUrlDlg::OnInitDialog()
{
    // The framework writes the fields into the controls: the edit starts empty at every
    // opening, and the label loses its template text unless the language gives it one.
    CDialogEx::OnInitDialog();
    UpdateData(false);
    // A UTF-16 unit is at most three bytes: the edit holds no more than the bound allows.
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(res::IDC_EDIT1))) {
        edit->setMaxLength(static_cast<int>(station_list::kMaxAddressBytes / 3));
    }
    setAppIcon();
    switch (languageId()) {
    case platform::kLangChinese:
        MoveWindow(res::IDC_LABEL_URL, QRect(3, 6, 55, 15));
        platform::applyTexts(*this, kChinese);
        break;
    case platform::kLangEnglish:
        MoveWindow(res::IDC_LABEL_URL, QRect(15, 4, 25, 17));
        MoveWindow(res::IDC_EDIT1, QRect(45, 1, 260, 21));
        platform::applyTexts(*this, kEnglish);
        break;
    default:
        break;
    }
    return true;
}

} // namespace orvo::app
