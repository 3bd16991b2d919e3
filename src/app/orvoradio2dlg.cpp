// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/orvoradio2dlg.h"

#include "app/compact_menu_bar_style.h"
#include "app/long_menu.h"
#include "app/main_menu.h"
#include "app/menu_keys.h"
#include "app/sound_menu.h"
#include "document/plain_line.h"
#include "favorites/empty_favorites.h"
#include "favorites/favorites_file.h"
#include "platform/hotkeys.h"
#include "platform/message_boxes.h"
#include "platform/tray_icon.h"
#include "platform/window_frame.h"
#include "playback/now_playing.h"
#include "playback/station_keeper.h"
#include "player/player.h"
#include "player/player_texts.h"
#include "player/player_view.h"
#include "recording/recorder.h"
#include "recording/recording_files.h"
#include "resources/build_settings.h"
#include "resources/menus.h"
#include "resources/program_name.h"
#include "resources/resource_ids.h"
#include "resources/text_pair.h"
#include "settings/config_file.h"
#include "settings/session_history.h"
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

struct HotkeyBinding {
    int id;
    Qt::Key key;
    // Where the desktop lists the program's shortcuts (the portal's settings), in its words.
    const char* description;
};
// Registered in this order; all with Alt alone.
constexpr std::array kHotkeys{
    HotkeyBinding{resources::ID_HOTKEY_PLAY, Qt::Key_A, "Play"},
    HotkeyBinding{resources::ID_HOTKEY_STOP, Qt::Key_S, "Stop"},
    HotkeyBinding{resources::ID_HOTKEY_MUTE, Qt::Key_W, "Mute on or off"},
    HotkeyBinding{resources::ID_HOTKEY_NEXT, Qt::Key_C, "Next OverTime station"},
    HotkeyBinding{resources::ID_HOTKEY_VOLUP, Qt::Key_Z, "Volume up"},
    HotkeyBinding{resources::ID_HOTKEY_VOLDOWN, Qt::Key_X, "Volume down"},
};
constexpr int kVolumeStep = 5;

// The window commands of the system menu's stand-in (restore, minimize, close), in the
// system's language as the desktop would give them: Simplified Chinese for the mainland and
// Singapore, Traditional for Taiwan, Hong Kong and Macau, English elsewhere. This follows the
// desktop, not the program's language: Singapore's are Chinese here too. The About item after
// them is the same everywhere.
constexpr std::array kWindowCommands{
    resources::TextPair{"Restore", "还原(&R)"},
    resources::TextPair{"Minimize", "最小化(&N)"},
    resources::TextPair{"Close", "关闭(&C)"},
};
constexpr std::array kTraditionalWindowCommands{"還原(&R)", "最小化(&N)", "關閉(&C)"};

