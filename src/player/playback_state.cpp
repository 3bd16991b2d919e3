// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/playback_state.h"

#include "player/playback_limits.h"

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

PlaybackState::PlaybackState(int languageId)
    : m_languageId(languageId), m_status(statusText(languageId, StatusKind::Ready))
{
}

void PlaybackState::reset(quint64 generation)
{
    m_generation = generation;
    m_started = false;
    m_buffered = false;
    m_failed = false;
    m_ended = false;
    m_percent = 0;
    m_reason = {};
    m_chain.clear();
    m_playlists.clear();
    m_entry = {};
    m_itemAddress.clear();
    m_lastFailure = {};
    m_itemStartMs = 0;
    m_itemCpuMs = 0;
    m_lastProbeCpuMs = 0;
    m_itemPlayed = false;
    m_audioSeen = false;
    m_lastProbeMs = 0;
    m_audioAtMs = 0;
    m_progressAtMs.reset();
    forgetMedia();
}

void PlaybackState::begin(const QString& address)
{
    m_chain = {addressKey(address)};
    m_itemAddress = address;
    showConnecting();
}

void PlaybackState::follow(quint64 generation)
{
    m_generation = generation;
    m_started = false;
    m_buffered = false;
    m_failed = false;
    m_ended = false;
    m_itemPlayed = false;
    m_percent = 0;
    m_reason = {};
    // Each entry gets the whole start limits: a mirror that is down must not eat the next
    // one's time.
    m_itemStartMs = m_lastProbeMs;
    m_itemCpuMs = m_lastProbeCpuMs;
    forgetMedia();
}

bool PlaybackState::isMakingProgress(qint64 elapsedMs) const
{
    if (!isRunning() || m_state == kPlaying) {
        return false;
    }
    // An item just begun has its time to answer: asking again would only begin the address
    // once more, never reach a playlist's next entry or the engine's next way of reading.
    const qint64 answerMs =
        limits::kStallPeriodMs + (m_entry.readAs == PlaylistEntry::ReadAs::MmsOverTcp ? kMmsFallbackMs : 0);
    if (elapsedMs - m_itemStartMs < answerMs) {
        return true;
    }
    return m_progressAtMs.has_value() && elapsedMs - *m_progressAtMs < limits::kStallPeriodMs;
}

void PlaybackState::showIdle()
{
    set(kReady, statusText(m_languageId, StatusKind::Ready));
}

void PlaybackState::showStopped()
{
    set(kStopped, statusText(m_languageId, StatusKind::Stopped));
}

void PlaybackState::showFailure(const FailureReason& reason)
{
    set(kReady, errorStatusText(m_languageId, reason));
}

