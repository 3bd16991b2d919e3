// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The play state the main window polls, driven by the engine's events in the orders libVLC
// sends them. Only play state 3 keeps the reconnect check away, so each sequence pins both
// the state and the status text that the window title shows, and what the engine is told
// to do: the limits that keep a station from hanging or flooding the player live here.
#include "player/playback_state.h"

#include "player/playback_limits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using orvo::player::PlaybackEvent;
using orvo::player::PlaybackState;
namespace ps = orvo::player;

namespace {

constexpr orvo::resources::Language kEnglish = orvo::resources::Language::English;
// The generation under which a test's events count. Its neighbours matter as well: stale() uses 6
// for an earlier start, and the sequence test moves on to 8 after a Halt. It must stay above 0,
// because the type is unsigned and kCurrent - 1 would otherwise wrap round.
constexpr quint64 kCurrent = 7;
// Every sequence starts with this address handed to the engine.
const QString kAddress = u"http://radio.test/list.m3u"_s;
// Nothing here opens a connection, so an address is just text for the state to compare and hand
// on. Whether an entry plays or fails is decided by the events that follow it in the row.
const QString kStream = u"http://radio.test/stream.mp3"_s;
// Stands for a mirror that is down in the rows where error, end or silent probe events follow it.
// On its own the address makes nothing fail.
const QString kDead = u"http://mirror.test/stream.mp3"_s;
namespace limits = orvo::player::limits;

using Type = PlaybackEvent::Type;
using Effect = PlaybackState::Effect;

// Base of the other event builders. It sets just the type and the generation, so fields a builder
// does not fill keep the defaults of PlaybackEvent.
PlaybackEvent event(Type type)
{
    PlaybackEvent e;
    e.type = type;
    // Without the current generation an event counts as one of another start and changes nothing,
    // and the rows would stay at "Connecting...".
    e.generation = kCurrent;
    return e;
}

// The cache is a percentage with a fraction. The status shows it cut down, not rounded: 99.9 is
// expected as "Buffering 99%", and playing begins at a full 100.
PlaybackEvent buffering(float cache, const QString& title = {})
{
    PlaybackEvent e = event(Type::Buffering);
    e.cache = cache;
    e.title = title;
    return e;
}

// An empty title leaves the status at plain "Playing". The rows expect ApplyAudio for this event,
// and a second one if the cache fills afterwards. With the cache already full when Playing
// arrives, a single ApplyAudio covers both.
PlaybackEvent playing(const QString& title = {})
{
    PlaybackEvent e = event(Type::Playing);
    e.title = title;
    return e;
}

// Carries a title and no cache value, so it can rename a stream that plays but cannot lift a
// buffering one out of its state: after buffering(50) the status stays "Buffering 50%".
PlaybackEvent meta(const QString& title)
{
    PlaybackEvent e = event(Type::MetaChanged);
    e.title = title;
    return e;
}

// The item that ended; a playlist when it has entries.
PlaybackEvent ended(int entries = 0, const QString& firstEntry = {}, qint64 bytes = 0)
{
    // With no arguments this is a plain stream that ended. The entry count is what turns it into a
    // playlist, so the address and title lists are left empty when it is 0.
    PlaybackEvent e = event(Type::Ended);
    e.entries = entries;
    if (entries > 0) {
        // One address is stored however large the count is. The row for too many entries relies on
        // this: it reports kMaxPlaylistEntries + 1 entries with a single address, so the refusal
        // has to come from the count and not from the length of the list.
        e.entryAddresses = {firstEntry};
        e.entryTitles = {QString()};
    }
    // The size of the item that ended, held against kMaxPlaylistBytes when it is a playlist. One
    // byte above that limit is refused even if the list has a single entry.
    e.bytes = bytes;
    return e;
}

// Shorthand for a list with one entry and a small size, which stays within both playlist limits.
// The rows on nesting and on lists that lead back to themselves use it, so that the address alone
// decides the result.
PlaybackEvent playlistOf(const QString& firstEntry)
{
    return ended(1, firstEntry, 100);
}

// A playlist naming `addresses` in this order (a mirror list).
PlaybackEvent playlistOf(const QStringList& addresses)
{
    PlaybackEvent e = event(Type::Ended);
    // Count and addresses agree here, unlike in ended(), where the count may be larger than the
    // list.
    e.entries = static_cast<int>(addresses.size());
    // No titles are set, so the state meets more addresses than titles in these rows and must not
    // take the two lists to be equally long.
    e.entryAddresses = addresses;
    e.bytes = 100;
    return e;
}

// A look at the engine's counters `ms` after the start.
PlaybackEvent probe(qint64 ms, qint64 audioBlocks, qint64 bytes = 0, qint64 cpuMs = 0)
{
    // Audio blocks and bytes are running totals, not amounts since the last look. Audio at 40, 200
    // and again 200 means nothing new was decoded between the last two probes, which is a stall
    // once they lie kStallPeriodMs apart.
    PlaybackEvent e = event(Type::Probe);
    // This clock runs on when the next playlist entry begins. If the first entry is given up at
    // kStartLimitMs, a probe at 2 * kStartLimitMs - 1000 finds the second one 1000 ms short of its
    // own limit, so it is still expected to be connecting.
    e.elapsedMs = ms;
    // Zero means no audio has come yet, which keeps the start limits in force. A count of -1 means
    // the engine could not read its counter, and two such probes 59 s apart must not be taken for
    // a stall.
    e.audioBlocks = audioBlocks;
    e.bytes = bytes;
    // Processor time matters until audio arrives. Exactly kStartCpuLimitMs with 0 blocks ends the
    // start, while five times as much with 40 blocks decoded changes nothing.
    e.cpuMs = cpuMs;
    return e;
}

// The line is given as the engine logs it, and the state has to find the reason in it: "connection
// failed: Connection refused" becomes "Error: connection refused". A logged line does not fail the
// start by itself; the rows pair it with an error or an end.
PlaybackEvent logged(const char* line)
{
    PlaybackEvent e = event(Type::LogError);
    e.message = line;
    return e;
}

// An event that was on its way when the player started something else.
PlaybackEvent stale(PlaybackEvent e)
{
    // The event is taken by value, so shared constants such as kError keep their generation when a
    // row passes them through here.
    e.generation = kCurrent - 1;
    return e;
}

// These events need no data beyond type and generation, so the rows share them. Building them uses
// kCurrent, a compile-time constant, and so does not depend on the order in which the other
// globals are set up.
const PlaybackEvent kChanged = event(Type::MediaChanged);
const PlaybackEvent kOpening = event(Type::Opening);
const PlaybackEvent kStopped = event(Type::Stopped);
const PlaybackEvent kError = event(Type::Error);
const PlaybackEvent kDropped = event(Type::Dropped);

// A stream that plays, as the engine reports it.
// A look at a playing stream `ms` after the start, the program grown by `memoryKb`.
PlaybackEvent grownBy(qint64 ms, qint64 memoryKb, qint64 cpuMs = 0)
{
    PlaybackEvent e = probe(ms, ms / 25, ms * 8, cpuMs);
    e.memoryGrowthKb = memoryKb;
    return e;
}

// Probes each second from `fromMs` for `count` seconds, the engine spending `cpuPerSecondMs`
// of each.
std::vector<PlaybackEvent> busy(qint64 fromMs, int count, qint64 cpuPerSecondMs)
{
    std::vector<PlaybackEvent> events;
    for (int i = 0; i <= count; ++i) {
        events.push_back(grownBy(fromMs + i * 1000, 0, i * cpuPerSecondMs));
    }
    return events;
}

// A stream that plays, as the engine reports it.
std::vector<PlaybackEvent> playingStream(std::vector<PlaybackEvent> then = {})
{
    // Playing comes before the full cache, so this opening yields two ApplyAudio effects and the
    // status "Playing: Tone". Rows built on it must list those two effects ahead of whatever their
    // own events cause.
    std::vector<PlaybackEvent> events{kChanged, kOpening, playing(), buffering(100, u"Tone"_s)};
    events.insert(events.end(), then.begin(), then.end());
    return events;
}

// One row of the table. State and status are those after the last event, while the effects cover
// the whole run, so a wrong step in between shows up if it asks the engine for something else.
// Rows are filled by position, so the order of the fields must not change.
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
         {Effect::ApplyAudio, Effect::ApplyAudio}},
        {"a cache that filled before Playing plays at once",
         {kChanged, kOpening, buffering(100), playing(u"Test Tone"_s)},
         ps::kPlaying,
         u"Playing: Test Tone"_s,
         {Effect::ApplyAudio}},
        {"buffering below 100 % is not playing",
         {kChanged, kOpening, playing(), buffering(99.9F)},
         ps::kBuffering,
         u"Buffering 99%"_s,
         {Effect::ApplyAudio}},
        {"a cache filling before the stream opened is still connecting",
         {kChanged, kOpening, buffering(100)},
         ps::kTransitioning,
         u"Connecting..."_s,
         {}},
        {"a playlist that ends hands over to its entry",
         {kChanged, kOpening, playing(), playlistOf(kStream)},
         ps::kTransitioning,
         u"Connecting..."_s,
         {Effect::ApplyAudio, Effect::PlayEntry}},
        {"a playlist that ends and then plays its entry",
         {kChanged, kOpening, playing(), playlistOf(kStream), kChanged, kOpening, playing(),
          buffering(100, u"Test Tone"_s)},
         ps::kPlaying,
         u"Playing: Test Tone"_s,
         {Effect::ApplyAudio, Effect::PlayEntry, Effect::ApplyAudio, Effect::ApplyAudio}},
        {"a stream that ended stays ended when the list player stops",
         {kChanged, kOpening, playing(), buffering(100), ended(), kStopped},
         ps::kMediaEnded,
         u"Stream ended"_s,
         {Effect::ApplyAudio, Effect::ApplyAudio}},
        {"a list that no reader took is asked for again, read as a list",
         {kChanged, kOpening, playing(), ended(0, {}, 120)},
         ps::kTransitioning,
         u"Connecting..."_s,
         {Effect::ApplyAudio, Effect::PlayEntry}},
        {"a list read again hands over to its entry, which plays",
         {kChanged, kOpening, playing(), ended(0, {}, 120), kChanged, kOpening, playlistOf(kStream), kChanged, kOpening,
          playing(), buffering(100, u"Tone"_s)},
         ps::kPlaying,
         u"Playing: Tone"_s,
         {Effect::ApplyAudio, Effect::PlayEntry, Effect::PlayEntry, Effect::ApplyAudio, Effect::ApplyAudio}},
        {"a list read again that still names nothing has ended",
         {kChanged, kOpening, playing(), ended(0, {}, 120), kChanged, kOpening, ended(0, {}, 120)},
         ps::kMediaEnded,
         u"Stream ended"_s,
         {Effect::ApplyAudio, Effect::PlayEntry}},
        {"an error followed by Stopped and Ended stays an error",
         {kChanged, kOpening, logged("HTTP 404 error"), kError, kStopped, ended()},
         ps::kReady,
         u"Error: HTTP 404"_s,
         {}},
        {"a reason logged after the error still names it",
         {kChanged, kOpening, kError, logged("connection failed: Connection refused"), kStopped},
         ps::kReady,
         u"Error: connection refused"_s,
         {}},
        {"a vaguer reason does not replace a specific one",
         {kChanged, kOpening, logged("HTTP 404 error"), logged("connection failed: Protocol error"), kError},
         ps::kReady,
         u"Error: HTTP 404"_s,
         {}},
        {"buffering after an error does not hide it",
         {kChanged, kOpening, kError, buffering(100)},
         ps::kReady,
         u"Error: cannot open the address"_s,
         {}},
        {"opening again after an error plays",
         {kChanged, kError, kOpening, playing(), buffering(100)},
         ps::kPlaying,
         u"Playing"_s,
         {Effect::ApplyAudio, Effect::ApplyAudio}},
        {"a drop ends the stream and stops the engine",
         {kChanged, kOpening, playing(), buffering(100, u"Test Tone"_s), kDropped},
         ps::kMediaEnded,
         u"Stream ended"_s,
         {Effect::ApplyAudio, Effect::ApplyAudio, Effect::Halt}},
        {"a new title shows while playing",
         {kChanged, playing(), buffering(100, u"First"_s), meta(u"Second"_s)},
         ps::kPlaying,
         u"Playing: Second"_s,
         {Effect::ApplyAudio, Effect::ApplyAudio}},
        {"a new title does not make buffering look like playing",
         {kChanged, playing(), buffering(50), meta(u"Second"_s)},
         ps::kBuffering,
         u"Buffering 50%"_s,
         {Effect::ApplyAudio}},
        {"pause",
         {kChanged, playing(), buffering(100), event(Type::Paused)},
         ps::kPaused,
         u"Paused"_s,
         {Effect::ApplyAudio, Effect::ApplyAudio}},
        {"events of an earlier start are ignored",
         {stale(kChanged), stale(playing()), stale(buffering(100)), stale(kError), stale(kDropped), stale(ended())},
         ps::kTransitioning,
         u"Connecting..."_s,
         {}},
        {"an earlier start's error does not spoil this one",
         {kChanged, playing(), stale(kError), buffering(100, u"Test Tone"_s), stale(kStopped)},
         ps::kPlaying,
         u"Playing: Test Tone"_s,
         {Effect::ApplyAudio, Effect::ApplyAudio}},

        // Playlists: followed to their first entry, within bounds.
        {"a playlist naming itself ends with an error after one fetch",
         {kChanged, kOpening, playing(), playlistOf(kAddress), kStopped},
         ps::kReady,
         u"Error: the playlist leads back to itself"_s,
         {Effect::ApplyAudio, Effect::Halt}},
        {"a playlist naming itself in another spelling is still itself",
         {kChanged, playlistOf(u"HTTP://Radio.Test:80/list.m3u#top"_s)},
         ps::kReady,
         u"Error: the playlist leads back to itself"_s,
         {Effect::Halt}},
        {"two playlists naming each other end with an error",
         {kChanged, playlistOf(u"http://radio.test/other.pls"_s), kChanged, playlistOf(kAddress)},
         ps::kReady,
         u"Error: the playlist leads back to itself"_s,
         {Effect::PlayEntry, Effect::Halt}},
        {"playlists nested deeper than the limit end with an error",
         {playlistOf(u"http://radio.test/2.m3u"_s), playlistOf(u"http://radio.test/3.m3u"_s),
          playlistOf(u"http://radio.test/4.m3u"_s), playlistOf(u"http://radio.test/5.m3u"_s),
          playlistOf(u"http://radio.test/6.m3u"_s)},
         ps::kReady,
         u"Error: playlists nested too deep"_s,
         {Effect::PlayEntry, Effect::PlayEntry, Effect::PlayEntry, Effect::PlayEntry, Effect::Halt}},
        {"a playlist within the nesting limit plays",
         {playlistOf(u"http://radio.test/2.m3u"_s), playlistOf(u"http://radio.test/3.m3u"_s),
          playlistOf(u"http://radio.test/4.m3u"_s), playlistOf(kStream), playing(), buffering(100)},
         ps::kPlaying,
         u"Playing"_s,
         {Effect::PlayEntry, Effect::PlayEntry, Effect::PlayEntry, Effect::PlayEntry, Effect::ApplyAudio,
          Effect::ApplyAudio}},
        {"a playlist with too many entries ends with an error",
         {kChanged, playing(), ended(limits::kMaxPlaylistEntries + 1, kStream, 100)},
         ps::kReady,
         u"Error: the playlist is too large"_s,
         {Effect::ApplyAudio, Effect::Halt}},
        {"a playlist of too many bytes ends with an error",
         {kChanged, playing(), ended(1, kStream, limits::kMaxPlaylistBytes + 1)},
         ps::kReady,
         u"Error: the playlist is too large"_s,
         {Effect::ApplyAudio, Effect::Halt}},
        {"a start whose memory grows past the limit before audio ends with an error",
         {kChanged, playing(),
          [] {
              PlaybackEvent e = probe(750, 0);
              e.memoryGrowthKb = limits::kStartMemoryLimitKb;
              return e;
          }()},
         ps::kReady,
         u"Error: no audio from this address"_s,
         {Effect::ApplyAudio, Effect::Halt}},

        // Mirror lists: entries are tried in order until one plays.
        {"an entry that is refused gives way to the next",
         {kChanged, kOpening, playing(), playlistOf(QStringList{kDead, kStream}), kChanged, kOpening,
          logged("connection failed: Connection refused"), kError, kChanged, kOpening, playing(),
          buffering(100, u"Tone"_s)},
         ps::kPlaying,
         u"Playing: Tone"_s,
         {Effect::ApplyAudio, Effect::PlayEntry, Effect::PlayEntry, Effect::ApplyAudio, Effect::ApplyAudio}},
        {"an entry that ends without playing gives way to the next",
         {playlistOf(QStringList{kDead, kStream}), kChanged, logged("HTTP 404 error"), ended(), kChanged, playing(),
          buffering(100)},
         ps::kPlaying,
         u"Playing"_s,
         {Effect::PlayEntry, Effect::PlayEntry, Effect::ApplyAudio, Effect::ApplyAudio}},
        {"an entry without audio within the start limit gives way, and the next gets its own time",
         {playlistOf(QStringList{kDead, kStream}), probe(1000, 0, 10), probe(limits::kStartLimitMs, 0, 10),
          probe(limits::kStartLimitMs + 1000, 0, 20), probe(2 * limits::kStartLimitMs - 1000, 0, 30)},
         ps::kTransitioning,
         u"Connecting..."_s,
         {Effect::PlayEntry, Effect::PlayEntry}},
        {"an entry that sends nothing for the stall period gives way",
         {playlistOf(QStringList{kDead, kStream}), probe(1000, 0, 0), probe(limits::kStallPeriodMs, 0, 0), kChanged,
          playing(), buffering(100)},
         ps::kPlaying,
         u"Playing"_s,
         {Effect::PlayEntry, Effect::PlayEntry, Effect::ApplyAudio, Effect::ApplyAudio}},
        {"every entry failing ends with the last one's error",
         {playlistOf(QStringList{kDead, kStream}), kError, logged("HTTP 404 error"), kError, kStopped},
         ps::kReady,
         u"Error: HTTP 404"_s,
         {Effect::PlayEntry, Effect::PlayEntry, Effect::Halt}},
        {"an entry naming the playlist itself is passed over",
         {playlistOf(QStringList{kAddress, kStream}), playing(), buffering(100)},
         ps::kPlaying,
         u"Playing"_s,
         {Effect::PlayEntry, Effect::ApplyAudio, Effect::ApplyAudio}},
        {"a nested playlist whose entries all fail gives way to the next entry of the one naming it",
         {playlistOf(QStringList{u"http://radio.test/inner.m3u"_s, kStream}), playlistOf(kDead), kError, kChanged,
          playing(), buffering(100)},
         ps::kPlaying,
         u"Playing"_s,
         {Effect::PlayEntry, Effect::PlayEntry, Effect::PlayEntry, Effect::ApplyAudio, Effect::ApplyAudio}},
        {"an entry that played and then fails is an error, not a mirror that is down",
         {playlistOf(QStringList{kStream, kDead}), playing(), buffering(100), kError, kStopped},
         ps::kReady,
         u"Error: cannot open the address"_s,
         {Effect::PlayEntry, Effect::ApplyAudio, Effect::ApplyAudio}},
        {"only the first entries of a long list are tried",
         [] {
             QStringList dead;
             for (int i = 0; i < limits::kMaxEntriesTried + 5; ++i) {
                 dead.append(u"http://dead.test/%1.mp3"_s.arg(i));
             }
             std::vector<PlaybackEvent> events{playlistOf(dead)};
             events.insert(events.end(), limits::kMaxEntriesTried, kError);
             return events;
         }(),
         ps::kReady, u"Error: cannot open the address"_s,
         [] {
             std::vector<Effect> effects(limits::kMaxEntriesTried, Effect::PlayEntry);
             effects.push_back(Effect::Halt);
             return effects;
         }()},

        // Stalls and starts that never get anywhere.
        {"a stream that decodes no new audio for the stall period ends as a drop",
         playingStream({probe(1000, 40), probe(5000, 200), probe(5000 + limits::kStallPeriodMs, 200), kStopped}),
         ps::kMediaEnded,
         u"Stream ended"_s,
         {Effect::ApplyAudio, Effect::ApplyAudio, Effect::Halt}},
        // The bound of the whole play: what the station sends may not fill the memory nor keep a
        // core busy, whether or not audio still comes; beyond it the station is stopped and held.
        {"a station that grows the program past the bound while it plays is stopped and held",
         playingStream({grownBy(1000, 5 * 1024), grownBy(2000, limits::kPlayMemoryLimitKb), kStopped}),
         ps::kStopped,
         u"This station sends more than the player can hold"_s,
         {Effect::ApplyAudio, Effect::ApplyAudio, Effect::HaltAndHold}},
        {"a station that keeps a core busy for the bound's time is stopped and held",
         playingStream(busy(1000, limits::kSustainedCoreMs / 1000, 950)),
         ps::kStopped,
         u"This station sends more than the player can hold"_s,
         {Effect::ApplyAudio, Effect::ApplyAudio, Effect::HaltAndHold}},
        {"just under the bound plays on: memory, a core for a moment less, a busy spell that pauses",
         playingStream([] {
             std::vector<PlaybackEvent> events{grownBy(1000, limits::kPlayMemoryLimitKb - 1)};
             const auto spell = busy(2000, limits::kSustainedCoreMs / 1000 - 1, 950);
             events.insert(events.end(), spell.begin(), spell.end());
             const qint64 after = 2000 + limits::kSustainedCoreMs - 1000;
             const qint64 spent = (limits::kSustainedCoreMs / 1000 - 1) * 950;
             events.push_back(grownBy(after + 1000, 0, spent + 100)); // a calm second
             const auto again = busy(after + 2000, limits::kSustainedCoreMs / 1000 - 1, 950);
             for (PlaybackEvent e : again) {
                 e.cpuMs += spent + 100;
                 events.push_back(e);
             }
             return events;
         }()),
         ps::kPlaying,
         u"Playing: Tone"_s,
         {Effect::ApplyAudio, Effect::ApplyAudio}},
        {"a stream whose audio keeps coming plays on",
         playingStream({probe(1000, 40), probe(30000, 900), probe(60000, 1800)}),
         ps::kPlaying,
         u"Playing: Tone"_s,
         {Effect::ApplyAudio, Effect::ApplyAudio}},
        {"a stream that just began to play is not taken for stalled",
         {kChanged, probe(20000, 0, 500), playing(), buffering(100), probe(21000, 0, 900)},
         ps::kPlaying,
         u"Playing"_s,
         {Effect::ApplyAudio, Effect::ApplyAudio}},
        {"counters the engine cannot read stop nothing",
         playingStream({probe(1000, -1), probe(60000, -1)}),
         ps::kPlaying,
         u"Playing: Tone"_s,
         {Effect::ApplyAudio, Effect::ApplyAudio}},
        {"a start without audio within the start limit ends with an error",
         {kChanged, kOpening, playing(), probe(1000, 0, 4000), probe(limits::kStartLimitMs, 0, 90000)},
         ps::kReady,
         u"Error: no audio from this address"_s,
         {Effect::ApplyAudio, Effect::Halt}},
        {"a start that keeps the engine busy without audio ends with an error",
         {kChanged, kOpening, probe(1000, 0, 0, limits::kStartCpuLimitMs)},
         ps::kReady,
         u"Error: no audio from this address"_s,
         {Effect::Halt}},
        {"once audio came, processor time is no concern",
         playingStream({probe(1000, 40, 9000, 5 * limits::kStartCpuLimitMs)}),
         ps::kPlaying,
         u"Playing: Tone"_s,
         {Effect::ApplyAudio, Effect::ApplyAudio}},
        {"an error is not turned into a drop by a later probe",
         {kChanged, kError, probe(limits::kStartLimitMs, 0)},
         ps::kReady,
         u"Error: cannot open the address"_s,
         {}},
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
        playback.begin(kAddress);
        std::vector<Effect> effects;
        for (const PlaybackEvent& e : sequence.events) {
            const Effect effect = playback.handle(e);
            if (effect == Effect::PlayEntry) {
                // The engine plays the entry; the table's events go on under the generation
                // they carry.
                playback.follow(kCurrent);
            } else if (effect == Effect::Halt || effect == Effect::HaltAndHold) {
                // The engine stops; whatever it still sends belongs to the attempt that ended.
                playback.reset(kCurrent + 1);
            }
            if (effect != Effect::None) {
                effects.push_back(effect);
            }
        }
        EXPECT_EQ(playback.state(), sequence.state);
        EXPECT_EQ(playback.status().toStdString(), sequence.status.toStdString());
        EXPECT_EQ(effects, sequence.effects);
    }
}

