// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The station keeper's rules over a player that plays nothing: the checks are ticked by hand, so
// no case waits for the 7 s period. A stop the user asked for holds through the reconnect checks
// until the user asks for sound again; a drop, a stall or a failed start is asked again at the
// next check.
#include "playback/station_keeper.h"
#include "recording/recorder.h"
#include "support/fake_check_timer.h"
#include "support/fake_headless_player.h"

#include <QFile>
#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace orvo::test {
namespace {

using playback::ChosenStation;
using playback::StationKeeper;
using playback::Why;

const QString kCurrent = u"http://127.0.0.1:1/current.mp3"_s;

ChosenStation station(const QString& address)
{
    return {address, {}, {}};
}

// A keeper over the headless fake player, with its OverTime list in a folder of its own.
class KeeperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        make();
    }

    // A new keeper, as the program makes one at start; `recorder` is the one it follows.
    // `startChecks`: as the window's initialisation does.
    void make(recording::Recorder* recorder = nullptr, bool startChecks = true)
    {
        keeper.reset();
        auto reconnect = std::make_unique<FakeCheckTimer>();
        auto status = std::make_unique<FakeCheckTimer>();
        reconnectCheck = reconnect.get();
        statusCheck = status.get();
        keeper = std::make_unique<StationKeeper>(
            player, playback::KeeperParts{std::move(reconnect), std::move(status), recorder, overTimeFile()});
        if (startChecks) {
            keeper->startChecks();
        }
    }
    QString overTimeFile() const { return m_dir.filePath(u"Playlist.xml"_s); }
    void writeOverTime(const QByteArray& content)
    {
        QFile file(overTimeFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    void tick() { reconnectCheck->tick(); }
    // What the real player shows once it stopped, by a user or by a drop.
    void playerStops() { player.changeStatus(player::kStopped, u"Stopped"_s); }
    void playerPlays() { player.changeStatus(player::kPlaying, u"Playing: Test Tone"_s); }

public:
    FakeHeadlessPlayer player;
    std::unique_ptr<StationKeeper> keeper;
    FakeCheckTimer* reconnectCheck = nullptr;
    FakeCheckTimer* statusCheck = nullptr;

private:
    QTemporaryDir m_dir;
};

// ---- The checks ----

TEST_F(KeeperTest, StartsBothChecksWithTheirPeriodWhenAsked)
{
    make(nullptr, false);
    EXPECT_EQ(reconnectCheck->starts(), 0);
    EXPECT_EQ(statusCheck->starts(), 0);
    keeper->startChecks();
    EXPECT_EQ(reconnectCheck->starts(), 1);
    EXPECT_EQ(statusCheck->starts(), 1);
    EXPECT_EQ(reconnectCheck->periodMs(), 7000);
    EXPECT_EQ(statusCheck->periodMs(), 7000);
}

TEST_F(KeeperTest, ReconnectGivesTheCurrentAddressOnlyWhenNotPlaying)
{
    keeper->play(station(u"http://example.invalid/a"_s), Why::OpenUrl);
    for (const int state : {player::kStopped, player::kPaused, player::kBuffering, player::kMediaEnded,
                            player::kTransitioning, player::kReady, player::kPlaying}) {
        player.clearCalls();
        player.setPlayState(state);
        tick();
        EXPECT_EQ(player.urls(), state == player::kPlaying ? QStringList{} : QStringList{u"http://example.invalid/a"_s})
            << "state " << state;
    }
}

// Nothing chosen yet: the check gives the player the empty address, which stops it quietly.
TEST_F(KeeperTest, ReconnectWithNoAddressGivesAnEmptyAddress)
{
    player.setPlayState(player::kReady);
    tick();
    EXPECT_EQ(player.urls(), QStringList{QString()});
}

// Killed and set again: the next checks come a full period after the choice of a preset.
TEST_F(KeeperTest, APresetPlaysAndRestartsBothChecks)
{
    keeper->play(station(u"http://preset/"_s), Why::Preset);
    EXPECT_EQ(player.urls(), QStringList{u"http://preset/"_s});
    EXPECT_EQ(keeper->current().address, u"http://preset/"_s);
    EXPECT_EQ(reconnectCheck->starts(), 2);
    EXPECT_EQ(statusCheck->starts(), 2);
    // Other choices leave the checks' rhythm alone.
    keeper->play(station(u"http://typed/"_s), Why::OpenUrl);
    EXPECT_EQ(reconnectCheck->starts(), 2);
}

TEST_F(KeeperTest, TheStatusCheckTellsWhatThePlayerShows)
{
    QSignalSpy checked(keeper.get(), &StationKeeper::statusChecked);
    player.setStatus(u"Playing: Song A"_s);
    player.setPlayState(player::kPlaying);
    statusCheck->tick();
    ASSERT_EQ(checked.size(), 1);
    EXPECT_EQ(checked.at(0).at(0).toInt(), player::kPlaying);
    EXPECT_EQ(checked.at(0).at(1).toString(), u"Playing: Song A"_s);
    EXPECT_TRUE(player.urls().isEmpty()); // it only looks
}

// ---- Start-up ----

// Start-up gives the player its address before the keeper is made; the keeper takes it as the
// current station and does not start it a second time, AutoPlayOnStart or not.
TEST_F(KeeperTest, AStationStartUpPlayedIsAdoptedWithoutARestart)
{
    keeper->adoptStarted(station(u"http://given/"_s));
    keeper->playAtStartUp(station(u"http://startup/"_s));
    EXPECT_EQ(keeper->current().address, u"http://given/"_s);
    EXPECT_TRUE(player.urls().isEmpty());
}

TEST_F(KeeperTest, AutoPlayOnStartPlaysWhenStartUpPlayedNothing)
{
    keeper->adoptStarted(station(QString()));
    keeper->playAtStartUp(station(u"http://startup/"_s));
    EXPECT_EQ(keeper->current().address, u"http://startup/"_s);
    EXPECT_EQ(player.urls(), QStringList{u"http://startup/"_s});
}

// ---- The OverTime rotation ----

// Every way to the next station shares one position; the current station stays the one chosen,
// and playing it again returns from the rotation.
TEST_F(KeeperTest, NextWalksTheOverTimeListAndPlayCurrentReturns)
{
    writeOverTime("<OrvoRadio><Playlist1><Station Name=\"a\">http://a/</Station>"
                  "<Station Name=\"b\">http://b/</Station><Station Name=\"c\">http://c/</Station>"
                  "</Playlist1></OrvoRadio>");
    keeper->play(station(u"http://current/"_s), Why::OpenUrl);
    player.clearCalls();
    keeper->next();
    keeper->next();
    keeper->next();
    keeper->playCurrent();
    keeper->next();
    EXPECT_EQ(player.urls(),
              (QStringList{u"http://a/"_s, u"http://b/"_s, u"http://c/"_s, u"http://current/"_s, u"http://a/"_s}));
    EXPECT_EQ(keeper->current().address, u"http://current/"_s);
    EXPECT_EQ(keeper->rotation().position(), 2);
}

// ---- The stop hold ----

class StopHold : public KeeperTest {
protected:
    void SetUp() override
    {
        KeeperTest::SetUp();
        writeOverTime("<OrvoRadio><Playlist1><Station Name=\"a\">http://entry/</Station></Playlist1></OrvoRadio>");
        keeper->play(station(kCurrent), Why::OpenUrl);
        playerPlays();
        player.clearCalls();
    }
};

struct StopCase {
    const char* name;
    std::function<void(StopHold&)> stop;
};

class EveryStop : public StopHold, public ::testing::WithParamInterface<StopCase> {};

TEST_P(EveryStop, HoldsThroughTwoReconnectChecks)
{
    GetParam().stop(*this);
    EXPECT_EQ(player.stopCalls(), 1);
    playerStops();
    tick();
    tick();
    EXPECT_TRUE(player.urls().isEmpty()) << player.urls().join(u' ').toStdString();
    EXPECT_EQ(player.playCalls(), 0);
    EXPECT_TRUE(keeper->isStopHeld());
    EXPECT_FALSE(keeper->isPlaying()); // the desktop is told Stopped
}

INSTANTIATE_TEST_SUITE_P(Keeper, EveryStop,
                         ::testing::Values(StopCase{"Stop", [](StopHold& f) { f.keeper->stop(); }},
                                           StopCase{"PlayerBarStop", [](StopHold& f) { f.player.pressStop(); }}),
                         [](const auto& p) { return std::string(p.param.name); });

// A stop while the station is still connecting (or coming back after a drop) holds as well.
TEST_F(StopHold, AStopWhileConnectingHoldsToo)
{
    player.changeStatus(player::kTransitioning, u"Connecting..."_s);
    keeper->stop();
    playerStops();
    tick();
    EXPECT_TRUE(player.urls().isEmpty());
}

// Without a user's stop nothing is held: a drop is asked again at the next check.
TEST_F(StopHold, ADropIsAskedAgainAtTheNextCheck)
{
    playerStops();
    tick();
    EXPECT_EQ(player.urls(), QStringList{kCurrent});
    EXPECT_FALSE(keeper->isStopHeld());
}

// A next station that finds no entry leaves the stop as it was, not a stop that the next check
// would undo.
TEST_F(StopHold, ANextThatFindsNoStationKeepsTheStopHeld)
{
    keeper->stop();
    playerStops();
    writeOverTime("<OrvoRadio><Playlist1/></OrvoRadio>");
    keeper->next();
    tick();
    EXPECT_TRUE(player.urls().isEmpty()) << player.urls().join(u' ').toStdString();
    EXPECT_TRUE(keeper->isStopHeld());
}

struct PlayCase {
    const char* name;
    std::function<void(StopHold&)> play;
    // What the player is given: an address, or (empty) its own Play, which restarts what it had.
    QString plays;
};

class EveryPlay : public StopHold, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(EveryPlay, EndsTheHoldAndADropAfterItIsAskedAgain)
{
    keeper->stop();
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

    // It plays, then drops: the next check asks for the current station again.
    playerPlays();
    EXPECT_TRUE(keeper->isPlaying()); // the desktop is told Playing
    player.clearCalls();
    player.changeStatus(player::kMediaEnded, u"Ended"_s);
    tick();
    EXPECT_EQ(player.urls(), QStringList{keeper->current().address});
    EXPECT_FALSE(keeper->current().address.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Keeper, EveryPlay,
    ::testing::Values(PlayCase{"Resume", [](StopHold& f) { f.keeper->resume(); }, {}},
                      PlayCase{"PlayerBarPlay", [](StopHold& f) { f.player.pressPlay(); }, {}},
                      PlayCase{"AStationChosen",
                               [](StopHold& f) { f.keeper->play(station(u"http://opened/"_s), Why::Remote); },
                               u"http://opened/"_s},
                      PlayCase{"APreset",
                               [](StopHold& f) { f.keeper->play(station(u"http://preset/"_s), Why::Preset); },
                               u"http://preset/"_s},
                      PlayCase{"TheCurrentOneAgain", [](StopHold& f) { f.keeper->playCurrent(); }, kCurrent},
                      PlayCase{"NextStation", [](StopHold& f) { f.keeper->next(); }, u"http://entry/"_s}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- What it tells ----

TEST_F(KeeperTest, TellsWhichStationWasChosenAndWhyButNotTheReconnects)
{
    writeOverTime("<OrvoRadio><Playlist1><Station Name=\"a\">http://a/</Station></Playlist1></OrvoRadio>");
    QSignalSpy chosen(keeper.get(), &StationKeeper::stationChosen);
    keeper->play({u"http://fav/"_s, u"Jazz"_s, {}}, Why::Favorite);
    tick(); // not playing: asked again, not chosen again
    keeper->next();
    keeper->playCurrent();
    ASSERT_EQ(chosen.size(), 3);
    const auto chosenAt = [&](int i) { return chosen.at(i).at(0).value<ChosenStation>(); };
    const auto whyAt = [&](int i) { return chosen.at(i).at(1).value<Why>(); };
    EXPECT_EQ(chosenAt(0).address, u"http://fav/"_s);
    EXPECT_EQ(chosenAt(0).name, u"Jazz"_s);
    EXPECT_EQ(whyAt(0), Why::Favorite);
    EXPECT_EQ(chosenAt(1).address, u"http://a/"_s);
    EXPECT_EQ(whyAt(1), Why::Rotation);
    EXPECT_EQ(chosenAt(1).name, u"a"_s) << "an OverTime entry comes with its Name";
    EXPECT_EQ(chosenAt(2).name, u"Jazz"_s);
    EXPECT_EQ(whyAt(2), Why::Current);
    EXPECT_EQ(player.urls(), (QStringList{u"http://fav/"_s, u"http://fav/"_s, u"http://a/"_s, u"http://fav/"_s}));
}

TEST_F(KeeperTest, TellsPlayingTitleAUsersStopAndADrop)
{
    QSignalSpy playing(keeper.get(), &StationKeeper::playingChanged);
    QSignalSpy titles(keeper.get(), &StationKeeper::titleChanged);
    QSignalSpy stopped(keeper.get(), &StationKeeper::stoppedByUser);
    QSignalSpy dropped(keeper.get(), &StationKeeper::dropped);
    keeper->play(station(kCurrent), Why::OpenUrl);
    player.changeStatus(player::kTransitioning, u"Connecting..."_s);
    EXPECT_TRUE(titles.isEmpty()) << "connecting is no title";
    player.setTitle(u"Song A"_s);
    playerPlays();
    player.setTitle(u"Song B"_s);
    player.changeStatus(player::kPlaying, u"Playing: Song B"_s);

    // The user's stop: no drop, and playing ends once.
    keeper->stop();
    player.setTitle(QString());
    playerStops();
    tick();
    // The player bar's Stop is reported after the player stopped: no drop either.
    keeper->resume();
    playerPlays();
    player.pressStop();
    playerStops();
    EXPECT_TRUE(dropped.isEmpty());
    EXPECT_EQ(stopped.size(), 2);

    // A drop, then a failed start of the same station: each told once.
    keeper->resume();
    playerPlays();
    player.changeStatus(player::kMediaEnded, u"Ended"_s);
    tick();
    player.changeStatus(player::kTransitioning, u"Connecting..."_s);
    player.changeStatus(player::kReady, u"Error: HTTP 404"_s);
    player.changeStatus(player::kReady, u"Error: HTTP 404"_s);
    EXPECT_EQ(dropped.size(), 2);

    QList<bool> playingTold;
    for (const auto& args : playing) {
        playingTold.append(args.at(0).toBool());
    }
    EXPECT_EQ(playingTold, (QList<bool>{true, false, true, false, true, false}));
    QStringList titlesTold;
    for (const auto& args : titles) {
        titlesTold.append(args.at(0).toString());
    }
    EXPECT_EQ(titlesTold, (QStringList{u"Song A"_s, u"Song B"_s, QString()}));
}

// An empty address stops the player on purpose: no drop.
TEST_F(KeeperTest, AnEmptyAddressIsNoDrop)
{
    QSignalSpy dropped(keeper.get(), &StationKeeper::dropped);
    keeper->play(station(kCurrent), Why::OpenUrl);
    playerPlays();
    keeper->play(station(QString()), Why::Favorite);
    player.changeStatus(player::kReady, u"Ready"_s);
    EXPECT_TRUE(dropped.isEmpty());
}

// ---- Recording follows the station ----

// A local server that takes the recorder's connection and answers nothing: the recording stays
// under way for as long as the case needs.
class RecordingFollows : public KeeperTest {
protected:
    void SetUp() override
    {
        KeeperTest::SetUp();
        ASSERT_TRUE(m_server.listen(QHostAddress::LocalHost));
        ASSERT_TRUE(m_folder.isValid());
        make(&recorder);
        writeOverTime("<OrvoRadio><Playlist1><Station Name=\"a\">http://127.0.0.1:1/other</Station>"
                      "</Playlist1></OrvoRadio>");
    }
    void TearDown() override { keeper.reset(); }
    QString address(const QString& path) const
    {
        return u"http://127.0.0.1:%1%2"_s.arg(m_server.serverPort()).arg(path);
    }
    QString folder() const { return m_folder.path(); }

    recording::Recorder recorder;

private:
    QTcpServer m_server;
    QTemporaryDir m_folder;
};

// The same station again goes on (the reconnect check's restart included); another one, or any
// stop of the user's, ends it.
TEST_F(RecordingFollows, AnotherStationOrAStopEndsTheRecording)
{
    const std::pair<const char*, std::function<void()>> endings[] = {
        {"another station", [&] { keeper->play(station(address(u"/stream.mp3?other"_s)), Why::OpenUrl); }},
        {"the next OverTime station", [&] { keeper->next(); }},
        {"Stop", [&] { keeper->stop(); }},
        {"the player bar's Stop", [&] { player.pressStop(); }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        keeper->play(station(address(u"/stream.mp3"_s)), Why::OpenUrl);
        playerPlays();
        recorder.start(player.url(), folder());
        ASSERT_TRUE(recorder.isRecording());
        keeper->play(keeper->current(), Why::OpenUrl); // the same station again
        player.changeStatus(player::kMediaEnded, u"Ended"_s);
        tick();
        EXPECT_EQ(player.urls().last(), address(u"/stream.mp3"_s));
        EXPECT_TRUE(recorder.isRecording());
        end();
        EXPECT_FALSE(recorder.isRecording());
    }
}

} // namespace
} // namespace orvo::test
