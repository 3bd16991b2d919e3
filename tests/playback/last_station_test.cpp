// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The state file Open Last Url starts from: the station that played last and the volume, the
// user's alone, replaced whole, never through a link, and saved once for a burst of changes.
#include "playback/last_station.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace orvo::playback {
namespace {

class LastStationTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path() const { return m_dir.filePath(kLastStationFileName); }
    QString other() const { return m_dir.filePath(u"other"_s); }

private:
    QTemporaryDir m_dir;
};

TEST_F(LastStationTest, RoundTripsInAFileOfTheUsersAlone)
{
    EXPECT_TRUE(readLastStation(path()).station.address.isEmpty());
    EXPECT_FALSE(readLastStation(path()).volume.has_value());
    const LastStation written{{u"http://me:pw@127.0.0.1:1/晴天"_s, u"周杰伦电台"_s, u"uuid-1"_s}, 35};
    ASSERT_TRUE(writeLastStation(path(), written));
    const LastStation read = readLastStation(path());
    EXPECT_EQ(read.station.address, written.station.address);
    EXPECT_EQ(read.station.name, written.station.name);
    EXPECT_EQ(read.station.stationUuid, written.station.stationUuid);
    EXPECT_EQ(read.volume, std::optional<int>(35));
    EXPECT_EQ(QFileInfo(path()).permissions() &
                  ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFileDevice::Permissions());
}

TEST_F(LastStationTest, ALinkIsNeitherReadNorFollowedAndAForeignFileReadsAsNothing)
{
    {
        QFile file(other());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"address": "http://127.0.0.1:1/x", "volume": 900})");
    }
    EXPECT_EQ(readLastStation(other()).volume, std::optional<int>(100)) << "kept within 0..100";
    ASSERT_TRUE(QFile::link(other(), path()));
    EXPECT_TRUE(readLastStation(path()).station.address.isEmpty());
    EXPECT_FALSE(writeLastStation(path(), {{u"http://127.0.0.1:1/y"_s, {}, {}}, 1}));
    EXPECT_EQ(readLastStation(other()).station.address, u"http://127.0.0.1:1/x"_s);
    QFile::remove(path());
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not json at all");
    }
    EXPECT_TRUE(readLastStation(path()).station.address.isEmpty());
}

TEST_F(LastStationTest, ABurstOfChangesIsSavedOnceAfterTheDelay)
{
    LastStationFile store(path(), 100);
    store.setStation({u"http://127.0.0.1:1/a"_s, u"A"_s, {}});
    for (int volume = 0; volume <= 50; volume += 5) {
        store.setVolume(volume);
    }
    EXPECT_FALSE(QFileInfo::exists(path())) << "nothing written at once";
    EXPECT_TRUE(QTest::qWaitFor([&] { return readLastStation(path()).volume == 50; }, 5000));
    store.setStation({}); // an empty address changes nothing
    store.flush();
    EXPECT_EQ(readLastStation(path()).station.name, u"A"_s);
}

TEST_F(LastStationTest, WhatIsPendingIsSavedAtTheEnd)
{
    {
        LastStationFile store(path(), 60 * 1000);
        store.setVolume(20);
    }
    EXPECT_EQ(readLastStation(path()).volume, std::optional<int>(20));
    LastStationFile again(path());
    EXPECT_EQ(again.last().volume, std::optional<int>(20)) << "starts from the file";
}

} // namespace
} // namespace orvo::playback
