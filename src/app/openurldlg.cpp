// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/openurldlg.h"

#include "resources/resource_ids.h"

namespace orvo::app {

using namespace Qt::Literals::StringLiterals;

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
    setAppIcon();
    switch (languageId()) {
    case platform::kLangChinese:
        SetDlgItemText(res::IDC_LABEL_URL, u"网络地址"_s);
        MoveWindow(res::IDC_LABEL_URL, QRect(3, 6, 55, 15));
        SetDlgItemText(res::IDOK, u"打开"_s);
        SetDlgItemText(res::IDCANCEL, u"算了"_s);
        setWindowTitle(u"打开地址"_s);
        update();
        break;
    case platform::kLangEnglish:
        SetDlgItemText(res::IDC_LABEL_URL, u"URL"_s);
        MoveWindow(res::IDC_LABEL_URL, QRect(15, 4, 25, 17));
        MoveWindow(res::IDC_EDIT1, QRect(45, 1, 260, 21));
        update();
        break;
    default:
        break;
    }
    return true;
}

} // namespace orvo::app
