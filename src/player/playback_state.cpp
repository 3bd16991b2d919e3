// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/playback_state.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace orvo::player {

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
}

void PlaybackState::showIdle()
{
    set(kReady, statusText(m_languageId, StatusKind::Ready));
}

void PlaybackState::showStopped()
{
    set(kStopped, statusText(m_languageId, StatusKind::Stopped));
}

void PlaybackState::showConnecting()
{
    set(kTransitioning, statusText(m_languageId, StatusKind::Connecting));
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
        return Effect::FollowMedia;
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
        // Our own stops are stale by the time this arrives; this one is the list player
        // closing up after an end or an error, which says more than "stopped".
        if (!m_failed && !m_ended) {
            showStopped();
        }
        return Effect::None;
    case Type::Ended:
        if (m_failed) {
            return Effect::None;
        }
        // A playlist file "ends" as soon as it is read; the list player goes on to its entry.
        if (event.hasEntries) {
            showConnecting();
        } else {
            m_ended = true;
            set(kMediaEnded, statusText(m_languageId, StatusKind::Ended));
        }
        return Effect::None;
    case Type::Error:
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

void PlaybackState::set(int state, QString status)
{
    m_state = state;
    m_status = std::move(status);
}

void PlaybackState::showPlaying(const QString& title)
{
    set(kPlaying, statusText(m_languageId, StatusKind::Playing, title));
}

void PlaybackState::showBuffering()
{
    set(kBuffering, statusText(m_languageId, StatusKind::Buffering, {}, m_percent));
}

} // namespace orvo::player
