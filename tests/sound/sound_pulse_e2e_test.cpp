// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sound choices on a real PulseAudio server of the test's own (Debian's pulseaudio, two
// null sinks, a socket in a temporary folder): the stream plays on the sink chosen, the level
// its monitor hears changes with the equalizer (at once, while it plays),
// a sink that is gone gives way to the default, with levelling a station mastered 12 dB
// softer comes out about as loud as the tone itself, the equalizer still heard; and Ogg
// streams, which the engine reads in large pieces, sound whole once they sound.
#include "player/vlc_player.h"

#include "e2e/support/test_station.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using orvo::e2e::TestStation;
using orvo::player::VlcPlayer;
namespace ps = orvo::player;

namespace {

constexpr auto kEnglish = orvo::resources::Language::English;
constexpr auto kMainSink = "orvo_main"_L1;
constexpr auto kSideSink = "orvo_side"_L1;
constexpr int kPlayingWithinMs = 15000;
// How long a level is listened to, after the sound settled for kSettleMs.
constexpr int kListenMs = 2000;
constexpr int kSettleMs = 1500;
constexpr double kSilentDb = -70;
// The test station's tone, and the same 12 dB softer.
constexpr auto kLoudPath = "/stream.mp3"_L1;
constexpr auto kQuietPath = "/kinds/quiet.mp3"_L1;
// What levelling must bring the two within.
constexpr double kLevelledWithinDb = 3;

// A PulseAudio server for the test alone, ended with it.
class PulseServer {
public:
    bool start()
    {
        if (QStandardPaths::findExecutable(u"pulseaudio"_s).isEmpty() || !m_dir.isValid()) {
            return false;
        }
        const QString socket = m_dir.filePath(u"native"_s);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, m_dir.path());
        env.insert(u"XDG_RUNTIME_DIR"_s, m_dir.path());
        env.insert(u"XDG_CONFIG_HOME"_s, m_dir.path());
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        m_process.setStandardErrorFile(m_dir.filePath(u"pulse.log"_s));
        m_process.start(
            u"pulseaudio"_s,
            {u"-n"_s, u"--daemonize=no"_s, u"--exit-idle-time=-1"_s, u"--use-pid-file=no"_s, u"--disable-shm=yes"_s,
             u"-L"_s, u"module-native-protocol-unix auth-anonymous=1 socket="_s + socket, u"-L"_s,
             u"module-null-sink sink_name=%1 sink_properties=device.description=Orvo_Main"_s.arg(kMainSink), u"-L"_s,
             u"module-null-sink sink_name=%1 sink_properties=device.description=Orvo_Side"_s.arg(kSideSink)});
        m_server = u"unix:"_s + socket;
        qputenv("PULSE_SERVER", m_server.toUtf8());
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            if (pactl({u"info"_s}).contains("Default Sink: orvo_main")) {
                return true;
            }
            QTest::qWait(100);
        }
        return false;
    }
    ~PulseServer()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
        qunsetenv("PULSE_SERVER");
    }

    static QByteArray pactl(const QStringList& arguments)
    {
        QProcess process;
        process.start(u"pactl"_s, arguments);
        process.waitForFinished(10000);
        return process.readAllStandardOutput();
    }

    // The RMS level of what `sink` plays, in dB of full scale, over kListenMs.
    static double level(QLatin1StringView sink)
    {
        QProcess parec;
        parec.start(u"parec"_s, {u"--device=%1.monitor"_s.arg(sink), u"--format=s16le"_s, u"--rate=44100"_s,
                                 u"--channels=2"_s, u"--raw"_s});
        QByteArray data;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kListenMs) {
            parec.waitForReadyRead(100);
            data += parec.readAllStandardOutput();
        }
        parec.kill();
        parec.waitForFinished();
        const auto* samples = reinterpret_cast<const qint16*>(data.constData());
        const qsizetype count = data.size() / 2;
        double sum = 0;
        for (qsizetype i = 0; i < count; ++i) {
            sum += static_cast<double>(samples[i]) * samples[i];
        }
        if (count == 0 || sum == 0) {
            return -120;
        }
        return 20 * std::log10(std::sqrt(sum / static_cast<double>(count)) / 32768.0);
    }

    // The index of the sink `name`, as `pactl list sink-inputs` names it.
    static QByteArray sinkIndex(QLatin1StringView name)
    {
        for (const QByteArray& line : pactl({u"list"_s, u"short"_s, u"sinks"_s}).split('\n')) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() > 1 && fields[1] == QByteArray(name.data(), name.size())) {
                return fields[0];
            }
        }
        return {};
    }

    // The module that made the sink `name`, to take it away again.
    static QByteArray sinkModule(QLatin1StringView name)
    {
        for (const QByteArray& line : pactl({u"list"_s, u"short"_s, u"modules"_s}).split('\n')) {
            if (line.contains("sink_name=" + QByteArray(name.data(), name.size()))) {
                return line.split('\t').value(0);
            }
        }
        return {};
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_server;
};

