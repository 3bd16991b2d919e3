// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The directory's identity of a station in the two list files: kept where it is known, in a
// way every reader of the files passes over, and the key by which a moved station's address
// is updated.
#include "favorites/favorites_file.h"
#include "overtime/overtime_file.h"
#include "support/printers.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace orvo::station_list::test {
namespace {

using station::Station;
using Stations = QList<Station>;

// Serves both as the identity stored with the first station and as the lookup key of the update
// tests. The expected bytes and the hand-written XML below spell the same text out, so a change
// here has to be repeated there.
const QString kUuid = u"9617a958-0601-11e8-ae97-52543be04c81"_s;
// One station with an identity and one without, so a single write shows the attribute both written
// and left out.
const Stations kMixed{{u"Known"_s, u"http://127.0.0.1/old"_s, kUuid}, {u"Plain"_s, u"http://127.0.0.1/plain"_s}};

// A file that can't be opened gives the same empty result as an empty file.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ASSERT macros return from the function they stand in, so this helper has to be void, and a
// failure here marks the test failed without ending the calling test body. The file is closed when
// the helper returns, before the code under test opens it.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class StationIdentity : public ::testing::Test {
protected:
    // Has to stay declared before the two paths: members are initialised in declaration order, and
    // both paths are built from this folder. GoogleTest makes a new fixture for each test, so no
    // test sees another's files.
    QTemporaryDir m_dir;
    const QString m_favorites = m_dir.filePath(u"Favorites.xml"_s);
    const QString m_overTime = m_dir.filePath(u"Playlist.xml"_s);
    // Takes the notices of the favorites functions and drops them.
    const favorites::Notify m_quiet = [](const QString&) {};
};

TEST_F(StationIdentity, FavoritesKeepItAfterTheAttributesTheFileAlwaysHad)
{
    ASSERT_TRUE(favorites::ReplaceFavorites(m_quiet, kMixed, m_favorites));
    // Compared as raw bytes so that attribute order and the CRLF line ends count too. A station
    // without an identity gets no attribute at all, not an empty one.
    EXPECT_EQ(readBytes(m_favorites),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<OrvoRadio version=\"Orvo Radio Favorites 2.0\">\r\n"
              "<Station title=\"Known\" url=\"\" stationuuid=\"9617a958-0601-11e8-ae97-52543be04c81\">\r\n"
              "<Source>http://127.0.0.1/old</Source>\r\n</Station>\r\n"
              "<Station title=\"Plain\" url=\"\">\r\n<Source>http://127.0.0.1/plain</Source>\r\n</Station>\r\n"
              "</OrvoRadio>\r\n");
    EXPECT_EQ(favorites::ReadFavorites(m_favorites), kMixed);
    // The menu's readers: one title per station, one address element per station.
    EXPECT_EQ(favorites::ReadFavoriteTitles(m_favorites), (QStringList{u"Known"_s, u"Plain"_s}));
    // Positions count from 1: of the two stations, 2 gives "Plain".
    EXPECT_EQ(favorites::FavoriteAddressAt(2, m_favorites), u"http://127.0.0.1/plain"_s);
}

TEST_F(StationIdentity, OverTimeKeepsItAfterTheAttributesTheFileAlwaysHad)
{
    writeBytes(m_overTime, "<OrvoRadio>\r\n<Playlist1>\r\n</Playlist1>\r\n</OrvoRadio>\r\n");
    ASSERT_TRUE(overtime::ReplaceOverTimeStations({}, kMixed, m_overTime));
    // The attribute is spelled StationUuid here but stationuuid in the favorites file.
    EXPECT_EQ(readBytes(m_overTime),
              "<OrvoRadio>\r\n<Playlist1>\r\n"
              "<Station Name=\"Known\" Icon=\"\" Detail=\"\" StationUuid=\"9617a958-0601-11e8-ae97-52543be04c81\">"
              "http://127.0.0.1/old</Station>\r\n"
              "<Station Name=\"Plain\" Icon=\"\" Detail=\"\">http://127.0.0.1/plain</Station>\r\n"
              "</Playlist1>\r\n</OrvoRadio>\r\n");
    EXPECT_EQ(overtime::ReadOverTimeStations(m_overTime), kMixed);
    EXPECT_EQ(overtime::ReadOverTimeAddresses(m_overTime).addresses,
              (QStringList{u"http://127.0.0.1/old"_s, u"http://127.0.0.1/plain"_s}));
}

// OK with rows as they were read leaves the file as it was, identities included; an identity
// that the rows lost is no longer written.
TEST_F(StationIdentity, AnUnchangedListIsWrittenByteForByte)
{
    ASSERT_TRUE(favorites::ReplaceFavorites(m_quiet, kMixed, m_favorites));
    const QByteArray before = readBytes(m_favorites);
    // The argument is read in full before the call starts to write, so the file can be both source
    // and target.
    ASSERT_TRUE(favorites::ReplaceFavorites(m_quiet, favorites::ReadFavorites(m_favorites), m_favorites));
    EXPECT_EQ(readBytes(m_favorites), before);

    Stations forgotten = kMixed;
    forgotten[0].stationUuid.clear();
    ASSERT_TRUE(favorites::ReplaceFavorites(m_quiet, forgotten, m_favorites));
    // No title or address in the list contains this text, so its absence from the whole file shows
    // that the attribute is gone.
    EXPECT_FALSE(readBytes(m_favorites).contains("stationuuid"));
    EXPECT_EQ(favorites::ReadFavorites(m_favorites), forgotten);
}

