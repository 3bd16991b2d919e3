// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/save_result.h"
#include "resources/language.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

namespace orvo::directory {

class DirectoryClient;

// The directory is asked about one station at most this often: a station that stays silent
// is not looked up at every reconnect.
inline constexpr qint64 kHealIntervalMs = 60 * 60 * 1000;
// A new address counts as playing when it sends its first bytes of audio within this time.
inline constexpr int kProbeTimeoutMs = 10000;

// What the healer needs from the list files: give the stations of identity `stationUuid` the
// address `address`, through the files' own rules (lock, encoding, backups).
using SaveMovedAddress = std::function<document::SaveResult(const QString& stationUuid, const QString& address)>;

struct HealerOptions {
    resources::Language language = resources::Language::English;
    // Milliseconds of a steady clock; tests drive their own.
    std::function<qint64()> nowMs = {};
    int probeTimeoutMs = kProbeTimeoutMs;
};

// Stations that keep the directory's identity find their new address when the old one stops
// answering. Told that a station failed (its address and identity), it asks the directory for
// that station, at most once per station per kHealIntervalMs; when the directory names another
// address and that one sends audio, the files take it and addressChanged() asks for it to be
// played. A station the directory no longer knows is left as it is, and said so once. Nothing
// waits on the directory; a directory that does not answer changes nothing.
class StationHealer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StationHealer)
public:
    StationHealer(DirectoryClient& client, SaveMovedAddress save, HealerOptions options = {},
                  QObject* parent = nullptr);
    ~StationHealer() override;

    // The station at `address`, of identity `stationUuid`, failed to start or dropped and did
    // not come back. A station without an identity is no business of the healer's.
    void stationFailed(const QString& address, const QString& stationUuid);

signals:
    // The station plays `newAddress` now; the files hold it already (unless status() said
    // they could not be written).
    void addressChanged(const QString& stationUuid, const QString& oldAddress, const QString& newAddress);
    // A line for the user, in their language.
    void status(const QString& text);

private:
    void answered(const QString& uuid, const QString& oldAddress, const QByteArray& body);
    void probed(const QString& uuid, const QString& oldAddress, const QString& newAddress, bool plays);
    qint64 now() const;
    QString text(const char* english, const char* chinese) const;

    DirectoryClient& m_client;
    SaveMovedAddress m_save;
    HealerOptions m_options;
    QHash<QString, qint64> m_lastAsked;
    QSet<QString> m_toldUnknown;
};

} // namespace orvo::directory