class SoundOnPulse : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        if (!m_pulse.start()) {
            GTEST_SKIP() << "no PulseAudio server could be started (Debian: pulseaudio, pulseaudio-utils)";
        }
        m_station = std::make_unique<TestStation>(m_dir.path());
        ASSERT_TRUE(m_station->start());
    }
    // Plays the test station's tone until it plays, and a little longer.
    static void playUntilSounding(VlcPlayer& player, const QString& address)
    {
        player.setUrl(address);
        ASSERT_TRUE(QTest::qWaitFor([&] { return player.playState() == ps::kPlaying; }, kPlayingWithinMs))
            << player.status().toStdString();
        QTest::qWait(kSettleMs);
    }

    QTemporaryDir m_dir;
    PulseServer m_pulse;
    std::unique_ptr<TestStation> m_station;
};

} // namespace

TEST_F(SoundOnPulse, TheStreamPlaysOnTheChosenSink)
{
    VlcPlayer player(kEnglish);
    const QList<orvo::sound::OutputDevice> devices = player.outputDevices();
    const auto side = std::find_if(devices.begin(), devices.end(),
                                   [](const orvo::sound::OutputDevice& d) { return d.id == kSideSink; });
    ASSERT_NE(side, devices.end());
    EXPECT_EQ(side->description, u"Orvo_Side"_s);
    ASSERT_TRUE(player.setOutputDevice(QString(kSideSink)));
    playUntilSounding(player, m_station->url(u"/stream.mp3"_s));
    EXPECT_TRUE(
        PulseServer::pactl({u"list"_s, u"sink-inputs"_s}).contains("Sink: " + PulseServer::sinkIndex(kSideSink)));
    const double side_db = PulseServer::level(kSideSink);
    const double main_db = PulseServer::level(kMainSink);
    std::cout << "[ LEVEL    ] chosen sink " << side_db << " dBFS, the other " << main_db << " dBFS\n";
    EXPECT_GT(side_db, -40);
    EXPECT_LT(main_db, kSilentDb);
}

TEST_F(SoundOnPulse, ASinkThatIsGoneGivesWayToTheDefault)
{
    const QByteArray module = PulseServer::sinkModule(kSideSink);
    ASSERT_FALSE(module.isEmpty());
    PulseServer::pactl({u"unload-module"_s, QString::fromLatin1(module)});
    VlcPlayer player(kEnglish);
    EXPECT_FALSE(player.setOutputDevice(QString(kSideSink)));
    playUntilSounding(player, m_station->url(u"/stream.mp3"_s));
    const double main_db = PulseServer::level(kMainSink);
    std::cout << "[ LEVEL    ] default sink " << main_db << " dBFS\n";
    EXPECT_GT(main_db, -40);
}

TEST_F(SoundOnPulse, TheEqualizerChangesWhatTheSinkHears)
{
    VlcPlayer player(kEnglish);
    playUntilSounding(player, m_station->url(u"/stream.mp3"_s));
    const double off = PulseServer::level(kMainSink);
    player.setEqualizer(u"techno"_s);
    QTest::qWait(kSettleMs);
    const double techno = PulseServer::level(kMainSink);
    player.setEqualizer(u"live"_s);
    QTest::qWait(kSettleMs);
    const double live = PulseServer::level(kMainSink);
    player.setEqualizer({});
    QTest::qWait(kSettleMs);
    const double offAgain = PulseServer::level(kMainSink);
    std::cout << "[ LEVEL    ] equalizer off " << off << " dBFS, Techno " << techno << ", Live " << live
              << ", off again " << offAgain << "\n";
    // The tone (some 450 Hz with its overtones) sits where Techno cuts and Live does not.
    EXPECT_LT(techno, off - 6);
    EXPECT_GT(live, techno + 6);
    EXPECT_NEAR(offAgain, off, 1);
}

