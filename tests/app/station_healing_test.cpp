// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A station chosen from a menu is known by its address alone: its identity comes from the
// list that holds it.
#include "app/station_healing.h"
#include "directory/directory_client.h"
#include "directory/directory_test_server.h"
#include "favorites/favorites_file.h"
#include "overtime/overtime_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace orvo::app::test {
namespace {

// Checks how a station's directory identity is found from its address, and when the directory is
// asked about a station that failed. The first test fills a favorites file and an OverTime list
// and looks addresses up in both. The second runs StationHealing against a local directory server
// with a short grace time: a failure followed by playing must send no request, while a failure
// that lasts must send one, carrying the identity found in the favorites.
TEST(StationHealing, TheIdentityOfAnAddressComesFromTheFavoritesThenTheOverTimeList)
{
    QTemporaryDir dir;
    const QString favoritesFile = dir.filePath(u"Favorites.xml"_s);
    const QString overTimeFile = dir.filePath(u"Playlist.xml"_s);
    const QString a = u"aaaaaaaa-0601-11e8-ae97-52543be04c81"_s;
    const QString b = u"bbbbbbbb-0601-11e8-ae97-52543be04c81"_s;
    // The first address stands here twice, at first without an identity, so the lookup has to go
    // on past the plain entry to find the one that has it.
    ASSERT_TRUE(favorites::ReplaceFavorites([](const QString&) {},
                                            {{u"plain"_s, u"http://127.0.0.1/one"_s},
                                             {u"known"_s, u"http://127.0.0.1/one"_s, a},
                                             {u"other"_s, u"http://127.0.0.1/two"_s}},
                                            favoritesFile));
    QFile list(overTimeFile);
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("<OrvoRadio><Playlist1/></OrvoRadio>");
    // Closed before the next call so that the bare Playlist1 is on disk when
    // ReplaceOverTimeStations() works on the file.
    list.close();
    ASSERT_TRUE(overtime::ReplaceOverTimeStations(
        {}, {{u"x"_s, u"http://127.0.0.1/one"_s, b}, {u"y"_s, u"http://127.0.0.1/three"_s, b}}, overTimeFile));

    // The OverTime list gives this address the identity b, yet a is expected: the favorites come
    // first.
    EXPECT_EQ(stationUuidFor(u"http://127.0.0.1/one"_s, favoritesFile, overTimeFile), a);
    // Spaces around the address do not matter to the lookup, and an address missing from the
    // favorites is found in the OverTime list.
    EXPECT_EQ(stationUuidFor(u" http://127.0.0.1/three "_s, favoritesFile, overTimeFile), b);
    // Being listed is not enough: this favorite has no identity and the OverTime list does not
    // hold the address, so the answer is empty, as for the unknown address below.
    EXPECT_EQ(stationUuidFor(u"http://127.0.0.1/two"_s, favoritesFile, overTimeFile), QString());
    EXPECT_EQ(stationUuidFor(u"http://127.0.0.1/four"_s, favoritesFile, overTimeFile), QString());
}

// A drop that is over within the reconnect's next tries asks the directory nothing.
TEST(StationHealing, TheDirectoryIsAskedOnlyWhenTheStationStaysSilent)
{
    QTemporaryDir dir;
    orvo::test::DirectoryTestServer server(dir.path(), {});
    ASSERT_TRUE(server.start()) << server.errorString().toStdString();
    directory::ClientOptions options;
    options.servers = {server.url()};
    options.userAgent = u"OrvoRadio2 tests"_s;
    directory::DirectoryClient client(options);
    const QString favoritesFile = dir.filePath(u"Favorites.xml"_s);
    const QString uuid = u"9617a958-0601-11e8-ae97-52543be04c81"_s;
    ASSERT_TRUE(favorites::ReplaceFavorites([](const QString&) {}, {{u"one"_s, u"http://127.0.0.1:9/a"_s, uuid}},
                                            favoritesFile));
    constexpr int kGraceMs = 200;
    StationHealing healing(client, resources::Language::English, favoritesFile, dir.filePath(u"Playlist.xml"_s),
                           nullptr, kGraceMs);
    // Counts the requests for stations by identity that have reached the server so far.
    const auto asked = [&server] { return server.requestsFor(u"/json/stations/byuuid"_s).size(); };

    healing.currentStationFailed(u"http://127.0.0.1:9/a"_s, QString());
    healing.currentStationPlays();
    // Waits 600 ms with the event loop running, three times the grace time, so a lookup that had
    // not been called off would have gone out by now.
    QTest::qWait(3 * kGraceMs);
    EXPECT_EQ(asked(), 0);

    // Known by its address alone (a favorite chosen from the menu): the list gives its identity.
    healing.currentStationFailed(u"http://127.0.0.1:9/a"_s, QString());
    // Exactly one request is awaited; the loop has to run for the grace timer and the network
    // alike.
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked() == 1; }, 5000));
    EXPECT_EQ(server.requestsFor(u"/json/stations/byuuid"_s).first().value(u"query"_s).toObject().value(u"uuids"_s),
              uuid);
}

} // namespace
} // namespace orvo::app::test