TEST_F(StationIdentity, AddingAFavoriteKeepsIt)
{
    // Gives the append a file without stations, which is why the list read back holds just the
    // added one.
    ASSERT_TRUE(favorites::RebuildFavoritesFile(m_quiet, m_favorites));
    ASSERT_TRUE(favorites::AppendFavorite(m_quiet, kMixed[0], m_favorites));
    EXPECT_EQ(favorites::ReadFavorites(m_favorites), Stations{kMixed[0]});

    writeBytes(m_overTime, "<OrvoRadio><Playlist1/></OrvoRadio>");
    ASSERT_TRUE(overtime::AppendOverTimeStation({}, kMixed[0], m_overTime));
    EXPECT_EQ(overtime::ReadOverTimeStations(m_overTime), Stations{kMixed[0]});
}

// A station the directory says has moved gets its new address in place; nothing else of the
// file changes, and a station without that identity keeps its address even when it is the same.
TEST_F(StationIdentity, AMovedStationsAddressIsUpdatedInPlace)
{
    // Both stations share one address and only the first has the identity. Matching by address
    // would change two entries, matching by identity changes one.
    const Stations twice{kMixed[0], {u"Same address"_s, u"http://127.0.0.1/old"_s}};
    ASSERT_TRUE(favorites::ReplaceFavorites(m_quiet, twice, m_favorites));
    const QByteArray before = readBytes(m_favorites);
    const favorites::AddressUpdate updated =
        favorites::UpdateFavoriteAddress(kUuid, u"http://127.0.0.1/new"_s, m_favorites);
    ASSERT_TRUE(updated.saved);
    EXPECT_EQ(updated.changed, 1);
    QByteArray expected = before;
    // Only the first occurrence is replaced, which is the station with the identity because it was
    // written first. 20 is the length of the old address and has to follow it if that text
    // changes.
    expected.replace(expected.indexOf("http://127.0.0.1/old"), 20, "http://127.0.0.1/new");
    EXPECT_EQ(readBytes(m_favorites), expected);

    writeBytes(m_overTime, "<OrvoRadio><Playlist1/><Other/></OrvoRadio>");
    ASSERT_TRUE(overtime::ReplaceOverTimeStations({}, twice, m_overTime));
    const overtime::AddressUpdate moved = overtime::UpdateOverTimeAddress(kUuid, u"http://127.0.0.1/new"_s, m_overTime);
    ASSERT_TRUE(moved.saved);
    EXPECT_EQ(moved.changed, 1);
    // The second station still has the old address, although it equals the one that was replaced.
    EXPECT_EQ(overtime::ReadOverTimeStations(m_overTime),
              (Stations{{u"Known"_s, u"http://127.0.0.1/new"_s, kUuid}, twice[1]}));
}

TEST_F(StationIdentity, AnUpdateThatFindsNothingWritesNothing)
{
    struct Case {
        const char* what;
        QByteArray favorites;
    };
    // Each case fails one condition of an update: the first has no identity, the second already
    // holds the new address, and the third has a matching station with the old address but lacks
    // the closing root tag.
    const Case cases[] = {
        {"no station of that identity",
         "<OrvoRadio><Station title=\"a\" url=\"\"><Source>http://127.0.0.1/a</Source></Station></OrvoRadio>"},
        {"the address is already the new one",
         "<OrvoRadio><Station title=\"a\" url=\"\" stationuuid=\"9617a958-0601-11e8-ae97-52543be04c81\">"
         "<Source>http://127.0.0.1/new</Source></Station></OrvoRadio>"},
        {"a file that does not load cleanly",
         "<OrvoRadio><Station title=\"a\" url=\"\" stationuuid=\"9617a958-0601-11e8-ae97-52543be04c81\">"
         "<Source>http://127.0.0.1/old</Source></Station>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(m_favorites, c.favorites);
        const favorites::AddressUpdate updated =
            favorites::UpdateFavoriteAddress(kUuid, u"http://127.0.0.1/new"_s, m_favorites);
        // Having nothing to do counts as success, so callers need the changed count to learn
        // whether an address was replaced.
        EXPECT_TRUE(updated.saved);
        EXPECT_EQ(updated.changed, 0);
        // The inputs have no XML declaration or line ends, so a rewrite in the layout
        // ReplaceFavorites produces would show up here.
        EXPECT_EQ(readBytes(m_favorites), c.favorites);
    }
    // A missing file also counts as nothing found, and the update must not create it.
    EXPECT_EQ(favorites::UpdateFavoriteAddress(kUuid, u"http://127.0.0.1/new"_s, m_dir.filePath(u"none.xml"_s)).changed,
              0);
    EXPECT_FALSE(QFile::exists(m_dir.filePath(u"none.xml"_s)));
}

} // namespace
} // namespace orvo::station_list::test
