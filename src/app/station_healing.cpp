// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/station_healing.h"

#include "favorites/favorites_file.h"
#include "overtime/overtime_file.h"
#include "playback/station_keeper.h"

#include <utility>

namespace orvo::app {
namespace {

// Turns a drop of the current station into a delayed request to the directory, then saves and
// plays the new address if the station moved. A reported drop starts a single-shot timer, playing
// again stops it, and when it runs out graceOver() gives the healer the failed address and its
// identity. The healer's addressChanged goes out again as this class's own signal, which
// healKeeperStation() connects to the keeper. The function built here is the healer's way to save,
// and it holds its own copies of both files.
directory::SaveMovedAddress saverFor(const document::DocumentFile& favoritesFile,
                                     const document::DocumentFile& overTimeFile)
{
    return [favoritesFile, overTimeFile](const QString& uuid, const QString& address) {
        // Both lists, each under its own lock; the first failure is the one told.
        const favorites::AddressUpdate inFavorites = favorites::UpdateFavoriteAddress(uuid, address, favoritesFile);
        // Runs even when the favorites update failed, so a failure in one list does not keep the
        // new address out of the other.
        const overtime::AddressUpdate inOverTime = overtime::UpdateOverTimeAddress(uuid, address, overTimeFile);
        return inFavorites.saved ? inOverTime.saved : inFavorites.saved;
    };
}

} // namespace

QString stationUuidFor(const QString& address, const document::DocumentFile& favoritesFile,
                       const document::DocumentFile& overTimeFile)
{
    const QString wanted = address.trimmed();
    // Both files are read when this braced list is built, so the OverTime file is read even if a
    // favorite matches.
    for (const QList<station::Station>& stations :
         {favorites::ReadFavorites(favoritesFile), overtime::ReadOverTimeStations(overTimeFile)}) {
        for (const station::Station& station : stations) {
            // An entry with the right address but no identity does not end the search; a later one
            // may have it.
            if (!station.stationUuid.isEmpty() && station.address.trimmed() == wanted) {
                return station.stationUuid;
            }
        }
    }
    return {};
}

// The healer's saver copies the two file members, so they must stay declared before m_healer in
// the class.
StationHealing::StationHealing(directory::DirectoryClient& client, resources::Language language,
                               document::DocumentFile favoritesFile, document::DocumentFile overTimeFile,
                               QObject* parent, int graceMs)
    : QObject(parent), m_favoritesFile(std::move(favoritesFile)), m_overTimeFile(std::move(overTimeFile)),
      m_healer(client, saverFor(m_favoritesFile, m_overTimeFile), directory::HealerOptions{language})
{
    connect(&m_healer, &directory::StationHealer::addressChanged, this, &StationHealing::addressChanged);
    connect(&m_healer, &directory::StationHealer::status, this, &StationHealing::status);
    m_grace.setSingleShot(true);
    m_grace.setInterval(graceMs);
    connect(&m_grace, &QTimer::timeout, this, &StationHealing::graceOver);
}

StationHealing::~StationHealing() = default;

void StationHealing::currentStationFailed(const QString& address, const QString& stationUuid)
{
    // Another station's failure starts its own grace; the same station's keeps the first.
    if (m_grace.isActive() && address == m_failedAddress) {
        // With the default grace, drops at 0 s and 7 s still lead to graceOver() at 15 s, not 22
        // s; restarting here would let repeated drops postpone it without end.
        return;
    }
    m_failedAddress = address;
    m_failedUuid = stationUuid;
    m_grace.start();
}

void StationHealing::currentStationPlays()
{
    m_grace.stop();
}

void StationHealing::graceOver()
{
    // The lists are searched only now, so a drop that recovers within the grace costs no file
    // reads.
    const QString uuid =
        m_failedUuid.isEmpty() ? stationUuidFor(m_failedAddress, m_favoritesFile, m_overTimeFile) : m_failedUuid;
    // Without an identity the healer is not called; the next reported drop starts a new grace.
    if (!uuid.isEmpty()) {
        m_healer.stationFailed(m_failedAddress, uuid);
    }
}

void healKeeperStation(StationHealing& healing, playback::StationKeeper& keeper)
{
    // Naming healing as the context ends the connection when either object is destroyed, so the
    // captured references are not used after that.
    QObject::connect(&keeper, &playback::StationKeeper::dropped, &healing, [&healing, &keeper] {
        healing.currentStationFailed(keeper.current().address, keeper.current().stationUuid);
    });
    QObject::connect(&keeper, &playback::StationKeeper::playingChanged, &healing, [&healing](bool playing) {
        if (playing) {
            healing.currentStationPlays();
        }
    });
    QObject::connect(&healing, &StationHealing::addressChanged, &keeper,
                     [&keeper](const QString& uuid, const QString& oldAddress, const QString& newAddress) {
                         const playback::ChosenStation& current = keeper.current();
                         // The user may have chosen another station since the failure; then the
                         // addresses differ and the current one plays on.
                         if (current.address == oldAddress && !keeper.isStopHeld()) {
                             keeper.play({newAddress, current.name, uuid}, playback::Why::Current);
                         }
                     });
}

} // namespace orvo::app