QString windowCommandText(int localeId, std::size_t command)
{
    switch (localeId) {
    case resources::kLocaleZhTw:
    case resources::kLocaleZhHk:
    case resources::kLocaleZhMo:
        return QString::fromUtf8(kTraditionalWindowCommands.at(command));
    case resources::kLocaleZhCn:
    case resources::kLocaleZhSg:
        return resources::text(resources::Language::Chinese, kWindowCommands.at(command));
    default:
        return resources::text(resources::Language::English, kWindowCommands.at(command));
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
    : CDialogEx(resources::IDD_ORVORADIO2_DIALOG, parts.services, parent), m_parts(std::move(parts)),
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
    m_nowPlaying = std::make_unique<playback::NowPlaying>(m_parts.keeper, m_parts.player, language());
    connect(m_nowPlaying.get(), &playback::NowPlaying::changed, this, &COrvoRadio2Dlg::showNowPlaying);
    m_history = std::make_unique<settings::SessionHistory>(configFile());
    connect(&m_parts.keeper, &playback::StationKeeper::stationChosen, this,
            [this](const playback::ChosenStation& station, playback::Why why) {
                // The same station again (Open Url cancelled, Simply mode) is no new choice.
                if (why != playback::Why::Current) {
                    const QString name = station.name.trimmed().isEmpty() ? player::addressForDisplay(station.address)
                                                                          : document::plainLine(station.name);
                    m_history->record({name, station.address});
                }
            });
    // The check mark follows the player whoever mutes it: the bar's own button, MPRIS, Alt+W.
    connect(&m_parts.player, &player::Player::audioChanged, this, [this](bool mute, int) { showMuteCheck(mute); });
    connect(&m_parts.recorder, &recording::Recorder::recordingChanged, this, &COrvoRadio2Dlg::onRecordingChanged);
    connect(&m_parts.recorder, &recording::Recorder::failed, this,
            [this](recording::RecordingProblem problem, const QString& detail) {
                message(resources::text(language(), recording::recordingMessage(problem)).arg(detail));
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

    if (QWidget* host = GetDlgItem(resources::IDC_PLAYER)) {
        auto* layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_parts.player.view());
    }
    setAppIcon();

    applyGeneralSettings();
    m_parts.keeper.startChecks();
    applyLanguage();
    giveMenuBarKeys(*m_menuBar, *m_commands, *this);
    onRecordingChanged(m_parts.recorder.isRecording());
    return true;
}

void COrvoRadio2Dlg::buildMenus()
{
    m_menuBar = new QMenuBar(this);
    m_menuBar->setNativeMenuBar(false);
    // Seven popups share a window about 380 pixels wide: tighter padding keeps them all in view.
    auto* barStyle = new CompactMenuBarStyle;
    barStyle->setParent(m_menuBar);
    m_menuBar->setStyle(barStyle);
    m_commands->fillMenuBar(*m_menuBar, resources::mainMenu());
    // The two lists from the files may be longer than the screen.
    scrollWhenLong(*popupAt(*m_menuBar, kMenuBarPosFavorites));
    scrollWhenLong(*popupAt(*popupAt(*m_menuBar, kMenuBarPosFile), kFilePosHistory));
    m_commands->action(resources::ID_SETTING_ALWAYSONTOP)->setCheckable(true);
    // Where the window cannot stay on top (Wayland) the item would promise what cannot be
    // kept: it stays unchecked and cannot be chosen.
    m_commands->action(resources::ID_SETTING_ALWAYSONTOP)->setEnabled(platform::clientPlacesWindows());
    m_commands->action(resources::ID_PLAYING_MUTE)->setCheckable(true);
    showMuteCheck(m_parts.player.settings().mute());
    // The sound choices, after the Playing menu's own items.
    if (QMenu* playing = popupAt(*m_menuBar, kMenuBarPosPlaying);
        playing != nullptr && m_parts.soundControls != nullptr) {
        new SoundMenu(*playing, *m_parts.soundControls, m_parts.player, m_parts.dataFolder.path(), language(), this);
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
    m_systemMenu->addAction(windowCommandText(localeId(), 0), this, [this] { showNormal(); });
    m_systemMenu->addAction(windowCommandText(localeId(), 1), this, [this] { showMinimized(); });
    m_systemMenu->addAction(windowCommandText(localeId(), 2), this, [this] { close(); });
    const QString about = QString::fromUtf8(resources::stringResource(resources::IDS_ABOUTBOX));
    if (!about.isEmpty()) {
        m_systemMenu->addSeparator();
        m_systemMenu->addAction(about, this, [this] { m_parts.runAboutModal(this); });
    }
    auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    connect(shortcut, &QShortcut::activated, this, [this] { m_systemMenu->popup(mapToGlobal(QPoint(0, 0))); });
}

void COrvoRadio2Dlg::applyGeneralSettings()
{
    settings::walkGeneral(configFile(), [this](ConfigKey key, bool on) {
        switch (key) {
        case ConfigKey::AlwaysOnTop:
            if (on && !platform::clientPlacesWindows()) {
                setTopmost(true); // the outer size only: the compositor keeps the stacking
                m_alwaysOnTop = false;
            } else if (on) {
                setTopmost(true);
                m_commands->action(resources::ID_SETTING_ALWAYSONTOP)->setChecked(true);
                m_alwaysOnTop = true;
            } else {
                m_alwaysOnTop = false;
            }
            break;
        case ConfigKey::AutoPlayOnStart:
            if (on) {
                m_parts.keeper.playAtStartUp({m_parts.startupStream, {}, {}});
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
    if (language() == resources::Language::Chinese) {
        setChineseMenuTexts(*m_menuBar);
        setWindowTitle(QString::fromUtf8(resources::kChineseNameAndVersion));
        return;
    }
    switch (localeId()) {
    // These two start-up notices are what the program has always shown on these two systems, and
    // users know them: a Traditional Chinese system keeps the English resource texts and is told
    // "English!"; a US English system is told "Chinese!" (the other interface the program has).
    // They switch nothing, so they stay exactly as they are; but they wait for nobody: behind
    // them the program is up (on the session bus, taking hand-overs, playing, hidden if so set).
    case resources::kLocaleZhTw:
        services().messages.notify(this, u"English!"_s);
        break;
    case resources::kLocaleEnUs:
        services().messages.notify(this, u"Chinese!"_s);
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
    showHotkeysInMenus(*m_commands);
}

void COrvoRadio2Dlg::unregisterHotkeys()
{
    for (const auto& hotkey : kHotkeys) {
        m_parts.hotkeys.unregisterHotkey(hotkey.id);
    }
}

void COrvoRadio2Dlg::OnOK()
{
    // Enter reaches the window whenever nothing in it takes it: it must not end the program.
}

void COrvoRadio2Dlg::OnCancel()
{
    // Escape is one key away from anything a user types; it does what the close box does, so
    // that a stray press hides to the tray or ends the program only as the user set it to.
    closeAsTheCloseBoxDoes();
}

void COrvoRadio2Dlg::onMenuCommand(int command)
{
    using namespace resources;
    if (command >= ID_FAVORITE_FIRST && command <= ID_FAVORITE_LAST) {
        playFavorite(command - ID_FAVORITE_FIRST + 1, playback::Why::Favorite);
        return;
    }
    if (command >= ID_HISTORY_FIRST && command <= ID_HISTORY_LAST) {
        playHistoryEntry(command - ID_HISTORY_FIRST);
        return;
    }
    if (command >= ID_TRAY_FAVORITE_FIRST && command <= ID_TRAY_FAVORITE_LAST) {
        playFavorite(command - ID_TRAY_FAVORITE_FIRST + 1, playback::Why::Favorite);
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
        favorites::emptyFavoritesList(services(), this, m_parts.dataFolder.file(favorites::kFavoritesFileName));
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
        m_parts.keeper.stop();
        break;
    case ID_PLAYING_PLAY:
        m_parts.keeper.resume();
        break;
    case ID_PLAYING_MUTE:
        toggleMute();
        break;
    case ID_PLAYING_NEXTSTATION:
    case ID_MODE_OVERTIME:
        m_parts.keeper.next();
        break;
    case ID_MODE_SIMPLY:
        m_parts.keeper.playCurrent();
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
    case resources::ID_HOTKEY_MUTE:
        toggleMute();
        break;
    case resources::ID_HOTKEY_NEXT:
        m_parts.keeper.next();
        break;
    case resources::ID_HOTKEY_VOLUP:
        player.settings().setVolume(player.settings().volume() + kVolumeStep);
        break;
    case resources::ID_HOTKEY_VOLDOWN:
        player.settings().setVolume(player.settings().volume() - kVolumeStep);
        break;
    case resources::ID_HOTKEY_STOP:
        m_parts.keeper.stop();
        break;
    case resources::ID_HOTKEY_PLAY:
        m_parts.keeper.resume();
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
    if (QAction* item = m_commands->action(resources::ID_PLAYING_MUTE)) {
        item->setChecked(mute);
    }
}

void COrvoRadio2Dlg::playPreset(int command)
{
    for (const auto& preset : resources::presets()) {
        if (preset.command == command) {
            m_parts.keeper.play({QString::fromUtf8(preset.address), QString::fromUtf8(preset.name), {}},
                                playback::Why::Preset);
            return;
        }
    }
}

void COrvoRadio2Dlg::playFavorite(int number, playback::Why why)
{
    const document::DocumentFile file = m_parts.dataFolder.file(favorites::kFavoritesFileName);
    const std::optional<QString> address = favorites::FavoriteAddressAt(number, file);
    if (!address) {
        return; // no stations at all: nothing changes
    }
    // The name is the title of the submenu's item `number` (the address walk may give the
    // address of another station).
    m_parts.keeper.play({*address, favorites::ReadFavoriteTitles(file).value(number - 1), {}}, why);
}

void COrvoRadio2Dlg::playHistoryEntry(int index)
{
    const QList<settings::SessionEntry> entries = settings::readSessions(configFile());
    if (index < 0 || index >= entries.size()) {
        return;
    }
    const settings::SessionEntry& entry = entries.at(index);
    if (!entry.address.isEmpty()) {
        m_parts.keeper.play({entry.address, entry.title, {}}, playback::Why::History);
        return;
    }
    // An entry of an older file names no address: it plays exactly what the Favorites
    // submenu's item of that title plays: the first item with that title, through the same
    // address walk. A title the submenu does not list plays nothing.
    const QStringList favorites = favorites::ReadFavoriteTitles(m_parts.dataFolder.file(favorites::kFavoritesFileName));
    const qsizetype position = favorites.indexOf(entry.title);
    if (position < 0 || position > resources::ID_FAVORITE_LAST - resources::ID_FAVORITE_FIRST) {
        return;
    }
    playFavorite(static_cast<int>(position) + 1, playback::Why::History);
}

void COrvoRadio2Dlg::openUrl()
{
    if (const std::optional<QString> typed = m_parts.runOpenUrl(this)) {
        m_parts.keeper.play({*typed, {}, {}}, playback::Why::OpenUrl);
    } else {
        m_parts.keeper.playCurrent(); // Cancel too: it restarts the current station
    }
}

void COrvoRadio2Dlg::showCurrentAddress()
{
    message(m_parts.keeper.current().address);
}

void COrvoRadio2Dlg::openHelpPage()
{
    // There are two pages: a system that is not Chinese reads the English one rather than none.
    constexpr resources::TextPair kHelpPages{resources::build::kHelpPageEnglish, resources::build::kHelpPageChinese};
    services().shell.open(resources::text(language(), kHelpPages));
}

void COrvoRadio2Dlg::rebuildSubmenus()
{
    // The titles come from the files as they are now; a file unchanged since the last opening
    // is not parsed again, and a submenu that already shows its titles is left as it is.
    if (QMenu* favoritesMenu = popupAt(*m_menuBar, kMenuBarPosFavorites)) {
        const int shown = m_commands->showItems(*favoritesMenu, resources::ID_FAVORITE_FIRST, m_favoritesItemCount,
                                                m_menuTitles.favorites.titles(),
                                                resources::ID_FAVORITE_LAST - resources::ID_FAVORITE_FIRST + 1);
        // One more than the items appended, as the count has always been kept: the next opening
        // removes that many command ids, the last of which was never added (an absent id is
        // ignored), so a count of 1 means an empty submenu and 0 means never built.
        m_favoritesItemCount = shown + 1;
    }
    if (QMenu* fileMenu = popupAt(*m_menuBar, kMenuBarPosFile)) {
        if (QMenu* history = popupAt(*fileMenu, kFilePosHistory)) {
            m_commands->showItems(*history, resources::ID_HISTORY_FIRST, MenuCommands::kEveryItem,
                                  m_menuTitles.history.titles(),
                                  resources::ID_HISTORY_LAST - resources::ID_HISTORY_FIRST + 1);
        }
    }
    if (m_trayFavorites != nullptr) {
        m_commands->showItems(*m_trayFavorites, resources::ID_TRAY_FAVORITE_FIRST, MenuCommands::kEveryItem,
                              m_menuTitles.favorites.titles(),
                              resources::ID_TRAY_FAVORITE_LAST - resources::ID_TRAY_FAVORITE_FIRST + 1);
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
        for (const auto& entry : resources::trayMenu()) {
            if (entry.command == resources::ID_TRAY_FAVORITE) {
                // The tray's Favorite item lists the favorites, like the Favorites menu.
                m_trayFavorites = m_trayPopup->addMenu(QString::fromUtf8(entry.text));
                scrollWhenLong(*m_trayFavorites);
                continue;
            }
            m_commands->appendItem(*m_trayPopup, entry.command, QString::fromUtf8(entry.text));
        }
        connect(m_trayPopup, &QMenu::aboutToShow, this, &COrvoRadio2Dlg::rebuildSubmenus);
        emit trayMenuLoaded(m_trayPopup);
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
    m_commands->action(resources::ID_SETTING_ALWAYSONTOP)->setChecked(makeTopmost);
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
    event->ignore();
    closeAsTheCloseBoxDoes();
}

void COrvoRadio2Dlg::closeAsTheCloseBoxDoes()
{
    // The close box hides to the tray or ends the program as the settings file says at this
    // moment; without a TrayOnClose element it does nothing. Without a tray, TrayOnClose counts
    // as off: a window hidden there could not be had back.
    bool end = false;
    settings::walkGeneral(configFile(), [&](ConfigKey key, bool on) {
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
    settings::walkGeneral(configFile(), [&](ConfigKey key, bool on) {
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
    QWidget* host = GetDlgItem(resources::IDC_PLAYER);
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

void COrvoRadio2Dlg::showNowPlaying()
{
    const QString mark = statusMarks();
    const QString line = m_nowPlaying->statusLine();
    // The station and its title, where the tip once said only that something plays.
    m_parts.tray.setTip(line.isEmpty() ? mark + QString::fromLatin1(kTrayTip)
                                       : mark + QString::fromLatin1(kTrayTip) + u'\n' + line);
    if (line.isEmpty()) {
        return; // nothing given to the player yet: the window keeps its caption
    }
    // Qt takes "[*]" in a title for its modified-mark placeholder and drops it; a station's
    // title keeps it when written twice.
    setWindowTitle(mark + QString(line).replace(u"[*]"_s, u"[*][*]"_s));
}

QString COrvoRadio2Dlg::statusMarks() const
{
    return (m_parts.recorder.isRecording() ? QString::fromUtf8(kRecordingMark) : QString()) + m_statusMark;
}

void COrvoRadio2Dlg::setStatusMark(const QString& mark)
{
    if (mark == m_statusMark) {
        return;
    }
    m_statusMark = mark;
    onRecordingChanged(m_parts.recorder.isRecording()); // shows the marks everywhere
}

QString COrvoRadio2Dlg::recordingFolder() const
{
    return recording::recordingFolder(settings::readRecordingFolder(configFile()),
                                      m_parts.dataFolder.recordingFolder());
}

document::DocumentFile COrvoRadio2Dlg::configFile() const
{
    return m_parts.dataFolder.file(settings::kConfigFileName);
}

void COrvoRadio2Dlg::beginRecording()
{
    if (m_parts.recorder.isRecording()) {
        return;
    }
    // What plays now, which the OverTime rotation may have chosen instead of the current address.
    const QString address = m_parts.player.url();
    if (address.isEmpty() || m_parts.player.playState() != player::kPlaying) {
        message(resources::text(language(), recording::recordingMessage(recording::RecordingProblem::NothingPlays)));
        return;
    }
    m_parts.recorder.start(address, recordingFolder());
}

void COrvoRadio2Dlg::stopRecording()
{
    m_parts.recorder.stop();
}

void COrvoRadio2Dlg::openRecordingFolder()
{
    const QString folder = recordingFolder();
    if (const auto failure = recording::makeFolder(folder)) {
        const resources::TextPair text = recording::recordingMessage(recording::RecordingProblem::FolderUnwritable);
        message(resources::text(language(), text).arg(failure->path));
        return;
    }
    services().shell.open(QUrl::fromLocalFile(folder).toString());
}

void COrvoRadio2Dlg::onRecordingChanged(bool recording)
{
    if (m_commands->action(resources::ID_RECORDING_BEGIN) != nullptr) {
        m_commands->action(resources::ID_RECORDING_BEGIN)->setEnabled(!recording);
        m_commands->action(resources::ID_RECORDING_STOP)->setEnabled(recording);
    }
    const QString mark = (recording ? QString::fromUtf8(kRecordingMark) : QString()) + m_statusMark;
    if (auto* view = qobject_cast<player::PlayerView*>(m_parts.player.view())) {
        view->setStatusPrefix(mark);
    }
    showNowPlaying();
}

} // namespace orvo::app
