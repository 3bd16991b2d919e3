// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The play state the main window polls, driven by the engine's events in the orders libVLC
// sends them. Only play state 3 keeps the reconnect check away, so each sequence pins both
// the state and the status text that the window title shows.
#include "player/playback_state.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::Literals::StringLiterals;
using orvo::player::PlaybackEvent;
using orvo::player::PlaybackState;
namespace ps = orvo::player;

namespace {

constexpr int kEnglish = 1033;
constexpr quint64 kCurrent = 7;

using Type = PlaybackEvent::Type;
using Effect = PlaybackState::Effect;

PlaybackEvent event(Type type)
{
    PlaybackEvent e;
    e.type = type;
    e.generation = kCurrent;
    return e;
}

PlaybackEvent buffering(float cache, const QString& title = {})
{
    PlaybackEvent e = event(Type::Buffering);
    e.cache = cache;
    e.title = title;
    return e;
}

PlaybackEvent playing(const QString& title = {})
{
    PlaybackEvent e = event(Type::Playing);
    e.title = title;
    return e;
}

PlaybackEvent meta(const QString& title)
{
    PlaybackEvent e = event(Type::MetaChanged);
    e.title = title;
    return e;
}

PlaybackEvent ended(bool hasEntries)
{
    PlaybackEvent e = event(Type::Ended);
    e.hasEntries = hasEntries;
    return e;
}

PlaybackEvent logged(const char* line)
{
    PlaybackEvent e = event(Type::LogError);
    e.message = line;
    return e;
}

// An event that was on its way when the player started something else.
PlaybackEvent stale(PlaybackEvent e)
{
    e.generation = kCurrent - 1;
    return e;
}

const PlaybackEvent kChanged = event(Type::MediaChanged);
const PlaybackEvent kOpening = event(Type::Opening);
const PlaybackEvent kStopped = event(Type::Stopped);
const PlaybackEvent kError = event(Type::Error);
const PlaybackEvent kDropped = event(Type::Dropped);

struct Sequence {
    const char* name;
    std::vector<PlaybackEvent> events;
    int state;
    QString status;
    // What the engine is asked to do, in order (Effect::None left out).
    std::vector<Effect> effects;
};

const std::vector<Sequence>& sequences()
{
    static const std::vector<Sequence> table{
        {"a stream plays once its cache is full",
         {kChanged, kOpening, playing(), buffering(40), buffering(100, u"Morning Tone"_s)},
         ps::kPlaying,
         u"Playing: Morning Tone"_s,
         {Effect::FollowMedia, Effect::ApplyAudio, Effect::ApplyAudio}},
        {"a cache that filled before Playing plays at once",
         {kChanged, kOpening, buffering(100), playing(u"Test Tone"_s)},
         ps::kPlaying,
         u"Playing: Test Tone"_s,
         {Effect::FollowMedia, Effect::ApplyAudio}},
        {"buffering below 100 % is not playing",
         {kChanged, kOpening, playing(), buffering(99.9F)},
         ps::kBuffering,
         u"Buffering 99%"_s,
         {Effect::FollowMedia, Effect::ApplyAudio}},
        {"a cache filling before the stream opened is still connecting",
         {kChanged, kOpening, buffering(100)},
         ps::kTransitioning,
         u"Connecting..."_s,
         {Effect::FollowMedia}},
        {"a playlist that ends hands over to its entry",
         {kChanged, kOpening, playing(), ended(true)},
         ps::kTransitioning,
         u"Connecting..."_s,
         {Effect::FollowMedia, Effect::ApplyAudio}},
        {"a playlist that ends and then plays its entry",
         {kChanged, kOpening, playing(), ended(true), kChanged, kOpening, playing(), buffering(100, u"Test Tone"_s)},
         ps::kPlaying,
         u"Playing: Test Tone"_s,
         {Effect::FollowMedia, Effect::ApplyAudio, Effect::FollowMedia, Effect::ApplyAudio, Effect::ApplyAudio}},
        {"a stream that ended stays ended when the list player stops",
         {kChanged, kOpening, playing(), buffering(100), ended(false), kStopped},
         ps::kMediaEnded,
         u"Stream ended"_s,
         {Effect::FollowMedia, Effect::ApplyAudio, Effect::ApplyAudio}},
        {"an error followed by Stopped and Ended stays an error",
         {kChanged, kOpening, logged("HTTP 404 error"), kError, kStopped, ended(false)},
         ps::kReady,
         u"Error: HTTP 404"_s,
         {Effect::FollowMedia}},
        {"a reason logged after the error still names it",
         {kChanged, kOpening, kError, logged("connection failed: Connection refused"), kStopped},
         ps::kReady,
         u"Error: connection refused"_s,
         {Effect::FollowMedia}},
        {"a vaguer reason does not replace a specific one",
         {kChanged, kOpening, logged("HTTP 404 error"), logged("connection failed: Protocol error"), kError},
         ps::kReady,
         u"Error: HTTP 404"_s,
         {Effect::FollowMedia}},
        {"buffering after an error does not hide it",
         {kChanged, kOpening, kError, buffering(100)},
         ps::kReady,
         u"Error: cannot open the address"_s,
         {Effect::FollowMedia}},
        {"opening again after an error plays",
         {kChanged, kError, kOpening, playing(), buffering(100)},
         ps::kPlaying,
         u"Playing"_s,
         {Effect::FollowMedia, Effect::ApplyAudio, Effect::ApplyAudio}},
        {"a drop ends the stream and stops the engine",
         {kChanged, kOpening, playing(), buffering(100, u"Test Tone"_s), kDropped},
         ps::kMediaEnded,
         u"Stream ended"_s,
         {Effect::FollowMedia, Effect::ApplyAudio, Effect::ApplyAudio, Effect::Halt}},
        {"a new title shows while playing",
         {kChanged, playing(), buffering(100, u"First"_s), meta(u"Second"_s)},
         ps::kPlaying,
         u"Playing: Second"_s,
         {Effect::FollowMedia, Effect::ApplyAudio, Effect::ApplyAudio}},
        {"a new title does not make buffering look like playing",
         {kChanged, playing(), buffering(50), meta(u"Second"_s)},
         ps::kBuffering,
         u"Buffering 50%"_s,
         {Effect::FollowMedia, Effect::ApplyAudio}},
        {"pause",
         {kChanged, playing(), buffering(100), event(Type::Paused)},
         ps::kPaused,
         u"Paused"_s,
         {Effect::FollowMedia, Effect::ApplyAudio, Effect::ApplyAudio}},
        {"events of an earlier start are ignored",
         {stale(kChanged), stale(playing()), stale(buffering(100)), stale(kError), stale(kDropped),
          stale(ended(false))},
         ps::kTransitioning,
         u"Connecting..."_s,
         {}},
        {"an earlier start's error does not spoil this one",
         {kChanged, playing(), stale(kError), buffering(100, u"Test Tone"_s), stale(kStopped)},
         ps::kPlaying,
         u"Playing: Test Tone"_s,
         {Effect::FollowMedia, Effect::ApplyAudio, Effect::ApplyAudio}},
    };
    return table;
}

} // namespace

TEST(PlaybackState, EventSequencesEndInTheirStateAndStatus)
{
    for (const Sequence& sequence : sequences()) {
        SCOPED_TRACE(sequence.name);
        PlaybackState playback(kEnglish);
        playback.reset(kCurrent);
        playback.showConnecting(); // what the player shows when it hands an address over
        std::vector<Effect> effects;
        for (const PlaybackEvent& e : sequence.events) {
            if (const Effect effect = playback.handle(e); effect != Effect::None) {
                effects.push_back(effect);
            }
        }
        EXPECT_EQ(playback.state(), sequence.state);
        EXPECT_EQ(playback.status().toStdString(), sequence.status.toStdString());
        EXPECT_EQ(effects, sequence.effects);
    }
}
