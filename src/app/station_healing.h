// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "directory/station_healer.h"
#include "document/document_file.h"
#include "resources/language.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace orvo::directory {
class DirectoryClient;
}

namespace orvo::playback {
class StationKeeper;
}

namespace orvo::app {

// The identity of the first station of the favorites, else of the OverTime list, whose
// address is `address`; empty when none has one. A station chosen from a menu is known by its
// address alone.
QString stationUuidFor(const QString& address, const document::DocumentFile& favoritesFile,
                       const document::DocumentFile& overTimeFile);

// A station that dropped is given the reconnect's next two tries (7 s apart) before the
// directory is asked: most drops are over by then.
inline constexpr int kHealGraceMs = 15000;

// What the program does for a station that failed: the healer, saving a moved station's new
// address into both list files. Its wiring: the station keeper's dropped() calls
// currentStationFailed() with the current station, its playingChanged(true)
// currentStationPlays(); addressChanged() plays the new address when that station is still the
// current one; status() is a line for the user.
class StationHealing final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StationHealing)
public:
    StationHealing(directory::DirectoryClient& client, resources::Language language,
                   document::DocumentFile favoritesFile, document::DocumentFile overTimeFile, QObject* parent = nullptr,
                   int graceMs = kHealGraceMs);
    ~StationHealing() override;

    // `stationUuid` may be empty: the lists are then asked for the address's identity. The
    // directory is asked once the grace has passed without currentStationPlays().
    void currentStationFailed(const QString& address, const QString& stationUuid);
    void currentStationPlays();

    directory::StationHealer& healer() { return m_healer; }

signals:
    void addressChanged(const QString& stationUuid, const QString& oldAddress, const QString& newAddress);
    void status(const QString& text);

private:
    void graceOver();

    document::DocumentFile m_favoritesFile;
    document::DocumentFile m_overTimeFile;
    directory::StationHealer m_healer;
    QTimer m_grace;
    QString m_failedAddress;
    QString m_failedUuid;
};

// Heals the keeper's station: a drop of the current station (not a user's stop) is told to
// `healing`, its playing again ends the wait, and a moved address plays at once when that
// station is still the current one and the user has not stopped it.
void healKeeperStation(StationHealing& healing, playback::StationKeeper& keeper);

} // namespace orvo::app
