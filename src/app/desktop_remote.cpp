// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop_remote.h"

#include "app/orvoradio2dlg.h"
#include "desktop/application_id.h"
#include "playback/now_playing.h"
#include "playback/station_keeper.h"
#include "player/player.h"
#include "player/player_texts.h"
#include "recording/file_names.h"

namespace orvo::app {

using namespace Qt::Literals::StringLiterals;

// Answers what a desktop media control asks about the radio and carries out its commands. No
// answer is kept here: each read goes to the window's now-playing record, the keeper or the player
// at the moment of the call. Starting, stopping and changing stations go through the keeper, which
// is also what isPlaying() asks. The window, keeper and player are used in place, so they must
// outlive this object.
WindowRemote::WindowRemote(COrvoRadio2Dlg& window, playback::StationKeeper& keeper, player::Player& player,
                           IconFile iconFile)
    : m_window(window), m_keeper(keeper), m_player(player), m_iconFile(std::move(iconFile))
{
}

bool WindowRemote::isPlaying() const
{
    // While a stop the user asked for holds, the desktop is told Stopped.
    return m_keeper.isPlaying();
}

QString WindowRemote::address() const
{
    // Every program of the session reads it: no password.
    return player::addressForDisplay(m_player.url());
}

QString WindowRemote::station() const
{
    return m_window.nowPlaying().stationName();
}

QString WindowRemote::artist() const
{
    // The song is one text, split again on each call; songTitle() splits it the same way, so both
    // halves match while the song stays the same.
    return recording::splitArtistAndTitle(m_window.nowPlaying().song()).artist;
}

QString WindowRemote::songTitle() const
{
    return recording::splitArtistAndTitle(m_window.nowPlaying().song()).title;
}

QString WindowRemote::artFile() const
{
    // The callback may be unset, so it is tested before the call; without one the answer is a null
    // string.
    return m_iconFile ? m_iconFile(m_window.nowPlaying().station()) : QString();
}

int WindowRemote::volume() const
{
    return m_player.settings().volume();
}

void WindowRemote::setVolume(int volume)
{
    m_player.settings().setVolume(volume);
}

void WindowRemote::play()
{
    m_keeper.resume();
}

void WindowRemote::stop()
{
    m_keeper.stop();
}

void WindowRemote::next()
{
    m_keeper.next();
}

void WindowRemote::openAddress(const QString& address)
{
    // Only the address is known here, so the station's other fields stay empty.
    m_keeper.play({address, {}, {}}, playback::Why::Remote);
}

void WindowRemote::raise()
{
    m_window.showWindowFromTray();
}

void WindowRemote::quit()
{
    m_window.exitProgram();
}

void takeHandOver(const QString& address, playback::StationKeeper& keeper, COrvoRadio2Dlg& window)
{
    // An empty address starts nothing and leaves playback alone, but the window is still shown.
    if (!address.isEmpty()) {
        keeper.play({address, {}, {}}, playback::Why::HandOver);
    }
    window.showWindowFromTray();
}

desktop::MprisDescription mprisDescription()
{
    // The braces fill the fields by position, so the address schemes must stay ahead of the MIME
    // types.
    return desktop::MprisDescription{
        u"OrvoRadio 2"_s,
        QString::fromLatin1(desktop::kApplicationId),
        {u"http"_s, u"https"_s, u"mms"_s, u"mmsh"_s, u"rtsp"_s, u"file"_s},
        // The playlists the desktop file opens, then the streams' own types.
        {u"audio/x-scpls"_s, u"audio/x-mpegurl"_s, u"audio/mpegurl"_s, u"application/vnd.apple.mpegurl"_s,
         u"application/xspf+xml"_s, u"audio/x-ms-asx"_s, u"video/x-ms-asf"_s, u"audio/mpeg"_s, u"audio/aac"_s,
         u"audio/ogg"_s, u"audio/x-ms-wma"_s},
    };
}

} // namespace orvo::app
