// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of station plays, whole: the real player against the local test station's HLS
// (on its own port, never 80), files that need seeking, redirects, mirror lists, relative
// entries, Ogg streams with long pages, a station behind a password. Each row plays at once
// beside the others, its decoded audio written to a file; a row passes when sound came and
// kept coming for nearly all of the time after the first sound.
#include "player/vlc_player.h"

#include "e2e/support/test_station.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using orvo::e2e::TestStation;
using orvo::player::VlcPlayer;
using orvo::player::VlcPlayerOptions;
namespace ps = orvo::player;

namespace {

constexpr orvo::resources::Language kEnglish = orvo::resources::Language::English;
constexpr orvo::resources::Language kChinese = orvo::resources::Language::Chinese;
// How long all rows play together: several Ogg pages and HLS segments long.
constexpr int kRunMs = 30000;
constexpr int kPollMs = 100;
// How long a row's process may take to end after its run.
constexpr int kEndMs = 10000;
// Of the time from the first sound to the end of the run, this much must be sound.
constexpr double kMinSoundShare = 0.9;
// First sound later than this is a start that went wrong (a mirror tried too long...).
constexpr double kMaxFirstSoundSeconds = 6.0;
// A window of this many seconds counts as sound when any sample in it is above kSilence.
constexpr double kWindowSeconds = 0.02;
constexpr float kSilence = 0.003F;

// What the wav output holds so far: seconds of sound, and when the first sound ends (the
// output writes float samples, as afile does by default).
struct Sound {
    double seconds = 0;
    double decoded = 0;
};

Sound measure(const QString& path)
{
    QFile file(path);
    Sound sound;
    if (!file.open(QIODevice::ReadOnly)) {
        return sound;
    }
    const QByteArray data = file.readAll();
    const qsizetype fmt = data.indexOf("fmt ");
    const qsizetype start = data.indexOf("data");
    if (fmt < 0 || start < 0 || fmt + 24 > data.size()) {
        return sound;
    }
    const auto u16 = [&](qsizetype at) {
        return static_cast<int>(static_cast<quint8>(data[at]) | (static_cast<quint8>(data[at + 1]) << 8));
    };
    const int channels = u16(fmt + 10);
    const int rate = u16(fmt + 12) | (u16(fmt + 14) << 16);
    const int bits = u16(fmt + 22);
    const int format = u16(fmt + 8);
    if (channels <= 0 || rate <= 0) {
        return sound;
    }
    const char* pcm = data.constData() + start + 8;
    const qsizetype bytes = data.size() - start - 8;
    const int width = bits / 8;
    const qsizetype samples = width > 0 ? bytes / width : 0;
    const auto sample = [&](qsizetype i) -> float {
        if (format == 3 && width == 4) {
            float value = 0;
            std::memcpy(&value, pcm + i * 4, sizeof value);
            return value;
        }
        if (width == 2) {
            qint16 value = 0;
            std::memcpy(&value, pcm + i * 2, sizeof value);
            return static_cast<float>(value) / 32768.0F;
        }
        return 0;
    };
    const auto window = static_cast<qsizetype>(rate * kWindowSeconds) * channels;
    qsizetype windows = 0;
    for (qsizetype at = 0; at + window <= samples; at += window) {
        for (qsizetype i = at; i < at + window; ++i) {
            if (std::fabs(sample(i)) > kSilence) {
                ++windows;
                break;
            }
        }
    }
    sound.seconds = static_cast<double>(windows) * kWindowSeconds;
    sound.decoded = static_cast<double>(samples) / channels / rate;
    return sound;
}

struct Kind {
    const char* name;
    QString address;
};

// What one row did over the run.
struct Played {
    QString outcome; // the runner's last line: "played=1 status=..."
    std::optional<double> firstSound;
    Sound sound;
};

// Plays every kind at once for `runMs`, each in a process of its own (see
// play_one_station.cpp), its sound written to a file in `dir`.
std::vector<Played> playAtOnce(const std::vector<Kind>& kinds, const QTemporaryDir& dir, int runMs = kRunMs)
{
    struct Row {
        std::unique_ptr<QProcess> process;
        QString wav;
        std::optional<double> firstSound;
    };
    std::vector<Row> rows;
    QElapsedTimer clock;
    clock.start();
    for (const Kind& kind : kinds) {
        Row row;
        row.wav = dir.filePath(QString::fromUtf8(kind.name).replace(u' ', u'_').remove(u'/') + u".wav"_s);
        row.process = std::make_unique<QProcess>();
        row.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        row.process->start(QStringLiteral(ORVO_PLAY_ONE_STATION), {kind.address, row.wav, QString::number(runMs)});
        rows.push_back(std::move(row));
    }
    while (clock.elapsed() < runMs) {
        QTest::qWait(kPollMs);
        const double now = static_cast<double>(clock.elapsed()) / 1000.0;
        for (Row& row : rows) {
            if (!row.firstSound && measure(row.wav).seconds > 0) {
                row.firstSound = now;
            }
        }
    }
    std::vector<Played> played;
    for (Row& row : rows) {
        row.process->waitForFinished(kEndMs);
        played.push_back(
            {QString::fromUtf8(row.process->readAllStandardOutput()).trimmed(), row.firstSound, measure(row.wav)});
    }
    return played;
}

constexpr double kRunSeconds = static_cast<double>(kRunMs) / 1000.0;

class StationKinds : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<QTemporaryDir>();
        TestStation::Options options;
        options.makeKinds = true;
        options.serveMmsh = true;
        s_station = std::make_unique<TestStation>(s_dir->path(), options);
        if (!s_station->start()) {
            s_station.reset();
        }
    }
    static void TearDownTestSuite()
    {
        s_station.reset();
        s_dir.reset();
    }
    void SetUp() override { ASSERT_NE(s_station, nullptr) << "the test station did not start"; }

    static QString url(const QString& path) { return s_station->url(path); }

    static std::unique_ptr<QTemporaryDir> s_dir;
    static std::unique_ptr<TestStation> s_station;
};

