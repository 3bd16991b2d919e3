// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/player.h"
#include "player/player_texts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace orvo::player {

// Something the engine reported, copied off its thread, or a look at its counters. `generation`
// names the start it belongs to; the fields after it are filled only for the types that use them.
struct PlaybackEvent {
    enum class Type {
        MediaChanged, // the engine took the address
        Opening,
        Buffering,
        Playing,
        Paused,
        Stopped,
        Ended,
        Error,
        MetaChanged,
        LogError, // an error line of the engine's log
        Dropped,  // the station closed the stream under the engine
        Probe,    // the engine's counters, read every limits::kProbeIntervalMs or so
    };
    Type type = Type::Opening;
    quint64 generation = 0;
    float cache = 0;            // Buffering: how full the cache is, in percent
    QString title;              // Buffering, Playing, MetaChanged: what plays now, one line
    QByteArray message;         // LogError: the log line
    int entries = 0;            // Ended: entries of the playlist that was read
    QStringList entryAddresses; // Ended: the first limits::kMaxEntriesTried of them, in order
    QStringList entryTitles;    // Ended: their titles in the playlist ("" where it names none)
    qint64 bytes = 0;           // Ended, Probe: bytes read of the item
    // Probe: since the start, the time, the engine's processor time and the growth of the
    // program's memory; and the blocks of audio decoded so far (-1 when the engine cannot say).
    qint64 elapsedMs = 0;
    qint64 cpuMs = 0;
    qint64 memoryGrowthKb = 0;
    qint64 audioBlocks = 0;
};

// A playlist's entry, as the engine is to play it.
struct PlaylistEntry {
    // How the engine reads an item it is asked for a second time, when the first way failed.
    enum class ReadAs {
        Given,   // as its address says
        M3uList, // as an M3U list, whatever the station says it is (see mayBeUnreadList)
        // through the engine's older HTTP access, which keeps a user and password on an ICY
        // station (see mayNeedIcyAccess)
        IcyStream,
        // an `mms://` address through MMS over TCP, then UDP, then MMSH, the engine's own
        // order, after MMSH alone (how the engine reads such an address first) failed (see
        // mayNeedMmsOverTcp)
        MmsOverTcp,
    };
    QString address;
    QString title; // the playlist's name for it, shown until the stream names itself
    ReadAs readAs = ReadAs::Given;
};

// The play state of one player, fed with engine events: the state the station keeper reads,
// the status text it shows and the buffering percent. It also keeps a start within the
// bounds of limits.h: it follows playlists no deeper than allowed and never in a circle,
// trying their entries in order until one plays (mirror lists name stations that are down),
// ends a stream that stalls, and gives up on a start that finds no audio.
// It knows nothing of the engine; what the engine has to do in return comes back as an
// Effect.
class PlaybackState final {
public:
    enum class Effect {
        None,
        ApplyAudio,  // the audio output exists now: give it volume and mute
        Halt,        // stop the engine; the stream is over
        PlayEntry,   // play entryToPlay() (a playlist's next entry, or the item read again as a
                     // list), then call follow()
        HaltAndHold, // stop the engine: the station went beyond the play's bound, and is not to
                     // be asked again until the user chooses it
    };

    explicit PlaybackState(resources::Language language);

    int state() const { return m_state; }
    const QString& status() const { return m_status; }
    int percent() const { return m_media.percent; }
    // The engine said Playing for this start, so an audio output exists.
    bool started() const { return m_media.started; }
    quint64 generation() const { return m_generation; }
    // What Effect::PlayEntry asks the engine to play.
    const PlaylistEntry& entryToPlay() const { return m_start.entry; }

    // A new start or a stop: events of earlier generations are ignored from now on, and
    // nothing of the previous start is remembered. The state and status stay as they are.
    void reset(quint64 generation);
    // The engine took `address`; the player's clock for this start begins at 0.
    void begin(const QString& address);
    // The engine moved on to a playlist's entry, under a new generation.
    void follow(quint64 generation);

    // A start is under way: connecting, buffering or playing, not failed or ended. Only then
    // do probes matter.
    bool isRunning() const;
    // Still on its way to playing: not failed, and bytes or audio came within the stall
    // period before `elapsedMs`, or the item being tried (the address, a playlist's entry, a
    // second reading) began less than its answer time ago: the stall period, and for MMS over
    // TCP also the engine's fall-backs to UDP and MMSH. Such an attempt is better left to
    // finish than begun again.
    bool isMakingProgress(qint64 elapsedMs) const;