PlaybackState::Effect PlaybackState::handle(const PlaybackEvent& event)
{
    if (event.generation != m_generation) {
        return Effect::None;
    }
    using Type = PlaybackEvent::Type;
    switch (event.type) {
    case Type::MediaChanged:
        m_started = false;
        m_buffered = false;
        m_failed = false;
        m_ended = false;
        m_percent = 0;
        showConnecting();
        return Effect::None;
    case Type::Opening:
        m_failed = false;
        m_ended = false;
        showConnecting();
        return Effect::None;
    case Type::Buffering:
        if (m_failed) {
            return Effect::None;
        }
        m_percent = std::clamp(static_cast<int>(event.cache), 0, 100);
        m_buffered = event.cache >= 100.0F;
        if (!m_started) {
            return Effect::None; // still connecting; the cache fills only once the stream opened
        }
        if (m_buffered) {
            showPlaying(event.title);
            return Effect::ApplyAudio;
        }
        showBuffering();
        return Effect::None;
    case Type::Playing:
        m_started = true;
        m_failed = false;
        // The engine says Playing before the cache filled; audio flows only at 100 %.
        if (m_buffered) {
            showPlaying(event.title);
        } else {
            showBuffering();
        }
        return Effect::ApplyAudio;
    case Type::Paused:
        set(kPaused, statusText(m_languageId, StatusKind::Paused));
        return Effect::None;
    case Type::Stopped:
        // Our own stops are stale by the time this arrives; this one is the engine closing
        // up after an end or an error, which says more than "stopped".
        if (!m_failed && !m_ended) {
            showStopped();
        }
        return Effect::None;
    case Type::Ended:
        if (m_failed) {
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
        if (!m_itemPlayed && !m_playlists.isEmpty()) {
            return failItem(m_reason);
        }
        m_ended = true;
        set(kMediaEnded, statusText(m_languageId, StatusKind::Ended));
        return Effect::None;
    case Type::Error:
        if (m_failed) {
            return Effect::None;
        }
        if (mayNeedIcyAccess()) {
            return reread(PlaylistEntry::ReadAs::IcyStream);
        }
        if (mayNeedMmsOverTcp()) {
            return reread(PlaylistEntry::ReadAs::MmsOverTcp);
        }
        if (!m_playlists.isEmpty() && !m_itemPlayed) {
            return failItem(m_reason);
        }
        // Latched: the engine follows an error with Stopped or Ended, which must not hide it.
        m_failed = true;
        m_started = false;
        m_buffered = false;
        showFailure(m_reason);
        return Effect::None;
    case Type::MetaChanged:
        if (m_state == kPlaying) {
            showPlaying(event.title);
        }
        return Effect::None;
    case Type::Dropped:
        // The stream ends here, as a dropped station does; the reconnect check decides what
        // plays next.
        set(kMediaEnded, statusText(m_languageId, StatusKind::Ended));
        return Effect::Halt;
    case Type::Probe:
        return probe(event);
    case Type::LogError: {
        FailureReason reason = failureReasonFromLog(
            std::string_view(event.message.constData(), static_cast<std::size_t>(event.message.size())));
        if (reason.strength() > m_reason.strength()) {
            m_reason = std::move(reason);
            if (m_failed) {
                showFailure(m_reason);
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
    if (m_chain.size() >= limits::kMaxPlaylistDepth) {
        reason.kind = FailureReason::Kind::PlaylistTooDeep;
        return failItem(reason);
    }
    Playlist playlist;
    const qsizetype count = std::min<qsizetype>(event.entryAddresses.size(), limits::kMaxEntriesTried);
    for (qsizetype i = 0; i < count; ++i) {
        playlist.entries.append({event.entryAddresses[i], event.entryTitles.value(i)});
    }
    m_playlists.append(std::move(playlist));
    return nextEntry();
}

PlaybackState::Effect PlaybackState::failItem(FailureReason reason)
{
    m_lastFailure = std::move(reason);
    if (m_playlists.isEmpty()) {
        return fail(m_lastFailure);
    }
    m_chain.removeLast(); // the entry that failed; its playlist may have another
    return nextEntry();
}

PlaybackState::Effect PlaybackState::nextEntry()
{
    while (!m_playlists.isEmpty()) {
        Playlist& playlist = m_playlists.last();
        if (playlist.next >= playlist.entries.size()) {
            // Every entry of this playlist failed: so did the playlist, as an entry of the one
            // that named it.
            m_playlists.removeLast();
            m_chain.removeLast();
            continue;
        }
        const PlaylistEntry& entry = playlist.entries[playlist.next++];
        const QString key = addressKey(entry.address);
        if (m_chain.contains(key)) {
            // Asking again would only fetch the same playlist once more, as fast as it answers.
            m_lastFailure = {};
            m_lastFailure.kind = FailureReason::Kind::PlaylistLoop;
            continue;
        }
        m_chain.append(key);
        m_entry = entry;
        m_itemAddress = entry.address;
        showConnecting();
        return Effect::PlayEntry;
    }
    return fail(m_lastFailure);
}

bool PlaybackState::isSilentFirstReading() const
{
    return !m_itemPlayed && !m_audioSeen && m_entry.readAs == PlaylistEntry::ReadAs::Given;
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
    const QString path = QUrl(m_itemAddress.trimmed()).path();
    return path.endsWith(".m3u8"_L1, Qt::CaseInsensitive) || path.endsWith(".m3u"_L1, Qt::CaseInsensitive);
}

bool PlaybackState::mayNeedIcyAccess() const
{
    if (!isSilentFirstReading()) {
        return false;
    }
    const QUrl url(m_itemAddress.trimmed());
    return url.scheme().compare("http"_L1, Qt::CaseInsensitive) == 0 && !url.userName().isEmpty();
}

bool PlaybackState::mayNeedMmsOverTcp() const
{
    return isSilentFirstReading() && QUrl(m_itemAddress.trimmed()).scheme().compare("mms"_L1, Qt::CaseInsensitive) == 0;
}

PlaybackState::Effect PlaybackState::reread(PlaylistEntry::ReadAs how)
{
    // The same item, under its place in the chain: a list that names itself is still seen.
    m_entry = {m_itemAddress, m_entry.title, how};
    showConnecting();
    return Effect::PlayEntry;
}

PlaybackState::Effect PlaybackState::probe(const PlaybackEvent& event)
{
    if (!isRunning()) {
        return Effect::None;
    }
    m_lastProbeMs = event.elapsedMs;
    m_lastProbeCpuMs = event.cpuMs;
    const bool countersKnown = event.audioBlocks >= 0;
    if (event.audioBlocks > m_audioBlocks) {
        m_audioBlocks = event.audioBlocks;
        m_audioSeen = true;
        m_audioAtMs = event.elapsedMs;
        m_progressAtMs = event.elapsedMs;
    }
    if (event.bytes > m_bytes) {
        m_bytes = event.bytes;
        m_progressAtMs = event.elapsedMs;
    }
    if (countersKnown && m_state == kPlaying && event.elapsedMs - m_audioAtMs >= limits::kStallPeriodMs) {
        // The station stopped sending but kept the connection: libVLC would wait for ever.
        m_ended = true;
        set(kMediaEnded, statusText(m_languageId, StatusKind::Ended));
        return Effect::Halt;
    }
    if (m_audioSeen) {
        return Effect::None;
    }
    const bool silentSoLong = m_bytes == 0 && event.elapsedMs - m_itemStartMs >= limits::kStallPeriodMs;
    if (silentSoLong && mayNeedMmsOverTcp()) {
        // An MMS server of the old kind may take the connection and never answer MMSH.
        return reread(PlaylistEntry::ReadAs::MmsOverTcp);
    }
    if (!m_playlists.isEmpty() && silentSoLong) {
        // An entry that sends nothing for the stall period (a mirror that accepts and never
        // answers) gives way to the next one long before the start limit.
        FailureReason reason;
        reason.kind = FailureReason::Kind::NoAudio;
        return failItem(reason);
    }
    if (event.elapsedMs - m_itemStartMs >= limits::kStartLimitMs ||
        event.cpuMs - m_itemCpuMs >= limits::kStartCpuLimitMs || event.memoryGrowthKb >= limits::kStartMemoryLimitKb) {
        FailureReason reason;
        reason.kind = FailureReason::Kind::NoAudio;
        return failItem(reason);
    }
    return Effect::None;
}

PlaybackState::Effect PlaybackState::fail(FailureReason reason)
{
    m_failed = true;
    m_started = false;
    m_buffered = false;
    m_reason = std::move(reason);
    showFailure(m_reason);
    return Effect::Halt;
}

bool PlaybackState::isRunning() const
{
    return !m_failed && !m_ended && (m_state == kTransitioning || m_state == kBuffering || m_state == kPlaying);
}

void PlaybackState::forgetMedia()
{
    m_audioBlocks = 0;
    m_bytes = 0;
}

void PlaybackState::set(int state, QString status)
{
    m_state = state;
    m_status = std::move(status);
}

void PlaybackState::showConnecting()
{
    set(kTransitioning, statusText(m_languageId, StatusKind::Connecting));
}

void PlaybackState::showPlaying(const QString& title)
{
    m_itemPlayed = true;
    if (m_state != kPlaying) {
        // Audio flows from here; the stall watch counts from the last look at the engine.
        m_audioSeen = true;
        m_audioAtMs = m_lastProbeMs;
    }
    set(kPlaying, statusText(m_languageId, StatusKind::Playing, title));
}

void PlaybackState::showBuffering()
{
    set(kBuffering, statusText(m_languageId, StatusKind::Buffering, {}, m_percent));
}

} // namespace orvo::player
