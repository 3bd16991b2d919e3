// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/station_icons.h"

#include "directory/favicon_cache.h"

#include <QFileInfo>

namespace orvo::directory {

// Keeps the favicon addresses of played stations under their UUID text, and gives an icon's path
// only after checking that a regular file is there at that moment.
QString StationIcons::uuidText(const QUuid& uuid)
{
    return uuid.isNull() ? QString() : uuid.toString(QUuid::WithoutBraces);
}

void StationIcons::remember(const DirectoryStation& station)
{
    const QString uuid = uuidText(station.uuid);
    if (uuid.isEmpty()) {
        return;
    }
    if (station.favicon.isEmpty()) {
        // A station remembered again without a favicon loses its old address, so iconFile() then
        // gives nothing for it.
        m_iconAddresses.remove(uuid);
    } else {
        m_iconAddresses.insert(uuid, station.favicon);
    }
}

QString StationIcons::iconFile(const QString& stationUuid) const
{
    const QString address = m_iconAddresses.value(stationUuid);
    if (stationUuid.isEmpty() || address.isEmpty()) {
        return {};
    }
    const QString file = m_favicons.fileOf(address);
    const QFileInfo info(file);
    return info.isFile() && !info.isSymLink() ? file : QString();
}

} // namespace orvo::directory
