// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A favorite whose address stopped answering finds its new one in the station directory: the
// local copy of the directory names a new address on the local test station, the old one is
// refused, and the favorites file ends up holding the address that plays.
#include "directory/directory_client.h"
#include "directory/directory_test_server.h"
#include "directory/station_healer.h"
#include "e2e/support/test_station.h"
#include "favorites/favorites_file.h"
#include "overtime/overtime_file.h"
#include "support/printers.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace orvo::directory::test {
namespace {

using station::Station;

const QString kMoved = u"aaaaaaaa-0601-11e8-ae97-52543be04c81"_s;
// In the directory's fixture, with its own address there.
const QString kKnown = u"9617a958-0601-11e8-ae97-52543be04c81"_s;
const QString kGone = u"dddddddd-0601-11e8-ae97-52543be04c81"_s;
constexpr int kWaitMs = 15000;

class StationHealingE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_station.start()) << m_station.errorString().toStdString();
        startDirectory({});
    }

    void startDirectory(orvo::test::DirectoryTestServer::Options options)
    {
        options.station = m_station.url(QString());
        options.moved = {{kMoved, u"{station}/stream.mp3"_s}};
        m_directory = std::make_unique<orvo::test::DirectoryTestServer>(m_dir.path(), options);
        ASSERT_TRUE(m_directory->start()) << m_directory->errorString().toStdString();
        ClientOptions client;
        client.servers = {m_directory->url()};
        client.timeoutMs = 3000;
        client.userAgent = u"OrvoRadio2 tests"_s;
        m_client = std::make_unique<DirectoryClient>(client);
    }

    // A healer that saves into both list files, as the program's would, on a clock of its own.
    std::unique_ptr<StationHealer> healer(resources::Language language = resources::Language::English)
    {
        const QString favoritesFile = m_favorites;
        const QString overTimeFile = m_overTime;
        SaveMovedAddress save = [favoritesFile, overTimeFile](const QString& uuid, const QString& address) {
            const favorites::AddressUpdate inFavorites = favorites::UpdateFavoriteAddress(uuid, address, favoritesFile);
            const overtime::AddressUpdate inOverTime = overtime::UpdateOverTimeAddress(uuid, address, overTimeFile);
            return inFavorites.saved ? inOverTime.saved : inFavorites.saved;
        };
        return std::make_unique<StationHealer>(*m_client, save,
                                               HealerOptions{language, [this] { return m_nowMs; }, 5000});
    }

    int byUuidRequests() const { return static_cast<int>(m_directory->requestsFor(u"/json/stations/byuuid"_s).size()); }

    QTemporaryDir m_dir;
    orvo::e2e::TestStation m_station{m_dir.path()};
    std::unique_ptr<orvo::test::DirectoryTestServer> m_directory;
    std::unique_ptr<DirectoryClient> m_client;
    const QString m_favorites = m_dir.filePath(u"Favorites.xml"_s);
    const QString m_overTime = m_dir.filePath(u"Playlist.xml"_s);
    qint64 m_nowMs = 0;
};

TEST_F(StationHealingE2E, AMovedStationGetsTheNewAddressThatPlaysAndTheFilesKeepIt)
{
    const QString refused = m_station.refusedUrl();
    const Station favorite{u"Moved station"_s, refused, kMoved};
    const Station other{u"Other"_s, u"http://127.0.0.1:9/other"_s};
    ASSERT_TRUE(favorites::ReplaceFavorites([](const QString&) {}, {other, favorite}, m_favorites));
    {
        QFile file(m_overTime);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<OrvoRadio><Playlist1/></OrvoRadio>");
    }
    ASSERT_TRUE(overtime::ReplaceOverTimeStations({}, {favorite}, m_overTime));

    const auto heal = healer();
    QSignalSpy changed(heal.get(), &StationHealer::addressChanged);
    QSignalSpy told(heal.get(), &StationHealer::status);
    heal->stationFailed(refused, kMoved.toUpper());
    ASSERT_TRUE(changed.wait(kWaitMs));
    const QString playing = m_station.url(u"/stream.mp3"_s);
    EXPECT_EQ(changed.first(), (QVariantList{kMoved, refused, playing}));
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first().first().toString(), u"The station's address changed; the new one was saved"_s);
    EXPECT_EQ(favorites::ReadFavorites(m_favorites), (QList<Station>{other, {favorite.name, playing, kMoved}}));
    EXPECT_EQ(overtime::ReadOverTimeStations(m_overTime), (QList<Station>{{favorite.name, playing, kMoved}}));
    // The new address was tried before it was kept.
    EXPECT_GE(m_station.requestCount(u"/stream.mp3"_s), 1);
}

