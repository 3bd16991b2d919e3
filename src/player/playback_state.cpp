// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/playback_state.h"

#include "player/playback_limits.h"
#include "station/address_bound.h"

#include <QUrl>

#include <algorithm>
#include <string_view>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace orvo::player {
namespace {

constexpr int kHttpPort = 80;
// How long the engine waits for MMS over TCP, then over UDP, to answer before it tries the
// next (its "mms-timeout"): an item read that way answers only after both.
constexpr qint64 kMmsFallbackMs = 2 * 5000;

// One spelling per address, so that a playlist naming itself is seen whatever case, default
// port or access the two spellings use ("icyx" is how the engine reaches a station behind a
// password).
QString addressKey(const QString& address)
{
    QUrl url(address.trimmed());
    if (!url.isValid()) {
        return address.trimmed();
    }
    if (url.scheme() == "icyx"_L1) {
        url.setScheme(u"http"_s);
    }
    if (url.scheme() == "http"_L1 && url.port() == kHttpPort) {
        url.setPort(-1);
    }
    return url.adjusted(QUrl::NormalizePathSegments | QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
}

} // namespace

PlaybackState::PlaybackState(resources::Language language)
    : m_language(language), m_status(statusText(language, StatusKind::Ready))
{
}

void PlaybackState::reset(quint64 generation)
{
    m_generation = generation;
    m_start = {};
    m_item = {};
    m_media = {};
}

void PlaybackState::begin(const QString& address)
{
    m_start.chain = {addressKey(address)};
    m_start.itemAddress = address;
    showConnecting();
}

void PlaybackState::follow(quint64 generation)
{
    m_generation = generation;
    // Each entry gets the whole start limits: a mirror that is down must not eat the next
    // one's time.
    m_item = {};
    m_item.startMs = m_start.lastProbeMs;
    m_item.cpuMs = m_start.lastProbeCpuMs;
    m_media = {};
}

bool PlaybackState::isMakingProgress(qint64 elapsedMs) const
{
    if (!isRunning() || m_state == kPlaying) {
        return false;
    }
    // An item just begun has its time to answer: asking again would only begin the address
    // once more, never reach a playlist's next entry or the engine's next way of reading.
    const qint64 answerMs =
        limits::kStallPeriodMs + (m_start.entry.readAs == PlaylistEntry::ReadAs::MmsOverTcp ? kMmsFallbackMs : 0);
    if (elapsedMs - m_item.startMs < answerMs) {
        return true;
    }
    return m_start.progressAtMs.has_value() && elapsedMs - *m_start.progressAtMs < limits::kStallPeriodMs;
}

void PlaybackState::showIdle()
{
    set(kReady, statusText(m_language, StatusKind::Ready));
}

void PlaybackState::showStopped()
{
    set(kStopped, statusText(m_language, StatusKind::Stopped));
}

void PlaybackState::showFailure(const FailureReason& reason)
{
    set(kReady, errorStatusText(m_language, reason));
}

PlaybackState::Effect PlaybackState::handle(const PlaybackEvent& event)
{
    if (event.generation != m_generation) {
        return Effect::None;
    }
    using Type = PlaybackEvent::Type;
    switch (event.type) {
    case Type::MediaChanged:
        m_media = {};
        showConnecting();
        return Effect::None;
    case Type::Opening:
        m_media.failed = false;
        m_media.ended = false;
        showConnecting();
        return Effect::None;
    case Type::Buffering:
        if (m_media.failed) {
            return Effect::None;
        }
        m_media.percent = std::clamp(static_cast<int>(event.cache), 0, 100);
        m_media.buffered = event.cache >= 100.0F;
        if (!m_media.started) {
            return Effect::None; // still connecting; the cache fills only once the stream opened
        }
        if (m_media.buffered) {
            showPlaying(event.title);
            return Effect::ApplyAudio;
        }
        showBuffering();
        return Effect::None;
    case Type::Playing:
        m_media.started = true;
        m_media.failed = false;
        // The engine says Playing before the cache filled; audio flows only at 100 %.
        if (m_media.buffered) {
            showPlaying(event.title);
        } else {
            showBuffering();
        }
        return Effect::ApplyAudio;
    case Type::Paused:
        set(kPaused, statusText(m_language, StatusKind::Paused));
        return Effect::None;
    case Type::Stopped:
        // Our own stops are stale by the time this arrives; this one is the engine closing
        // up after an end or an error, which says more than "stopped".
        if (!m_media.failed && !m_media.ended) {
            showStopped();
        }
        return Effect::None;
    case Type::Ended:
        if (m_media.failed) {
            return Effect::None;
        }
        // A playlist file "ends" as soon as it is read; its entry plays next.
        if (event.entries > 0) {
            return followPlaylist(event);
        }
        if (mayBeUnreadList(event)) {
            return reread(PlaylistEntry::ReadAs::M3uList);
        }
        if (mayNeedMmsOverTcp()) {
            return reread(PlaylistEntry::ReadAs::MmsOverTcp);
        }
        // An entry that ends before it ever played did not open; the next one may.
        if (!m_item.played && !m_start.playlists.isEmpty()) {
            return failItem(m_item.reason);
        }
        m_media.ended = true;
        set(kMediaEnded, statusText(m_language, StatusKind::Ended));
        return Effect::None;
    case Type::Error:
        if (m_media.failed) {
            return Effect::None;
        }
        if (mayNeedIcyAccess()) {
            return reread(PlaylistEntry::ReadAs::IcyStream);
        }
        if (mayNeedMmsOverTcp()) {
            return reread(PlaylistEntry::ReadAs::MmsOverTcp);
        }
        if (!m_start.playlists.isEmpty() && !m_item.played) {
            return failItem(m_item.reason);
        }
        // Latched: the engine follows an error with Stopped or Ended, which must not hide it.
        m_media.failed = true;
        m_media.started = false;
        m_media.buffered = false;
        showFailure(m_item.reason);
        return Effect::None;
    case Type::MetaChanged:
        if (m_state == kPlaying) {
            showPlaying(event.title);
        }
        return Effect::None;
    case Type::Dropped:
        // The stream ends here, as a dropped station does; the reconnect check decides what
        // plays next.
        set(kMediaEnded, statusText(m_language, StatusKind::Ended));
        return Effect::Halt;
    case Type::Probe:
        return probe(event);
    case Type::LogError: {
        FailureReason reason = failureReasonFromLog(
            std::string_view(event.message.constData(), static_cast<std::size_t>(event.message.size())));
        if (reason.strength() > m_item.reason.strength()) {
            m_item.reason = std::move(reason);
            if (m_media.failed) {
                showFailure(m_item.reason);
            }
        }
        return Effect::None;
    }
    }
    return Effect::None;
}

PlaybackState::Effect PlaybackState::followPlaylist(const PlaybackEvent& event)
{
    FailureReason reason;
    if (event.entries > limits::kMaxPlaylistEntries || event.bytes > limits::kMaxPlaylistBytes) {
        reason.kind = FailureReason::Kind::PlaylistTooLarge;
        return failItem(reason);
    }
    if (m_start.chain.size() >= limits::kMaxPlaylistDepth) {
        reason.kind = FailureReason::Kind::PlaylistTooDeep;
        return failItem(reason);
    }
    Playlist playlist;
    const qsizetype count = std::min<qsizetype>(event.entryAddresses.size(), limits::kMaxEntriesTried);
    for (qsizetype i = 0; i < count; ++i) {
        if (station::withinAddressBound(event.entryAddresses[i])) {
            playlist.entries.append({event.entryAddresses[i], event.entryTitles.value(i)});
        }
    }
    m_start.playlists.append(std::move(playlist));
    return nextEntry();
}

PlaybackState::Effect PlaybackState::failItem(FailureReason reason)
{
    m_start.lastFailure = std::move(reason);
    if (m_start.playlists.isEmpty()) {
        return fail(m_start.lastFailure);
    }
    m_start.chain.removeLast(); // the entry that failed; its playlist may have another
    return nextEntry();
}

PlaybackState::Effect PlaybackState::nextEntry()
{
    while (!m_start.playlists.isEmpty()) {
        Playlist& playlist = m_start.playlists.last();
        if (playlist.next >= playlist.entries.size()) {
            // Every entry of this playlist failed: so did the playlist, as an entry of the one
            // that named it.
            m_start.playlists.removeLast();
            m_start.chain.removeLast();
            continue;
        }
        const PlaylistEntry& entry = playlist.entries[playlist.next++];
        const QString key = addressKey(entry.address);
        if (m_start.chain.contains(key)) {
            // Asking again would only fetch the same playlist once more, as fast as it answers.
            m_start.lastFailure = {};
            m_start.lastFailure.kind = FailureReason::Kind::PlaylistLoop;
            continue;
        }
        m_start.chain.append(key);
        m_start.entry = entry;
        m_start.itemAddress = entry.address;
        showConnecting();
        return Effect::PlayEntry;
    }
    return fail(m_start.lastFailure);
}

bool PlaybackState::isSilentFirstReading() const
{
    return !m_item.played && !m_start.audioSeen && m_start.entry.readAs == PlaylistEntry::ReadAs::Given;
}

bool PlaybackState::mayBeUnreadList(const PlaybackEvent& ended) const
{
    // The bytes read may not be counted yet (the engine counts them now and then, and a list
    // ends at once): only more than a list may hold rules the item out.
    if (!isSilentFirstReading() || ended.bytes > limits::kMaxPlaylistBytes) {
        return false;
    }
    // Only what is named as a list: anything else that no reader took (a web page, junk)
    // would be read as lines of addresses, each asked for in turn.
    const QString path = QUrl(m_start.itemAddress.trimmed()).path();
    return path.endsWith(".m3u8"_L1, Qt::CaseInsensitive) || path.endsWith(".m3u"_L1, Qt::CaseInsensitive);
}

bool PlaybackState::mayNeedIcyAccess() const
{
    if (!isSilentFirstReading()) {
        return false;
    }
    const QUrl url(m_start.itemAddress.trimmed());
    return url.scheme().compare("http"_L1, Qt::CaseInsensitive) == 0 && !url.userName().isEmpty();
}

bool PlaybackState::mayNeedMmsOverTcp() const
{
    return isSilentFirstReading() &&
           QUrl(m_start.itemAddress.trimmed()).scheme().compare("mms"_L1, Qt::CaseInsensitive) == 0;
}

PlaybackState::Effect PlaybackState::reread(PlaylistEntry::ReadAs how)
{
    // The same item, under its place in the chain: a list that names itself is still seen.
    m_start.entry = {m_start.itemAddress, m_start.entry.title, how};
    showConnecting();
    return Effect::PlayEntry;
}

PlaybackState::Effect PlaybackState::probe(const PlaybackEvent& event)
{
    if (!isRunning()) {
        return Effect::None;
    }
    const qint64 previousMs = std::exchange(m_start.lastProbeMs, event.elapsedMs);
    const qint64 previousCpuMs = std::exchange(m_start.lastProbeCpuMs, event.cpuMs);
    if (beyondPlayBound(event, previousMs, previousCpuMs)) {
        m_media.failed = true;
        m_media.started = false;
        m_media.buffered = false;
        set(kStopped, statusText(m_language, StatusKind::BeyondBound));
        return Effect::HaltAndHold;
    }
    const bool countersKnown = event.audioBlocks >= 0;
    if (event.audioBlocks > m_item.audioBlocks) {
        m_item.audioBlocks = event.audioBlocks;
        m_start.audioSeen = true;
        m_start.audioAtMs = event.elapsedMs;
        m_start.progressAtMs = event.elapsedMs;
    }
    if (event.bytes > m_item.bytes) {
        m_item.bytes = event.bytes;
        m_start.progressAtMs = event.elapsedMs;
    }
    if (countersKnown && m_state == kPlaying && event.elapsedMs - m_start.audioAtMs >= limits::kStallPeriodMs) {
        // The station stopped sending but kept the connection: libVLC would wait for ever.
        m_media.ended = true;
        set(kMediaEnded, statusText(m_language, StatusKind::Ended));
        return Effect::Halt;
    }
    if (m_start.audioSeen) {
        return Effect::None;
    }
    const bool silentSoLong = m_item.bytes == 0 && event.elapsedMs - m_item.startMs >= limits::kStallPeriodMs;
    if (silentSoLong && mayNeedMmsOverTcp()) {
        // An MMS server of the old kind may take the connection and never answer MMSH.
        return reread(PlaylistEntry::ReadAs::MmsOverTcp);
    }
    if (!m_start.playlists.isEmpty() && silentSoLong) {
        // An entry that sends nothing for the stall period (a mirror that accepts and never
        // answers) gives way to the next one long before the start limit.
        FailureReason reason;
        reason.kind = FailureReason::Kind::NoAudio;
        return failItem(reason);
    }
    if (event.elapsedMs - m_item.startMs >= limits::kStartLimitMs ||
        event.cpuMs - m_item.cpuMs >= limits::kStartCpuLimitMs || event.memoryGrowthKb >= limits::kStartMemoryLimitKb) {
        FailureReason reason;
        reason.kind = FailureReason::Kind::NoAudio;
        return failItem(reason);
    }
    return Effect::None;
}

bool PlaybackState::beyondPlayBound(const PlaybackEvent& event, qint64 previousMs, qint64 previousCpuMs)
{
    if (event.memoryGrowthKb >= limits::kPlayMemoryLimitKb) {
        return true;
    }
    const qint64 spanMs = event.elapsedMs - previousMs;
    const qint64 spentMs = event.cpuMs - previousCpuMs;
    if (spanMs > 0 && spentMs * 100 >= spanMs * limits::kSustainedCorePercent) {
        if (!m_start.coreBusySinceMs) {
            m_start.coreBusySinceMs = previousMs;
        }
    } else {
        m_start.coreBusySinceMs.reset();
    }
    return m_start.coreBusySinceMs && event.elapsedMs - *m_start.coreBusySinceMs >= limits::kSustainedCoreMs;
}

PlaybackState::Effect PlaybackState::fail(FailureReason reason)
{
    m_media.failed = true;
    m_media.started = false;
    m_media.buffered = false;
    m_item.reason = std::move(reason);
    showFailure(m_item.reason);
    return Effect::Halt;
}

bool PlaybackState::isRunning() const
{
    return !m_media.failed && !m_media.ended &&
           (m_state == kTransitioning || m_state == kBuffering || m_state == kPlaying);
}

void PlaybackState::set(int state, QString status)
{
    m_state = state;
    m_status = std::move(status);
}

void PlaybackState::showConnecting()
{
    set(kTransitioning, statusText(m_language, StatusKind::Connecting));
}

void PlaybackState::showPlaying(const QString& title)
{
    m_item.played = true;
    if (m_state != kPlaying) {
        // Audio flows from here; the stall watch counts from the last look at the engine.
        m_start.audioSeen = true;
        m_start.audioAtMs = m_start.lastProbeMs;
    }
    set(kPlaying, statusText(m_language, StatusKind::Playing, title));
}

void PlaybackState::showBuffering()
{
    set(kBuffering, statusText(m_language, StatusKind::Buffering, {}, m_media.percent));
}

} // namespace orvo::player
