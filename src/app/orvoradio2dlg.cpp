// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/orvoradio2dlg.h"

#include "app/main_menu.h"
#include "app/sound_menu.h"
#include "favorites/favorites_file.h"
#include "platform/hotkeys.h"
#include "platform/message_boxes.h"
#include "platform/tray_icon.h"
#include "platform/window_frame.h"
#include "player/player.h"
#include "player/player_view.h"
#include "recording/recorder.h"
#include "recording/recording_files.h"
#include "resources/build_settings.h"
#include "resources/menus.h"
#include "resources/resource_ids.h"
#include "settings/config_file.h"
#include "sound/sound_controls.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <array>

namespace orvo::app {

using namespace Qt::Literals::StringLiterals;
using settings::ConfigKey;

namespace {

constexpr int kMenuBarPosFile = 0;
constexpr int kMenuBarPosFavorites = 1;
constexpr int kMenuBarPosPlaying = 2;
constexpr int kFilePosHistory = 2;

const QString kUnderConstruction = u"再建中"_s;
const QString kChineseTitle = u"洛塔收音机 2.1"_s;

struct HotkeyBinding {
    int id;
    Qt::Key key;
    // Where the desktop lists the program's shortcuts (the portal's settings), in its words.
    const char* description;
};
// Registered in this order; all with Alt alone.
constexpr std::array kHotkeys{
    HotkeyBinding{res::ID_HOTKEY_PLAY, Qt::Key_A, "Play"},
    HotkeyBinding{res::ID_HOTKEY_STOP, Qt::Key_S, "Stop"},
    HotkeyBinding{res::ID_HOTKEY_MUTE, Qt::Key_W, "Mute on or off"},
    HotkeyBinding{res::ID_HOTKEY_NEXT, Qt::Key_C, "Next OverTime station"},
    HotkeyBinding{res::ID_HOTKEY_VOLUP, Qt::Key_Z, "Volume up"},
    HotkeyBinding{res::ID_HOTKEY_VOLDOWN, Qt::Key_X, "Volume down"},
};
constexpr int kVolumeStep = 5;

// The window commands of the system menu's stand-in, in the system's language as the desktop
// would give them: Simplified Chinese for the mainland and Singapore, Traditional for Taiwan,
// Hong Kong and Macau, English elsewhere. The About item after them is the same everywhere.
struct WindowCommandTexts {
    const char* restore;
    const char* minimize;
    const char* close;
};
constexpr WindowCommandTexts kEnglishWindowCommands{"Restore", "Minimize", "Close"};
constexpr WindowCommandTexts kSimplifiedWindowCommands{"还原(&R)", "最小化(&N)", "关闭(&C)"};
constexpr WindowCommandTexts kTraditionalWindowCommands{"還原(&R)", "最小化(&N)", "關閉(&C)"};
constexpr int kLangChineseSingapore = 4100;
constexpr int kLangChineseHongKong = 3076;
constexpr int kLangChineseMacau = 5124;

const WindowCommandTexts& windowCommandTexts(int languageId)
{
    switch (languageId) {
    case platform::kLangChinese:
    case kLangChineseSingapore:
        return kSimplifiedWindowCommands;
    case platform::kLangTaiwan:
    case kLangChineseHongKong:
    case kLangChineseMacau:
        return kTraditionalWindowCommands;
    default:
        return kEnglishWindowCommands;
    }
}

// A window sent to the tray while minimized forgets the minimize (hideToTray), but its native
// window may still hold it and would come back iconified: restore that before showing it.
void restoreNativeState(QWidget& widget)
{
    QWindow* window = widget.windowHandle();
    if (window != nullptr && (window->windowStates() & Qt::WindowMinimized)) {
        window->setWindowStates(widget.windowState());
    }
}

} // namespace

COrvoRadio2Dlg::COrvoRadio2Dlg(MainWindowWiring parts, QWidget* parent)
    : CDialogEx(res::IDD_ORVORADIO2_DIALOG, parts.services, parent), m_parts(std::move(parts)),
      m_ownRecorder(m_parts.recorder != nullptr ? nullptr : std::make_unique<recording::Recorder>()),
      m_recorder(m_parts.recorder != nullptr ? m_parts.recorder : m_ownRecorder.get()),
      m_commands(std::make_unique<MenuCommands>([this](int command) { onMenuCommand(command); }))
{
    // A main window with its own taskbar button, not a dialog hanging off another window.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    connect(m_commands.get(), &MenuCommands::popupOpening, this, [this](QMenu*) { rebuildSubmenus(); });
    connect(&m_parts.player, &player::Player::doubleClick, this, [this](short, short, int, int) { hideToTray(); });
    connect(&m_parts.hotkeys, &platform::GlobalHotkeys::activated, this, &COrvoRadio2Dlg::onHotkey);
    connect(&m_parts.tray, &platform::TrayIcon::rightButtonDown, this, &COrvoRadio2Dlg::onTrayRightButton);
    connect(&m_parts.tray, &platform::TrayIcon::doubleClicked, this, &COrvoRadio2Dlg::showFromTray);
    connect(&m_parts.player, &player::Player::statusChanged, this,
            [this](int, const QString& status) { showStatusInTrayTip(status); });
    // The player bar's own buttons: the player has stopped (played) already, the hold follows.
    connect(&m_parts.player, &player::Player::userStopped, this, [this] {
        stopRecording();
        m_stopHeld = true;
    });
    connect(&m_parts.player, &player::Player::userPlayed, this, [this] { m_stopHeld = false; });
    // The check mark follows the player whoever mutes it: the bar's own button, MPRIS, Alt+W.
    connect(&m_parts.player, &player::Player::audioChanged, this, [this](bool mute, int) { showMuteCheck(mute); });
    connect(m_recorder, &recording::Recorder::recordingChanged, this, &COrvoRadio2Dlg::onRecordingChanged);
    connect(m_recorder, &recording::Recorder::failed, this,
            [this](recording::RecordingProblem problem, const QString& detail) {
                const res::TextPair text = recording::recordingMessage(problem);
                const char* chosen = languageId() == platform::kLangChinese ? text.chinese : text.english;
                message(QString::fromUtf8(chosen).arg(detail));
            });
    // Recording follows the station the user chose: another station ends it, the same one
    // again (the reconnect timer's restarts included) does not.
    connect(&m_parts.player, &player::Player::urlChanged, this, [this](const QString& url) {
        if (m_recorder->isRecording() && url != m_recorder->address()) {
            stopRecording();
        }
    });
}

COrvoRadio2Dlg::~COrvoRadio2Dlg()
{
    m_parts.tray.remove();
    unregisterHotkeys();
}

void COrvoRadio2Dlg::start()
{
    create();
    if (m_parts.tray.showsMenuItself()) {
        // No right click will ever come to load it: the desktop draws the menu it was given.
        loadTrayMenu();
        m_parts.tray.setMenu(m_trayPopup);
    }
    // Placed now, its frame is as good as known: a topmost window gets its outer size before
    // it is first shown.
    applyOuterSize();
    if (!m_hiddenToTray) {
        show();
    }
}

bool COrvoRadio2Dlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    buildMenus();
    buildSystemMenu();
    m_favoritesItemCount = 0;
    m_alwaysOnTop = false;

