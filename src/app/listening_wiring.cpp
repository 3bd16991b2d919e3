// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/listening_wiring.h"

#include "app/main_menu.h"
#include "app/menu_keys.h"
#include "app/orvoradio2dlg.h"
#include "desktop/application_id.h"
#include "document/foreign_file.h"
#include "favorites/favorites_file.h"
#include "listening/alarm.h"
#include "listening/alarm_dialog.h"
#include "listening/clock.h"
#include "listening/desktop_notifications.h"
#include "listening/listening_texts.h"
#include "listening/sleep_timer.h"
#include "listening/song_log.h"
#include "listening/song_log_store.h"
#include "listening/song_log_window.h"
#include "listening/song_logger.h"
#include "listening/song_notifier.h"
#include "listening/suspend_inhibitor.h"
#include "platform/language.h"
#include "platform/message_boxes.h"
#include "platform/services.h"
#include "player/player.h"
#include "resources/resource_ids.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>

namespace orvo::app {

using namespace Qt::Literals::StringLiterals;
namespace text = listening::text;

namespace {

// Builds the cores for song notices, the song log, the suspend block, the sleep timer and the
// alarm, and connects them to the radio. What the keeper and player report is sent on as this
// object's own signals, the cores take it from there, and what they ask for goes back to the
// keeper and the player's settings. The constructor makes the cores first, then the connections,
// then the menu items, and last replays the present state, since each step needs the ones before
// it. Menu commands change the cores directly, and choices that must last go through save() into
// the settings file.
constexpr int kMenuBarPosFile = 0;
// Positions count from 0 along the menu bar. The items added here go inside these popups, so they
// don't move the popups themselves.
constexpr int kMenuBarPosPlaying = 2;
constexpr int kMenuBarPosSetting = 5;

} // namespace

// The initialisers run in the order the header declares the members, and that order matters:
// m_clock may refer to m_ownClock, and settingsFile() needs m_dataFolder already filled when
// m_settings is read. With a clock passed in, m_ownClock stays null and the caller's clock must
// outlive this object.
ListeningWiring::ListeningWiring(COrvoRadio2Dlg& window, playback::StationKeeper& keeper, player::Player& player,
                                 platform::Services& services, document::DataFolder dataFolder, QDBusConnection bus,
                                 const listening::Clock* clock, QObject* parent)
    : QObject(parent), m_window(window), m_keeper(keeper), m_player(player), m_services(services),
      m_dataFolder(std::move(dataFolder)),
      m_ownClock(clock == nullptr ? std::make_unique<listening::SystemClock>() : nullptr),
      m_clock(clock == nullptr ? *m_ownClock : *clock), m_settings(listening::readListeningSettings(settingsFile()))
{
    const QString applicationId = QString::fromLatin1(desktop::kApplicationId);
    m_desktopNotifications = std::make_unique<listening::DesktopNotifications>(bus, u"OrvoRadio 2"_s, applicationId);
    m_notifier = std::make_unique<listening::SongNotifier>(m_clock, *m_desktopNotifications, applicationId);
    // Set before any signal can reach the notifier, so a listener who turned notices off gets none
    // for the station taken up at the end of this constructor.
    m_notifier->setEnabled(m_settings.notifications);
    m_inhibitor = std::make_unique<listening::SuspendInhibitor>(bus, applicationId, u"Playing the radio"_s);
    m_songLog =
        std::make_unique<listening::SongLog>(m_dataFolder.filePath(QString::fromLatin1(listening::kSongLogFileName)));
    connect(m_songLog.get(), &listening::SongLog::failed, this,
            [](const QString& error) { qWarning("orvoradio2: songs heard are not kept: %s", qUtf8Printable(error)); });
    m_logger = std::make_unique<listening::SongLogger>(m_clock);
    m_sleepTimer = std::make_unique<listening::SleepTimer>(m_clock);
    m_alarm = std::make_unique<listening::AlarmClock>(m_clock);

    // The cores are connected before takeUpKeeper() emits anything; a signal sent earlier would be
    // lost to them.
    connectCores();
    connectToKeeper();
    addMenuItems();
    // The tray's menu is where a listener who left the window sets the timer for the night.
    if (QMenu* tray = m_window.trayPopup()) {
        addTrayItems(*tray);
    }
    // A tray menu loaded from now on gets the same items. The block above serves a menu that was
    // there before this connection was made.
    connect(&m_window, &COrvoRadio2Dlg::trayMenuLoaded, this, [this](QMenu* tray) { addTrayItems(*tray); });
    // Start-up gave the player its station before this was made: take it up from where it is.
    takeUpKeeper();
    // Comes after addMenuItems(), because showNextAlarm() does nothing while there is no Alarm
    // item to write the next ring on.
    m_alarm->setSettings(m_settings.alarm);
}

// The local pointer deletes the window at the end of this body, while m_songLog and the functions
// the window was given are still good; the members go only after that. If the window was closed
// before, the QPointer is null and nothing is deleted.
ListeningWiring::~ListeningWiring()
{
    // The window shows the log that goes with this; it does not outlive it (its parent, the main
    // window, would delete it later).
    const std::unique_ptr<listening::SongLogWindow> window(m_songLogWindow.data());
}

resources::Language ListeningWiring::language() const
{
    return m_services.locale.language();
}

QString ListeningWiring::settingsFile() const
{
    return m_dataFolder.filePath(QString::fromLatin1(listening::kListeningFileName));
}

// The one place that says where the listening functions hear from and act on.
void ListeningWiring::connectToKeeper()
{
    // The reason for the choice is dropped here, so the cores treat a station picked by the user,
    // by the alarm or from the song log alike.
    connect(&m_keeper, &playback::StationKeeper::stationChosen, this,
            [this](const playback::ChosenStation& station, playback::Why) {
                emit stationChosen(station.address, station.name);
            });
    connect(&m_keeper, &playback::StationKeeper::playingChanged, this, &ListeningWiring::playingChanged);
    // The song alone: the keeper's title falls back to the station's name, which is no song.
    connect(&m_keeper, &playback::StationKeeper::titleChanged, this, [this] {
        // The name goes out before the title, so the notifier and the logger know the station's
        // own name when the song arrives. An empty name is not sent, and what they had stays.
        if (const QString own = m_player.stationName(); !own.isEmpty()) {
            emit stationNamed(own);
        }
        emit titleChanged(m_player.streamTitle());
    });
    // The volume goes straight to the sleep timer and not through a signal of this object. The
    // timer is also the connection's context, so the lambda is not run once the timer is gone.
    connect(&m_player, &player::Player::audioChanged, m_sleepTimer.get(),
            [this](bool, int volume) { m_sleepTimer->onVolumeChanged(volume); });
}

// Sends the state at this moment through the same signals that later changes use, so the cores
// need no separate start-up path. With no station chosen the first signal is left out; with
// nothing playing, so are the name and the title.
void ListeningWiring::takeUpKeeper()
{
    const playback::ChosenStation& current = m_keeper.current();
    if (!current.address.isEmpty()) {
        emit stationChosen(current.address, current.name);
    }
    if (m_keeper.isPlaying()) {
        emit playingChanged(true);
        if (const QString own = m_player.stationName(); !own.isEmpty()) {
            emit stationNamed(own);
        }
        emit titleChanged(m_player.streamTitle());
    }
}

// Shared by the alarm and the song log window, which differ only in the reason they pass on.
void ListeningWiring::playStation(const QString& address, const QString& name, playback::Why why)
{
    m_keeper.play({address, name, {}}, why); // ends a held stop; the reconnect keeps it going
}

void ListeningWiring::stopAsUser()
{
    m_keeper.stop(); // holds, as Playing › Stop does
}

// Goes to the desktop directly and not through m_notifier, so the song notifications setting does
// not silence it.
void ListeningWiring::announce(const QString& text)
{
    m_desktopNotifications->show(
        {u"OrvoRadio 2"_s, listening::bodyText(text), QString::fromLatin1(desktop::kApplicationId)});
}

void ListeningWiring::setVolume(int volume)
{
    m_player.settings().setVolume(volume);
}

// Qt calls directly connected slots in the order they were connected, so for each signal the
// notifier hears before the logger. The logger does not write songs itself: it emits songHeard,
// and the song log adds them.
void ListeningWiring::connectCores()
{
    using listening::SongLogger;
    using listening::SongNotifier;
    using listening::SuspendInhibitor;
    connect(this, &ListeningWiring::stationChosen, m_notifier.get(), &SongNotifier::onStationChosen);
    connect(this, &ListeningWiring::titleChanged, m_notifier.get(), &SongNotifier::onTitleChanged);
    connect(this, &ListeningWiring::stationNamed, m_notifier.get(), &SongNotifier::onStationNamed);
    connect(this, &ListeningWiring::playingChanged, m_notifier.get(), &SongNotifier::onPlayingChanged);
    connect(this, &ListeningWiring::playingChanged, m_inhibitor.get(), &SuspendInhibitor::onPlayingChanged);
    connect(this, &ListeningWiring::stationChosen, m_logger.get(), &SongLogger::onStationChosen);
    connect(this, &ListeningWiring::titleChanged, m_logger.get(), &SongLogger::onTitleChanged);
    connect(this, &ListeningWiring::stationNamed, m_logger.get(), &SongLogger::onStationNamed);
    connect(this, &ListeningWiring::playingChanged, m_logger.get(), &SongLogger::onPlayingChanged);
    connect(m_logger.get(), &SongLogger::songHeard, m_songLog.get(), &listening::SongLog::add);

    // From here on the direction turns: these are requests from the timer and the alarm, and they
    // reach the radio only through the three verbs. The other two connections keep the status mark
    // and the Alarm item up to date.
    connect(m_sleepTimer.get(), &listening::SleepTimer::setVolume, this, &ListeningWiring::setVolume);
    connect(m_sleepTimer.get(), &listening::SleepTimer::stopRequested, this, &ListeningWiring::stopAsUser);
    connect(m_sleepTimer.get(), &listening::SleepTimer::minutesLeftChanged, this, &ListeningWiring::showSleepMinutes);
    connect(m_alarm.get(), &listening::AlarmClock::setVolume, this, &ListeningWiring::setVolume);
    connect(m_alarm.get(), &listening::AlarmClock::playRequested, this,
            [this](const QString& address, const QString& name) { playStation(address, name, playback::Why::Alarm); });
    connect(m_alarm.get(), &listening::AlarmClock::nextChanged, this, &ListeningWiring::showNextAlarm);
}

// Without a menu bar, or without one of the popups, the matching pointers stay null. The methods
// that use them later test for that, so the timer and the alarm work without their items.
void ListeningWiring::addMenuItems()
{
    QMenuBar* bar = m_window.menuBar();
    if (bar == nullptr) {
        return;
    }
    // Each after the fixed items of its menu.
    if (QMenu* file = popupAt(*bar, kMenuBarPosFile)) {
        file->addSeparator();
        file->addAction(withAccessKey(resources::text(language(), text::kSongsHeard), u'N'), this,
                        [this] { openSongLog(); });
    }
    if (QMenu* playing = popupAt(*bar, kMenuBarPosPlaying)) {
        playing->addSeparator();
        QMenu* sleep = playing->addMenu(withAccessKey(resources::text(language(), text::kSleepTimer), u'L'));
        m_sleepMenu = sleep;
        // An action group is exclusive unless told otherwise: checking one choice unchecks the one
        // before, across Off, the fixed minutes and the free entry.
        m_sleepChoices = new QActionGroup(sleep);
        m_sleepOff =
            sleep->addAction(resources::text(language(), text::kSleepOff), this, [this] { chooseSleepMinutes(0); });
        m_sleepOff->setCheckable(true);
        m_sleepOff->setChecked(true);
        m_sleepChoices->addAction(m_sleepOff);
        // The loop's value is captured by copy, so each item keeps its own minutes. Choosing the
        // item that is already checked still triggers it and starts the timer afresh.
        for (const int minutes : listening::kSleepChoices) {
            QAction* item = sleep->addAction(resources::text(language(), text::kSleepMinutes).arg(minutes), this,
                                             [this, minutes] { chooseSleepMinutes(minutes); });
            item->setCheckable(true);
            item->setData(minutes);
            m_sleepChoices->addAction(item);
        }
        m_sleepOther =
            sleep->addAction(resources::text(language(), text::kSleepOther), this, [this] { askSleepMinutes(); });
        m_sleepOther->setCheckable(true);
        m_sleepChoices->addAction(m_sleepOther);
        m_alarmItem = playing->addAction(alarmItemText(), this, [this] { openAlarmDialog(); });
    }
    if (QMenu* setting = popupAt(*bar, kMenuBarPosSetting)) {
        setting->addSeparator();
        m_notificationsItem =
            setting->addAction(withAccessKey(resources::text(language(), text::kSongNotifications), u'N'));
        m_notificationsItem->setCheckable(true);
        // The check mark is set before toggled is connected. The other way round, a stored "on"
        // would run setNotificationsOn() and write the settings file at every start.
        m_notificationsItem->setChecked(m_settings.notifications);
        connect(m_notificationsItem, &QAction::toggled, this, &ListeningWiring::setNotificationsOn);
    }
}

void ListeningWiring::addTrayItems(QMenu& tray)
{
    // Null when the Playing popup was not found; the tray then gets neither the separator nor the
    // submenu.
    if (m_sleepMenu != nullptr) {
        tray.addSeparator();
        tray.addAction(m_sleepMenu->menuAction()); // the same choices, checked alike in both menus
    }
}

listening::SongLogWindow* ListeningWiring::openSongLog()
{
    // One window at a time: a second request brings the open one forward, also out of a minimised
    // state. Closing deletes it, which sets the QPointer to null, so the next request builds a new
    // one.
    if (m_songLogWindow != nullptr) {
        m_songLogWindow->showNormal();
        m_songLogWindow->raise();
        m_songLogWindow->activateWindow();
        return m_songLogWindow;
    }
    listening::SongLogWindowParts parts{
        *m_songLog,
        m_services,
        language(),
        [this](const QString& title) {
            // Read when asked: the address is a setting the user may have changed in the file.
            const auto now = listening::readListeningSettings(settingsFile());
            return listening::webSearchAddress(now.webSearch, title);
        },
        [this](const QString& address, const QString& name) { playStation(address, name, playback::Why::History); },
    };
    m_songLogWindow = new listening::SongLogWindow(std::move(parts), &m_window);
    m_songLogWindow->setAttribute(Qt::WA_DeleteOnClose);
    m_songLogWindow->show();
    return m_songLogWindow;
}

// Favorites are read from their file at each opening, so the list offered is the one last saved.
// AlarmStation takes the name first and the address second, the reverse of playStation().
void ListeningWiring::openAlarmDialog()
{
    QList<listening::AlarmStation> favorites;
    for (const auto& station : favorites::ReadFavorites(m_dataFolder.file(favorites::kFavoritesFileName))) {
        favorites.append({station.name, station.address});
    }
    const listening::AlarmStation current{m_keeper.current().name, m_keeper.current().address};
    auto* dialog = new listening::AlarmDialog(
        m_alarm->settings(), current, favorites, m_clock, language(),
        [this](const listening::AlarmSettings& alarm) { setAlarm(alarm); }, &m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

// m_settings is changed first because save() takes the alarm from there. The clock gets the new
// alarm before the file is written, so it holds for this run even when saving fails.
void ListeningWiring::setAlarm(const listening::AlarmSettings& alarm)
{
    m_settings.alarm = alarm;
    m_alarm->setSettings(alarm);
    save();
}

// Zero or less means Off. The display is refreshed here directly, so the check mark and the status
// mark are right at once, whether or not the timer reports a change.
void ListeningWiring::chooseSleepMinutes(int minutes)
{
    if (minutes <= 0) {
        m_sleepTimer->cancel();
    } else {
        m_sleepTimer->start(minutes);
    }
    showSleepMinutes(m_sleepTimer->minutesLeft());
}

void ListeningWiring::askSleepMinutes()
{
    // Not a modal run: the player and the timers go on while the user types.
    auto* dialog = new QInputDialog(&m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setInputMode(QInputDialog::IntInput);
    dialog->setWindowTitle(resources::text(language(), text::kSleepTimer));
    dialog->setLabelText(resources::text(language(), text::kSleepPrompt));
    // The range starts at 1, so nothing typed here can mean Off. It is set before the value,
    // because a value outside the range in force would be cut to fit.
    dialog->setIntRange(1, listening::kMaxSleepMinutes);
    dialog->setIntValue(m_sleepTimer->isRunning() ? m_sleepTimer->minutesLeft() : 20);
    dialog->setOkButtonText(resources::text(language(), text::kOk));
    dialog->setCancelButtonText(resources::text(language(), text::kCancel));
    connect(dialog, &QInputDialog::intValueSelected, this, &ListeningWiring::chooseSleepMinutes);
    // Cancel keeps what ran before, and its check mark.
    connect(dialog, &QInputDialog::rejected, this, [this] { showSleepMinutes(m_sleepTimer->minutesLeft()); });
    // open() returns at once, so the dialog must live on the heap; it deletes itself when closed,
    // and the answer comes through the signals connected above.
    dialog->open();
}

// Runs at each change of the minutes left. With 30 left the status mark carries 30 and the chosen
// item stays checked; with 0 the mark is emptied and Off is checked. The mark is set even when
// there is no sleep menu.
void ListeningWiring::showSleepMinutes(int minutes)
{
    m_window.setStatusMark(minutes > 0 ? resources::text(language(), text::kSleepMark).arg(minutes) : QString());
    if (m_sleepChoices == nullptr) {
        return;
    }
    if (minutes <= 0) {
        m_sleepOff->setChecked(true);
        return;
    }
    // The item the user chose stays checked as the minutes run down.
    const QAction* checked = m_sleepChoices->checkedAction();
    // A timer running while Off is checked was not started from one of the fixed items, so the
    // free entry stands for it. setChecked() does not emit triggered, so this neither restarts the
    // timer nor opens the dialog.
    if (checked == m_sleepOff || checked == nullptr) {
        m_sleepOther->setChecked(true);
    }
}

QString ListeningWiring::alarmItemText() const
{
    return withAccessKey(resources::text(language(), text::kAlarmItem), u'R');
}

void ListeningWiring::showNextAlarm()
{
    if (m_alarmItem == nullptr) {
        return;
    }
    const std::optional<QDateTime> next = m_alarm->next();
    // The text is built anew from the bare item text each time, so an earlier ring time is
    // replaced and not added to. With no ring ahead the bare text remains.
    m_alarmItem->setText(next ? alarmItemText() + u"  ("_s + listening::nextRingText(next, language()) + u')'
                              : alarmItemText());
}

void ListeningWiring::setNotificationsOn(bool on)
{
    m_settings.notifications = on;
    m_notifier->setEnabled(on);
    save();
}

// Only the two values changed here are laid over what the file holds. If the user edits the web
// search address while the radio runs and then turns notifications off, the new address is written
// back and not the one read at start.
void ListeningWiring::save()
{
    const QString file = settingsFile();
    // Read again first: the web search address is written by the user's editor, not by us.
    listening::ListeningSettings onDisk = listening::readListeningSettings(file);
    onDisk.notifications = m_settings.notifications;
    onDisk.alarm = m_settings.alarm;
    // A file we cannot read (the user's editing gone wrong) is kept aside, never written over.
    QString keptAs;
    if (listening::isForeignListeningFile(file)) {
        const document::BackupCopy copy = document::keepBackupCopy(file);
        // Without a copy nothing is written, so the user's file stays as it is. The change still
        // holds in m_settings for this run, and the next save tries again.
        if (!copy.result) {
            m_services.messages.show(&m_window,
                                     resources::text(language(), text::kSaveFailed).arg(file, copy.result.error));
            return;
        }
        keptAs = copy.name;
    }
    const document::SaveResult saved = listening::saveListeningSettings(file, onDisk);
    if (!saved) {
        m_services.messages.show(&m_window, resources::text(language(), text::kSaveFailed).arg(file, saved.error));
    } else if (!keptAs.isEmpty()) {
        // The user is told of the kept copy only once the new file is written; a failed save shows
        // its own message instead.
        m_services.messages.show(&m_window, document::foreignFileKeptText(file, keptAs));
    }
}

} // namespace orvo::app
