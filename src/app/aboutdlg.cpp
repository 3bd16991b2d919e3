// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/aboutdlg.h"

#include "resources/resource_ids.h"

namespace orvo::app {

using namespace Qt::Literals::StringLiterals;

CAboutDlg::CAboutDlg(platform::Services& services, QWidget* parent) : CDialogEx(res::IDD_ABOUTBOX, services, parent) {}

void CAboutDlg::DoDataExchange(platform::DataExchange& dx)
{
    dx.text(res::IDC_ABOUT_TITLE, m_title);
}

bool CAboutDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    setAppIcon();
    SetDlgItemText(res::IDC_ABOUT_TITLE, u"洛塔收音机 2.1"_s);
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
        SetDlgItemText(res::IDOK, u"开始更新"_s);
        SetDlgItemText(res::IDCANCEL, u"算了"_s);
        setWindowTitle(u"更新软件"_s);
        update();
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
