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

constexpr resources::TextPair kUpdateCaption{nullptr, "更新软件"};
constexpr std::array kUpdateItems{
    ControlText{resources::IDOK, {nullptr, "开始更新"}},
    ControlText{resources::IDCANCEL, {nullptr, "算了"}},
};

} // namespace

CAboutDlg::CAboutDlg(platform::Services& services, QWidget* parent)
    : CDialogEx(resources::IDD_ABOUTBOX, services, parent)
{
}

void CAboutDlg::DoDataExchange(platform::DataExchange& dx)
{
    dx.text(resources::IDC_ABOUT_TITLE, m_title);
}

bool CAboutDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    setAppIcon();
    // The program's Chinese name, on every system.
    SetDlgItemText(resources::IDC_ABOUT_TITLE, QString::fromUtf8(resources::kChineseNameAndVersion));
    update();
    UpdateData(true);
    return true;
}

void CAboutDlg::OnOK()
{
    // Its only button closes the box; without a title bar there is no other visible way.
    EndDialog(platform::IDOK);
}

UpdateDlg::UpdateDlg(platform::Services& services, QWidget* parent) : CDialogEx(resources::IDD_UPDATE, services, parent)
{
}

bool UpdateDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    if (language() == resources::Language::Chinese) {
        platform::applyTexts(*this, kUpdateItems, kUpdateCaption);
    } else if (localeId() == resources::kLocaleEnUs) {
        update();
    }
    setAppIcon();
    return true;
}

} // namespace orvo::app
