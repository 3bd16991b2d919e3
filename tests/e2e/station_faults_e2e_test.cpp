// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program against stations that misbehave the way real ones do: what the user sees
// (the window title) and what the station sees (its requests), with the main window's
// reconnect check running as it does for a user.
#include "e2e/support/app_fixture.h"
#include "e2e/support/wait.h"
#include "player/playback_limits.h"

#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using orvo::e2e::kOnePeriodMs;
using orvo::e2e::kStartupMs;
using orvo::e2e::waitUntil;
namespace limits = orvo::player::limits;

namespace {

const QString kPlayingPrefix = u"Playing: "_s;
// The station names itself (icy-name); the title shows it after the song.
const QString kStationSuffix = u" \u2014 Orvo Test Station"_s;

class StationFaultsE2E : public orvo::e2e::AppFixture {};

} // namespace

// A station that stops sending but keeps the connection open was never asked again: the title
// stayed "Playing" over silence. The program must ask it again within one stall period and
// one reconnect check.
TEST_F(StationFaultsE2E, StalledStationIsAskedAgain)
{
    const QString path = u"/stall.mp3"_s;
    launch({m_station->url(path + u"?after=3"_s)});
    ASSERT_NE(waitForMainWindow(), 0u) << context();
    ASSERT_TRUE(waitForTitle(kPlayingPrefix + u"Test Tone"_s + kStationSuffix))
        << mainTitle().toStdString() << context();
    const qsizetype before = logSize();
    // The connections that play: libVLC's HTTP access hands an ICY station to its older access,
    // which asks again, for titles; the first request is closed at once.
    const auto playingConnections = [&] {
        QList<orvo::e2e::StationLogEntry> icy;
        for (const orvo::e2e::StationLogEntry& request : requestsSince(0, path)) {
            if (request.icy) {
                icy.append(request);
            }
        }
        return icy;
    };
    ASSERT_EQ(playingConnections().size(), 1) << context();

    EXPECT_TRUE(waitForRequest(before, path, static_cast<int>(limits::kStallPeriodMs) + kOnePeriodMs)) << context();
    // The stalled connection was let go rather than kept beside the new one.
    const QList<orvo::e2e::StationLogEntry> first = playingConnections();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(waitUntil([&] { return closingOf(first.front().id).has_value(); }, kOnePeriodMs)) << context();
}

// A playlist naming itself made hundreds of requests a second and crashed the program within
// a minute. Now: the program stays up, and each reconnect check asks once.
TEST_F(StationFaultsE2E, SelfReferencingPlaylistLeavesTheProgramAliveAndTheStationAlone)
{
    for (const QString& path : {u"/self.m3u"_s, u"/self.pls"_s}) {
        SCOPED_TRACE(path.toStdString());
        launch({m_station->url(path)});
        ASSERT_NE(waitForMainWindow(), 0u) << context();
        ASSERT_TRUE(waitForRequest(0, path, kStartupMs)) << context();
        // Three reconnect checks' worth.
        QThread::msleep(3 * 7000);
        EXPECT_TRUE(m_app->isRunning()) << context();
        // One request at the start and one per check, give or take the check in progress.
        EXPECT_LE(requestsSince(0, path).size(), 5) << context();
        m_app->stop();
    }
}

// Stream titles reach the window title as the station sent them: markup as characters, Qt's
// "[*]" kept, control characters removed.
TEST_F(StationFaultsE2E, HostileTitlesShowVerbatimInTheWindowTitle)
{
    launch({m_station->url(u"/stream.mp3"_s)});
    ASSERT_NE(waitForMainWindow(), 0u) << context();
    ASSERT_TRUE(waitForTitle(kPlayingPrefix + u"Test Tone"_s + kStationSuffix))
        << mainTitle().toStdString() << context();
    struct Case {
        QString sent;
        QString shown;
    };
    const Case cases[] = {
        {u"<b>x</b><img src=file:///etc/passwd>"_s, u"<b>x</b><img src=file:///etc/passwd>"_s},
        {u"Song [*] of the day [*][*]"_s, u"Song [*] of the day [*][*]"_s},
        {u"bell\x07 and \x1b[31mred\x1b[0m"_s, u"bell and [31mred[0m"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        ASSERT_TRUE(m_station->setTitle(c.sent));
        EXPECT_TRUE(waitForTitle(kPlayingPrefix + c.shown + kStationSuffix)) << mainTitle().toStdString() << context();
    }
}
