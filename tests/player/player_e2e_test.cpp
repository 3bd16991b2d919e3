// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The real player (libVLC) against the local test station: what the main window relies on,
// play state 3 and a readable status, for every kind of address it hands over.
#include "player/vlc_player.h"

#include "e2e/support/test_station.h"
#include "e2e/support/wav_level.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using orvo::e2e::StationLogEntry;
using orvo::e2e::TestStation;
using orvo::player::VlcPlayer;
using orvo::player::VlcPlayerOptions;
namespace ps = orvo::player;

namespace {

constexpr orvo::resources::Language kEnglish = orvo::resources::Language::English;
constexpr orvo::resources::Language kChinese = orvo::resources::Language::Chinese;
// Generous: these bound a hung test, they do not measure anything.
constexpr int kWaitMs = 15000;

bool waitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, kWaitMs);
}

class PlayerE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_station = std::make_unique<TestStation>(m_dir.path(), stationOptions());
        ASSERT_TRUE(m_station->start()) << m_station->errorString().toStdString();
    }

    virtual TestStation::Options stationOptions() const { return {}; }

    std::unique_ptr<VlcPlayer> makePlayer(orvo::resources::Language language = kEnglish, QString output = u"null"_s)
    {
        VlcPlayerOptions options;
        options.audioOutput = std::move(output);
        return std::make_unique<VlcPlayer>(language, options);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TestStation> m_station;
};

} // namespace

// Audio really comes out: the file output holds sound, not silence, once state 3 is reached.
TEST_F(PlayerE2E, PlainStreamPlaysAndProducesSound)
{
    const QString wav = m_dir.filePath(u"out.wav"_s);
    auto player = makePlayer(kEnglish, u"wav:"_s + wav);
    player->setUrl(m_station->url(u"/stream.mp3"_s));
    EXPECT_EQ(player->url(), m_station->url(u"/stream.mp3"_s));
    ASSERT_TRUE(waitFor([&] { return player->playState() == ps::kPlaying; })) << player->status().toStdString();
    EXPECT_TRUE(waitFor([&] { return QFile(wav).size() > 32000; }));
    player.reset(); // closes the file

    // The fixture is a sine at half scale: RMS about 0.35; silence would be ~0.
    EXPECT_GT(orvo::e2e::wavLevel(wav), 0.1);
    // The connection that played asked for ICY metadata, which the titles depend on.
    EXPECT_EQ(m_station->icyRequestCount(u"/stream.mp3"_s), 1);
}

class PlayerTitleE2E : public PlayerE2E {
protected:
    TestStation::Options stationOptions() const override
    {
        TestStation::Options options;
        options.title = u"Morning <b>Tone</b>"_s;
        return options;
    }
};

// The window title shows status() while playing: it must carry the stream's current title,
// follow its changes, be in the system language, and reach the view as plain text.
TEST_F(PlayerTitleE2E, IcyTitleShowsInStatusAndFollowsChanges)
{
    struct Case {
        orvo::resources::Language language;
        const char* prefix;
    };
    for (const Case c : {Case{kEnglish, "Playing: "}, Case{kChinese, "正在播放: "}}) {
        SCOPED_TRACE(c.prefix);
        ASSERT_TRUE(m_station->setTitle(u"Morning <b>Tone</b>"_s));
        auto player = makePlayer(c.language);
        QWidget* view = player->view();
        player->setUrl(m_station->url(u"/stream.mp3"_s));
        const QString first = QString::fromUtf8(c.prefix) + u"Morning <b>Tone</b>"_s;
        EXPECT_TRUE(waitFor([&] { return player->status() == first; })) << player->status().toStdString();
        EXPECT_EQ(player->playState(), ps::kPlaying);
        auto* label = view->findChild<QLabel*>(u"status"_s);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->toolTip(), first);

        ASSERT_TRUE(m_station->setTitle(u"Evening 晚间新闻"_s));
        const QString second = QString::fromUtf8(c.prefix) + u"Evening 晚间新闻"_s;
        EXPECT_TRUE(waitFor([&] { return player->status() == second; })) << player->status().toStdString();
    }
}

