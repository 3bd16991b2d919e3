// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The places of the program's files, named once at start-up.
#include "document/data_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvo::document {
namespace {

using namespace Qt::Literals::StringLiterals;

// Two spellings of one folder (a link to it, a detour through its parent) must lead to one
// lock and one socket, or two copies would edit the same files at once.
TEST(DataFolder, OneFolderHasOneNameWhateverTheSpelling)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"data"_s));
    ASSERT_TRUE(QFile::link(dir.filePath(u"data"_s), dir.filePath(u"link"_s)));
    const DataFolder plain(dir.filePath(u"data"_s), dir.filePath(u"cache"_s), dir.filePath(u"music"_s), 0);
    for (const QString& spelling :
         {dir.filePath(u"link"_s), dir.filePath(u"data/../data/"_s), dir.filePath(u"data/."_s)}) {
        SCOPED_TRACE(spelling.toStdString());
        const DataFolder other(spelling, dir.filePath(u"cache"_s), dir.filePath(u"music"_s), 0);
        EXPECT_EQ(other.path(), plain.path());
        EXPECT_EQ(other.lockFile(), plain.lockFile());
        EXPECT_EQ(other.socketFile(), plain.socketFile());
    }
}

// Every place is absolute, so that no file depends on the folder the program was started in.
TEST(DataFolder, EveryPlaceIsAbsoluteAndTheLockAndSocketLiveInTheDataFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.filePath(u"not yet made"_s);
    const DataFolder folder(data, dir.filePath(u"cache/"_s), u"relative/music"_s, 2052);
    EXPECT_EQ(folder.path(), data);
    EXPECT_EQ(folder.filePath(u"Config.xml"_s), data + u"/Config.xml"_s);
    EXPECT_EQ(folder.file(u"Config.xml"_s).path, data + u"/Config.xml"_s);
    EXPECT_EQ(folder.file(u"Config.xml"_s).ansiLanguageId, 2052) << "its files are read in the system's code page";
    EXPECT_EQ(folder.lockFile(), data + u"/.orvoradio2.lock"_s);
    EXPECT_EQ(folder.socketFile(), data + u"/.orvoradio2.socket"_s);
    EXPECT_EQ(folder.cacheFolder(), dir.filePath(u"cache"_s));
    EXPECT_EQ(folder.faviconFolder(), dir.filePath(u"cache/favicons"_s));
    EXPECT_TRUE(QDir::isAbsolutePath(folder.recordingFolder())) << folder.recordingFolder().toStdString();
}

} // namespace
} // namespace orvo::document
