// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settingdlg.h"

#include "platform/message_boxes.h"
#include "platform/tab_control.h"
#include "resources/resource_ids.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>

#include <algorithm>
#include <array>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace orvo::settings {
namespace {

struct Box {
    int controlId;
    ConfigKey key;
};

// The eight tick boxes that store a switch ("Open Last Url", 1007, stores none).
constexpr std::array kBoxes{
    Box{res::IDC_CHECK_AUTOSTART, ConfigKey::AutoPlayOnStart},
    Box{res::IDC_CHECK_AUTOMINI, ConfigKey::StartHidden},
    Box{res::IDC_CHECK_ALWAYSONTOP, ConfigKey::AlwaysOnTop},
    Box{res::IDC_CHECK_TRAYONMINIMIZE, ConfigKey::TrayOnMinimize},
    Box{res::IDC_CHECK_TRAYONCLOSE, ConfigKey::TrayOnClose},
    Box{res::IDC_CHECK_THEME, ConfigKey::Enabletheme},
    Box{res::IDC_CHECK_HOTKEY, ConfigKey::EnableHotKey},
    Box{res::IDC_CHECK_TRANSPARENT, ConfigKey::EnableTransparent},
};

constexpr std::array kTickBoxes{
    res::IDC_CHECK_AUTOSTART,   res::IDC_CHECK_AUTOMINI,    res::IDC_CHECK_OPENLASTURL,
    res::IDC_CHECK_ALWAYSONTOP, res::IDC_CHECK_TRAYONCLOSE, res::IDC_CHECK_TRAYONMINIMIZE,
    res::IDC_CHECK_THEME,       res::IDC_CHECK_HOTKEY,      res::IDC_CHECK_TRANSPARENT,
};

// The six decorative icons of the "HotKey" group.
constexpr std::array<std::pair<int, int>, 6> kIcons{{
    {res::IDC_ICON_PLUS, res::IDI_PLUS},
    {res::IDC_ICON_MINUS, res::IDI_MINUS},
    {res::IDC_ICON_PLAY, res::IDI_PLAY},
    {res::IDC_ICON_PREVIOUS, res::IDI_PREVIOUS},
    {res::IDC_ICON_NEXT, res::IDI_NEXT},
    {res::IDC_ICON_CLOSE, res::IDI_CLOSE},
}};

struct Text {
    int controlId;
    const char* text;
};

constexpr std::array<const char*, 5> kEnglishTabs{"General", "Audio", "More", "Advanced", "SkyDirver"};
constexpr std::array<const char*, 5> kChineseTabs{"标准", "声音", "高级", "其它", "SkyDirver"};

constexpr const char* kChineseCaption = "设置";
constexpr Text kChineseOk{res::IDOK, "保存设置"};
constexpr Text kChineseCancel{res::IDCANCEL, "算了"};
// "Setting", the unnamed "Static" group and "SkyDrive Login" keep their template texts.
constexpr std::array kChineseTexts{
    Text{res::IDC_CHECK_AUTOSTART, "启动后播放"},
    Text{res::IDC_CHECK_AUTOMINI, "启动后隐藏"},
    Text{res::IDC_CHECK_OPENLASTURL, "自动播放上次列表"},
    Text{res::IDC_CHECK_ALWAYSONTOP, "窗口在最上"},
    Text{res::IDC_CHECK_TRAYONCLOSE, "关闭到任务栏"},
    Text{res::IDC_CHECK_TRAYONMINIMIZE, "最小化到任务栏"},
    Text{res::IDC_CHECK_THEME, "主题背景可用"},
    Text{res::IDC_CHECK_HOTKEY, "热键可用"},
    Text{res::IDC_CHECK_TRANSPARENT, "透明效果"},
    Text{res::IDC_GROUP_HOTKEY, "热键设置"},
    Text{res::IDC_GROUP_THEME, "主题设置"},
    Text{res::IDC_LABEL_USERNAME, "用户名字"},
    Text{res::IDC_LABEL_PASSWORD, "用户密码"},
    Text{res::IDC_BUTTON_ADDNEW, "登录"},
    Text{res::IDC_BUTTON_DELETE, "注销"},
    Text{res::IDC_BUTTON_ALLDELETE, "下载列表"},
    Text{res::IDC_BUTTON_UPLOAD, "上传列表"},
};

QString saveFailureText(int languageId, const QString& fileName, const QString& reason)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    if (languageId == platform::kLangChinese) {
        return u"设置未能保存到 %1：%2"_s.arg(path, reason);
    }
    return u"The settings could not be saved to %1: %2"_s.arg(path, reason);
}

} // namespace

