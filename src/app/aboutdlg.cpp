// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/aboutdlg.h"

#include "platform/dialog_texts.h"
#include "resources/resource_ids.h"

#include <array>

namespace orvo::app {
namespace {

using platform::ControlText;

// The program's Chinese name, on every system.
constexpr std::array kAboutItems{ControlText{res::IDC_ABOUT_TITLE, "洛塔收音机 2.1"}};
constexpr platform::DialogTexts kAbout{nullptr, kAboutItems};

constexpr std::array kUpdateChineseItems{ControlText{res::IDOK, "开始更新"}, ControlText{res::IDCANCEL, "算了"}};
constexpr platform::DialogTexts kUpdateChinese{"更新软件", kUpdateChineseItems};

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
    platform::applyTexts(*this, kAbout);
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
    switch (languageId()) {
    case platform::kLangChinese:
        platform::applyTexts(*this, kUpdateChinese);
        break;
    case platform::kLangEnglish:
        update();
        break;
    default:
        break;
    }
    setAppIcon();
    return true;
}

} // namespace orvo::app
