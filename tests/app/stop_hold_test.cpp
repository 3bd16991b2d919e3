// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every way the window, its tray menu, its hotkeys and the desktop's remote offer to stop, or to
// ask for sound again, reaches the station keeper; the hold itself is the keeper's
// (tests/playback/station_keeper_test.cpp).
#include "app/desktop_remote.h"
#include "app/main_menu.h"
#include "app/main_window_fixture.h"
#include "desktop/mpris_adaptors.h"
#include "desktop/mpris_service.h"
#include "resources/resource_ids.h"
#include "settings/session_history.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace orvo::test {
namespace {

const QString kCurrent = u"http://127.0.0.1:1/current.mp3"_s;

// Hotkeys on, two favorites, one History title, one OverTime entry: every way to stop or to
// choose a station is there.
const QByteArray kConfig = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OrvoRadio>\n<General>\n"
                           "<EnableHotKey>true</EnableHotKey>\n</General>\n<Session title=\"Two\"/>\n</OrvoRadio>\n";
const QByteArray kFavorites = "<OrvoRadio><Station title=\"One\" url=\"\"><Source>http://one/</Source></Station>"
                              "<Station title=\"Two\" url=\"\"><Source>http://two/</Source></Station></OrvoRadio>";
const QByteArray kPlaylist =
    "<OrvoRadio><Playlist1><Station Name=\"a\">http://entry/</Station></Playlist1></OrvoRadio>";

// The window, its desktop remote and the real MPRIS object over it (not published: the
// adaptor's slots are called as the bus would call them).
class StopHoldTest : public MainWindowTest {
public:
    // The cases of the tables below drive the window through these.
    using MainWindowTest::keeper;
    using MainWindowTest::openUrlAnswer;
    using MainWindowTest::player;
    using MainWindowTest::window;

protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        writeFile(u"Config.xml"_s, kConfig);
        writeFile(u"Favorites.xml"_s, kFavorites);
        writeFile(u"Playlist.xml"_s, kPlaylist);
        start();
        remote = std::make_unique<app::WindowRemote>(*window, *keeper, player);
        mpris = std::make_unique<desktop::MprisService>(*remote, app::mprisDescription());
        mprisPlayer = mpris->findChild<desktop::MprisPlayerAdaptor*>();
        ASSERT_NE(mprisPlayer, nullptr);
        playAddress(kCurrent);
        player.changeStatus(player::kPlaying, u"Playing: Test Tone"_s);
        player.clearCalls();
        // The station played became the first History entry, saved on a thread of its own: once
        // it is saved, the file is the cases' own again (one History title).
        window->history().waitForSaves();
        writeFile(u"Config.xml"_s, kConfig);
    }
    void TearDown() override
    {
        mpris.reset();
        remote.reset();
        MainWindowTest::TearDown();
    }

    void tick() { reconnectCheck->tick(); }

public:
    // What the real player shows once it stopped, by a user or by a drop.
    void playerStops() { player.changeStatus(player::kStopped, u"Stopped"_s); }

    void trayCommand(const QString& text)
    {
        tray.emitRightButtonDown(QPoint(10, 10));
        QMenu* popup = window->trayPopup();
        ASSERT_NE(popup, nullptr);
        for (QAction* action : popup->actions()) {
            if (action->text() == text) {
                popup->hide();
                action->trigger();
                return;
            }
        }
        FAIL() << "no tray item " << text.toStdString();
    }
    void pressAlt(Qt::Key key)
    {
        ASSERT_TRUE(hotkeys.press(Qt::AltModifier, key));
        QCoreApplication::processEvents();
    }

    std::unique_ptr<app::WindowRemote> remote;
    std::unique_ptr<desktop::MprisService> mpris;
    desktop::MprisPlayerAdaptor* mprisPlayer = nullptr;
};

struct StopCase {
    const char* name;
    std::function<void(StopHoldTest&)> stop;
};

class EveryStop : public StopHoldTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(EveryStop, ReachesTheKeeperAndHolds)
{
    GetParam().stop(*this);
    EXPECT_EQ(player.stopCalls(), 1);
    playerStops();
    tick();
    EXPECT_TRUE(player.urls().isEmpty()) << player.urls().join(u' ').toStdString();
    EXPECT_TRUE(keeper->isStopHeld());
    EXPECT_EQ(mpris->playbackStatus(), u"Stopped"_s);
}

INSTANTIATE_TEST_SUITE_P(
    StopHold, EveryStop,
    ::testing::Values(StopCase{"AltS", [](StopHoldTest& f) { f.pressAlt(Qt::Key_S); }},
                      StopCase{
                          "PlayingMenuStop",
                          [](StopHoldTest& f) { f.window->commands().action(resources::ID_PLAYING_STOP)->trigger(); }},
                      StopCase{"TrayStop", [](StopHoldTest& f) { f.trayCommand(u"Stop"_s); }},
                      StopCase{"MprisStop", [](StopHoldTest& f) { f.mprisPlayer->Stop(); }},
                      StopCase{"MprisPause", [](StopHoldTest& f) { f.mprisPlayer->Pause(); }},
                      StopCase{"MprisPlayPauseWhilePlaying", [](StopHoldTest& f) { f.mprisPlayer->PlayPause(); }}),
    [](const auto& p) { return std::string(p.param.name); });

