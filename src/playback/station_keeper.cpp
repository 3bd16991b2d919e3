// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/station_keeper.h"

#include "player/player.h"
#include "recording/recorder.h"

namespace orvo::playback {

namespace {

// On its way to playing, or playing: what can drop.
bool isUnderWay(int state)
{
    return state == player::kTransitioning || state == player::kBuffering || state == player::kPlaying;
}

} // namespace

StationKeeper::StationKeeper(player::Player& player, KeeperParts parts, QObject* parent)
    : QObject(parent), m_player(player), m_parts(std::move(parts)), m_running(isUnderWay(player.playState())),
      m_title(player.title())
{
    if (!m_parts.reconnectCheck) {
        m_parts.reconnectCheck = std::make_unique<QtCheckTimer>();
    }
    if (!m_parts.statusCheck) {
        m_parts.statusCheck = std::make_unique<QtCheckTimer>();
    }
    connect(m_parts.reconnectCheck.get(), &CheckTimer::ticked, this, &StationKeeper::reconnectCheck);
    connect(m_parts.statusCheck.get(), &CheckTimer::ticked, this,
            [this] { emit statusChecked(m_player.playState(), m_player.status()); });
    connect(&m_player, &player::Player::statusChanged, this, &StationKeeper::onStatusChanged);
    connect(&m_player, &player::Player::urlChanged, this, &StationKeeper::onAddressGiven);
    // The player bar's own buttons: the player has stopped (played) already, the hold follows.
    connect(&m_player, &player::Player::userStopped, this, &StationKeeper::holdStop);
    connect(&m_player, &player::Player::userPlayed, this, &StationKeeper::endHold);
    m_playing = isPlaying();
}

StationKeeper::~StationKeeper() = default;

void StationKeeper::startChecks()
{
    restartChecks();
}

void StationKeeper::adoptStarted(const ChosenStation& station)
{
    if (station.address.isEmpty()) {
        return;
    }
    m_current = station;
    m_startedAdopted = true;
    emit stationChosen(m_current, Why::StartUp);
}

void StationKeeper::playAtStartUp(const ChosenStation& station)
{
    if (!m_startedAdopted) {
        play(station, Why::StartUp);
    }
}

void StationKeeper::play(const ChosenStation& station, Why why)
{
    m_current = station;
    emit stationChosen(m_current, why);
    give(m_current.address);
    if (why == Why::Preset) {
        restartChecks();
    }
}

void StationKeeper::playCurrent()
{
    emit stationChosen(m_current, Why::Current);
    give(m_current.address);
}

void StationKeeper::stop()
{
    // Held before the player stops, so that nothing told of the stop takes it for a drop.
    holdStop();
    m_player.controls().stop();
}

void StationKeeper::resume()
{
    endHold();
    m_player.controls().play();
}

void StationKeeper::next()
{
    if (const std::optional<QString> address = m_rotation.stepFromFile(m_parts.overTimeFile)) {
        emit stationChosen(ChosenStation{*address, m_rotation.lastName(), {}}, Why::Rotation);
        give(*address);
    }
}

bool StationKeeper::isPlaying() const
{
    return !m_stopHeld && m_player.playState() == player::kPlaying;
}

QString StationKeeper::title() const
{
    return m_player.title();
}

void StationKeeper::give(const QString& address)
{
    endHold();
    m_player.setUrl(address);
}

void StationKeeper::holdStop()
{
    stopRecording();
    m_stopHeld = true;
    updatePlaying();
    emit stoppedByUser();
}

void StationKeeper::endHold()
{
    m_stopHeld = false;
    updatePlaying();
}

void StationKeeper::reconnectCheck()
{
    // Whatever stopped it (a drop, a stall, a failed start), the chosen station comes back;
    // only a stop the user asked for stays until the user asks for sound again.
    if (!m_stopHeld && m_player.playState() != player::kPlaying) {
        m_player.setUrl(m_current.address);
    }
}

void StationKeeper::restartChecks()
{
    m_parts.reconnectCheck->start(kCheckPeriodMs);
    m_parts.statusCheck->start(kCheckPeriodMs);
}

void StationKeeper::onStatusChanged(int state, const QString& status)
{
    const bool wasUnderWay = m_running;
    m_running = isUnderWay(state);
    emit statusChanged(state, status);
    // A stop (the user's, or the player bar's, which the player reports before the user's
    // request) is no drop, nor is an empty address, which stops on purpose.
    if (wasUnderWay && !m_running && !m_stopHeld && state != player::kStopped && state != player::kPaused &&
        !m_player.url().trimmed().isEmpty()) {
        emit dropped();
    }
    if (const QString title = m_player.title(); title != m_title) {
        m_title = title;
        emit titleChanged(m_title);
    }
    updatePlaying();
}

void StationKeeper::onAddressGiven(const QString& address)
{
    // Recording follows the station: another one ends it, the same one again (the reconnect
    // check's restarts included) does not.
    recording::Recorder* recorder = m_parts.recorder;
    if (recorder != nullptr && recorder->isRecording() && address != recorder->address()) {
        recorder->stop();
    }
}

void StationKeeper::stopRecording()
{
    if (m_parts.recorder != nullptr) {
        m_parts.recorder->stop();
    }
}

void StationKeeper::updatePlaying()
{
    if (const bool playing = isPlaying(); playing != m_playing) {
        m_playing = playing;
        emit playingChanged(m_playing);
    }
}

} // namespace orvo::playback