TEST_F(SoundOnPulse, LevellingBringsAStation12dBSofterWithin3dB)
{
    VlcPlayer player(kEnglish);
    ASSERT_TRUE(player.canLevelStations());
    const auto levelOf = [&](QLatin1StringView path) {
        playUntilSounding(player, m_station->url(QString(path)));
        return PulseServer::level(kMainSink);
    };
    const double loudOff = levelOf(kLoudPath);
    const double quietOff = levelOf(kQuietPath);
    player.setLevelStations(true);
    // Switched on while the soft one plays: it takes at once.
    QTest::qWait(kSettleMs);
    const double quietOn = PulseServer::level(kMainSink);
    const double loudOn = levelOf(kLoudPath);
    std::cout << "[ LEVEL    ] levelling off: tone " << loudOff << " dBFS, 12 dB softer " << quietOff << "; on: tone "
              << loudOn << ", softer " << quietOn << "\n";
    EXPECT_GT(loudOff - quietOff, 10); // the fixture is what it says
    EXPECT_LT(std::abs(loudOn - quietOn), kLevelledWithinDb);
    // Off again: each as it was.
    player.setLevelStations(false);
    QTest::qWait(kSettleMs);
    EXPECT_NEAR(PulseServer::level(kMainSink), loudOff, 1);
}

TEST_F(SoundOnPulse, TheEqualizerAndTheLevellingKeepEachOther)
{
    VlcPlayer player(kEnglish);
    ASSERT_TRUE(player.canLevelStations());
    playUntilSounding(player, m_station->url(QString(kQuietPath)));
    const double plain = PulseServer::level(kMainSink);
    const auto levelNow = [] {
        QTest::qWait(kSettleMs);
        return PulseServer::level(kMainSink);
    };
    player.setLevelStations(true);
    const double levelled = levelNow();
    player.setEqualizer(u"techno"_s);
    const double levelledTechno = levelNow();
    player.setEqualizer({});
    const double levelledAgain = levelNow();
    player.setLevelStations(false);
    player.setEqualizer(u"techno"_s);
    const double technoAlone = levelNow();
    player.setLevelStations(true);
    const double technoLevelled = levelNow();
    std::cout << "[ LEVEL    ] softer station " << plain << " dBFS; levelled " << levelled << ", with Techno "
              << levelledTechno << ", Techno off " << levelledAgain << "; Techno alone " << technoAlone
              << ", then levelled " << technoLevelled << "\n";
    // The levelling lifts the soft station; the equalizer still cuts where the tone sits.
    EXPECT_GT(levelled, plain + 6);
    EXPECT_LT(levelledTechno, levelled - 6);
    // Neither undoes the other: the equalizer off leaves the levelling on, and the levelling
    // switched on keeps the equalizer.
    EXPECT_NEAR(levelledAgain, levelled, 1);
    EXPECT_NEAR(technoLevelled, levelledTechno, 1);
    EXPECT_GT(technoLevelled, technoAlone + 3);
}

TEST_F(SoundOnPulse, LevellingChosenBeforeAnythingPlaysHoldsForTheFirstStation)
{
    // As at start-up, the kept choice given to a player that has played nothing yet.
    VlcPlayer player(kEnglish);
    player.setLevelStations(true);
    playUntilSounding(player, m_station->url(QString(kQuietPath)));
    const double levelled = PulseServer::level(kMainSink);
    std::cout << "[ LEVEL    ] softer station levelled from the start " << levelled << " dBFS\n";
    // The soft station unlevelled is some 12 dB below the tone's -9.5 dBFS.
    EXPECT_GT(levelled, -18);
}

