// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/dialog_ex.h"

namespace orvo::app {

// Asks for one stream address. It checks, plays and stores nothing: the main window takes
// the typed text after OK.
class OpenUrlDlg final : public platform::CDialogEx {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OpenUrlDlg)
public:
    explicit OpenUrlDlg(platform::Services& services, QWidget* parent = nullptr);

    const QString& url() const { return m_url; }

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
    bool OnInitDialog() override;

private:
    QString m_url;
    QString m_label;
};

} // namespace orvo::app
