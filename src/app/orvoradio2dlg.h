// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/menu_titles.h"
#include "document/data_folder.h"
#include "platform/dialog_ex.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QMenuBar;

namespace orvo::player {
class Player;
}

namespace orvo::playback {
class NowPlaying;
class StationKeeper;
enum class Why;
} // namespace orvo::playback

namespace orvo::sound {
class SoundControls;
}

namespace orvo::recording {
class Recorder;
}

namespace orvo::settings {
class SessionHistory;
}

namespace orvo::platform {
class GlobalHotkeys;
class TrayIcon;
} // namespace orvo::platform

namespace orvo::app {

class MenuCommands;

// What the main window is given by whoever builds it: the seams, the player, the keeper of
// the station it plays and the recorder, plus a way to open the modeless dialogs of its menu
// (template id, parent).
struct MainWindowWiring {
    platform::Services& services;
    document::DataFolder dataFolder; // where the window's files are
    player::Player& player;
    playback::StationKeeper& keeper;
    // Records what plays (Recording menu); the keeper ends what no longer follows the station.
    recording::Recorder& recorder;
    platform::GlobalHotkeys& hotkeys;
    platform::TrayIcon& tray;
    QString startupStream;
    std::function<void(int templateId, QWidget* parent)> openModeless;
    // Runs the modal dialogs: Open URL (gives the typed text, or nullopt on Cancel) and About.
    std::function<std::optional<QString>(QWidget* owner)> runOpenUrl;
    std::function<void(QWidget* owner)> runAboutModal;
    // The engine's sound outputs and equalizer (Playing › Output, Equalizer); null: no such items.
    sound::SoundControls* soundControls = nullptr;
};

inline constexpr QSize kTopmostOuterSize{389, 97};
// The first line of the tray icon's tip; the player's status follows it.
inline constexpr char kTrayTip[] = "Now Playing..";
// Leads the window title, the player's status line and the tray tip while recording.
inline constexpr char kRecordingMark[] = "\u25CF REC ";

// The main window: hosts the player's view, carries the menus, the tray icon and the hotkeys,
// and turns their commands into the keeper's verbs; shows the status as its title.
class COrvoRadio2Dlg final : public platform::CDialogEx {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(COrvoRadio2Dlg)
public:
    explicit COrvoRadio2Dlg(MainWindowWiring parts, QWidget* parent = nullptr);
    ~COrvoRadio2Dlg() override;

    // Builds and initialises the window and shows it unless start-up hid it to the tray.
    void start();

    bool alwaysOnTop() const { return m_alwaysOnTop; }
    bool isHiddenToTray() const { return m_hiddenToTray; }
    int favoritesItemCount() const { return m_favoritesItemCount; }
    QMenuBar* menuBar() const { return m_menuBar; }
    QMenu* trayPopup() const { return m_trayPopup; }
    QMenu* systemMenu() const { return m_systemMenu; }
    MenuCommands& commands() { return *m_commands; }
    recording::Recorder& recorder() { return m_parts.recorder; }
    // A mark put before the status in the window title, the player bar and the tray tip (the
    // sleep timer's minutes left), after the recording mark; empty for none.
    void setStatusMark(const QString& mark);
    // What plays, as the title, the tray tip and the desktop's remote show it.
    playback::NowPlaying& nowPlaying() { return *m_nowPlaying; }
    settings::SessionHistory& history() { return *m_history; }

    // Every command of the menus, the tray menu and the system menu stand-in.
    void onMenuCommand(int command);
    void onHotkey(int id);
    // Rebuilds the Favorites and History submenus from the files, as any opening menu does.
    void rebuildSubmenus();
    void hideToTray();
    // Shows the window from the tray and brings it to the front (the tray's Show Window).
    void showWindowFromTray();
    // Hides the window and ends it, and with it the program (File › Exit).
    void exitProgram();

signals:
    // The tray's menu was made (at the first right click, or at start where the desktop draws
    // it): items of other parts of the program go after its fixed ones.
    void trayMenuLoaded(QMenu* menu);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void OnWindowFramed() override;

private:
    void buildMenus();
    void buildSystemMenu();
    void applyGeneralSettings();
    void applyLanguage();
    void registerHotkeys();
    void unregisterHotkeys();

    void playPreset(int command);
    void playFavorite(int number, playback::Why why);
    void playHistoryEntry(int index);
    void openUrl();
    void showCurrentAddress();
    void openHelpPage();
    void showFromTray();
    void toggleAlwaysOnTop();
    void toggleMute();
    void showMuteCheck(bool mute);
    // The close box (and Escape): hides to the tray, ends the program or does nothing, as
    // TrayOnClose says now.
    void closeAsTheCloseBoxDoes();
    void onTrayRightButton(const QPoint& globalPos);
    // The tray menu, loaded once and kept.
    void loadTrayMenu();

    void setTopmost(bool topmost);
    void applyOuterSize();
    void message(const QString& text);
    // Says once on standard error why the window does not hide to the tray.
    void tellNoTray();
    // The title and the tray tip say what plays now (NowPlaying), as soon as it changes.
    void showNowPlaying();
    // What leads the status shown: the recording mark, then the status mark.
    QString statusMarks() const;

    void beginRecording();
    void stopRecording();
    void openRecordingFolder();
    void onRecordingChanged(bool recording);
    QString recordingFolder() const;
    document::DocumentFile configFile() const;

    MainWindowWiring m_parts;
    int m_favoritesItemCount = 0;
    bool m_alwaysOnTop = false;
    bool m_hiddenToTray = false;
    bool m_outerSizePending = false;       // set with every topmost change, done once the frame is known
    std::optional<QPoint> m_outerPosition; // the frame's place when the window was last hidden
    bool m_keepOuterPosition = false;
    bool m_ending = false;
    bool m_toldNoTray = false;
    QString m_statusMark;
    std::unique_ptr<MenuCommands> m_commands;
    std::unique_ptr<playback::NowPlaying> m_nowPlaying;
    // Each station chosen goes to the top of File › History.
    std::unique_ptr<settings::SessionHistory> m_history;
    MenuTitleFiles m_menuTitles = menuTitleFiles(m_parts.dataFolder);
    QMenuBar* m_menuBar = nullptr;
    QMenu* m_systemMenu = nullptr;
    std::unique_ptr<QMenu> m_trayMenu; // loaded at the first right click and kept
    QMenu* m_trayPopup = nullptr;
    QMenu* m_trayFavorites = nullptr;
};

} // namespace orvo::app
