// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the window title, the tray tip and the desktop's remote say plays, read from the keeper
// and the player at the moment: the station by the name it was chosen by, else its own name,
// else its address; "Playing" only while the player plays; no song of an earlier station.
#include "playback/now_playing.h"
#include "player/player_texts.h"
#include "support/fake_check_timer.h"
#include "support/fake_headless_player.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace orvo::test {
namespace {

using playback::ChosenStation;
using playback::NowPlaying;
using playback::StationKeeper;
using playback::Why;
using player::StatusKind;

const QString kRadio = u"http://127.0.0.1:1/radio.mp3"_s;
const QString kOther = u"http://127.0.0.1:1/other.mp3"_s;

class NowPlayingTest : public ::testing::Test {
protected:
    void make(resources::Language language)
    {
        m_language = language;
        keeper = std::make_unique<StationKeeper>(
            player,
            playback::KeeperParts{std::make_unique<FakeCheckTimer>(), std::make_unique<FakeCheckTimer>(), nullptr, {}});
        now = std::make_unique<NowPlaying>(*keeper, player, language);
    }
    // The player reports `kind` as the real one does, with its own status text.
    void report(int state, StatusKind kind, const QString& detail = {})
    {
        player.changeStatus(state, player::statusText(m_language, kind, detail));
    }
    void playing(const QString& streamTitle, const QString& ownName = {})
    {
        player.setStreamTitle(streamTitle);
        player.setStationName(ownName);
        const QString shown = !streamTitle.isEmpty() ? streamTitle : ownName;
        report(player::kPlaying, StatusKind::Playing, shown);
    }
    void notPlaying(int state, StatusKind kind, const QString& detail = {})
    {
        player.setStreamTitle({});
        player.setStationName({});
        report(state, kind, detail);
    }

    FakeHeadlessPlayer player;
    std::unique_ptr<StationKeeper> keeper;
    std::unique_ptr<NowPlaying> now;

private:
    resources::Language m_language = resources::Language::English;
};

struct LineCase {
    const char* name;
    resources::Language language;
    const char* connecting;
    const char* playing;
    const char* stopped;
    const char* failedOther; // another station, chosen by its address, that cannot be reached
};

class StatusLine : public NowPlayingTest, public ::testing::WithParamInterface<LineCase> {};

// One station's life, as the title reads it in each language.
TEST_P(StatusLine, FollowsThePlayerAndNamesTheStation)
{
    make(GetParam().language);
    EXPECT_EQ(now->statusLine(), QString()) << "nothing chosen yet";
    keeper->play({kRadio, u"周杰伦电台"_s, {}}, Why::Favorite);
    notPlaying(player::kTransitioning, StatusKind::Connecting);
    EXPECT_EQ(now->statusLine(), QString::fromUtf8(GetParam().connecting));
    playing(u"周杰伦 - 晴天"_s, u"Its Own Name"_s);
    EXPECT_EQ(now->statusLine(), QString::fromUtf8(GetParam().playing));
    keeper->stop();
    notPlaying(player::kStopped, StatusKind::Stopped);
    EXPECT_EQ(now->statusLine(), QString::fromUtf8(GetParam().stopped));

    keeper->play({kOther, {}, {}}, Why::OpenUrl);
    notPlaying(player::kUndefined, StatusKind::Error, u"host not found"_s);
    EXPECT_EQ(now->statusLine(), QString::fromUtf8(GetParam().failedOther));
    EXPECT_EQ(now->song(), QString());
}

INSTANTIATE_TEST_SUITE_P(Languages, StatusLine,
                         ::testing::Values(LineCase{"English", resources::Language::English,
                                                    "Connecting... — 周杰伦电台", "Playing: 周杰伦 - 晴天 — 周杰伦电台",
                                                    "Stopped — 周杰伦电台",
                                                    "Error: host not found — http://127.0.0.1:1/other.mp3"},
                                           LineCase{"Chinese", resources::Language::Chinese, "正在连接... — 周杰伦电台",
                                                    "正在播放: 周杰伦 - 晴天 — 周杰伦电台", "已停止 — 周杰伦电台",
                                                    "错误: host not found — http://127.0.0.1:1/other.mp3"}),
                         [](const auto& param) { return std::string(param.param.name); });

struct NameCase {
    const char* name;
    QString chosenName;
    QString ownName;
    QString address;
    QString shown;
};

class StationName : public NowPlayingTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(StationName, ChosenNameElseItsOwnElseTheAddressWithoutPassword)
{
    make(resources::Language::English);
    keeper->play({GetParam().address, GetParam().chosenName, {}}, Why::Directory);
    playing({}, GetParam().ownName);
    EXPECT_EQ(now->stationName(), GetParam().shown);
    EXPECT_EQ(now->statusLine(), u"Playing: "_s + GetParam().shown);
    // Its own name stays while it connects again: the engine tells it only while it plays.
    notPlaying(player::kTransitioning, StatusKind::Connecting);
    EXPECT_EQ(now->stationName(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Names, StationName,
    ::testing::Values(
        NameCase{"Chosen", u"Radio One"_s, u"icy name"_s, kRadio, u"Radio One"_s},
        NameCase{"ChosenNameIsOneLine", u"Radio\nOne"_s, {}, kRadio, u"Radio One"_s},
        NameCase{"OwnName", {}, u"icy name"_s, kRadio, u"icy name"_s}, NameCase{"Address", {}, {}, kRadio, kRadio},
        NameCase{"PasswordLeftOut", {}, {}, u"http://me:secret@127.0.0.1:1/r"_s, u"http://me@127.0.0.1:1/r"_s}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(NowPlayingTest, AnOverTimeEntryIsShownByItsNameAndTheReconnectReturnsToTheCurrentStation)
{
    make(resources::Language::English);
    keeper->play({kRadio, u"Radio One"_s, {}}, Why::Favorite);
    // What the rotation plays comes with the entry's name.
    emit keeper->stationChosen({kOther, u"Entry"_s, {}}, Why::Rotation);
    player.setUrl(kOther);
    playing({});
    EXPECT_EQ(now->statusLine(), u"Playing: Entry"_s);
    // The entry dropped; the reconnect check gives the player the current station again.
    player.setUrl(kRadio);
    playing({});
    EXPECT_EQ(now->statusLine(), u"Playing: Radio One"_s);
}

// A favorite without an address stops the player: the title says so rather than keeping the
// song of the station before.
TEST_F(NowPlayingTest, AStationWithoutAnAddressShowsNoSongOfTheOneBefore)
{
    make(resources::Language::English);
    keeper->play({kRadio, u"Radio One"_s, {}}, Why::Favorite);
    playing(u"A - B"_s);
    keeper->play({{}, u"Empty"_s, {}}, Why::Favorite);
    notPlaying(player::kStopped, StatusKind::Stopped);
    EXPECT_EQ(now->statusLine(), u"Stopped \u2014 Empty"_s);
    keeper->play({}, Why::Favorite);
    EXPECT_EQ(now->statusLine(), u"Stopped"_s) << "nothing to name: the status alone";
}

TEST_F(NowPlayingTest, EveryChangeOfStationOrStatusIsTold)
{
    make(resources::Language::English);
    QSignalSpy changed(now.get(), &NowPlaying::changed);
    keeper->play({kRadio, {}, {}}, Why::OpenUrl);
    EXPECT_GE(changed.count(), 1);
    changed.clear();
    playing(u"A - B"_s);
    EXPECT_GE(changed.count(), 1);
}

} // namespace
} // namespace orvo::test