std::unique_ptr<QTemporaryDir> StationKinds::s_dir;
std::unique_ptr<TestStation> StationKinds::s_station;

} // namespace

// One row per kind of station; all play at once, each into its own file.
TEST_F(StationKinds, EveryKindPlaysWhole)
{
    const auto withPassword = [](const QString& path) {
        return url(path).replace(u"http://"_s, u"http://listener:secret@"_s);
    };
    std::vector<Kind> kinds{
        {"MP3 stream with ICY titles", url(u"/stream.mp3"_s)},
        {"HLS, MPEG-TS and AAC", url(u"/kinds/hls/ts.m3u8"_s)},
        {"HLS, fMP4 and AAC", url(u"/kinds/hls/fmp4.m3u8"_s)},
        {"HLS, MP3 segments", url(u"/kinds/hls/mp3.m3u8"_s)},
        {"HLS, packed AAC segments", url(u"/kinds/hls/aac.m3u8"_s)},
        {"HLS, H.264 video and AAC", url(u"/kinds/hls/tv.m3u8"_s)},
        {"HLS master playlist", url(u"/kinds/hls/master.m3u8"_s)},
        {"HLS behind a PLS", url(u"/kinds/hls.pls"_s)},
        {"HLS behind an M3U", url(u"/kinds/hls.m3u"_s)},
        {"M4A, moov first", url(u"/kinds/moov-first.m4a"_s)},
        {"M4A, moov last", url(u"/kinds/moov-last.m4a"_s)},
        {"Ogg FLAC, some 700 kbit/s", url(u"/kinds/ogg-flac.ogg"_s)},
        {"Vorbis, low rate", url(u"/kinds/vorbis-low.ogg"_s)},
        {"Opus, 64 kbit/s", url(u"/kinds/opus.ogg"_s)},
        {"308 redirect", url(u"/kinds/redirect308"_s)},
        {"mirror list, first entry refused", url(u"/kinds/mirrors-refused.pls"_s)},
        {"mirror list, first entry 404", url(u"/kinds/mirrors-404.m3u"_s)},
        {"playlist with a relative entry", url(u"/kinds/relative.m3u"_s)},
        {"extended M3U served as an HLS playlist", url(u"/kinds/extended.m3u8"_s)},
        {"station behind a password", withPassword(u"/kinds/auth/stream.mp3"_s)},
        {"HLS behind a password", withPassword(u"/kinds/auth/hls/ts.m3u8"_s)},
    };
    if (s_station->mmshPort() != 0) {
        kinds.push_back({"MMSH", u"mmsh://127.0.0.1:%1"_s.arg(s_station->mmshPort())});
        // What a preset's mms:// address meets today: a server that speaks only MMSH.
        kinds.push_back(
            {"mms:// on a server that speaks only MMSH", u"mms://127.0.0.1:%1"_s.arg(s_station->mmshPort())});
    } else {
        std::cout << "[ NOTE     ] no MMSH row: cvlc is not installed\n";
    }

    const std::vector<Played> played = playAtOnce(kinds, *s_dir);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds[i].name);
        const Played& row = played[i];
        EXPECT_TRUE(row.outcome.startsWith(u"played=1"_s)) << row.outcome.toStdString();
        ASSERT_TRUE(row.firstSound.has_value()) << row.outcome.toStdString();
        EXPECT_LT(*row.firstSound, kMaxFirstSoundSeconds);
        // The output is not paced: a file may give more sound than the time it had.
        EXPECT_GE(row.sound.seconds, kMinSoundShare * (kRunSeconds - *row.firstSound))
            << "sound " << row.sound.seconds << " s of " << row.sound.decoded << " s decoded; first sound after "
            << *row.firstSound << " s of " << kRunSeconds << " s";
    }
}

