// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/data_folder.h"
#include "listening/listening_settings.h"
#include "playback/station_keeper.h"
#include "resources/language.h"

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QAction;
class QActionGroup;
class QMenu;

namespace orvo::player {
class Player;
}

namespace orvo::platform {
struct Services;
}

namespace orvo::listening {
class AlarmClock;
class Clock;
class DesktopNotifications;
class SleepTimer;
class SongLog;
class SongLogWindow;
class SongLogger;
class SongNotifier;
class SuspendInhibitor;
} // namespace orvo::listening

namespace orvo::app {

class COrvoRadio2Dlg;

// The functions of a radio left on all day, wired to the station keeper and the main window:
// song notifications, the songs heard, no suspend while it plays, the sleep timer and the
// alarm. Their cores hear of the station chosen, the title and the playing state only through
// this object's three signals, and act only through its three verbs (play a station, stop as
// the user does, set the volume): connectToKeeper() is the one place that says where those
// come from and go to.
class ListeningWiring final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListeningWiring)
public:
    // `dataFolder` holds the song log and the settings file; `clock` null: the system's.
    ListeningWiring(COrvoRadio2Dlg& window, playback::StationKeeper& keeper, player::Player& player,
                    platform::Services& services, document::DataFolder dataFolder, QDBusConnection bus,
                    const listening::Clock* clock = nullptr, QObject* parent = nullptr);
    ~ListeningWiring() override;

    listening::SleepTimer& sleepTimer() { return *m_sleepTimer; }
    listening::AlarmClock& alarmClock() { return *m_alarm; }
    listening::SongLog& songLog() { return *m_songLog; }
    listening::SongLogger& songLogger() { return *m_logger; }
    listening::SongNotifier& notifier() { return *m_notifier; }
    listening::SuspendInhibitor& inhibitor() { return *m_inhibitor; }
    const listening::ListeningSettings& settings() const { return m_settings; }

    // A line for the user that is not a song (a station's address healed), shown as the
    // desktop's notice under the program's name.
    void announce(const QString& text);

    // The commands of the menu items.
    listening::SongLogWindow* openSongLog();
    void openAlarmDialog();
    void chooseSleepMinutes(int minutes); // 0: Off
    void askSleepMinutes();
    void setNotificationsOn(bool on);
    void setAlarm(const listening::AlarmSettings& alarm);

signals:
    // What the cores listen to.
    void stationChosen(const QString& address, const QString& name);
    void titleChanged(const QString& title);
    void stationNamed(const QString& name);
    void playingChanged(bool playing);

private:
    void connectToKeeper();
    void takeUpKeeper();
    void connectCores();
    void addMenuItems();
    void addTrayItems(QMenu& tray);
    void showSleepMinutes(int minutes);
    void showNextAlarm();
    void save();
    QString settingsFile() const;
    // The Alarm item's text, with its access key; the next ring follows it.
    QString alarmItemText() const;
    resources::Language language() const;

    // The three verbs the cores act through.
    void playStation(const QString& address, const QString& name, playback::Why why);
    void stopAsUser();
    void setVolume(int volume);

    COrvoRadio2Dlg& m_window;
    playback::StationKeeper& m_keeper;
    player::Player& m_player;
    platform::Services& m_services;
    document::DataFolder m_dataFolder;
    std::unique_ptr<listening::Clock> m_ownClock;
    const listening::Clock& m_clock;
    listening::ListeningSettings m_settings;

    std::unique_ptr<listening::DesktopNotifications> m_desktopNotifications;
    std::unique_ptr<listening::SongNotifier> m_notifier;
    std::unique_ptr<listening::SuspendInhibitor> m_inhibitor;
    std::unique_ptr<listening::SongLog> m_songLog;
    std::unique_ptr<listening::SongLogger> m_logger;
    std::unique_ptr<listening::SleepTimer> m_sleepTimer;
    std::unique_ptr<listening::AlarmClock> m_alarm;

    QPointer<listening::SongLogWindow> m_songLogWindow;
    QAction* m_notificationsItem = nullptr;
    QAction* m_alarmItem = nullptr;
    QActionGroup* m_sleepChoices = nullptr;
    QMenu* m_sleepMenu = nullptr; // in Playing, and in the tray's menu
    QAction* m_sleepOff = nullptr;
    QAction* m_sleepOther = nullptr;
};

} // namespace orvo::app
