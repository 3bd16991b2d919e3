// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "directory/directory_station.h"

#include <QHash>
#include <QString>

namespace orvo::directory {

class FaviconCache;

// The icons of the stations played from the directory, by the directory's identity of each:
// what the desktop's media controls show while one plays. Only icons the cache holds as a file
// are given; the cache may drop a file at any time, so each is looked for when asked.
class StationIcons final {
public:
    explicit StationIcons(const FaviconCache& favicons) : m_favicons(favicons) {}

    // The directory's identity as text, as the station keeper carries it; empty for none.
    static QString uuidText(const QUuid& uuid);

    // `station` was played: its icon (when it has one) stands for it from now on.
    void remember(const DirectoryStation& station);
    // The file of the icon of the station `stationUuid`; empty when none is known or held.
    QString iconFile(const QString& stationUuid) const;

private:
    const FaviconCache& m_favicons;
    QHash<QString, QString> m_iconAddresses; // stationuuid -> favicon address
};

} // namespace orvo::directory