// Ogg pages come a second of audio at once, and the test station sends even the first ones
// in real time: a cache shorter than a page starves such a stream, or makes the engine's clock
// throw away what it holds and fill again once the first page is late. Of a minute's play (the
// first pages' own seconds included), nine tenths are sound. Only these two play, so that what
// is measured is the player and not the start of twenty others beside it.
TEST_F(StationKinds, OggStreamsSoundForNearlyAllTheTime)
{
    constexpr int kMinuteMs = 60000;
    constexpr double kWallShare = 0.9;
    const std::vector<Kind> kinds{
        {"Ogg FLAC alone", url(u"/kinds/ogg-flac.ogg"_s)},
        {"low-rate Vorbis alone", url(u"/kinds/vorbis-low.ogg"_s)},
    };
    const std::vector<Played> played = playAtOnce(kinds, *s_dir, kMinuteMs);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds[i].name);
        EXPECT_GE(played[i].sound.seconds, kWallShare * kMinuteMs / 1000.0)
            << "sound " << played[i].sound.seconds << " s of " << played[i].sound.decoded << " s decoded; "
            << played[i].outcome.toStdString();
    }
}

// A station that names nothing shows the address as the user gave it, in both languages, never
// the engine's spelling of it.
TEST_F(StationKinds, AStationThatNamesNothingShowsTheAddressGiven)
{
    const struct {
        orvo::resources::Language language;
        QString prefix;
    } languages[] = {{kEnglish, u"Playing: "_s}, {kChinese, u"正在播放: "_s}};
    const auto withPassword = [](const QString& path) {
        return url(path).replace(u"http://"_s, u"http://listener:secret@"_s);
    };
    const struct {
        QString address;
        // What the status shows after its prefix; empty where the station names itself.
        QString shown;
    } stations[] = {
        {url(u"/kinds/nameless.mp3"_s), url(u"/kinds/nameless.mp3"_s)},
        // It names itself; whatever it shows, the engine's spelling of its address is not it.
        {withPassword(u"/kinds/auth/stream.mp3"_s), {}},
        // Shown as given but for the password, which window titles and MPRIS must not spread.
        {withPassword(u"/kinds/auth/hls/ts.m3u8"_s),
         url(u"/kinds/auth/hls/ts.m3u8"_s).replace(u"http://"_s, u"http://listener@"_s)},
    };
    for (const auto& language : languages) {
        for (const auto& station : stations) {
            SCOPED_TRACE(station.address.toStdString());
            VlcPlayerOptions options;
            options.audioOutput = u"null"_s;
            VlcPlayer player(language.language, options);
            player.setUrl(station.address);
            ASSERT_TRUE(QTest::qWaitFor([&] { return player.playState() == ps::kPlaying; }, 15000))
                << player.status().toStdString();
            if (!station.shown.isEmpty()) {
                EXPECT_EQ(player.status().toStdString(), (language.prefix + station.shown).toStdString());
                EXPECT_EQ(player.title().toStdString(), station.shown.toStdString());
            }
            EXPECT_TRUE(player.status().startsWith(language.prefix)) << player.status().toStdString();
            for (const QString& never : {u"icyx"_s, u"secret"_s}) {
                EXPECT_FALSE(player.status().contains(never)) << player.status().toStdString();
                EXPECT_FALSE(player.title().contains(never)) << player.title().toStdString();
            }
        }
    }
}

// A mirror that accepts the connection and never answers gives way to the next one within the
// stall period, while the main window's reconnect check hands the same address over every
// 7 s (which must not send the player back to the first mirror).
TEST_F(StationKinds, ASilentMirrorGivesWayWhileTheReconnectCheckRuns)
{
    constexpr int kReconnectCheckMs = 7000;
    constexpr int kWithinMs = 25000;
    VlcPlayerOptions options;
    options.audioOutput = u"null"_s;
    VlcPlayer player(kEnglish, options);
    const QString address = url(u"/kinds/mirrors-silent.m3u"_s);
    player.setUrl(address);
    QElapsedTimer clock;
    clock.start();
    qint64 nextCheck = kReconnectCheckMs;
    while (player.playState() != ps::kPlaying && clock.elapsed() < kWithinMs) {
        QTest::qWait(kPollMs);
        if (clock.elapsed() >= nextCheck) {
            player.setUrl(address);
            nextCheck += kReconnectCheckMs;
        }
    }
    EXPECT_EQ(player.playState(), ps::kPlaying) << player.status().toStdString();
    EXPECT_EQ(s_station->requestCount(u"/silent"_s), 1);
}
