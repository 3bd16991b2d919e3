// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/markup.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace orvo::platform {
class MessageBoxes;
}

namespace orvo::favorites {

// Opened by its bare name, so it lives in the current directory (the program's data folder).
// Every operation also takes another path so tests can work in a folder of their own.
inline const QString kFavoritesFileName = QStringLiteral("Favorites.xml");

struct FavoriteStation {
    QString title;
    QString address;
    friend bool operator==(const FavoriteStation&, const FavoriteStation&) = default;
};

using settings::SaveResult;

// The stations of the `OrvoRadio` root in file order. A missing, empty or foreign file
// gives an empty list.
QList<FavoriteStation> ReadFavorites(const QString& fileName = kFavoritesFileName);

// Adds one station at the end and, once it is saved, shows its title. A missing or unloadable file is rebuilt
// first (its messages shown, an unloadable one kept as a backup) and the station then goes
// into the new file. A file whose root is not `OrvoRadio` is saved back unchanged.
SaveResult AppendFavorite(QWidget* owner, platform::MessageBoxes& messages, const FavoriteStation& station,
                          const QString& fileName = kFavoritesFileName);

// Makes the file's stations exactly `stations`, in order; other children of the root stay.
// A missing or unloadable file is rebuilt first, then the rows are written into it, so rows
// the user confirmed are never dropped.
SaveResult ReplaceFavorites(QWidget* owner, platform::MessageBoxes& messages, const QList<FavoriteStation>& stations,
                            const QString& fileName = kFavoritesFileName);

// Writes a new file holding the empty `OrvoRadio` root. An existing file is first copied to
// Markup::backupFileName(), which no earlier backup uses; when that copy fails, nothing is
// written.
SaveResult RebuildFavoritesFile(QWidget* owner, platform::MessageBoxes& messages,
                                const QString& fileName = kFavoritesFileName);

// For the Favorites submenu: `title` of each `Station` child of the root, whatever the root
// is called. None when the file does not load.
QStringList readFavoriteTitles(const QString& fileName = kFavoritesFileName);

// The address of favorite number `k` (from 1): the text of the k-th element two levels below
// `OrvoRadio`, counted across the whole file. nullopt when the walk met no such element at
// all (missing file, no stations); an empty string when there are fewer than `k`.
std::optional<QString> favoriteAddressAt(int k, const QString& fileName = kFavoritesFileName);

} // namespace orvo::favorites
