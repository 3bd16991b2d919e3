// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/dialog_ex.h"
#include "settings/config_file.h"

namespace orvo::settings {

// The settings dialog: one tick box per switch of Config.xml, read when it opens and written
// by OK. Nothing is applied to the running program from here; each reader reads the file
// when it needs it.
class SettingDlg final : public platform::CDialogEx {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingDlg)
public:
    // How opaque the dialog draws itself while EnableTransparent is stored on.
    static constexpr int kAlpha = 247;

    SettingDlg(platform::Services& services, QWidget* parent, document::DocumentFile configFile);
    ~SettingDlg() override;

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCommand(int id) override;

private:
    int& valueOf(ConfigKey key);
    void setLanguageTexts();
    void readConfig();

    document::DocumentFile m_configFile;
    int m_autoStart = 0;
    int m_openLastUrl = 0;          // its own element in Config.xml (open_last_url.h)
    bool m_openLastUrlRead = false; // as the dialog found it
    int m_startHidden = 0;
    int m_alwaysOnTop = 0;
    int m_trayOnMinimize = 0;
    int m_trayOnClose = 0;
    int m_theme = 0;
    int m_hotKeys = 0;
    int m_transparent = 0;
    QString m_userName; // the hidden login controls: kept, used by nothing
    QString m_password;
};

} // namespace orvo::settings
