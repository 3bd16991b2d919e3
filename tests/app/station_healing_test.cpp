// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A station chosen from a menu is known by its address alone: its identity comes from the
// list that holds it.
#include "app/station_healing.h"
#include "favorites/favorites_file.h"
#include "overtime/overtime_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace orvo::app::test {
namespace {

TEST(StationHealing, TheIdentityOfAnAddressComesFromTheFavoritesThenTheOverTimeList)
{
    QTemporaryDir dir;
    const QString favoritesFile = dir.filePath(u"Favorites.xml"_s);
    const QString overTimeFile = dir.filePath(u"Playlist.xml"_s);
    const QString a = u"aaaaaaaa-0601-11e8-ae97-52543be04c81"_s;
    const QString b = u"bbbbbbbb-0601-11e8-ae97-52543be04c81"_s;
    ASSERT_TRUE(favorites::ReplaceFavorites([](const QString&) {},
                                            {{u"plain"_s, u"http://127.0.0.1/one"_s},
                                             {u"known"_s, u"http://127.0.0.1/one"_s, a},
                                             {u"other"_s, u"http://127.0.0.1/two"_s}},
                                            favoritesFile));
    QFile list(overTimeFile);
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("<OrvoRadio><Playlist1/></OrvoRadio>");
    list.close();
    ASSERT_TRUE(overtime::ReplaceOverTimeStations(
        {{u"x"_s, u"http://127.0.0.1/one"_s, b}, {u"y"_s, u"http://127.0.0.1/three"_s, b}}, overTimeFile));

    EXPECT_EQ(stationUuidFor(u"http://127.0.0.1/one"_s, favoritesFile, overTimeFile), a);
    EXPECT_EQ(stationUuidFor(u" http://127.0.0.1/three "_s, favoritesFile, overTimeFile), b);
    EXPECT_EQ(stationUuidFor(u"http://127.0.0.1/two"_s, favoritesFile, overTimeFile), QString());
    EXPECT_EQ(stationUuidFor(u"http://127.0.0.1/four"_s, favoritesFile, overTimeFile), QString());
}

} // namespace
} // namespace orvo::app::test