SettingDlg::SettingDlg(platform::Services& services, QWidget* parent, QString configFile)
    : CDialogEx(res::IDD_SETTING, services, parent), m_configFile(std::move(configFile))
{
}

SettingDlg::~SettingDlg() = default;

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
        break;
    }
    return m_transparent;
}

void SettingDlg::DoDataExchange(platform::DataExchange& dx)
{
    dx.check(res::IDC_CHECK_OPENLASTURL, m_openLastUrl);
    for (const Box& box : kBoxes) {
        dx.check(box.controlId, valueOf(box.key));
    }
    dx.text(res::IDC_EDIT1, m_userName);
    dx.text(res::IDC_EDIT2, m_password);
}

bool SettingDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    ShowItem(res::IDC_HOTKEY, false);
    for (const auto& [control, icon] : kIcons) {
        setItemIcon(control, icon);
    }
    setLanguageTexts();
    fitTickBoxTexts();
    setAppIcon();
    readConfig();
    UpdateData(false);
    return true;
}

void SettingDlg::setLanguageTexts()
{
    const auto addTabs = [this](const std::array<const char*, 5>& texts) {
        if (auto* tabs = item<platform::TabControl>(res::IDC_TAB)) {
            for (const char* text : texts) {
                tabs->addTab(QString::fromUtf8(text));
            }
        }
    };
    switch (languageId()) {
    case platform::kLangChinese:
        SetDlgItemText(kChineseOk.controlId, QString::fromUtf8(kChineseOk.text));
        SetDlgItemText(kChineseCancel.controlId, QString::fromUtf8(kChineseCancel.text));
        setWindowTitle(QString::fromUtf8(kChineseCaption));
        addTabs(kChineseTabs);
        for (const Text& text : kChineseTexts) {
            SetDlgItemText(text.controlId, QString::fromUtf8(text.text));
        }
        update();
        break;
    case platform::kLangEnglish:
        addTabs(kEnglishTabs);
        update();
        break;
    default:
        // Other systems keep the template's texts, and the tab control stays without tabs.
        break;
    }
}

void SettingDlg::fitTickBoxTexts()
{
    // The template's boxes were sized for the platform's dialog font; with the desktop's font
    // a longer text (the Chinese "Open Last Url") would be cut. A box grows to its text as far
    // as the room up to the next control on its row allows.
    constexpr int kGap = 2;
    const QList<QWidget*> controls = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const int id : kTickBoxes) {
        QWidget* box = GetDlgItem(id);
        if (box == nullptr || box->width() >= box->sizeHint().width()) {
            continue;
        }
        const QRect place = box->geometry();
        int right = width() - kGap;
        for (const QWidget* other : controls) {
            const QRect there = other->geometry();
            const bool beneath = qobject_cast<const QGroupBox*>(other) != nullptr ||
                                 qobject_cast<const platform::TabControl*>(other) != nullptr;
            if (other == box || beneath || other->isHidden() || there.left() <= place.left() ||
                there.bottom() < place.top() || there.top() > place.bottom()) {
                continue;
            }
            right = std::min(right, there.left() - kGap);
        }
        box->resize(std::clamp(box->sizeHint().width(), place.width(), std::max(place.width(), right - place.left())),
                    place.height());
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
    if (translucent) {
        setWindowOpacity(kAlpha / 255.0);
    }
}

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
    const SaveResult saved = writeGeneral(m_configFile, states);
    if (!saved) {
        // The dialog stays open so that the choices are not lost; the user may try again.
        services().messages.show(this, saveFailureText(languageId(), m_configFile, saved.error));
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
