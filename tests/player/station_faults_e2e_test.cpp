// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The real player against the faults of real stations, played by the local test station: a
// stream that stalls, playlists that name themselves, nest without end or never end, junk
// that is no audio, hostile titles. Whatever a station sends, the player must end up in a
// state the reconnect check acts on, with bounded work and nothing crashing.
#include "player/playback_limits.h"
#include "player/vlc_player.h"

#include "e2e/support/test_station.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using orvo::e2e::StationLogEntry;
using orvo::e2e::TestStation;
using orvo::player::VlcPlayer;
using orvo::player::VlcPlayerOptions;
namespace limits = orvo::player::limits;
namespace ps = orvo::player;

namespace {

constexpr orvo::resources::Language kEnglish = orvo::resources::Language::English;
// Generous: these bound a hung test, they do not measure anything.
constexpr int kWaitMs = 15000;
// A stall is seen once the stall period has passed since the last audio, at the next probe.
constexpr int kStallWaitMs = static_cast<int>(limits::kStallPeriodMs) + kWaitMs;

bool waitFor(const std::function<bool()>& condition, int timeoutMs = kWaitMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

class StationFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_station = std::make_unique<TestStation>(m_dir.path());
        ASSERT_TRUE(m_station->start()) << m_station->errorString().toStdString();
        VlcPlayerOptions options;
        options.audioOutput = u"null"_s;
        m_player = std::make_unique<VlcPlayer>(kEnglish, options);
    }

    // Waits for `status` and checks that it stays (no Stopped or Ended hides it).
    void expectStatus(const QString& status, int timeoutMs = kWaitMs)
    {
        EXPECT_TRUE(waitFor([&] { return m_player->status() == status; }, timeoutMs))
            << m_player->status().toStdString();
        QTest::qWait(500);
        EXPECT_EQ(m_player->status().toStdString(), status.toStdString());
        EXPECT_NE(m_player->playState(), ps::kPlaying);
    }

    int requestsSince(qsizetype logSize) const
    {
        int requests = 0;
        const QList<StationLogEntry> log = m_station->log();
        for (qsizetype i = logSize; i < log.size(); ++i) {
            requests += log[i].event == "request"_L1 ? 1 : 0;
        }
        return requests;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TestStation> m_station;
    std::unique_ptr<VlcPlayer> m_player;
};

} // namespace

// The commonest failure of internet radio: the station (or a proxy) stops sending but keeps
// the connection open. libVLC would play silence as "Playing" for ever; the player ends the
// stream so that the reconnect check asks the station again.
TEST_F(StationFaults, StalledStreamEndsWithinTheStallPeriod)
{
    const QString path = u"/stall.mp3"_s;
    m_player->setUrl(m_station->url(path + u"?after=2"_s));
    ASSERT_TRUE(waitFor([&] { return m_player->playState() == ps::kPlaying; })) << m_player->status().toStdString();
    EXPECT_TRUE(waitFor([&] { return m_player->playState() == ps::kMediaEnded; }, kStallWaitMs))
        << m_player->status().toStdString();
    EXPECT_EQ(m_player->status(), u"Stream ended"_s);
    // The stalled connection is let go, and the same address plays again when asked.
    EXPECT_TRUE(waitFor([&] { return m_station->openCount(path) == 0; }));
    m_player->setUrl(m_station->url(path + u"?after=60"_s));
    EXPECT_TRUE(waitFor([&] { return m_player->playState() == ps::kPlaying; })) << m_player->status().toStdString();
}

// A playlist that names itself made hundreds of requests a second and crashed the program.
// Now it is fetched once per start and ends with an error; each reconnect asks once more.
TEST_F(StationFaults, SelfReferencingPlaylistsEndWithAnErrorAfterOneFetch)
{
    for (const QString& path : {u"/self.m3u"_s, u"/self.pls"_s}) {
        SCOPED_TRACE(path.toStdString());
        const int before = m_station->requestCount(path);
        for (int start = 1; start <= 3; ++start) {
            m_player->setUrl(m_station->url(path));
            expectStatus(u"Error: the playlist leads back to itself"_s);
            EXPECT_EQ(m_station->requestCount(path) - before, start);
        }
    }
}

