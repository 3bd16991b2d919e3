// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "favorites/favorites_file.h"
#include "favorites/new_favorite_slot.h"
#include "station_list/station_list_editor.h"
#include "support/fake_services.h"
#include "support/printers.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace orvo::favorites {
inline void PrintTo(const FavoriteStation& station, std::ostream* os)
{
    *os << "{\"" << station.title.toStdString() << "\", \"" << station.address.toStdString() << "\"}";
}
} // namespace orvo::favorites

namespace orvo::station_list {
inline void PrintTo(const StationRow& row, std::ostream* os)
{
    *os << "{\"" << row.name.toStdString() << "\", \"" << row.address.toStdString() << "\"}";
}
} // namespace orvo::station_list

namespace orvo::favorites::test {

using Stations = QList<FavoriteStation>;

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A folder of its own with a favorites file in it, the services of a dialog, and an empty
// hand-over slot (it lives as long as the test program).
class FavoritesDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        NewFavoriteSlot::instance().clear();
    }
    void TearDown() override { NewFavoriteSlot::instance().clear(); }

    QString path() const { return m_dir.filePath(QStringLiteral("Favorites.xml")); }

    // Writes the file through the (separately tested) file logic; its messages go elsewhere.
    void writeFavorites(const Stations& stations, const QString& fileName)
    {
        orvo::test::FakeMessageBoxes quiet;
        ASSERT_TRUE(ReplaceFavorites(nullptr, quiet, stations, fileName));
    }
    void writeFavorites(const Stations& stations) { writeFavorites(stations, path()); }

    QTemporaryDir m_dir;
    orvo::test::FakeServices m_services;
};

} // namespace orvo::favorites::test
