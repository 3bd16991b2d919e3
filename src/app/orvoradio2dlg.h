// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/menu_titles.h"
#include "overtime/overtime_rotation.h"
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

namespace orvo::recording {
class Recorder;
}

namespace orvo::platform {
class GlobalHotkeys;
class TrayIcon;
} // namespace orvo::platform

namespace orvo::app {

class MenuCommands;

// What the main window is given by whoever builds it: the seams and the player, plus a way
// to open the modeless dialogs of its menu (template id, parent).
struct MainWindowWiring {
    platform::Services& services;
    player::Player& player;
    platform::GlobalHotkeys& hotkeys;
    platform::TrayIcon& tray;
    QString startupStream;
    std::function<void(int templateId, QWidget* parent)> openModeless;
    // Runs the modal dialogs: Open URL (gives the typed text, or nullopt on Cancel) and About.
    std::function<std::optional<QString>(QWidget* owner)> runOpenUrl;
    std::function<void(QWidget* owner)> runAboutModal;
    // The address start-up gave the player before the window was built (the command line's,
    // else the start-up stream of AutoPlayOnStart); empty when it gave none. The window makes it
    // its current address and does not give it to the player again.
    QString startedAddress = {};
    // Records what plays (Recording menu); null: the window makes its own.
    recording::Recorder* recorder = nullptr;
};

inline constexpr int kReconnectTimer = 1;
inline constexpr int kStatusTimer = 2;
inline constexpr int kPlayerTimerPeriodMs = 7000;
inline constexpr QSize kTopmostOuterSize{389, 97};
// The first line of the tray icon's tip; the player's status follows it.
inline constexpr char kTrayTip[] = "Now Playing..";
// Leads the window title, the player's status line and the tray tip while recording.
inline constexpr char kRecordingMark[] = "\u25CF REC ";

// The main window: hosts the player, keeps the chosen station going, carries the menus, the
// tray icon and the hotkeys.
class COrvoRadio2Dlg final : public platform::CDialogEx {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(COrvoRadio2Dlg)
public:
    explicit COrvoRadio2Dlg(MainWindowWiring parts, QWidget* parent = nullptr);
    ~COrvoRadio2Dlg() override;

    // Builds and initialises the window and shows it unless start-up hid it to the tray.
    void start();

    const QString& currentAddress() const { return m_currentAddress; }
    // The user stopped playback: the reconnect check leaves the player alone until the user
    // asks for sound again (Play, or any station chosen).
    bool isStopHeld() const { return m_stopHeld; }
    bool alwaysOnTop() const { return m_alwaysOnTop; }
    bool isHiddenToTray() const { return m_hiddenToTray; }
    int favoritesItemCount() const { return m_favoritesItemCount; }
    QMenuBar* menuBar() const { return m_menuBar; }
    QMenu* trayPopup() const { return m_trayPopup; }
    QMenu* systemMenu() const { return m_systemMenu; }
    MenuCommands& commands() { return *m_commands; }
    recording::Recorder& recorder() { return *m_recorder; }

    // An address given from outside (the command line) becomes the current address and plays.
    void playAddress(const QString& address);

    // Every command of the menus, the tray menu and the system menu stand-in.
    void onMenuCommand(int command);
    void onHotkey(int id);
    // Rebuilds the Favorites and History submenus from the files, as any opening menu does.
    void rebuildSubmenus();
    void hideToTray();
    // The reconnect and status timers' handler; public so tests can tick it.
    void OnTimer(int id) override;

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

    void stopByUser();
    void playByUser();
    // Gives the player a station the user chose; that ends a held stop.
    void playChosen(const QString& address);
    void playCurrentAddress();
    void playPreset(int command);
    void playFavorite(int number);
    void playHistoryEntry(int index);
    void rotationStep();
    void openUrl();
    void showCurrentAddress();
    void openHelpPage();
    void showFromTray();
    void showWindowFromTray();
    void toggleAlwaysOnTop();
    void toggleMute();
    void showMuteCheck(bool mute);
    void exitProgram();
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
    void showStatusInTrayTip(const QString& status);
    void showStatusAsTitle();

    void beginRecording();
    void stopRecording();
    void openRecordingFolder();
    void onRecordingChanged(bool recording);
    QString recordingFolder() const;

    MainWindowWiring m_parts;
    std::unique_ptr<recording::Recorder> m_ownRecorder;
    recording::Recorder* m_recorder;
    QString m_currentAddress;
    bool m_stopHeld = false;
    overtime::OverTimeRotation m_rotation;
    int m_favoritesItemCount = 0;
    bool m_alwaysOnTop = false;
    bool m_hiddenToTray = false;
    bool m_outerSizePending = false;       // set with every topmost change, done once the frame is known
    std::optional<QPoint> m_outerPosition; // the frame's place when the window was last hidden
    bool m_keepOuterPosition = false;
    bool m_ending = false;
    bool m_toldNoTray = false;
    std::unique_ptr<MenuCommands> m_commands;
    MenuTitleFiles m_menuTitles = menuTitleFiles();
    QMenuBar* m_menuBar = nullptr;
    QMenu* m_systemMenu = nullptr;
    std::unique_ptr<QMenu> m_trayMenu; // loaded at the first right click and kept
    QMenu* m_trayPopup = nullptr;
    QMenu* m_trayFavorites = nullptr;
};

} // namespace orvo::app