    if (QWidget* host = GetDlgItem(res::IDC_PLAYER)) {
        auto* layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_parts.player.view());
    }
    setAppIcon();

    applyGeneralSettings();
    if (!m_parts.startedAddress.isEmpty()) {
        m_currentAddress = m_parts.startedAddress;
    }
    SetTimer(kReconnectTimer, kPlayerTimerPeriodMs);
    SetTimer(kStatusTimer, kPlayerTimerPeriodMs);
    applyLanguage();
    onRecordingChanged(m_recorder->isRecording());
    return true;
}

void COrvoRadio2Dlg::buildMenus()
{
    m_menuBar = new QMenuBar(this);
    m_menuBar->setNativeMenuBar(false);
    // Seven popups share a window about 380 pixels wide: tighter padding keeps them all in view.
    m_menuBar->setStyleSheet(u"QMenuBar { spacing: 0px; } QMenuBar::item { padding: 2px 3px; }"_s);
    m_commands->fillMenuBar(*m_menuBar, res::mainMenu());
    m_commands->action(res::ID_SETTING_ALWAYSONTOP)->setCheckable(true);
    // Where the window cannot stay on top (Wayland) the item would promise what cannot be
    // kept: it stays unchecked and cannot be chosen.
    m_commands->action(res::ID_SETTING_ALWAYSONTOP)->setEnabled(platform::clientPlacesWindows());
    m_commands->action(res::ID_PLAYING_MUTE)->setCheckable(true);
    showMuteCheck(m_parts.player.settings().mute());
    // The sound choices, after the Playing menu's own items.
    auto* soundControls = dynamic_cast<sound::SoundControls*>(&m_parts.player);
    if (QMenu* playing = popupAt(*m_menuBar, kMenuBarPosPlaying); playing != nullptr && soundControls != nullptr) {
        new SoundMenu(
            *playing, *soundControls, m_parts.player, QDir::currentPath(), [this] { return languageId(); }, this);
    }

    // The menu bar sits above the template's client area, as a window menu does.
    const int menuHeight = m_menuBar->sizeHint().height();
    m_menuBar->setGeometry(0, 0, width(), menuHeight);
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != m_menuBar) {
            child->move(child->x(), child->y() + menuHeight);
        }
    }
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(width(), height() + menuHeight);
}

