// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/dialog_ex.h"

namespace orvo::app {

// The About box: name and version over the strawberry picture, whatever the theme says.
class CAboutDlg final : public platform::CDialogEx {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CAboutDlg)
public:
    explicit CAboutDlg(platform::Services& services, QWidget* parent = nullptr);

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    QString m_title;
};

// The update dialog: a progress bar that never moves; no update is fetched.
class UpdateDlg final : public platform::CDialogEx {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateDlg)
public:
    explicit UpdateDlg(platform::Services& services, QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
};

} // namespace orvo::app
