// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "listening/song_notifier.h"

#include "listening/clock.h"
#include "listening/song_title.h"

#include <QUrl>

namespace orvo::listening {

// Turns title changes into notices for the sink, kept at least kNoticeGapMs apart by the steady
// clock. A title that passes the filter is shown at once when the gap is over; otherwise it waits
// in m_waiting, where a newer one overwrites it, until the single-shot timer has tick() show it.
// Choosing a station, stopping playback and switching off each drop the waiting title and its
// timer. They leave m_lastShownMs alone, so the gap also holds from one station to the next.
SongNotifier::SongNotifier(const Clock& clock, NoticeSink& sink, QString programIcon, QObject* parent)
    : QObject(parent), m_clock(clock), m_sink(sink), m_programIcon(std::move(programIcon))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SongNotifier::tick);
}

void SongNotifier::onStationChosen(const QString& address, const QString& name)
{
    m_address = address;
    m_name = name;
    m_lastTitle.clear();
    m_waiting.reset();
    m_timer.stop();
}

void SongNotifier::onStationNamed(const QString& name)
{
    if (m_name.isEmpty()) {
        m_name = name;
    }
}

void SongNotifier::onTitleChanged(const QString& title)
{
    const QString clean = cleanTitle(title);
    if (!isSongTitle(clean, m_address, m_name) || clean == m_lastTitle) {
        return;
    }
    m_lastTitle = clean;
    if (!m_enabled) {
        return;
    }
    const qint64 now = m_clock.steadyMs();
    if (!m_lastShownMs || now - *m_lastShownMs >= kNoticeGapMs) {
        showNow(clean);
        return;
    }
    m_waiting = clean;
    // After a notice at 20,000 ms, a title at 23,000 waits 20,000 + 10,000 - 23,000 = 7,000 ms.
    // Another at 26,000 restarts the timer with 4,000, so the end stays at 30,000.
    m_timer.start(static_cast<int>(*m_lastShownMs + kNoticeGapMs - now));
}

void SongNotifier::onPlayingChanged(bool playing)
{
    m_playing = playing;
    if (!playing) {
        // A title that waited belongs to a stream that no longer plays.
        m_waiting.reset();
        m_timer.stop();
    }
}

void SongNotifier::setStationIcons(std::function<QString()> currentStationIcon)
{
    m_stationIcon = std::move(currentStationIcon);
}

void SongNotifier::setEnabled(bool on)
{
    m_enabled = on;
    if (!on) {
        m_waiting.reset();
        m_timer.stop();
    }
}

void SongNotifier::tick()
{
    if (!m_waiting) {
        return;
    }
    const qint64 now = m_clock.steadyMs();
    // A coarse QTimer may fire slightly early, and tick() can be called directly: the rest of the
    // gap is waited out.
    if (m_lastShownMs && now - *m_lastShownMs < kNoticeGapMs) {
        m_timer.start(static_cast<int>(*m_lastShownMs + kNoticeGapMs - now));
        return;
    }
    const QString title = *m_waiting;
    m_waiting.reset();
    showNow(title);
}

void SongNotifier::showNow(const QString& title)
{
    m_lastShownMs = m_clock.steadyMs();
    // The address stands in for a missing name, without its password since the notice is seen on
    // screen.
    const QString station =
        m_name.isEmpty() ? cleanTitle(QUrl(m_address).toString(QUrl::RemovePassword)) : cleanTitle(m_name);
    const QString stationIcon = m_stationIcon ? m_stationIcon() : QString();
    m_sink.show({station, title, stationIcon.isEmpty() ? m_programIcon : stationIcon});
}

} // namespace orvo::listening