void COrvoRadio2Dlg::buildSystemMenu()
{
    // X11 gives programs no system menu of their own, so this popup stands in for it: the
    // window commands, then the About item.
    m_systemMenu = new QMenu(this);
    const WindowCommandTexts& texts = windowCommandTexts(languageId());
    m_systemMenu->addAction(QString::fromUtf8(texts.restore), this, [this] { showNormal(); });
    m_systemMenu->addAction(QString::fromUtf8(texts.minimize), this, [this] { showMinimized(); });
    m_systemMenu->addAction(QString::fromUtf8(texts.close), this, [this] { close(); });
    const QString about = QString::fromUtf8(res::stringResource(res::IDS_ABOUTBOX));
    if (!about.isEmpty()) {
        m_systemMenu->addSeparator();
        m_systemMenu->addAction(about, this, [this] { onMenuCommand(res::ID_ABOUT_SYSMENU); });
    }
    auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    connect(shortcut, &QShortcut::activated, this, [this] { m_systemMenu->popup(mapToGlobal(QPoint(0, 0))); });
}

void COrvoRadio2Dlg::applyGeneralSettings()
{
    settings::walkGeneral(settings::kConfigFileName, [this](ConfigKey key, bool on) {
        switch (key) {
        case ConfigKey::AlwaysOnTop:
            if (on && !platform::clientPlacesWindows()) {
                setTopmost(true); // the outer size only: the compositor keeps the stacking
                m_alwaysOnTop = false;
            } else if (on) {
                setTopmost(true);
                m_commands->action(res::ID_SETTING_ALWAYSONTOP)->setChecked(true);
                m_alwaysOnTop = true;
            } else {
                m_alwaysOnTop = false;
            }
            break;
        case ConfigKey::AutoPlayOnStart:
            if (on) {
                m_currentAddress = m_parts.startupStream;
                if (m_parts.startedAddress.isEmpty()) {
                    m_parts.player.setUrl(m_currentAddress);
                }
            }
            break;
        case ConfigKey::StartHidden:
            if (on) {
                hideToTray();
            }
            break;
        case ConfigKey::EnableTransparent:
            if (on) {
                platform::setWindowTranslucency(*this, 234 / 255.0);
            }
            break;
        case ConfigKey::EnableHotKey:
            if (on) {
                registerHotkeys();
            }
            break;
        case ConfigKey::TrayOnClose:
        case ConfigKey::TrayOnMinimize:
        case ConfigKey::Enabletheme:
            break; // read where they are used
        }
        return true;
    });
}

void COrvoRadio2Dlg::applyLanguage()
{
    switch (languageId()) {
    case platform::kLangChinese:
        setChineseMenuTexts(*m_menuBar);
        setWindowTitle(kChineseTitle);
        break;
    // These two start-up notices are what the program has always shown on these two systems, and
    // users know them: a Traditional Chinese system keeps the English resource texts and is told
    // "English!"; a US English system is told "Chinese!" (the other interface the program has).
    // They switch nothing, so they stay exactly as they are.
    case platform::kLangTaiwan:
        message(u"English!"_s);
        break;
    case platform::kLangEnglish:
        message(u"Chinese!"_s);
        update();
        break;
    default:
        break;
    }
}

void COrvoRadio2Dlg::registerHotkeys()
{
    // A combination another program holds is simply not received; nothing to report.
    for (const auto& hotkey : kHotkeys) {
        m_parts.hotkeys.describeHotkey(hotkey.id, QString::fromLatin1(hotkey.description));
        m_parts.hotkeys.registerHotkey(hotkey.id, Qt::AltModifier, hotkey.key);
    }
}