namespace {

// What the sink's monitor hears over `ms`, as mono 16-bit samples at kShareRate; started before
// the player, so that the first sound is in it.
constexpr int kShareRate = 22050;
class MonitorRecording {
public:
    explicit MonitorRecording(QLatin1StringView sink)
    {
        m_parec.start(u"parec"_s, {u"--device=%1.monitor"_s.arg(sink), u"--format=s16le"_s,
                                   u"--rate=%1"_s.arg(kShareRate), u"--channels=1"_s, u"--raw"_s});
        m_parec.waitForStarted();
    }
    // Keeps reading for `ms` while the event loop runs (the player lives on it).
    QByteArray collect(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            QTest::qWait(50);
            m_data += m_parec.readAllStandardOutput();
        }
        m_parec.kill();
        m_parec.waitForFinished();
        return m_data;
    }

private:
    QProcess m_parec;
    QByteArray m_data;
};

// Of the 20 ms windows from the first one with sound to the end, the share with sound; a window
// is sound when a sample in it is above a thousandth of full scale (the tone is far louder).
struct Share {
    bool sounded = false;
    double share = 0;
    double longestSilenceSeconds = 0;
};

Share soundShare(const QByteArray& data)
{
    constexpr int kWindow = kShareRate / 50;
    constexpr int kLimit = 32768 / 1000;
    const auto* samples = reinterpret_cast<const qint16*>(data.constData());
    const qsizetype count = data.size() / 2;
    std::vector<bool> windows;
    for (qsizetype at = 0; at + kWindow <= count; at += kWindow) {
        windows.push_back(std::any_of(samples + at, samples + at + kWindow,
                                      [](qint16 s) { return std::abs(static_cast<int>(s)) > kLimit; }));
    }
    const auto first = std::find(windows.begin(), windows.end(), true);
    Share result;
    if (first == windows.end()) {
        return result;
    }
    result.sounded = true;
    const auto after = static_cast<double>(std::distance(first, windows.end()));
    result.share = static_cast<double>(std::count(first, windows.end(), true)) / after;
    int run = 0;
    int longest = 0;
    for (auto it = first; it != windows.end(); ++it) {
        run = *it ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    result.longestSilenceSeconds = longest / 50.0;
    return result;
}

class OggOnPulse : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        if (!m_pulse.start()) {
            GTEST_SKIP() << "no PulseAudio server could be started (Debian: pulseaudio, pulseaudio-utils)";
        }
        TestStation::Options options;
        options.makeKinds = true; // ready before the first request, so that none waits on ffmpeg
        m_station = std::make_unique<TestStation>(m_dir.path(), options);
        ASSERT_TRUE(m_station->start());
    }

    QTemporaryDir m_dir;
    PulseServer m_pulse;
    std::unique_ptr<TestStation> m_station;
};

} // namespace

// The engine's Ogg reader reads 8500 bytes at a time: three seconds of a low-rate Vorbis
// station, most of a second of Opus. Played on a sound server, which paces the sound as a sound
// card does (a file output takes every sample however late it comes), the time after the first
// sound is sound: Vorbis and Opus pass the page gate, which hands each page on as soon as it is
// whole (without it, low-rate Vorbis pauses for seconds after its first second of sound), and
// FLAC, whose pages last three quarters of a second, has its cache lengthened to its pages.
TEST_F(OggOnPulse, OggStreamsSoundWholeAfterTheirFirstSound)
{
    constexpr int kListenMs = 40000;
    const struct {
        const char* name;
        const char* path;
        double minShare;
    } kinds[] = {
        {"Ogg FLAC, some 700 kbit/s", "/kinds/ogg-flac.ogg", 0.98},
        {"Opus, 64 kbit/s", "/kinds/opus.ogg", 0.98},
        {"Vorbis, low rate", "/kinds/vorbis-low.ogg", 0.98},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        VlcPlayer player(kEnglish);
        MonitorRecording recording(kMainSink);
        player.setUrl(m_station->url(QString::fromLatin1(kind.path)));
        const Share heard = soundShare(recording.collect(kListenMs));
        std::cout << "[ SHARE    ] " << kind.name << ": " << heard.share * 100 << " % sound after the first, longest "
                  << "silence " << heard.longestSilenceSeconds << " s\n";
        ASSERT_TRUE(heard.sounded) << player.status().toStdString();
        EXPECT_GE(heard.share, kind.minShare) << "longest silence " << heard.longestSilenceSeconds << " s";
    }
}
