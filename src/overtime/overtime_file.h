// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/document_file.h"
#include "document/save_result.h"
#include "station/station.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace orvo::overtime {

// Its name in the data folder (document::DataFolder). Every operation takes the file: its path
// and the legacy code page for old files (document::DocumentFile).
inline const QString kOverTimeFileName = QStringLiteral("Playlist.xml");

// What the rotation reads at each step: the text of every element two levels below
// `OrvoRadio`, whatever its name, across all list elements in file order, and how many list
// elements there were.
struct OverTimeAddresses {
    QStringList addresses;
    QStringList names; // each entry's `Name` attribute (empty where it has none), shown while it plays
    int listElementCount = 0;
};

using document::SaveResult;
using station::Station;

// Receives a message for the user as it arises (the editor shows it in a message box).
using Notify = std::function<void(const QString& text)>;

// Readers walk every child of the root as a list element. A missing or foreign file reads as
// an empty list with no list element.
OverTimeAddresses ReadOverTimeAddresses(const document::DocumentFile& file);
// The editor's rows: the `Station` children of every list element, named by their `Name`;
// other elements are no row.
QList<Station> ReadOverTimeStations(const document::DocumentFile& file);

// Writers touch only the `Station` children of `Playlist1` elements; everything else in the
// file stays, so that rows are stored even on the first save: a missing or 0-byte file is
// first made `OrvoRadio` holding an empty `Playlist1`, and an `OrvoRadio` root without any
// `Playlist1` gets one at its end. A file whose top-level element is another is kept as a
// backup copy and replaced by a new file; once it is saved, `notify` says which copy holds the
// old file, as it says where the save kept an ill-formed file. Each holds the file's lock
// (document::FileLock) from reading to saving, and fails when another program holds it longer
// than document::kLockWaitMs.
SaveResult ClearOverTimeStations(const Notify& notify, const document::DocumentFile& file);
// Every `Playlist1` receives the whole list. Rewritten stations carry `Icon` and `Detail`
// empty, whatever they held before; the stations that begin a list already as they would be
// written stay as they are written.
SaveResult ReplaceOverTimeStations(const Notify& notify, const QList<Station>& stations,
                                   const document::DocumentFile& file);
// Adds one station at the end of every `Playlist1`, with `Icon` and `Detail` empty; the
// stations already there keep everything they hold.
SaveResult AppendOverTimeStation(const Notify& notify, const Station& station, const document::DocumentFile& file);

// Gives every station whose identity is `stationUuid`, in every list element, the address
// `address` (a station the directory says has moved), under the file's lock; the other bytes
// of the file stay. `changed` counts the stations given it; a file that does not load cleanly,
// or holds no such station, is left alone (changed 0, nothing saved).
struct AddressUpdate {
    SaveResult saved;
    int changed = 0;
};
AddressUpdate UpdateOverTimeAddress(const QString& stationUuid, const QString& address,
                                    const document::DocumentFile& file);

} // namespace orvo::overtime
