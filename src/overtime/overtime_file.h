// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/markup.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orvo::overtime {

// Opened by its bare name, so it lives in the current directory (the program's data folder).
// Every operation also takes another path so tests can work in a folder of their own.
inline const QString kOverTimeFileName = QStringLiteral("Playlist.xml");

struct OverTimeStation {
    QString name;
    QString address;
    friend bool operator==(const OverTimeStation&, const OverTimeStation&) = default;
};

// What the rotation reads at each step: the text of every element two levels below
// `OrvoRadio`, whatever its name, across all list elements in file order, and how many list
// elements there were.
struct OverTimeAddresses {
    QStringList addresses;
    int listElementCount = 0;
};

using settings::SaveResult;

// Readers walk every child of the root as a list element. A missing or foreign file reads as
// an empty list with no list element.
OverTimeAddresses ReadOverTimeAddresses(const QString& fileName = kOverTimeFileName);
// The editor's rows: the `Station` children of every list element; other elements are no row.
QList<OverTimeStation> ReadOverTimeStations(const QString& fileName = kOverTimeFileName);

// Writers touch only the `Station` children of `Playlist1` elements; everything else in the
// file stays. A missing file is first created as `OrvoRadio` holding an empty `Playlist1`, so
// rows are stored even on the first save.
SaveResult ClearOverTimeStations(const QString& fileName = kOverTimeFileName);
// Every `Playlist1` receives the whole list. Rewritten stations carry `Icon` and `Detail`
// empty, whatever they held before.
SaveResult ReplaceOverTimeStations(const QList<OverTimeStation>& stations, const QString& fileName = kOverTimeFileName);

} // namespace orvo::overtime