void COrvoRadio2Dlg::unregisterHotkeys()
{
    for (const auto& hotkey : kHotkeys) {
        m_parts.hotkeys.unregisterHotkey(hotkey.id);
    }
}

void COrvoRadio2Dlg::OnTimer(int id)
{
    switch (id) {
    case kReconnectTimer:
        // Whatever stopped it (a drop, a stall, a failed start), the chosen station comes back;
        // only a stop the user asked for stays until the user asks for sound again.
        if (!m_stopHeld && m_parts.player.playState() != player::kPlaying) {
            m_parts.player.setUrl(m_currentAddress);
        }
        break;
    case kStatusTimer:
        showStatusAsTitle();
        break;
    default:
        break;
    }
}

void COrvoRadio2Dlg::OnOK()
{
    EndDialog(platform::IDOK);
}

void COrvoRadio2Dlg::OnCancel()
{
    exitProgram();
}

void COrvoRadio2Dlg::onMenuCommand(int command)
{
    using namespace res;
    if (command >= ID_FAVORITE_FIRST && command <= ID_FAVORITE_LAST) {
        playFavorite(command - ID_FAVORITE_FIRST + 1);
        return;
    }
    if (command >= ID_HISTORY_FIRST && command <= ID_HISTORY_LAST) {
        playHistoryEntry(command - ID_HISTORY_FIRST);
        return;
    }
    if (command >= ID_TRAY_FAVORITE_FIRST && command <= ID_TRAY_FAVORITE_LAST) {
        playFavorite(command - ID_TRAY_FAVORITE_FIRST + 1);
        return;
    }
    switch (command) {
    case ID_FILE_OPENURL:
        openUrl();
        break;
    case ID_FILE_MINI:
        hideToTray();
        break;
    case ID_FILE_EXIT:
        exitProgram();
        break;
    case ID_FAVORITES_ADDCURRENT:
        m_parts.openModeless(IDD_ADDTOFAVORITE, this);
        break;
    case ID_FAVORITES_EMPTY:
        message(kUnderConstruction);
        break;
    case ID_RECORDING_BEGIN:
        beginRecording();
        break;
    case ID_RECORDING_STOP:
        stopRecording();
        break;
    case ID_RECORDING_OPENFOLDER:
        openRecordingFolder();
        break;
    case ID_PLAYING_STOP:
        onHotkey(ID_HOTKEY_STOP);
        break;
    case ID_PLAYING_PLAY:
        onHotkey(ID_HOTKEY_PLAY);
        break;
    case ID_PLAYING_MUTE:
        onHotkey(ID_HOTKEY_MUTE);
        break;
    case ID_PLAYING_NEXTSTATION:
    case ID_MODE_OVERTIME:
        rotationStep();
        break;
    case ID_MODE_SIMPLY:
        playCurrentAddress();
        break;
    case ID_PRESET_LOVE_SONGS:
    case ID_PRESET_KSL_RADIO:
    case ID_PRESET_BBC_NEWS:
    case ID_PRESET_VOA_NEWS:
    case ID_PRESET_CRI_NEWS:
    case ID_PRESET_RADIO_LOVE_HD:
    case ID_PRESET_RADIO_LOVE_32:
    case ID_PRESET_DOMAIN:
    case ID_PRESET_ABC_NEWS:
        playPreset(command);
        break;
    case ID_HELP_HELP:
        openHelpPage();
        break;
    case ID_SETTING_PREFERENCES:
        m_parts.openModeless(IDD_SETTING, this);
        break;
    case ID_SETTING_ALWAYSONTOP:
        toggleAlwaysOnTop();
        break;
    case ID_LANGUAGES_ENGLISH:
    case ID_SHOW_CURRENT_ADDRESS:
        showCurrentAddress();
        break;
    case ID_SETTING_OVERTIMELIST:
        m_parts.openModeless(IDD_PLAYLIST, this);
        break;
    case ID_SETTING_FAVORITELIST:
        m_parts.openModeless(IDD_FAVORITEEDIT, this);
        break;
    case ID_PRESET_WEB:
        m_parts.openModeless(IDD_DIRECTORY, this);
        break;
    case ID_HELP_UPDATE:
        m_parts.openModeless(IDD_UPDATE, this);
        break;
    case ID_HELP_ABOUT:
        m_parts.openModeless(IDD_ABOUTBOX, this);
        break;
    case ID_ABOUT_SYSMENU:
        m_parts.runAboutModal(this);
        break;
    case ID_TRAY_SHOWWINDOW:
        showWindowFromTray();
        break;
    default:
        // Chinese, the History placeholder: no action.
        break;
    }
}

