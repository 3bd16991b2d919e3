// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the desktop sees of the main window: the remote control's requests land on the same
// keeper verbs as the menu's, and the tray tip follows the player's status.
#include "app/desktop_remote.h"
#include "app/main_window_fixture.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace orvo::test {
namespace {

const QByteArray kTwoEntries = "<OrvoRadio><Playlist1><Station Name=\"a\">http://a/</Station>"
                               "<Station Name=\"b\">http://b/</Station></Playlist1></OrvoRadio>";

TEST_F(MainWindowTest, TrayTipShowsTheStatusUnderNowPlaying)
{
    start();
    EXPECT_EQ(tray.tip, u"Now Playing.."_s);
    keeper->play({u"http://127.0.0.1:1/a"_s, u"Radio <i>A</i>"_s, {}}, playback::Why::Favorite);
    player.changeStatus(player::kTransitioning, u"Connecting..."_s);
    EXPECT_EQ(tray.tip, u"Now Playing..\nConnecting... \u2014 Radio <i>A</i>"_s);
    // Titles come from the stream: the tip receives them as they are, to show as plain text.
    player.setStreamTitle(u"<b>Song</b> & more"_s);
    player.changeStatus(player::kPlaying, u"Playing: <b>Song</b> & more"_s);
    EXPECT_EQ(tray.tip, u"Now Playing..\nPlaying: <b>Song</b> & more \u2014 Radio <i>A</i>"_s);
}

TEST_F(MainWindowTest, RemoteNextWalksTheOverTimeListAndKeepsTheCurrentAddress)
{
    writeFile(u"Playlist.xml"_s, kTwoEntries);
    auto& w = start();
    app::WindowRemote remote(w, *keeper, player);
    playAddress(u"http://current/"_s);
    player.clearCalls();
    remote.next();
    EXPECT_EQ(remote.address(), u"http://a/"_s);
    remote.next();
    EXPECT_EQ(player.urls(), (QStringList{u"http://a/"_s, u"http://b/"_s}));
    EXPECT_EQ(currentAddress(), u"http://current/"_s);
}

// MPRIS shows the address to every program of the session: a password in it stays out.
TEST_F(MainWindowTest, RemoteAddressLeavesOutAPassword)
{
    auto& w = start();
    app::WindowRemote remote(w, *keeper, player);
    playAddress(u"http://listener:secret@radio.test:8000/live"_s);
    EXPECT_EQ(remote.address(), u"http://listener@radio.test:8000/live"_s);
}

TEST_F(MainWindowTest, RemoteOpenPlaysTheAddressAsTheCurrentOne)
{
    auto& w = start();
    app::WindowRemote remote(w, *keeper, player);
    remote.openAddress(u"http://127.0.0.1:8000/list.pls"_s);
    EXPECT_EQ(currentAddress(), u"http://127.0.0.1:8000/list.pls"_s);
    EXPECT_EQ(player.urls(), QStringList{u"http://127.0.0.1:8000/list.pls"_s});
    // The reconnect check brings it back, as after Open URL.
    player.clearCalls();
    reconnectCheck->tick();
    EXPECT_EQ(player.urls(), QStringList{u"http://127.0.0.1:8000/list.pls"_s});
}

TEST_F(MainWindowTest, RemotePlayStopVolumeAndStateGoThroughThePlayer)
{
    auto& w = start();
    app::WindowRemote remote(w, *keeper, player);
    remote.stop();
    remote.play();
    EXPECT_EQ(player.stopCalls(), 1);
    EXPECT_EQ(player.playCalls(), 1);
    remote.setVolume(40);
    EXPECT_EQ(player.settings().volume(), 40);
    EXPECT_EQ(remote.volume(), 40);
    EXPECT_FALSE(remote.isPlaying());
    player.setStreamTitle(u"Test Tone"_s);
    player.changeStatus(player::kPlaying, u"Playing: Test Tone"_s);
    EXPECT_TRUE(remote.isPlaying());
    EXPECT_EQ(remote.songTitle(), u"Test Tone"_s);
}

// The desktop's media controls get the station by the name it was chosen by, the song split
// at its first " - ", and the station's icon where we have one.
TEST_F(MainWindowTest, RemoteTellsTheStationTheSongAndTheIcon)
{
    auto& w = start();
    QString askedFor;
    app::WindowRemote remote(w, *keeper, player, [&](const playback::ChosenStation& station) {
        askedFor = station.stationUuid;
        return u"/icons/jay.png"_s;
    });
    keeper->play({u"http://127.0.0.1:1/jay"_s, u"Jay FM"_s, u"9617a958-0601-11e8-ae97-52543be04c81"_s},
                 playback::Why::Directory);
    EXPECT_EQ(remote.station(), u"Jay FM"_s);
    EXPECT_EQ(remote.artFile(), u"/icons/jay.png"_s);
    EXPECT_EQ(askedFor, u"9617a958-0601-11e8-ae97-52543be04c81"_s);
    player.setStreamTitle(u"周杰伦 - 晴天 - Live"_s);
    player.changeStatus(player::kPlaying, u"Playing: 周杰伦 - 晴天 - Live"_s);
    EXPECT_EQ(remote.artist(), u"周杰伦"_s);
    EXPECT_EQ(remote.songTitle(), u"晴天 - Live"_s);
    keeper->stop();
    EXPECT_EQ(remote.songTitle(), QString()) << "no song while the user's stop holds";
}

TEST_F(MainWindowTest, RemoteRaiseShowsTheWindowAndQuitEndsIt)
{
    auto& w = start();
    app::WindowRemote remote(w, *keeper, player);
    w.hideToTray();
    ASSERT_FALSE(w.isVisible());
    remote.raise();
    EXPECT_TRUE(w.isVisible());
    bool ended = false;
    QObject::connect(&w, &QDialog::finished, [&] { ended = true; });
    remote.quit();
    EXPECT_TRUE(ended);
}

} // namespace
} // namespace orvo::test