TEST_F(StationFaults, NestedPlaylistsStopAtTheDepthLimit)
{
    m_player->setUrl(m_station->url(u"/nested.m3u"_s));
    expectStatus(u"Error: playlists nested too deep"_s);
    EXPECT_EQ(m_station->requestCount(u"/nested.m3u"_s), limits::kMaxPlaylistDepth);
}

// A 50 MB playlist took 1.5 GB and a core for as long as it ran. libVLC reads a playlist
// whole before it tells anything of it, so the reading is stopped by the limits on a start
// without audio (memory, processor time), with an error and the connection let go. A
// playlist that is read to its end is held to the entry limit.
TEST_F(StationFaults, OversizedPlaylistsEndWithAnError)
{
    for (const QString& path : {u"/huge.m3u?mb=50"_s, u"/endless.m3u"_s}) {
        SCOPED_TRACE(path.toStdString());
        m_player->setUrl(m_station->url(path));
        EXPECT_TRUE(waitFor([&] { return m_player->status().startsWith(u"Error: "_s); }))
            << m_player->status().toStdString();
        EXPECT_EQ(m_player->playState(), ps::kReady);
        EXPECT_TRUE(waitFor([&] { return m_station->openCount(path.section(u'?', 0, 0)) == 0; }));
    }

    // Some 11,000 entries: read in a moment, and too many.
    m_player->setUrl(m_station->url(u"/huge.m3u?mb=1.2"_s));
    expectStatus(u"Error: the playlist is too large"_s);
    EXPECT_EQ(m_station->requestCount(u"/stream.mp3"_s), 0);
}

// The program's resident memory, from /proc.
qint64 residentMb()
{
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) / (1024 * 1024) : 0;
}

// An HLS segment that never ends grew the program by a gigabyte a second until the machine ran
// out of memory: the start's bounds no longer count once audio plays, and stopping the engine
// waited for the segment to end. Bound: the play's own (256 MB above the start, reached within a
// probe; the loopback pours in some 250 MB more meanwhile), a stop that ends, a status that
// says why, and no restart by the player itself.
TEST_F(StationFaults, AnHlsSegmentThatNeverEndsIsStoppedAtThePlaysBound)
{
    const qint64 before = residentMb();
    int held = 0;
    QObject::connect(m_player.get(), &VlcPlayer::userStopped, [&held] { ++held; });
    m_player->setUrl(m_station->url(u"/kinds/hls/endless.m3u8"_s));
    EXPECT_TRUE(waitFor([&] { return m_player->playState() == ps::kPlaying; }, kStallWaitMs))
        << m_player->status().toStdString();
    qint64 peak = 0;
    EXPECT_TRUE(waitFor(
        [&] {
            peak = std::max(peak, residentMb() - before);
            return m_player->status() == u"This station sends more than the player can hold"_s;
        },
        kStallWaitMs))
        << m_player->status().toStdString();
    EXPECT_EQ(m_player->playState(), ps::kStopped);
    EXPECT_EQ(held, 1) << "the stop holds as the user's own does";
    EXPECT_LT(peak, 1024) << "MB above the start";
    const qsizetype logSize = m_station->log().size();
    QTest::qWait(3000);
    EXPECT_EQ(requestsSince(logSize), 0);
    EXPECT_EQ(m_player->status().toStdString(), "This station sends more than the player can hold");
    // Chosen again, it is asked again.
    m_player->setUrl(m_station->url(u"/stream.mp3"_s));
    EXPECT_TRUE(waitFor([&] { return m_player->playState() == ps::kPlaying; })) << m_player->status().toStdString();
}

// An endless run of bytes that are no audio kept the engine busy on more than a core until
// the next restart, which began it all again.
TEST_F(StationFaults, EndlessJunkEndsWithAnError)
{
    for (const QString& url : {m_station->url(u"/zeros"_s), u"file:///dev/zero"_s}) {
        SCOPED_TRACE(url.toStdString());
        m_player->setUrl(url);
        expectStatus(u"Error: no audio from this address"_s);
    }
    EXPECT_TRUE(waitFor([&] { return m_station->openCount(u"/zeros"_s) == 0; }));
}

