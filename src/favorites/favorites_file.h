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
#include <optional>

namespace orvo::favorites {

// Its name in the data folder (document::DataFolder). Every operation takes the file: its path
// and the legacy code page for old files (document::DocumentFile). The
// writers hold the file's lock (document::FileLock) from reading to saving, so that two
// writers, in this or another copy of the program, never lose each other's stations; a lock
// that another program holds longer than document::kLockWaitMs fails the save, its text
// saying the file is in use.
inline const QString kFavoritesFileName = QStringLiteral("Favorites.xml");

using document::SaveResult;
using station::Station;

// Receives the messages of an operation one by one, as they arise; the dialogs show each in a
// message box before the operation goes on.
using Notify = std::function<void(const QString& text)>;

// The stations of the `OrvoRadio` root in file order, each named by its `title`. A missing,
// empty or foreign file gives an empty list.
QList<Station> ReadFavorites(const document::DocumentFile& file);

// Adds one station at the end and, once it is saved, notifies its name. A missing or
// unloadable file is rebuilt first (its messages notified, an unloadable one kept as a backup)
// and the station then goes into the new file. A file whose root is not `OrvoRadio` is kept as
// a backup copy and a new file holds the station; once it is saved, `notify` names the copy
// after the station.
SaveResult AppendFavorite(const Notify& notify, const Station& station, const document::DocumentFile& file);

// Makes the file's stations exactly `stations`, in order; other children of the root stay, and
// so do the stations that begin the file unchanged, as they are written.
// A missing or unloadable file is rebuilt first, then the rows are written into it, so rows
// the user confirmed are never dropped. A file whose root is not `OrvoRadio` is kept as a
// backup copy and a new file holds the rows; once it is saved, `notify` names the copy.
SaveResult ReplaceFavorites(const Notify& notify, const QList<Station>& stations, const document::DocumentFile& file);

// Writes a new file holding the empty `OrvoRadio` root. An existing file is first copied to
// Markup::backupFileName(), which no earlier backup uses; when that copy fails, nothing is
// written.
SaveResult RebuildFavoritesFile(const Notify& notify, const document::DocumentFile& file);

// Empty Favorites List: keeps the file as a backup copy (Markup::backupFileName(), which no
// earlier backup uses), then leaves the `OrvoRadio` root without stations (its other children
// stay); a file that does not load, or whose root is another, becomes a new empty list. A
// missing file, or one without stations, is left alone (`alreadyEmpty`) and no copy is made.
// When the copy cannot be made, nothing is changed.
struct EmptiedFavorites {
    SaveResult saved;
    bool alreadyEmpty = false;
    QString backupName{}; // the copy's path, when one was made
};
EmptiedFavorites EmptyFavorites(const document::DocumentFile& file);

// Gives every station whose identity is `stationUuid` the address `address` (a station the
// directory says has moved), under the file's lock and with the rules of every save; the
// other bytes of the file stay. `changed` counts the stations given it; a file that does not
// load cleanly, or holds no such station, is left alone (changed 0, nothing saved).
struct AddressUpdate {
    SaveResult saved;
    int changed = 0;
};
AddressUpdate UpdateFavoriteAddress(const QString& stationUuid, const QString& address,
                                    const document::DocumentFile& file);

// For the Favorites submenu: `title` of each `Station` child of the root, whatever the root
// is called. None when the file does not load.
QStringList ReadFavoriteTitles(const document::DocumentFile& file);

// The address of favorite number `k` (from 1): the text of the k-th element two levels below
// `OrvoRadio`, counted across the whole file. nullopt when the walk met no such element at
// all (missing file, no stations); an empty string when there are fewer than `k`.
std::optional<QString> FavoriteAddressAt(int k, const document::DocumentFile& file);

} // namespace orvo::favorites
