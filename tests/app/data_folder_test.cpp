// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/orvoradio2.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvo::test {
namespace {

using namespace Qt::Literals::StringLiterals;

const QStringList kShipped{u"Config.xml"_s, u"Favorites.xml"_s, u"Playlist.xml"_s};
const QFile::Permissions kOwnerReadWrite = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
const QFile::Permissions kOwnerExecute = QFile::ExeOwner | QFile::ExeUser;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QStringList files(const QString& folder) const { return QDir(path(folder)).entryList(QDir::Files); }

private:
    QTemporaryDir m_dir;
};

TEST_F(DataFolder, ANewFolderReceivesTheShippedFilesWritable)
{
    ASSERT_EQ(app::createDataFolder(path(u"new/data"_s)), std::nullopt);
    EXPECT_EQ(files(u"new/data"_s), kShipped);
    for (const QString& name : kShipped) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(readAll(path(u"new/data/"_s + name)), readAll(u":/defaults/"_s + name));
        EXPECT_TRUE(QFileInfo(path(u"new/data/"_s + name)).isWritable());
        EXPECT_EQ(QFileInfo(path(u"new/data/"_s + name)).permissions(), kOwnerReadWrite);
    }
    // Only the folder itself is the user's alone; its parents are ordinary folders.
    EXPECT_EQ(QFileInfo(path(u"new/data"_s)).permissions(), kOwnerReadWrite | kOwnerExecute);
}

// A user who deleted Favorites.xml wants no favorites, not the shipped ones back; one who
// deleted Config.xml wants nothing applied.
TEST_F(DataFolder, AFileDeletedFromAnExistingFolderStaysDeleted)
{
    struct Case {
        const char* name;
        QStringList present;
    };
    const Case cases[] = {
        {"favorites deleted", {u"Config.xml"_s, u"Playlist.xml"_s}},
        {"config deleted", {u"Favorites.xml"_s, u"Playlist.xml"_s}},
        {"all deleted", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = QString::fromLatin1(c.name);
        ASSERT_TRUE(QDir(path({})).mkpath(folder));
        for (const QString& name : c.present) {
            QFile file(path(folder + u'/' + name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("<OrvoRadio/>");
        }
        ASSERT_EQ(app::createDataFolder(path(folder)), std::nullopt);
        EXPECT_EQ(files(folder), c.present);
        for (const QString& name : c.present) {
            EXPECT_EQ(readAll(path(folder + u'/' + name)), QByteArray("<OrvoRadio/>"));
        }
    }
}

// Start-up makes the folder before the lock of the one running copy goes into it; a second
// call, as start-up's playback makes once the lock is held, must not take the folder for an
// old one whose files the user deleted, nor seed it again.
TEST_F(DataFolder, OnlyTheCallThatMadeTheFolderSeedsIt)
{
    ASSERT_EQ(app::createDataFolder(path(u"fresh"_s)), std::nullopt);
    ASSERT_TRUE(QFile::remove(path(u"fresh/Favorites.xml"_s)));
    QFile lock(path(u"fresh/.orvoradio2.lock"_s));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    ASSERT_EQ(app::createDataFolder(path(u"fresh"_s)), std::nullopt);
    EXPECT_EQ(files(u"fresh"_s), (QStringList{u"Config.xml"_s, u"Playlist.xml"_s}));
}

TEST_F(DataFolder, AFolderThatCannotBeMadeIsNamed)
{
    QFile blocker(path(u"file"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (const QString& folder : {path(u"file"_s), path(u"file/data"_s)}) {
        SCOPED_TRACE(folder.toStdString());
        const std::optional<QString> error = app::createDataFolder(folder);
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(error->contains(folder)) << error->toStdString();
    }
}

} // namespace
} // namespace orvo::test