// Reading an item again as a list is for what is named as one and was small enough to be one;
// a web page or junk read as lines would send the player after each line as an address.
TEST(PlaybackState, OnlyWhatIsNamedAsAListIsReadAgainAsOne)
{
    const struct {
        QString address;
        qint64 bytes;
        bool readAgain;
    } cases[] = {
        {u"http://radio.test/list.m3u8"_s, 120, true},
        {u"http://radio.test/LIST.M3U?session=1"_s, 120, true},
        {u"http://radio.test/list.m3u8"_s, 0, true}, // the engine had not counted them yet
        {u"http://radio.test/list.m3u8"_s, limits::kMaxPlaylistBytes + 1, false},
        {u"http://radio.test/index.html"_s, 120, false},
        {u"http://radio.test/stream"_s, 120, false},
        {u"http://radio.test/m3u8/stream.mp3"_s, 120, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.toStdString() + " " + std::to_string(c.bytes));
        PlaybackState playback(kEnglish);
        playback.reset(kCurrent);
        playback.begin(c.address);
        playback.handle(kChanged);
        const Effect effect = playback.handle(ended(0, {}, c.bytes));
        EXPECT_EQ(effect == Effect::PlayEntry, c.readAgain);
        if (c.readAgain) {
            EXPECT_EQ(playback.entryToPlay().address, c.address);
            EXPECT_EQ(playback.entryToPlay().readAs, orvo::player::PlaylistEntry::ReadAs::M3uList);
        }
    }
}

