// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settingdlg.h"

#include "settings/open_last_url.h"

#include "document/save_result.h"
#include "platform/dialog_texts.h"
#include "platform/message_boxes.h"
#include "platform/tab_control.h"
#include "resources/resource_ids.h"

#include <QApplication>

#include <algorithm>
#include <array>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace orvo::settings {
namespace {

// Lets the user edit the switches of the configuration file as tick boxes and writes them back on
// OK. The int members stand between the two sides: opening the dialog fills them from walkGeneral
// and then copies them to the controls, while a click or OK copies the controls back into them. OK
// turns the members into one state per key for writeGeneral and closes the dialog only when that
// save succeeds. Two mappings must agree on every key: kBoxes ties it to a control, valueOf ties
// it to a member.
struct Box {
    int controlId;
    ConfigKey key;
};

// The eight tick boxes that store a switch ("Open Last Url", 1007, stores none).
constexpr std::array kBoxes{
    Box{resources::IDC_CHECK_AUTOSTART, ConfigKey::AutoPlayOnStart},
    Box{resources::IDC_CHECK_AUTOMINI, ConfigKey::StartHidden},
    Box{resources::IDC_CHECK_ALWAYSONTOP, ConfigKey::AlwaysOnTop},
    Box{resources::IDC_CHECK_TRAYONMINIMIZE, ConfigKey::TrayOnMinimize},
    Box{resources::IDC_CHECK_TRAYONCLOSE, ConfigKey::TrayOnClose},
    Box{resources::IDC_CHECK_THEME, ConfigKey::Enabletheme},
    Box{resources::IDC_CHECK_HOTKEY, ConfigKey::EnableHotKey},
    Box{resources::IDC_CHECK_TRANSPARENT, ConfigKey::EnableTransparent},
};

constexpr std::array kTickBoxes{
    resources::IDC_CHECK_AUTOSTART,   resources::IDC_CHECK_AUTOMINI,    resources::IDC_CHECK_OPENLASTURL,
    resources::IDC_CHECK_ALWAYSONTOP, resources::IDC_CHECK_TRAYONCLOSE, resources::IDC_CHECK_TRAYONMINIMIZE,
    resources::IDC_CHECK_THEME,       resources::IDC_CHECK_HOTKEY,      resources::IDC_CHECK_TRANSPARENT,
};

// The six decorative icons of the "HotKey" group.
constexpr std::array<std::pair<int, int>, 6> kIcons{{
    {resources::IDC_ICON_PLUS, resources::IDI_PLUS},
    {resources::IDC_ICON_MINUS, resources::IDI_MINUS},
    {resources::IDC_ICON_PLAY, resources::IDI_PLAY},
    {resources::IDC_ICON_PREVIOUS, resources::IDI_PREVIOUS},
    {resources::IDC_ICON_NEXT, resources::IDI_NEXT},
    {resources::IDC_ICON_CLOSE, resources::IDI_CLOSE},
}};

using platform::ControlText;

// Tabs 0 to 4: only English and Chinese systems insert them.
constexpr std::array kTabs{
    resources::TextPair{"General", "标准"},        resources::TextPair{"Audio", "声音"},
    resources::TextPair{"More", "高级"},           resources::TextPair{"Advanced", "其它"},
    resources::TextPair{"SkyDirver", "SkyDirver"},
};

// Only a Chinese system sets them. "Setting", the unnamed "Static" group and "SkyDrive Login"
// keep their template texts.
constexpr resources::TextPair kCaption{nullptr, "设置"};
constexpr std::array kTexts{
    ControlText{resources::IDOK, {nullptr, "保存设置"}},
    ControlText{resources::IDCANCEL, {nullptr, "算了"}},
    ControlText{resources::IDC_CHECK_AUTOSTART, {nullptr, "启动后播放"}},
    ControlText{resources::IDC_CHECK_AUTOMINI, {nullptr, "启动后隐藏"}},
    ControlText{resources::IDC_CHECK_OPENLASTURL, {nullptr, "自动播放上次列表"}},
    ControlText{resources::IDC_CHECK_ALWAYSONTOP, {nullptr, "窗口在最上"}},
    ControlText{resources::IDC_CHECK_TRAYONCLOSE, {nullptr, "关闭到任务栏"}},
    ControlText{resources::IDC_CHECK_TRAYONMINIMIZE, {nullptr, "最小化到任务栏"}},
    ControlText{resources::IDC_CHECK_THEME, {nullptr, "主题背景可用"}},
    ControlText{resources::IDC_CHECK_HOTKEY, {nullptr, "热键可用"}},
    ControlText{resources::IDC_CHECK_TRANSPARENT, {nullptr, "透明效果"}},
    ControlText{resources::IDC_GROUP_HOTKEY, {nullptr, "热键设置"}},
    ControlText{resources::IDC_GROUP_THEME, {nullptr, "主题设置"}},
    ControlText{resources::IDC_LABEL_USERNAME, {nullptr, "用户名字"}},
    ControlText{resources::IDC_LABEL_PASSWORD, {nullptr, "用户密码"}},
    ControlText{resources::IDC_BUTTON_ADDNEW, {nullptr, "登录"}},
    ControlText{resources::IDC_BUTTON_DELETE, {nullptr, "注销"}},
    ControlText{resources::IDC_BUTTON_ALLDELETE, {nullptr, "下载列表"}},
    ControlText{resources::IDC_BUTTON_UPLOAD, {nullptr, "上传列表"}},
};

} // namespace