void COrvoRadio2Dlg::onHotkey(int id)
{
    auto& player = m_parts.player;
    switch (id) {
    case res::ID_HOTKEY_MUTE:
        toggleMute();
        break;
    case res::ID_HOTKEY_NEXT:
        rotationStep();
        break;
    case res::ID_HOTKEY_VOLUP:
        player.settings().setVolume(player.settings().volume() + kVolumeStep);
        break;
    case res::ID_HOTKEY_VOLDOWN:
        player.settings().setVolume(player.settings().volume() - kVolumeStep);
        break;
    case res::ID_HOTKEY_STOP:
        stopByUser();
        break;
    case res::ID_HOTKEY_PLAY:
        playByUser();
        break;
    default:
        break;
    }
}

void COrvoRadio2Dlg::toggleMute()
{
    auto& settings = m_parts.player.settings();
    const bool muted = settings.mute();
    settings.setMute(!muted);
    showMuteCheck(!muted);
}

void COrvoRadio2Dlg::showMuteCheck(bool mute)
{
    if (QAction* item = m_commands->action(res::ID_PLAYING_MUTE)) {
        item->setChecked(mute);
    }
}

void COrvoRadio2Dlg::stopByUser()
{
    stopRecording();
    m_parts.player.controls().stop();
    m_stopHeld = true;
}

void COrvoRadio2Dlg::playByUser()
{
    m_stopHeld = false;
    m_parts.player.controls().play();
}

void COrvoRadio2Dlg::playChosen(const QString& address)
{
    m_stopHeld = false;
    m_parts.player.setUrl(address);
}

void COrvoRadio2Dlg::playCurrentAddress()
{
    playChosen(m_currentAddress);
}

void COrvoRadio2Dlg::playAddress(const QString& address)
{
    m_currentAddress = address;
    playCurrentAddress();
}

void COrvoRadio2Dlg::playPreset(int command)
{
    for (const auto& preset : res::presets()) {
        if (preset.command != command) {
            continue;
        }
        // Restarting both timers gives the new station a full period before it is judged.
        KillTimer(kReconnectTimer);
        KillTimer(kStatusTimer);
        m_currentAddress = QString::fromUtf8(preset.address);
        playCurrentAddress();
        SetTimer(kReconnectTimer, kPlayerTimerPeriodMs);
        SetTimer(kStatusTimer, kPlayerTimerPeriodMs);
        return;
    }
}

void COrvoRadio2Dlg::playFavorite(int number)
{
    const std::optional<QString> address = favorites::favoriteAddressAt(number);
    if (!address) {
        return; // no stations at all: nothing changes
    }
    m_currentAddress = *address;
    playCurrentAddress();
}

void COrvoRadio2Dlg::playHistoryEntry(int index)
{
    const QStringList titles = settings::readSessionTitles(settings::kConfigFileName);
    if (index < 0 || index >= titles.size()) {
        return;
    }
    // The entry plays exactly what the Favorites submenu's item of that title plays: the first
    // item with that title, through the same address walk. A title the submenu does not list
    // plays nothing.
    const QStringList favorites = favorites::readFavoriteTitles();
    const qsizetype position = favorites.indexOf(titles.at(index));
    if (position < 0 || position > res::ID_FAVORITE_LAST - res::ID_FAVORITE_FIRST) {
        return;
    }
    playFavorite(static_cast<int>(position) + 1);
}

void COrvoRadio2Dlg::rotationStep()
{
    if (const std::optional<QString> address = m_rotation.stepFromFile()) {
        playChosen(*address);
    }
}

void COrvoRadio2Dlg::openUrl()
{
    if (const std::optional<QString> typed = m_parts.runOpenUrl(this)) {
        m_currentAddress = *typed;
    }
    // Cancel too: it restarts the current station.
    playCurrentAddress();
}

void COrvoRadio2Dlg::showCurrentAddress()
{
    message(m_currentAddress);
}

void COrvoRadio2Dlg::openHelpPage()
{
    // There are two pages: a system that is not Chinese reads the English one rather than none.
    const char* page = languageId() == platform::kLangChinese ? build::kHelpPageChinese : build::kHelpPageEnglish;
    services().shell.open(QString::fromUtf8(page));
}

