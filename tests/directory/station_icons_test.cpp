// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The icon the desktop's media controls show for a station played from the directory: the
// cache's file of its favicon, only while the cache holds it as a plain file.
#include "directory/directory_client.h"
#include "directory/favicon_cache.h"
#include "directory/station_icons.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace orvo::directory {
namespace {

TEST(StationIcons, GivesTheCachedFileOfAStationPlayedFromTheDirectory)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ClientOptions options;
    options.discover = [] { return QList<QUrl>{}; };
    DirectoryClient client(options);
    const FaviconCache favicons(client, dir.filePath(u"favicons"_s));
    StationIcons icons(favicons);

    DirectoryStation station;
    station.station = {u"Jay FM"_s, u"http://127.0.0.1:1/jay"_s};
    station.uuid = QUuid(u"9617a958-0601-11e8-ae97-52543be04c81"_s);
    station.favicon = u"http://127.0.0.1:1/jay.png"_s;
    const QString uuid = StationIcons::uuidText(station.uuid);
    EXPECT_EQ(uuid, u"9617a958-0601-11e8-ae97-52543be04c81"_s);
    EXPECT_EQ(StationIcons::uuidText({}), QString());

    icons.remember(station);
    EXPECT_EQ(icons.iconFile(uuid), QString()) << "not fetched yet";
    const QString file = favicons.fileOf(station.favicon);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    QFile picture(file);
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("\x89PNG");
    picture.close();
    EXPECT_EQ(icons.iconFile(uuid), file);
    EXPECT_EQ(icons.iconFile(QString()), QString());
    EXPECT_EQ(icons.iconFile(u"another"_s), QString());

    // Played again without an icon: the old one no longer stands for it.
    station.favicon.clear();
    icons.remember(station);
    EXPECT_EQ(icons.iconFile(uuid), QString());
}

} // namespace
} // namespace orvo::directory