// A command that finds no station to play leaves the stop as it was, not a stop that the next
// check would undo.
TEST_F(StopHoldTest, ACommandThatPlaysNothingKeepsTheStopHeld)
{
    pressAlt(Qt::Key_S);
    playerStops();
    writeFile(u"Config.xml"_s, "<OrvoRadio><Session title=\"Nobody\"/></OrvoRadio>");
    window->onMenuCommand(resources::ID_HISTORY_FIRST);
    writeFile(u"Playlist.xml"_s, "<OrvoRadio><Playlist1/></OrvoRadio>");
    window->onMenuCommand(resources::ID_PLAYING_NEXTSTATION);
    tick();
    EXPECT_TRUE(player.urls().isEmpty()) << player.urls().join(u' ').toStdString();
    EXPECT_TRUE(keeper->isStopHeld());
}

struct PlayCase {
    const char* name;
    std::function<void(StopHoldTest&)> play;
    // What the player is given: an address, or (empty) its own Play, which restarts what it had.
    QString plays;
};

class EveryPlay : public StopHoldTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(EveryPlay, ReachesTheKeeperAndEndsTheHold)
{
    pressAlt(Qt::Key_S);
    playerStops();
    tick();
    ASSERT_TRUE(keeper->isStopHeld());
    player.clearCalls();

    GetParam().play(*this);
    if (GetParam().plays.isEmpty()) {
        EXPECT_EQ(player.playCalls(), 1);
        EXPECT_TRUE(player.urls().isEmpty()) << player.urls().join(u' ').toStdString();
    } else {
        EXPECT_EQ(player.urls(), QStringList{GetParam().plays});
    }
    EXPECT_FALSE(keeper->isStopHeld());
    player.changeStatus(player::kPlaying, u"Playing: Test Tone"_s);
    EXPECT_EQ(mpris->playbackStatus(), u"Playing"_s);
}

INSTANTIATE_TEST_SUITE_P(
    StopHold, EveryPlay,
    ::testing::Values(
        PlayCase{"AltA", [](StopHoldTest& f) { f.pressAlt(Qt::Key_A); }, {}},
        PlayCase{"PlayingMenuPlay",
                 [](StopHoldTest& f) { f.window->commands().action(resources::ID_PLAYING_PLAY)->trigger(); },
                 {}},
        PlayCase{"MprisPlay", [](StopHoldTest& f) { f.mprisPlayer->Play(); }, {}},
        PlayCase{"MprisPlayPauseWhileStopped", [](StopHoldTest& f) { f.mprisPlayer->PlayPause(); }, {}},
        PlayCase{"MprisOpenUri", [](StopHoldTest& f) { f.mprisPlayer->OpenUri(u"http://opened/"_s); },
                 u"http://opened/"_s},
        PlayCase{"OpenUrlOk",
                 [](StopHoldTest& f) {
                     f.openUrlAnswer = u"http://typed/"_s;
                     f.window->onMenuCommand(resources::ID_FILE_OPENURL);
                 },
                 u"http://typed/"_s},
        PlayCase{"OpenUrlCancel", [](StopHoldTest& f) { f.window->onMenuCommand(resources::ID_FILE_OPENURL); },
                 kCurrent},
        PlayCase{"Favorite", [](StopHoldTest& f) { f.window->onMenuCommand(resources::ID_FAVORITE_FIRST); },
                 u"http://one/"_s},
        PlayCase{"TrayFavorite",
                 [](StopHoldTest& f) { f.window->onMenuCommand(resources::ID_TRAY_FAVORITE_FIRST + 1); },
                 u"http://two/"_s},
        PlayCase{"History", [](StopHoldTest& f) { f.window->onMenuCommand(resources::ID_HISTORY_FIRST); },
                 u"http://two/"_s},
        PlayCase{"NextStation", [](StopHoldTest& f) { f.window->onMenuCommand(resources::ID_PLAYING_NEXTSTATION); },
                 u"http://entry/"_s},
        PlayCase{"AltC", [](StopHoldTest& f) { f.pressAlt(Qt::Key_C); }, u"http://entry/"_s},
        PlayCase{"SimplyMode", [](StopHoldTest& f) { f.window->onMenuCommand(resources::ID_MODE_SIMPLY); }, kCurrent},
        // A second start hands its address over to this one (the application wires it so).
        PlayCase{"SecondStart", [](StopHoldTest& f) { app::takeHandOver(u"http://handed/"_s, *f.keeper, *f.window); },
                 u"http://handed/"_s}),
    [](const auto& p) { return std::string(p.param.name); });

// A preset's address is a build setting: it only has to be the one that now plays.
TEST_F(StopHoldTest, APresetEndsTheHold)
{
    pressAlt(Qt::Key_S);
    playerStops();
    player.clearCalls();
    window->onMenuCommand(resources::ID_PRESET_DOMAIN);
    ASSERT_EQ(player.urls().size(), 1);
    EXPECT_EQ(player.urls().first(), currentAddress());
    EXPECT_FALSE(keeper->isStopHeld());
    playerStops();
    tick();
    EXPECT_EQ(player.urls().size(), 2);
}

} // namespace
} // namespace orvo::test
