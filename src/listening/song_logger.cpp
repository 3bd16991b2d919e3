// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "listening/song_logger.h"

#include "listening/clock.h"
#include "listening/song_title.h"

namespace orvo::listening {

// Logs a title once it has been the candidate for kHeardAfterMs and the station is playing.
// onTitleChanged() sets the candidate, watch() arms the single-shot timer for the time left, and
// tick() checks again before it emits songHeard(). A stop drops the candidate but keeps
// m_lastLogged, so a resumed song is not logged twice in a row; choosing a station clears both.
SongLogger::SongLogger(const Clock& clock, QObject* parent) : QObject(parent), m_clock(clock)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SongLogger::tick);
}

void SongLogger::onStationChosen(const QString& address, const QString& name)
{
    m_address = address;
    m_name = name;
    m_candidate.reset();
    m_lastLogged.clear();
    m_timer.stop();
}

void SongLogger::onStationNamed(const QString& name)
{
    if (m_name.isEmpty()) {
        m_name = name;
    }
}

void SongLogger::onTitleChanged(const QString& title)
{
    const QString clean = cleanTitle(title);
    if (!isSongTitle(clean, m_address, m_name)) {
        return;
    }
    if (m_candidate && m_candidate->title == clean) {
        return;
    }
    // With another song pending the title goes on: after A is logged, B followed by A drops B, and
    // tick() then ends A without logging it again.
    if (clean == m_lastLogged && !m_candidate) {
        return; // the same song again after a reconnect
    }
    // The wall clock dates the record; the steady one measures the wait, whatever happens to the
    // system time.
    m_candidate = Candidate{clean, m_clock.now(), m_clock.steadyMs()};
    watch();
}

void SongLogger::onPlayingChanged(bool playing)
{
    m_playing = playing;
    if (playing) {
        watch();
        return;
    }
    // A song cut short before it counted is not one heard; the next play starts over.
    m_candidate.reset();
    m_timer.stop();
}

void SongLogger::watch()
{
    if (m_candidate && m_playing) {
        const qint64 left = m_candidate->startedMs + kHeardAfterMs - m_clock.steadyMs();
        m_timer.start(static_cast<int>(std::max<qint64>(left, 0)));
    }
}

void SongLogger::tick()
{
    if (!m_candidate || !m_playing) {
        return;
    }
    // A timer may fire slightly early; watch() then waits out the rest.
    if (m_clock.steadyMs() - m_candidate->startedMs < kHeardAfterMs) {
        watch();
        return;
    }
    const Candidate heard = *m_candidate;
    m_candidate.reset();
    if (heard.title == m_lastLogged) {
        return;
    }
    m_lastLogged = heard.title;
    emit songHeard({0, heard.heardAt, heard.title, m_name, m_address, false});
}

} // namespace orvo::listening