void COrvoRadio2Dlg::rebuildSubmenus()
{
    // The titles come from the files as they are now; a file unchanged since the last opening
    // is not parsed again, and a submenu that already shows its titles is left as it is.
    if (QMenu* favoritesMenu = popupAt(*m_menuBar, kMenuBarPosFavorites)) {
        const int shown =
            m_commands->showItems(*favoritesMenu, res::ID_FAVORITE_FIRST, m_favoritesItemCount,
                                  m_menuTitles.favorites.titles(), res::ID_FAVORITE_LAST - res::ID_FAVORITE_FIRST + 1);
        // One more than the items appended, as the count has always been kept: the next opening
        // removes that many command ids, the last of which was never added (an absent id is
        // ignored), so a count of 1 means an empty submenu and 0 means never built.
        m_favoritesItemCount = shown + 1;
    }
    if (QMenu* fileMenu = popupAt(*m_menuBar, kMenuBarPosFile)) {
        if (QMenu* history = popupAt(*fileMenu, kFilePosHistory)) {
            m_commands->showItems(*history, res::ID_HISTORY_FIRST, MenuCommands::kEveryItem,
                                  m_menuTitles.history.titles(), res::ID_HISTORY_LAST - res::ID_HISTORY_FIRST + 1);
        }
    }
    if (m_trayFavorites != nullptr) {
        m_commands->showItems(*m_trayFavorites, res::ID_TRAY_FAVORITE_FIRST, MenuCommands::kEveryItem,
                              m_menuTitles.favorites.titles(),
                              res::ID_TRAY_FAVORITE_LAST - res::ID_TRAY_FAVORITE_FIRST + 1);
    }
}

void COrvoRadio2Dlg::hideToTray()
{
    if (!m_parts.tray.isAvailable()) {
        // Hidden without a tray icon, the window could never be had back: it goes to the
        // taskbar (the desktop's window list) instead.
        tellNoTray();
        showMinimized();
        return;
    }
    m_hiddenToTray = true;
    if (isVisible() && platform::clientPlacesWindows()) {
        // Where the window comes back when it is shown from the tray.
        const QMargins frame = frameMarginsOrGuess();
        m_outerPosition = geometry().topLeft() - QPoint(frame.left(), frame.top());
    }
    if (isMinimized()) {
        // The window manager iconified the window before we heard of it. Restoring it through
        // setWindowState would ask the window manager to map it, a request it may carry out
        // after the hide below, leaving a window on the screen that it no longer manages: the
        // window only forgets that it was minimized.
        overrideWindowState(windowState() & ~Qt::WindowMinimized);
    }
    hide();
    m_parts.tray.add(); // a second add leaves the one icon as it is
}

void COrvoRadio2Dlg::showFromTray()
{
    m_hiddenToTray = false;
    restoreNativeState(*this);
    if (!isVisible() && m_outerPosition) {
        // Placed again before it is shown, and checked once the window manager has framed it:
        // the window comes back exactly where it was, frame included.
        moveFrameTo(*m_outerPosition);
        m_keepOuterPosition = true;
    }
    show();
    if (!platform::clientPlacesWindows()) {
        // A Wayland window cannot raise itself: it asks for the focus (Qt sends the compositor an
        // xdg-activation request), and the compositor decides whether it comes to the front.
        activateWindow();
    }
}

void COrvoRadio2Dlg::onTrayRightButton(const QPoint& globalPos)
{
    loadTrayMenu();
    m_trayPopup->popup(globalPos);
}

void COrvoRadio2Dlg::loadTrayMenu()
{
    if (!m_trayMenu) {
        m_trayMenu = std::make_unique<QMenu>();
        m_trayPopup = m_trayMenu.get();
        for (const auto& entry : res::trayMenu()) {
            if (entry.command == res::ID_TRAY_FAVORITE) {
                // The tray's Favorite item lists the favorites, like the Favorites menu.
                m_trayFavorites = m_trayPopup->addMenu(QString::fromUtf8(entry.text));
                continue;
            }
            m_commands->appendItem(*m_trayPopup, entry.command, QString::fromUtf8(entry.text));
        }
        connect(m_trayPopup, &QMenu::aboutToShow, this, &COrvoRadio2Dlg::rebuildSubmenus);
    }
}

