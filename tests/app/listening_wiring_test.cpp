// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The listening functions as the main window carries them: their menu items after the fixed
// ones, the sleep timer's stop that holds, the alarm that ends it, the song log fed by the
// player, the settings kept in their own file. Over the fake player, with the clock in hand.
#include "app/listening_wiring.h"
#include "app/main_menu.h"
#include "app/menu_keys.h"
#include "listening/alarm.h"
#include "listening/fake_clock.h"
#include "listening/sleep_timer.h"
#include "listening/song_log.h"
#include "listening/song_log_window.h"
#include "listening/song_logger.h"
#include "listening/song_table_model.h"
#include "main_window_fixture.h"
#include "player/player.h"
#include "resources/resource_ids.h"

#include <QAction>
#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using orvo::app::ListeningWiring;

namespace orvo::test {
namespace {

// Tests how the listening functions behave once joined to a main window, a station keeper and a
// fake player. Each case starts the window through the fixture, then builds the wiring over it, so
// that menu actions, keeper calls and player status changes reach the sleep timer, the alarm and
// the song log. Time moves only when a case advances the shared fake clock and ticks the parts
// that read it. Results are read back from menus, the tray tip, the fake player's recorded calls
// and files in the data folder. The settings file has to be in place before the wiring is made,
// and the window has to exist first because the wiring takes references to it and the keeper.
const QString kStation = u"http://127.0.0.1:8000/jazz.mp3"_s;
constexpr qint64 kMinute = 60'000;

class ListeningWiringTest : public MainWindowTest {
protected:
    void startAll(int localeId = resources::kLocaleEnUs)
    {
        // The song log's web search stays on this machine.
        writeFile(u"Listening.json"_s, R"({"webSearch": "http://127.0.0.1/search?q=%s"})");
        start(localeId);
        // A QDBusConnection made from a name that was never connected is simply not connected, so
        // the cases run without a session bus.
        wiring = std::make_unique<ListeningWiring>(*window, *keeper, player, fakes.services(), dataFolder(),
                                                   QDBusConnection(u"no bus"_s), &clock);
    }
    // Asks the keeper for the station, then reports the playing status on the player's behalf,
    // since the cases drive the fake player's status themselves.
    void playStation(const QString& address = kStation)
    {
        keeper->play({address, {}, {}}, playback::Why::OpenUrl);
        player.changeStatus(player::kPlaying, u"Playing"_s);
    }
    // Moves the clock on, ticking the sleep timer and the alarm as their timers would.
    void run(qint64 ms)
    {
        // Time goes in half-second steps with the clock moved before each tick, so a moment that
        // falls at the very end of the span is still seen by the last tick. A span that is not a
        // multiple of 500 is rounded up: 700 ms advances the clock by 1000.
        for (qint64 done = 0; done < ms; done += 500) {
            clock.advanceMs(500);
            wiring->sleepTimer().tick();
            wiring->alarmClock().tick();
        }
    }
    // Gives a menu as the user reads it, without access-key marks, and with a dash for each
    // separator so that expected lists can show the grouping too.
    QStringList texts(const QMenu& menu) const
    {
        QStringList list;
        for (const QAction* action : menu.actions()) {
            list.append(action->isSeparator() ? u"-"_s : app::shownMenuText(action->text()));
        }
        return list;
    }

    // A Monday, two minutes before the 07:00 alarm used below. The clock is declared ahead of the
    // wiring that holds its address, so it is destroyed after it.
    FakeClock clock{QDateTime(QDate(2027, 1, 4), QTime(6, 58))};
    std::unique_ptr<ListeningWiring> wiring;
};

TEST_F(ListeningWiringTest, NewItemsComeAfterTheFixedOnesOfTheirMenus)
{
    startAll();
    QMenu* file = app::popupAt(*window->menuBar(), 0);
    QMenu* playing = app::popupAt(*window->menuBar(), 2);
    QMenu* setting = app::popupAt(*window->menuBar(), 5);
    ASSERT_TRUE(file && playing && setting);
    EXPECT_EQ(texts(*file).mid(0, 4), (QStringList{u"Open Url"_s, u"Mini"_s, u"History"_s, u"Exit"_s}));
    EXPECT_EQ(texts(*file).mid(4), (QStringList{u"-"_s, u"Songs Heard..."_s}));
    EXPECT_EQ(texts(*playing).mid(0, 5), (QStringList{u"Stop"_s, u"Play"_s, u"Mute"_s, u"Next Station"_s, u"Mode"_s}));
    // Five fixed items fill positions 0 to 4, the separator is 5, the sleep timer 6 and the alarm
    // 7. Other cases reach the sleep choices by that position 6.
    EXPECT_EQ(texts(*playing).mid(5, 2), (QStringList{u"-"_s, u"Sleep Timer"_s}));
    // Only the start is compared because the alarm item can carry its next ring time after the
    // name.
    EXPECT_TRUE(texts(*playing).at(7).startsWith(u"Alarm..."_s));
    EXPECT_EQ(texts(*playing->actions().at(6)->menu()),
              (QStringList{u"Off"_s, u"15 min"_s, u"30 min"_s, u"45 min"_s, u"60 min"_s, u"90 min"_s, u"Other..."_s}));
    // Counted from the end, so the check does not depend on how many fixed items the menu has.
    EXPECT_EQ(texts(*setting).mid(texts(*setting).size() - 2), (QStringList{u"-"_s, u"Song Notifications"_s}));
    // The settings file written at the start says nothing of notifications, so this is the
    // default.
    EXPECT_TRUE(setting->actions().constLast()->isChecked());
}

// The items added to a menu reach the keyboard as the fixed ones do: each with an access key of
// its own in its menu, in both languages, none a letter that Alt holds for a global hotkey.
TEST_F(ListeningWiringTest, NewItemsHaveAccessKeysOfTheirOwn)
{
    for (const int locale : {resources::kLocaleEnUs, resources::kLocaleZhCn}) {
        SCOPED_TRACE(locale);
        startAll(locale);
        for (const int position : {0, 2, 5}) {
            QString keys;
            for (const QAction* action : app::popupAt(*window->menuBar(), position)->actions()) {
                // The history placeholder is recognised by the command number in its action data
                // and is left out of the access key check.
                if (action->isSeparator() || action->data().toInt() == resources::ID_HISTORY_PLACEHOLDER) {
                    continue;
                }
                // The raw text is needed here, as the mark for the access key is still in it. For
                // "&Stop" the sequence is Alt+S, and its key part without the modifier is the
                // letter S. Text without a mark gives an empty sequence.
                const QKeySequence key = QKeySequence::mnemonic(action->text());
                ASSERT_FALSE(key.isEmpty()) << action->text().toStdString();
                const QChar letter = QChar(key[0].key()).toUpper();
                EXPECT_FALSE(u"ASWZXC"_s.contains(letter)) << action->text().toStdString();
                EXPECT_FALSE(keys.contains(letter)) << action->text().toStdString();
                keys.append(letter);
            }
        }
    }
}

TEST_F(ListeningWiringTest, ChineseSystemGetsChineseItems)
{
    startAll(resources::kLocaleZhCn);
    QMenu* playing = app::popupAt(*window->menuBar(), 2);
    EXPECT_EQ(texts(*app::popupAt(*window->menuBar(), 0)).constLast(), u"听过的歌曲..."_s);
    EXPECT_EQ(texts(*playing).at(6), u"睡眠定时"_s);
    EXPECT_EQ(texts(*playing->actions().at(6)->menu()).at(1), u"15 分钟"_s);
    EXPECT_EQ(texts(*app::popupAt(*window->menuBar(), 5)).constLast(), u"歌曲通知"_s);
}

// A listener in the tray sets the timer from there: after the tray's fixed items, the same
// choices as in Playing, whether the tray's menu was made before or after the listening part.
TEST_F(ListeningWiringTest, TrayMenuOffersTheSleepTimerAfterItsFixedItems)
{
    for (const bool trayMenuFirst : {false, true}) {
        SCOPED_TRACE(trayMenuFirst);
        if (trayMenuFirst) {
            // Here the tray menu is built by the right click before any wiring exists, so the
            // wiring has to add its items to a menu already made.
            start(resources::kLocaleEnUs);
            tray.emitRightButtonDown(QPoint(10, 10));
            window->trayPopup()->hide();
            wiring = std::make_unique<ListeningWiring>(*window, *keeper, player, fakes.services(), dataFolder(),
                                                       QDBusConnection(u"no bus"_s), &clock);
        } else {
            startAll();
            tray.emitRightButtonDown(QPoint(10, 10));
            window->trayPopup()->hide();
        }
        QMenu* popup = window->trayPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(texts(*popup), (QStringList{u"Favorite"_s, u"Show Window"_s, u"Stop"_s, u"Mute"_s, u"Exit"_s, u"-"_s,
                                              u"Sleep Timer"_s}));
        QMenu* sleep = popup->actions().constLast()->menu();
        ASSERT_NE(sleep, nullptr);
        playStation();
        sleep->actions().at(2)->trigger(); // 30 min
        // The choice was made in the tray, yet the mark is looked for in the Playing menu: both
        // submenus have to show the same state.
        EXPECT_TRUE(app::popupAt(*window->menuBar(), 2)->actions().at(6)->menu()->actions().at(2)->isChecked());
        EXPECT_TRUE(tray.tip.startsWith(u"\u23FE 30 min "_s)) << tray.tip.toStdString();
        // This wiring refers to the current window and keeper, so it is dropped before the next
        // pass starts again.
        wiring.reset();
    }
}

// The sleep timer's end is the user's stop: it holds through the reconnect check, and the volume
// is back for the next play.
TEST_F(ListeningWiringTest, SleepTimerShowsMinutesFadesAndStopsAsTheUserDoes)
{
    startAll();
    playStation();
    player.settings().setVolume(70);
    wiring->chooseSleepMinutes(15);
    EXPECT_TRUE(tray.tip.startsWith(u"\u23FE 15 min Now Playing.."_s)) << tray.tip.toStdString();
    // The tray tip was right at once, while the window title is compared after a status check
    // tick.
    statusCheck->tick();
    EXPECT_TRUE(window->windowTitle().startsWith(u"\u23FE 15 min "_s)) << window->windowTitle().toStdString();

    run(14 * kMinute);
    player.changeStatus(player::kPlaying, u"Playing"_s);
    EXPECT_TRUE(tray.tip.startsWith(u"\u23FE 1 min "_s)) << tray.tip.toStdString();
    // With a full minute left the fade has not begun.
    EXPECT_EQ(player.settings().volume(), 70);
    // Leaves 15 seconds of the 15 minutes, inside the fade: the volume is lower but not yet zero,
    // and the player has not been stopped.
    run(kMinute - 15'000);
    EXPECT_LT(player.settings().volume(), 70);
    EXPECT_GT(player.settings().volume(), 0);
    EXPECT_EQ(player.stopCalls(), 0);
    // Passes the end by one second, 14:00 + 0:45 + 0:16 = 15:01. A single stop is expected, though
    // ticks go on after the end.
    run(16'000);
    EXPECT_EQ(player.stopCalls(), 1);
    EXPECT_TRUE(keeper->isStopHeld());
    EXPECT_EQ(player.settings().volume(), 70);
    player.changeStatus(player::kStopped, u"Stopped"_s);
    EXPECT_FALSE(tray.tip.contains(u"\u23FE"_s));

    // Emptying the recorded calls first means that any address found after the reconnect check
    // could only come from that check.
    player.clearCalls();
    reconnectCheck->tick();
    EXPECT_TRUE(player.urls().isEmpty());
}

TEST_F(ListeningWiringTest, OffEndsTheTimerAndAStationChosenKeepsIt)
{
    startAll();
    playStation();
    wiring->chooseSleepMinutes(30);
    playStation(u"http://127.0.0.1:8000/other.mp3"_s);
    EXPECT_TRUE(wiring->sleepTimer().isRunning());
    // Zero minutes is the Off choice.
    wiring->chooseSleepMinutes(0);
    EXPECT_FALSE(wiring->sleepTimer().isRunning());
    EXPECT_FALSE(tray.tip.contains(u"\u23FE"_s));
    // One minute longer than the 30 chosen, so a timer still running would have stopped the
    // player.
    run(31 * kMinute);
    EXPECT_EQ(player.stopCalls(), 0);
}

TEST_F(ListeningWiringTest, AlarmEndsAHeldStopAndPlaysItsStationRisingFromNothing)
{
    startAll();
    playStation();
    window->onMenuCommand(resources::ID_PLAYING_STOP);
    ASSERT_TRUE(keeper->isStopHeld());
    // Differs from the alarm's 80, so the final volume shows that the alarm's own setting was
    // applied.
    player.settings().setVolume(20);
    listening::AlarmSettings alarm;
    alarm.enabled = true;
    alarm.time = QTime(7, 0);
    alarm.days = listening::kEveryDay;
    alarm.address = u"http://127.0.0.1:8000/morning.mp3"_s;
    alarm.name = u"Morning"_s;
    alarm.volume = 80;
    wiring->setAlarm(alarm);
    player.clearCalls();
    // From 06:58 to 07:00 exactly, so the alarm rings on the last tick. The next minute gives the
    // volume time to rise.
    run(2 * kMinute);
    EXPECT_FALSE(keeper->isStopHeld());
    EXPECT_EQ(keeper->current().address, alarm.address);
    ASSERT_FALSE(player.urls().isEmpty());
    EXPECT_EQ(player.urls().constLast(), alarm.address);
    run(kMinute);
    EXPECT_EQ(player.settings().volume(), 80);
}

TEST_F(ListeningWiringTest, AlarmAndSwitchSurviveARestartInTheirOwnFile)
{
    startAll();
    listening::AlarmSettings alarm;
    alarm.enabled = true;
    alarm.time = QTime(6, 15);
    // Bit 0 of the day mask is Monday, so bit 1 is Tuesday alone, the day after the clock's date.
    alarm.days = 1 << 1;
    alarm.address = kStation;
    wiring->setAlarm(alarm);
    // The menu says when it rings.
    EXPECT_EQ(app::shownMenuText(app::popupAt(*window->menuBar(), 2)->actions().constLast()->text()),
              u"Alarm...  (Rings next Tuesday 06:15)"_s);
    wiring->setNotificationsOn(false);
    const QByteArray config = readFile(u"Config.xml"_s);
    // Dropped explicitly because the assignment below would build the second wiring while the
    // first was still alive, with both on the same settings file.
    wiring.reset();
    wiring = std::make_unique<ListeningWiring>(*window, *keeper, player, fakes.services(), dataFolder(),
                                               QDBusConnection(u"no bus"_s), &clock);
    EXPECT_EQ(wiring->alarmClock().settings(), alarm);
    EXPECT_EQ(wiring->alarmClock().next(), QDateTime(QDate(2027, 1, 5), QTime(6, 15)));
    EXPECT_FALSE(wiring->settings().notifications);
    EXPECT_EQ(wiring->settings().webSearch, u"http://127.0.0.1/search?q=%s"_s); // the user's, kept
    // Readable and writable by the owner alone. Qt reports the owner's rights a second time as
    // those of the current user.
    EXPECT_EQ(QFileInfo(dataFolder().filePath(u"Listening.json"_s)).permissions(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_EQ(readFile(u"Config.xml"_s), config);
}

// Start-up gives the player its station before the window and this wiring are made.
TEST_F(ListeningWiringTest, StationStartUpGaveThePlayerIsTakenUp)
{
    startedAddress = kStation;
    // The player is already playing before the wiring can hear any change from it, so the wiring
    // has to read the station and title from the player's present state.
    player.setUrl(kStation);
    player.setTitle(u"Already playing"_s);
    player.setStreamTitle(u"Already playing"_s);
    player.setPlayState(player::kPlaying);
    startAll();
    QSignalSpy added(&wiring->songLog(), &listening::SongLog::added);
    clock.advanceMs(listening::kHeardAfterMs);
    wiring->songLogger().tick();
    // The wait counts only a signal that arrives during it, so the log has to report the song
    // through the event loop after the tick returns.
    ASSERT_TRUE(added.wait(5000));
    const auto song = added.at(0).at(0).value<listening::SongRecord>();
    EXPECT_EQ(song.title, u"Already playing"_s);
    EXPECT_EQ(song.address, kStation);
}

// A settings file the program cannot read is the user's editing gone wrong: it is kept aside.
TEST_F(ListeningWiringTest, UnreadableSettingsFileIsKeptAsideBeforeASave)
{
    startAll();
    fakes.messages.clear(); // the start's greeting
    // Broken only after the start, so the wiring already holds good settings in memory and meets
    // the unreadable file when it saves.
    writeFile(u"Listening.json"_s, "{ \"webSearch\": \"https://127.0.0.1/?q=%s\", oops");
    wiring->setNotificationsOn(false);
    const QDir folder(dataFolder().path());
    // The question mark demands at least one more character after the name, so the pattern finds
    // the copy set aside but not the live file.
    const QStringList kept = folder.entryList({u"Listening.json?*"_s}, QDir::Files);
    ASSERT_EQ(kept.size(), 1) << folder.entryList(QDir::Files).join(u' ').toStdString();
    EXPECT_TRUE(readFile(kept.first()).contains("oops"));
    // The new file has to be readable again and carry the value just set.
    EXPECT_FALSE(listening::readListeningSettings(dataFolder().filePath(u"Listening.json"_s)).notifications);
    ASSERT_EQ(fakes.messages.shown().size(), 1);
    EXPECT_TRUE(fakes.messages.shown().first().text.contains(kept.first()));
}

TEST_F(ListeningWiringTest, TitlesThePlayerShowsGoIntoTheSongLogAndItsWindow)
{
    startAll();
    writeFile(u"Favorites.xml"_s, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OrvoRadio>"
                                  "<Station title=\"Jazz FM\" url=\"\"><Source>" +
                                      kStation.toUtf8() + "</Source></Station></OrvoRadio>\n");
    keeper->play({kStation, u"Jazz FM"_s, {}}, playback::Why::Favorite);
    player.setTitle(kStation); // no title yet: the player shows the address
    player.changeStatus(player::kPlaying, u"Playing"_s);
    player.setTitle(u"Miles Davis - So What"_s);
    player.setStreamTitle(u"Miles Davis - So What"_s);
    player.changeStatus(player::kPlaying, u"Playing: Miles Davis - So What"_s);
    // Set up before the clock moves, so that the one song reported is the title that has been
    // playing for the whole required time, not the address shown earlier.
    QSignalSpy added(&wiring->songLog(), &listening::SongLog::added);
    clock.advanceMs(listening::kHeardAfterMs);
    wiring->songLogger().tick();
    ASSERT_TRUE(added.wait(5000));
    const auto song = added.at(0).at(0).value<listening::SongRecord>();
    EXPECT_EQ(song.title, u"Miles Davis - So What"_s);
    EXPECT_EQ(song.station, u"Jazz FM"_s);
    EXPECT_EQ(song.address, kStation);
    EXPECT_TRUE(QFileInfo::exists(dataFolder().filePath(u"SongsHeard.sqlite"_s)));

    listening::SongLogWindow* log = wiring->openSongLog();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(wiring->openSongLog(), log); // one window
    QSignalSpy shown(log, &listening::SongLogWindow::songsShown);
    // The window may have loaded its rows before the spy was attached. In that case the wait runs
    // out and the row count decides.
    ASSERT_TRUE(shown.wait(5000) || log->model().rowCount() == 1);
    // The search and the playing below work on the table's current row, so one is chosen first.
    log->table().setCurrentIndex(log->model().index(0, listening::SongTableModel::Title));
    log->searchWeb();
    // The title takes the place of %s in the address from the settings file, with each space
    // encoded as %20.
    EXPECT_EQ(fakes.shell.opened, QStringList{u"http://127.0.0.1/search?q=Miles%20Davis%20-%20So%20What"_s});
    // A held stop is set first, to show that playing from the log counts as the user's own choice
    // and ends it.
    window->onMenuCommand(resources::ID_PLAYING_STOP);
    log->playStation();
    EXPECT_FALSE(keeper->isStopHeld());
    EXPECT_EQ(player.urls().constLast(), kStation);
}

} // namespace
} // namespace orvo::test