    // What the player shows when it, not the engine, decides.
    void showIdle();    // nothing to play
    void showStopped(); // stopped by the user
    void showFailure(const FailureReason& reason);

    Effect handle(const PlaybackEvent& event);

private:
    void set(int state, QString status);
    void showConnecting();
    void showPlaying(const QString& title);
    void showBuffering();
    Effect fail(FailureReason reason);
    Effect followPlaylist(const PlaybackEvent& event);
    // The item being tried did not open: the next entry of the innermost playlist that has
    // one left, else the error.
    Effect failItem(FailureReason reason);
    Effect nextEntry();
    // The item has given no sound and is read as its address says: it may be read again the
    // other way once (mayBeUnreadList, mayNeedIcyAccess).
    bool isSilentFirstReading() const;
    // An item named like an M3U list ended without audio and without entries: no reader of
    // the engine took it. Servers hand out plain extended M3U lists with the type of an HLS
    // playlist, which the engine's list reader leaves to its HLS reader, which finds no HLS
    // tags in it. Asked for once more, read as a list.
    bool mayBeUnreadList(const PlaybackEvent& ended) const;
    // An address with a user and password failed before it played. The engine's HTTP access
    // sends them, but hands a station that answers with ICY headers over to its older access
    // without them, and the station refuses that; the older access, asked at once, keeps them
    // (HLS or a file behind a password plays only through the newer one).
    bool mayNeedIcyAccess() const;
    // An `mms://` address read through MMSH, as the engine is asked for it first, failed or
    // sent nothing before it played. Most servers left speak only MMSH (MMS over TCP and UDP
    // were retired), and the engine, asked for MMS, waits seconds for each of them before it
    // tries MMSH; a server of the old kind still answers the engine's own order, asked once.
    bool mayNeedMmsOverTcp() const;
    // Asks for the item being tried once more, read the other way.
    Effect reread(PlaylistEntry::ReadAs how);
    Effect probe(const PlaybackEvent& event);
    // The bound of the whole play (limits::kPlayMemoryLimitKb, kSustainedCoreMs), from the
    // probe before this one to `event`.
    bool beyondPlayBound(const PlaybackEvent& event, qint64 previousMs, qint64 previousCpuMs);

    const resources::Language m_language;
    quint64 m_generation = 0;
    int m_state = kReady;
    QString m_status;

    // What the engine said of the media it has now; anew with every media it takes.
    struct Media {
        bool started = false;  // the engine said Playing
        bool buffered = false; // the cache filled: audio flows
        bool failed = false;   // an error was reported; later Stopped/Ended must not hide it
        bool ended = false;    // the stream ended by itself; a Stopped follows
        int percent = 0;
    };
    // The item being tried (the address, a playlist's entry, the item read again); anew with each.
    struct Item {
        FailureReason reason;
        bool played = false; // reached Playing with a full cache
        // The probe's time and processor time when it began.
        qint64 startMs = 0;
        qint64 cpuMs = 0;
        // The engine's counters at the last probe; they start from 0 with every item.
        qint64 audioBlocks = 0;
        qint64 bytes = 0;
    };
    // The playlists being followed, outermost first, each with the entries still to try.
    struct Playlist {
        QList<PlaylistEntry> entries;
        qsizetype next = 0;
    };
    // One start, from reset() to the next: nothing of it outlives it.
    struct Start {
        QList<Playlist> playlists;
        // The address and the entry tried at each level of `playlists`; the last is being tried.
        QStringList chain;
        PlaylistEntry entry;
        QString itemAddress;       // the address or entry being tried
        FailureReason lastFailure; // of the last entry that did not open
        qint64 lastProbeMs = 0;
        qint64 lastProbeCpuMs = 0;
        std::optional<qint64> coreBusySinceMs; // the engine has kept a core busy since then
        bool audioSeen = false;
        qint64 audioAtMs = 0; // when audio was last decoded (or began to play)
        std::optional<qint64> progressAtMs;
    };
    Start m_start;
    Item m_item;
    Media m_media;
};

} // namespace orvo::player