// Stations count connections: a start fetches a playlist once and keeps one connection to
// the stream. libVLC's HTTP access hands a station that answers with ICY headers to its older
// access, which asks again: two requests for the stream, the first closed at once.
TEST_F(StationFaults, EachStartKeepsOneConnectionToTheStation)
{
    for (const QString& path : {u"/stream.mp3"_s, u"/list.pls"_s, u"/list.m3u"_s, u"/list.asx"_s, u"/list.xspf"_s}) {
        SCOPED_TRACE(path.toStdString());
        const qsizetype logSize = m_station->log().size();
        const int streams = m_station->requestCount(u"/stream.mp3"_s);
        m_player->setUrl(m_station->url(path));
        ASSERT_TRUE(waitFor([&] { return m_player->playState() == ps::kPlaying; })) << m_player->status().toStdString();
        EXPECT_TRUE(waitFor([&] { return m_station->openCount(u"/stream.mp3"_s) == 1; }));
        EXPECT_LE(m_station->requestCount(u"/stream.mp3"_s) - streams, 2);
        EXPECT_LE(requestsSince(logSize), path == "/stream.mp3"_L1 ? 2 : 3);
        if (path != "/stream.mp3"_L1) {
            EXPECT_EQ(m_station->requestCount(path), 1);
        }
        m_player->controls().stop();
        EXPECT_TRUE(waitFor([&] { return m_station->openCount(u"/stream.mp3"_s) == 0; }));
    }
}

// Stream titles come from the network: whatever they hold, the status shows them as one
// line of plain text, markup and Qt's "[*]" as characters, control characters removed.
TEST_F(StationFaults, HostileTitlesShowAsPlainText)
{
    struct Case {
        QByteArray sent;
        QString shown;
    };
    const Case cases[] = {
        {"<b>x</b><img src=file:///etc/passwd>", u"Playing: <b>x</b><img src=file:///etc/passwd>"_s},
        {"Song [*] of the day", u"Playing: Song [*] of the day"_s},
        {"bell\x07 and \x1b[31mred\x1b[0m", u"Playing: bell and [31mred[0m"_s},
        {"two\r\nlines\tand\x7f\x01", u"Playing: two lines and"_s},
        {"%1 &amp; &lt;", u"Playing: %1 &amp; &lt;"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        const QString path = u"/stream.mp3?title="_s + QString::fromLatin1(c.sent.toPercentEncoding());
        m_player->setUrl(m_station->url(path));
        EXPECT_TRUE(waitFor([&] { return m_player->status() == c.shown; })) << m_player->status().toStdString();
    }

    // Bytes that are no UTF-8 (libVLC drops such a title) leave a line without control
    // characters too.
    m_player->setUrl(m_station->url(u"/stream.mp3?title=%FF%FE%80%9B%07+ok"_s));
    ASSERT_TRUE(waitFor([&] { return m_player->playState() == ps::kPlaying; })) << m_player->status().toStdString();
    QTest::qWait(1500); // a few title blocks of the stream
    for (const QChar c : m_player->status()) {
        EXPECT_NE(c.category(), QChar::Other_Control) << int{c.unicode()};
    }
}

// Restarting while libVLC is still reading a playlist crashed in libVLC (a list player
// releasing media on its own thread while we stopped it). The reconnect check and the user
// may restart at any moment; nothing may race.
TEST_F(StationFaults, RestartingWhilePlaylistsAreReadIsSafe)
{
    const QString paths[] = {u"/self.m3u"_s, u"/huge.m3u?mb=5"_s, u"/nested.m3u"_s, u"/endless.m3u"_s, u"/list.pls"_s};
    for (int round = 0; round < 40; ++round) {
        m_player->setUrl(m_station->url(paths[round % std::size(paths)]));
        QTest::qWait((round * 37) % 120); // from at once to well into the reading
    }
    m_player->setUrl(m_station->url(u"/list.m3u"_s));
    EXPECT_TRUE(waitFor([&] { return m_player->playState() == ps::kPlaying; })) << m_player->status().toStdString();
}