// A station behind a password that answers with ICY headers is refused the engine's newer HTTP
// access and plays through the older one; that second way is asked for once, only for an
// http address with a user, and only before anything played.
TEST(PlaybackState, AnAddressWithAPasswordThatFailsIsAskedOnceMoreThroughTheIcyAccess)
{
    using ReadAs = orvo::player::PlaylistEntry::ReadAs;
    const struct {
        const char* name;
        QString address;
        std::vector<PlaybackEvent> events;
        bool askedAgain;
    } cases[] = {
        {"refused before it played", u"http://listener:secret@radio.test/live"_s, {kChanged, kError}, true},
        {"no user", u"http://radio.test/live"_s, {kChanged, kError}, false},
        {"https: the older access has no TLS", u"https://listener:secret@radio.test/live"_s, {kChanged, kError}, false},
        {"failed after it played", u"http://listener:secret@radio.test/live"_s, playingStream({kError}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlaybackState playback(kEnglish);
        playback.reset(kCurrent);
        playback.begin(c.address);
        Effect last = Effect::None;
        for (const PlaybackEvent& e : c.events) {
            last = playback.handle(e);
        }
        EXPECT_EQ(last == Effect::PlayEntry, c.askedAgain);
        if (!c.askedAgain) {
            continue;
        }
        EXPECT_EQ(playback.entryToPlay().address, c.address);
        EXPECT_EQ(playback.entryToPlay().readAs, ReadAs::IcyStream);
        // Refused that way too: the error stands, no third way.
        playback.follow(kCurrent);
        EXPECT_EQ(playback.handle(logged("HTTP 401 error")), Effect::None);
        EXPECT_EQ(playback.handle(kError), Effect::None);
        EXPECT_EQ(playback.state(), ps::kReady);
        EXPECT_TRUE(playback.status().startsWith(u"Error"_s)) << playback.status().toStdString();
    }
}

// The reconnect check hands the same address over every 7 s while nothing plays; only an
// attempt that is getting somewhere is left to finish.
// A playlist may name an address of any size; no station's comes near 8 KB.
TEST(PlaybackState, AnEntryLongerThanAnyAddressIsPassedOver)
{
    PlaybackState playback(kEnglish);
    playback.reset(kCurrent);
    playback.begin(kAddress);
    const QString tooLong = u"http://radio.test/"_s + QString(8 * 1024, u'x');
    EXPECT_EQ(playback.handle(playlistOf(QStringList{tooLong, kStream})), Effect::PlayEntry);
    EXPECT_EQ(playback.entryToPlay().address, kStream);

    PlaybackState onlyTooLong(kEnglish);
    onlyTooLong.reset(kCurrent);
    onlyTooLong.begin(kAddress);
    EXPECT_NE(onlyTooLong.handle(playlistOf(QStringList{tooLong})), Effect::PlayEntry);
    EXPECT_EQ(onlyTooLong.state(), ps::kReady);
}

TEST(PlaybackState, AnAttemptMakesProgressWhileBytesArrive)
{
    struct Case {
        const char* name;
        std::vector<PlaybackEvent> events;
        qint64 askedAtMs;
        bool progressing;
    };
    const Case cases[] = {
        {"buffering while bytes arrive", {kChanged, playing(), probe(1000, 0, 800), probe(2000, 0, 1600)}, 7000, true},
        {"buffering, the last bytes a stall period ago",
         {kChanged, playing(), probe(1000, 0, 800), probe(12000, 0, 800)},
         1000 + limits::kStallPeriodMs,
         false},
        {"connecting, nothing read yet, within the stall period", {kChanged, kOpening}, 7000, true},
        {"connecting, nothing read for a stall period", {kChanged, kOpening}, limits::kStallPeriodMs, false},
        {"failed", {kChanged, playing(), probe(1000, 0, 800), kError}, 2000, false},
        {"playing: a new start is asked for", playingStream({probe(1000, 40, 800)}), 2000, false},
        {"a playlist's entry just begun, nothing read yet",
         {kChanged, playlistOf(QStringList{kDead, kStream})},
         7000,
         true},
        {"a playlist's entry begun a stall period ago, nothing read",
         {kChanged, playlistOf(QStringList{kDead, kStream})},
         limits::kStallPeriodMs,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaybackState playback(kEnglish);
        playback.reset(kCurrent);
        playback.begin(kAddress);
        for (const PlaybackEvent& e : c.events) {
            playback.handle(e);
        }
        EXPECT_EQ(playback.isMakingProgress(c.askedAtMs), c.progressing);
    }
}

// An mms:// address is read through MMSH first (most servers left speak nothing else); one
// that fails that way, or sends nothing for the stall period, is asked once more through MMS
// over TCP and UDP, the engine's own order, and the reconnect check leaves that second reading
// the time of the engine's fall-backs before it begins the address again.
TEST(PlaybackState, AnMmsAddressThatFailsThroughMmshIsAskedOnceMoreThroughMmsOverTcp)
{
    using ReadAs = orvo::player::PlaylistEntry::ReadAs;
    const QString mms = u"mms://radio.test/live"_s;
    const struct {
        const char* name;
        QString address;
        std::vector<PlaybackEvent> events;
        bool askedAgain;
    } cases[] = {
        {"refused through MMSH", mms, {kChanged, kOpening, kError}, true},
        {"ended through MMSH without a sound", mms, {kChanged, kOpening, playing(), ended()}, true},
        {"nothing read through MMSH for a stall period",
         mms,
         {kChanged, kOpening, probe(limits::kStallPeriodMs, 0)},
         true},
        {"bytes read through MMSH: still on its way", mms, {kChanged, kOpening, probe(5000, 0, 4096)}, false},
        {"failed after it played", mms, playingStream({kError}), false},
        {"mmsh:// is read only one way", u"mmsh://radio.test/live"_s, {kChanged, kOpening, kError}, false},
        {"an http address", u"http://radio.test/live"_s, {kChanged, kOpening, kError}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlaybackState playback(kEnglish);
        playback.reset(kCurrent);
        playback.begin(c.address);
        Effect last = Effect::None;
        for (const PlaybackEvent& e : c.events) {
            last = playback.handle(e);
        }
        EXPECT_EQ(last == Effect::PlayEntry, c.askedAgain);
        if (!c.askedAgain) {
            continue;
        }
        EXPECT_EQ(playback.entryToPlay().address, c.address);
        EXPECT_EQ(playback.entryToPlay().readAs, ReadAs::MmsOverTcp);
        const qint64 begunMs = c.events.back().type == Type::Probe ? c.events.back().elapsedMs : 0;
        playback.follow(kCurrent);
        // Working through TCP and UDP, reading nothing: not begun again by the check.
        EXPECT_TRUE(playback.isMakingProgress(begunMs + limits::kStallPeriodMs + 1000));
        // Refused that way too: the error stands, no third way.
        EXPECT_EQ(playback.handle(kError), Effect::None);
        EXPECT_EQ(playback.state(), ps::kReady);
        EXPECT_FALSE(playback.isMakingProgress(begunMs + 1000));
    }
}