// Playlist files are resolved by the engine, never by us: the station must see the list
// fetched, then the stream it names, and the player must end up playing.
TEST_F(PlayerE2E, PlaylistFilesLeadToTheirStream)
{
    for (const QString& path : {u"/list.pls"_s, u"/list.m3u"_s, u"/list.asx"_s, u"/list.xspf"_s}) {
        SCOPED_TRACE(path.toStdString());
        const int streamsBefore = m_station->requestCount(u"/stream.mp3"_s);
        auto player = makePlayer();
        player->setUrl(m_station->url(path));
        EXPECT_TRUE(waitFor([&] { return player->playState() == ps::kPlaying; })) << player->status().toStdString();
        EXPECT_GE(m_station->requestCount(path), 1);
        EXPECT_GT(m_station->requestCount(u"/stream.mp3"_s), streamsBefore);
        const QList<StationLogEntry> log = m_station->log();
        qsizetype listAt = -1;
        qsizetype streamAt = -1;
        for (qsizetype i = 0; i < log.size(); ++i) {
            if (log[i].event == "request"_L1 && log[i].path == path) {
                listAt = i;
            }
            if (log[i].event == "request"_L1 && log[i].path == "/stream.mp3"_L1 && listAt >= 0 && streamAt < 0) {
                streamAt = i;
            }
        }
        EXPECT_GE(listAt, 0);
        EXPECT_GT(streamAt, listAt);
        // The station's name, from the playlist or the stream, stands in for a title here:
        // the stream sends one, so it shows.
        EXPECT_TRUE(waitFor([&] { return player->status() == u"Playing: Test Tone"_s; }))
            << player->status().toStdString();
    }
}

// An unreachable or wrong address shows only as a state other than 3 and as the status text.
// The engine follows the error with Stopped/Ended; the error must stay readable after them.
TEST_F(PlayerE2E, FailuresKeepANonPlayingStateAndNameTheReason)
{
    struct Case {
        QString url;
        orvo::resources::Language language;
        QString status;
    };
    const Case cases[] = {
        {m_station->url(u"/missing"_s), kEnglish, u"Error: HTTP 404"_s},
        {m_station->refusedUrl(), kEnglish, u"Error: connection refused"_s},
        {m_station->refusedUrl(), kChinese, u"错误: 连接被拒绝"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status.toStdString());
        auto player = makePlayer(c.language);
        player->setUrl(c.url);
        EXPECT_TRUE(waitFor([&] { return player->status() == c.status; })) << player->status().toStdString();
        QTest::qWait(500); // let any trailing Stopped/Ended arrive
        EXPECT_EQ(player->status(), c.status);
        EXPECT_EQ(player->playState(), ps::kReady);
    }
}

// The reconnect timer hands over an empty address when none was chosen; libVLC would crash.
TEST_F(PlayerE2E, EmptyAddressStopsAndPlaysNothing)
{
    auto idle = makePlayer();
    for (const QString& empty : {QString(), u""_s, u"   "_s}) {
        idle->setUrl(empty);
        EXPECT_EQ(idle->playState(), ps::kReady);
    }
    idle->controls().play();
    EXPECT_EQ(idle->playState(), ps::kReady);

    auto player = makePlayer();
    player->setUrl(m_station->url(u"/stream.mp3"_s));
    ASSERT_TRUE(waitFor([&] { return player->playState() == ps::kPlaying; }));
    const int requests = m_station->log().size();
    player->setUrl(QString());
    EXPECT_NE(player->playState(), ps::kPlaying);
    EXPECT_TRUE(waitFor([&] { return m_station->openCount(u"/stream.mp3"_s) == 0; }));
    QTest::qWait(500);
    EXPECT_EQ(player->playState(), ps::kReady);
    // Nothing but the close of the old connection reached the station.
    int newRequests = 0;
    const QList<StationLogEntry> log = m_station->log();
    for (qsizetype i = requests; i < log.size(); ++i) {
        newRequests += log[i].event == "request"_L1 ? 1 : 0;
    }
    EXPECT_EQ(newRequests, 0);
}

// Setting the same address again restarts it: a new request reaches the station and the old
// connection is closed.
TEST_F(PlayerE2E, SameAddressAgainRestartsTheStream)
{
    auto player = makePlayer();
    const QString url = m_station->url(u"/stream.mp3"_s);
    player->setUrl(url);
    ASSERT_TRUE(waitFor([&] { return player->playState() == ps::kPlaying; }));
    ASSERT_EQ(m_station->icyRequestCount(u"/stream.mp3"_s), 1);
    player->setUrl(url);
    EXPECT_TRUE(waitFor([&] { return m_station->icyRequestCount(u"/stream.mp3"_s) == 2; }));
    EXPECT_TRUE(waitFor([&] { return player->playState() == ps::kPlaying; }));
    EXPECT_TRUE(waitFor([&] { return m_station->openCount(u"/stream.mp3"_s) == 1; }));
}

