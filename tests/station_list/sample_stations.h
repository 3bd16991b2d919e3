// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Five stations with distinct names and addresses, for the list editors' tests.
#pragma once

#include "station/station.h"

#include <QList>

namespace orvo::station_list::test {

inline const QList<Station> kFive{
    {QStringLiteral("Zero"), QStringLiteral("http://0.example/")},
    {QStringLiteral("One"), QStringLiteral("http://1.example/")},
    {QStringLiteral("Two"), QStringLiteral("http://2.example/")},
    {QStringLiteral("Three"), QStringLiteral("http://3.example/")},
    {QStringLiteral("Four"), QStringLiteral("http://4.example/")},
};

// Stations `indexes` of kFive, in that order.
inline QList<Station> pick(const QList<int>& indexes)
{
    QList<Station> stations;
    for (const int index : indexes) {
        stations.append(kFive.at(index));
    }
    return stations;
}

} // namespace orvo::station_list::test
