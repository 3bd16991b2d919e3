// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/aboutdlg.h"

#include "platform/dialog_texts.h"
#include "resources/program_name.h"
#include "resources/resource_ids.h"

#include <array>

namespace orvo::app {
namespace {

using platform::ControlText;

constexpr res::TextPair kUpdateCaption{nullptr, "更新软件"};
constexpr std::array kUpdateItems{
    ControlText{res::IDOK, {nullptr, "开始更新"}},
    ControlText{res::IDCANCEL, {nullptr, "算了"}},
};

} // namespace

CAboutDlg::CAboutDlg(platform::Services& services, QWidget* parent) : CDialogEx(res::IDD_ABOUTBOX, services, parent) {}

void CAboutDlg::DoDataExchange(platform::DataExchange& dx)
{
    dx.text(res::IDC_ABOUT_TITLE, m_title);
}

bool CAboutDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    setAppIcon();
    // The program's Chinese name, on every system.
    SetDlgItemText(res::IDC_ABOUT_TITLE, QString::fromUtf8(res::kChineseNameAndVersion));
    update();
    UpdateData(true);
    return true;
}

void CAboutDlg::OnOK()
{
    // Its only button closes the box; without a title bar there is no other visible way.
    EndDialog(platform::IDOK);
}

UpdateDlg::UpdateDlg(platform::Services& services, QWidget* parent) : CDialogEx(res::IDD_UPDATE, services, parent) {}

bool UpdateDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    if (language() == res::Language::Chinese) {
        platform::applyTexts(*this, kUpdateItems, kUpdateCaption);
    } else if (localeId() == res::kLocaleEnUs) {
        update();
    }
    setAppIcon();
    return true;
}

} // namespace orvo::app