// The reconnect timer only sees state != 3: when the station goes away the player must leave
// state 3 (after playing out its buffer), and the same address must play again once the
// station is back. (A server that merely closes the connection is reconnected by libVLC
// itself, and the stream goes on.)
TEST_F(PlayerE2E, LostStationLeavesThePlayingStateAndPlaysAgainLater)
{
    auto player = makePlayer();
    const QString url = m_station->url(u"/stream.mp3"_s);
    player->setUrl(url);
    ASSERT_TRUE(waitFor([&] { return player->playState() == ps::kPlaying; }));
    m_station->stop();
    EXPECT_TRUE(waitFor([&] { return player->playState() != ps::kPlaying; }));
    EXPECT_TRUE(waitFor([&] { return player->playState() == ps::kMediaEnded; })) << player->status().toStdString();

    ASSERT_TRUE(m_station->restart()) << m_station->errorString().toStdString();
    player->setUrl(url);
    EXPECT_TRUE(waitFor([&] { return player->playState() == ps::kPlaying; })) << player->status().toStdString();
}

// A station that closes the stream under the player ends it, although libVLC would quietly
// open the address again: the window's reconnect check decides what plays next.
TEST_F(PlayerE2E, StationClosingTheStreamEndsIt)
{
    auto player = makePlayer();
    player->setUrl(m_station->url(u"/drop.mp3?after=2"_s));
    ASSERT_TRUE(waitFor([&] { return player->playState() == ps::kPlaying; })) << player->status().toStdString();
    EXPECT_TRUE(waitFor([&] { return player->playState() == ps::kMediaEnded; })) << player->status().toStdString();
}

// The view's own buttons work on their own: stop ends the connection, play plays the
// current address again.
TEST_F(PlayerE2E, ViewButtonsStopAndReplay)
{
    auto player = makePlayer();
    QWidget* view = player->view();
    player->setUrl(m_station->url(u"/stream.mp3"_s));
    ASSERT_TRUE(waitFor([&] { return player->playState() == ps::kPlaying; }));

    QTest::mouseClick(view->findChild<QToolButton*>(u"stop"_s), Qt::LeftButton);
    EXPECT_EQ(player->playState(), ps::kStopped);
    EXPECT_EQ(player->status(), u"Stopped"_s);
    EXPECT_TRUE(waitFor([&] { return m_station->openCount(u"/stream.mp3"_s) == 0; }));

    QTest::mouseClick(view->findChild<QToolButton*>(u"play"_s), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return player->playState() == ps::kPlaying; }));
    EXPECT_EQ(m_station->icyRequestCount(u"/stream.mp3"_s), 2);
}

// Volume and mute read back what was set, also while libVLC plays (where some outputs would
// report 0), and stay within 0..100.
TEST_F(PlayerE2E, VolumeIsClampedAndReadBackWhilePlaying)
{
    auto player = makePlayer();
    player->setUrl(m_station->url(u"/stream.mp3"_s));
    ASSERT_TRUE(waitFor([&] { return player->playState() == ps::kPlaying; }));
    struct Case {
        int given;
        int kept;
    };
    for (const Case c : {Case{-5, 0}, Case{105, 100}, Case{50, 50}}) {
        player->settings().setVolume(c.given);
        EXPECT_EQ(player->settings().volume(), c.kept) << c.given;
    }
    player->settings().setMute(true);
    EXPECT_TRUE(player->settings().mute());
    player->settings().setMute(false);
    EXPECT_FALSE(player->settings().mute());
    EXPECT_EQ(player->playState(), ps::kPlaying);
}

// Going away while the engine is busy must neither hang nor crash, and must let go of the
// connection. /silent keeps the engine blocked in connecting.
TEST_F(PlayerE2E, DestructionWhilePlayingOrConnectingIsClean)
{
    {
        auto player = makePlayer();
        player->setUrl(m_station->url(u"/stream.mp3"_s));
        ASSERT_TRUE(waitFor([&] { return player->playState() == ps::kPlaying; }));
    }
    EXPECT_TRUE(waitFor([&] { return m_station->openCount(u"/stream.mp3"_s) == 0; }));

    {
        auto player = makePlayer();
        player->setUrl(m_station->url(u"/silent"_s));
        ASSERT_TRUE(waitFor([&] { return m_station->openCount(u"/silent"_s) == 1; }));
        EXPECT_EQ(player->playState(), ps::kTransitioning);
        EXPECT_EQ(player->status(), u"Connecting..."_s);
    }
    EXPECT_TRUE(waitFor([&] { return m_station->openCount(u"/silent"_s) == 0; }));

    // Stop while connecting returns too, and the address plays again on request.
    auto player = makePlayer();
    player->setUrl(m_station->url(u"/silent"_s));
    ASSERT_TRUE(waitFor([&] { return m_station->openCount(u"/silent"_s) == 1; }));
    player->controls().stop();
    EXPECT_EQ(player->playState(), ps::kStopped);
    EXPECT_TRUE(waitFor([&] { return m_station->openCount(u"/silent"_s) == 0; }));
}