void COrvoRadio2Dlg::showWindowFromTray()
{
    showFromTray();
    // Topmost and at once not topmost again: brings the window to the front and leaves it
    // not topmost, whatever Always On Top says.
    setTopmost(true);
    setTopmost(false);
    raise();
    activateWindow();
}

void COrvoRadio2Dlg::toggleAlwaysOnTop()
{
    if (!platform::clientPlacesWindows()) {
        return; // the flag and the check mark stay "not on top", which is the truth
    }
    const bool makeTopmost = !m_alwaysOnTop;
    setTopmost(makeTopmost);
    m_commands->action(res::ID_SETTING_ALWAYSONTOP)->setChecked(makeTopmost);
    m_alwaysOnTop = makeTopmost;
}

void COrvoRadio2Dlg::exitProgram()
{
    m_ending = true;
    hide();
    EndDialog(platform::IDCANCEL);
}

void COrvoRadio2Dlg::setTopmost(bool topmost)
{
    if (!platform::clientPlacesWindows()) {
        // The compositor stacks the windows; what is left of the command is the outer size.
    } else if (QWindow* window = windowHandle()) {
        // Changing the flags of the live window keeps it (and its position); re-creating it
        // through setWindowFlag would not.
        Qt::WindowFlags flags = window->flags();
        flags.setFlag(Qt::WindowStaysOnTopHint, topmost);
        window->setFlags(flags);
    } else {
        setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    }
    m_outerSizePending = true;
    applyOuterSize();
}

void COrvoRadio2Dlg::applyOuterSize()
{
    if (!m_outerSizePending) {
        return;
    }
    // Until the window manager has framed the window (the window may not even be shown yet,
    // and may stay hidden for as long as the user likes) the frame is a guess: the size is set
    // now and again in OnWindowFramed, with the real frame.
    const QMargins frame = frameMarginsOrGuess();
    const QSize inner(kTopmostOuterSize.width() - frame.left() - frame.right(),
                      kTopmostOuterSize.height() - frame.top() - frame.bottom());
    if (size() != inner) {
        resize(inner);
    }
    if (windowHandle() != nullptr && windowHandle()->isExposed()) {
        m_outerSizePending = false;
    }
}

void COrvoRadio2Dlg::OnWindowFramed()
{
    CDialogEx::OnWindowFramed();
    if (m_keepOuterPosition && m_outerPosition) {
        m_keepOuterPosition = false;
        const QMargins frame = frameMarginsOrGuess();
        if (geometry().topLeft() - QPoint(frame.left(), frame.top()) != *m_outerPosition) {
            moveFrameTo(*m_outerPosition);
        }
    }
    applyOuterSize();
}

void COrvoRadio2Dlg::showEvent(QShowEvent* event)
{
    CDialogEx::showEvent(event);
    applyOuterSize();
}

void COrvoRadio2Dlg::resizeEvent(QResizeEvent* event)
{
    CDialogEx::resizeEvent(event);
    if (m_menuBar != nullptr) {
        m_menuBar->setGeometry(0, 0, width(), m_menuBar->sizeHint().height());
    }
}

void COrvoRadio2Dlg::closeEvent(QCloseEvent* event)
{
    if (m_ending) {
        event->accept();
        return;
    }
    // The close box hides to the tray or ends the program as the settings file says at this
    // moment; without a TrayOnClose element it does nothing. Without a tray, TrayOnClose counts
    // as off: a window hidden there could not be had back.
    event->ignore();
    bool end = false;
    settings::walkGeneral(settings::kConfigFileName, [&](ConfigKey key, bool on) {
        if (key == ConfigKey::TrayOnClose) {
            if (on && !m_parts.tray.isAvailable()) {
                tellNoTray();
                end = true;
            } else if (on) {
                hideToTray();
            } else {
                end = true;
            }
        }
        return true;
    });
    if (end) {
        exitProgram();
    }
}