SettingDlg::SettingDlg(platform::Services& services, QWidget* parent, document::DocumentFile configFile)
    : CDialogEx(resources::IDD_SETTING, services, parent), m_configFile(std::move(configFile))
{
}

SettingDlg::~SettingDlg() = default;

// Returns a reference, so one mapping serves the data exchange, the reading of the file and the
// saving.
int& SettingDlg::valueOf(ConfigKey key)
{
    switch (key) {
    case ConfigKey::AlwaysOnTop:
        return m_alwaysOnTop;
    case ConfigKey::AutoPlayOnStart:
        return m_autoStart;
    case ConfigKey::StartHidden:
        return m_startHidden;
    case ConfigKey::TrayOnClose:
        return m_trayOnClose;
    case ConfigKey::TrayOnMinimize:
        return m_trayOnMinimize;
    case ConfigKey::Enabletheme:
        return m_theme;
    case ConfigKey::EnableHotKey:
        return m_hotKeys;
    case ConfigKey::EnableTransparent:
        // Shares the final return, where a key without a case of its own would also end up, mixing
        // its value with m_transparent.
        break;
    }
    return m_transparent;
}

void SettingDlg::DoDataExchange(platform::DataExchange& dx)
{
    dx.check(resources::IDC_CHECK_OPENLASTURL, m_openLastUrl);
    for (const Box& box : kBoxes) {
        dx.check(box.controlId, valueOf(box.key));
    }
    dx.text(resources::IDC_EDIT1, m_userName);
    dx.text(resources::IDC_EDIT2, m_password);
}

bool SettingDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    ShowItem(resources::IDC_HOTKEY, false);
    for (const auto& [control, icon] : kIcons) {
        setItemIcon(control, icon);
    }
    setLanguageTexts();
    setAppIcon();
    readConfig();
    UpdateData(false);
    return true;
}

void SettingDlg::setLanguageTexts()
{
    // Other systems keep the template's texts, and the tab control stays without tabs.
    const bool chinese = language() == resources::Language::Chinese;
    if (!chinese && localeId() != resources::kLocaleEnUs) {
        return;
    }
    if (auto* tabs = item<platform::TabControl>(resources::IDC_TAB)) {
        for (const resources::TextPair& tab : kTabs) {
            tabs->addTab(resources::text(language(), tab));
        }
    }
    if (chinese) {
        platform::applyTexts(*this, kTexts, kCaption);
    } else {
        update();
    }
}

void SettingDlg::readConfig()
{
    // A key met twice takes its last value; the dialog goes translucent as soon as the walk
    // meets EnableTransparent "true", even if a later group says otherwise.
    bool translucent = false;
    walkGeneral(m_configFile, [this, &translucent](ConfigKey key, bool on) {
        valueOf(key) = on ? 1 : 0;
        translucent = translucent || (key == ConfigKey::EnableTransparent && on);
        return true;
    });
    m_openLastUrlRead = readOpenLastUrl(m_configFile);
    m_openLastUrl = m_openLastUrlRead ? 1 : 0;
    if (translucent) {
        setWindowOpacity(kAlpha / 255.0);
    }
}

// A click only refreshes the members; the file stays untouched until OK.
void SettingDlg::OnCommand(int id)
{
    if (std::find(kTickBoxes.begin(), kTickBoxes.end(), id) != kTickBoxes.end()) {
        UpdateData(true);
    }
}

void SettingDlg::OnOK()
{
    UpdateData(true);
    GeneralStates states{};
    for (const Box& box : kBoxes) {
        states.at(static_cast<std::size_t>(box.key)) = valueOf(box.key) != 0;
    }
    const auto notify = [this](const QString& text) { services().messages.show(this, text); };
    SaveResult saved = writeGeneral(m_configFile, states, notify);
    // Written only when the user changed it: a file that never had the box on stays as it was.
    if (saved && (m_openLastUrl != 0) != m_openLastUrlRead) {
        saved = writeOpenLastUrl(m_configFile, m_openLastUrl != 0);
    }
    if (!saved) {
        // The dialog stays open so that the choices are not lost; the user may try again.
        services().messages.show(this, settingsSaveFailureText(saved, m_configFile.path, language()));
        return;
    }
    // The other open dialogs follow a changed theme at their next repaint: ask for one now.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible()) {
            window->update();
        }
    }
    EndDialog(platform::IDOK);
}

} // namespace orvo::settings