// Every drop of a silent station would otherwise ask the directory again.
TEST_F(StationHealingE2E, TheDirectoryIsAskedOncePerStationPerHour)
{
    const auto heal = healer();
    QSignalSpy changed(heal.get(), &StationHealer::addressChanged);
    heal->stationFailed(m_station.refusedUrl(), kMoved);
    ASSERT_TRUE(changed.wait(kWaitMs));
    heal->stationFailed(m_station.refusedUrl(), kMoved);
    m_nowMs += kHealIntervalMs - 1;
    heal->stationFailed(m_station.refusedUrl(), kMoved);
    QTest::qWait(300);
    EXPECT_EQ(byUuidRequests(), 1);
    EXPECT_EQ(changed.size(), 1);

    m_nowMs += 1;
    heal->stationFailed(m_station.refusedUrl(), kMoved);
    ASSERT_TRUE(changed.wait(kWaitMs));
    EXPECT_EQ(byUuidRequests(), 2);
}

TEST_F(StationHealingE2E, AStationTheDirectoryNoLongerKnowsIsLeftAndSaidOnce)
{
    const Station favorite{u"Gone"_s, m_station.refusedUrl(), kGone};
    ASSERT_TRUE(favorites::ReplaceFavorites([](const QString&) {}, {favorite}, m_favorites));
    const QByteArray before = [this] {
        QFile file(m_favorites);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const auto heal = healer(resources::Language::Chinese);
    QSignalSpy told(heal.get(), &StationHealer::status);
    heal->stationFailed(favorite.address, kGone);
    ASSERT_TRUE(told.wait(kWaitMs));
    EXPECT_EQ(told.first().first().toString(), u"电台目录中已没有这个电台，电台保持原样"_s);
    m_nowMs += kHealIntervalMs;
    heal->stationFailed(favorite.address, kGone);
    QTest::qWait(500);
    EXPECT_EQ(byUuidRequests(), 2);
    EXPECT_EQ(told.size(), 1);
    QFile file(m_favorites);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

// Nothing to gain and nothing to break: the address stays, nothing is said, nothing waits.
TEST_F(StationHealingE2E, NothingChangesWhenTheDirectoryOrTheNewAddressFails)
{
    const Station favorite{u"Known"_s, m_station.refusedUrl(), kKnown};
    ASSERT_TRUE(favorites::ReplaceFavorites([](const QString&) {}, {favorite}, m_favorites));
    // The fixture's address of this station is the station's /stream.mp3: stop the station and
    // that one is refused too.
    m_station.stop();
    {
        const auto heal = healer();
        QSignalSpy changed(heal.get(), &StationHealer::addressChanged);
        QSignalSpy told(heal.get(), &StationHealer::status);
        heal->stationFailed(favorite.address, kKnown);
        EXPECT_FALSE(changed.wait(3000));
        EXPECT_TRUE(told.isEmpty());
        EXPECT_EQ(byUuidRequests(), 1);
    }
    startDirectory({.fail = true});
    const auto heal = healer();
    QSignalSpy changed(heal.get(), &StationHealer::addressChanged);
    QSignalSpy told(heal.get(), &StationHealer::status);
    heal->stationFailed(favorite.address, kKnown);
    heal->stationFailed(u"http://127.0.0.1:9/x"_s, QString()); // no identity: not the healer's
    EXPECT_FALSE(changed.wait(2000));
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(favorites::ReadFavorites(m_favorites), QList<Station>{favorite});
}

} // namespace
} // namespace orvo::directory::test