void COrvoRadio2Dlg::changeEvent(QEvent* event)
{
    CDialogEx::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isMinimized()) {
        return;
    }
    if (m_hiddenToTray) {
        // A late report of the minimize that sent the window to the tray: it stays forgotten.
        if (!isVisible()) {
            overrideWindowState(windowState() & ~Qt::WindowMinimized);
        }
        return;
    }
    bool seen = false;
    bool toTray = false;
    settings::walkGeneral(settings::kConfigFileName, [&](ConfigKey key, bool on) {
        if (key == ConfigKey::TrayOnMinimize) {
            seen = true;
            toTray = toTray || on;
        }
        return true;
    });
    if (toTray && !m_parts.tray.isAvailable()) {
        tellNoTray(); // TrayOnMinimize counts as off: the window stays in the taskbar
        return;
    }
    // Window state changes are not to be undone from inside their own notification.
    if (toTray) {
        QTimer::singleShot(0, this, &COrvoRadio2Dlg::hideToTray);
    } else if (!seen) {
        QTimer::singleShot(0, this, [this] { setWindowState(windowState() & ~Qt::WindowMinimized); });
    }
}

void COrvoRadio2Dlg::contextMenuEvent(QContextMenuEvent* event)
{
    QWidget* host = GetDlgItem(res::IDC_PLAYER);
    if (host != nullptr && host->geometry().contains(event->pos())) {
        return;
    }
    m_systemMenu->popup(event->globalPos());
}

void COrvoRadio2Dlg::tellNoTray()
{
    if (!m_toldNoTray) {
        m_toldNoTray = true;
        qWarning("orvoradio2: the desktop shows no tray icons (no StatusNotifierItem host); the window "
                 "minimizes instead of hiding, and TrayOnClose and TrayOnMinimize count as off");
    }
}

void COrvoRadio2Dlg::message(const QString& text)
{
    services().messages.show(this, text);
}

void COrvoRadio2Dlg::showStatusInTrayTip(const QString& status)
{
    // The station and its title, where the tip once said only that something plays.
    const QString mark = m_recorder->isRecording() ? QString::fromUtf8(kRecordingMark) : QString();
    m_parts.tray.setTip(status.isEmpty() ? mark + QString::fromLatin1(kTrayTip)
                                         : mark + QString::fromLatin1(kTrayTip) + u'\n' + status);
}

void COrvoRadio2Dlg::showStatusAsTitle()
{
    if (m_parts.player.playState() != player::kPlaying) {
        return;
    }
    const QString mark = m_recorder->isRecording() ? QString::fromUtf8(kRecordingMark) : QString();
    // Qt takes "[*]" in a title for its modified-mark placeholder and drops it; a station's
    // title keeps it when written twice.
    setWindowTitle(mark + m_parts.player.status().replace(u"[*]"_s, u"[*][*]"_s));
}

QString COrvoRadio2Dlg::recordingFolder() const
{
    return recording::recordingFolder(settings::readRecordingFolder(settings::kConfigFileName));
}

void COrvoRadio2Dlg::beginRecording()
{
    if (m_recorder->isRecording()) {
        return;
    }
    // What plays now, which the OverTime rotation may have chosen instead of the current address.
    const QString address = m_parts.player.url();
    if (address.isEmpty() || m_parts.player.playState() != player::kPlaying) {
        const res::TextPair text = recording::recordingMessage(recording::RecordingProblem::NothingPlays);
        message(QString::fromUtf8(languageId() == platform::kLangChinese ? text.chinese : text.english));
        return;
    }
    m_recorder->start(address, recordingFolder());
}

void COrvoRadio2Dlg::stopRecording()
{
    m_recorder->stop();
}

void COrvoRadio2Dlg::openRecordingFolder()
{
    const QString folder = recordingFolder();
    if (const auto failure = recording::makeFolder(folder)) {
        const res::TextPair text = recording::recordingMessage(recording::RecordingProblem::FolderUnwritable);
        message(
            QString::fromUtf8(languageId() == platform::kLangChinese ? text.chinese : text.english).arg(failure->path));
        return;
    }
    services().shell.open(QUrl::fromLocalFile(folder).toString());
}

void COrvoRadio2Dlg::onRecordingChanged(bool recording)
{
    if (m_commands->action(res::ID_RECORDING_BEGIN) != nullptr) {
        m_commands->action(res::ID_RECORDING_BEGIN)->setEnabled(!recording);
        m_commands->action(res::ID_RECORDING_STOP)->setEnabled(recording);
    }
    const QString mark = recording ? QString::fromUtf8(kRecordingMark) : QString();
    if (auto* view = qobject_cast<player::PlayerView*>(m_parts.player.view())) {
        view->setStatusPrefix(mark);
    }
    showStatusInTrayTip(m_parts.player.status());
    showStatusAsTitle();
}

} // namespace orvo::app
