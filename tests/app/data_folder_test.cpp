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

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // prepareDataFolder() enters the folder; the next test must not start inside it.
    void TearDown() override { QDir::setCurrent(m_previous); }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QStringList files(const QString& folder) const { return QDir(path(folder)).entryList(QDir::Files); }

private:
    QTemporaryDir m_dir;
    QString m_previous = QDir::currentPath();
};

TEST_F(DataFolder, ANewFolderReceivesTheShippedFilesWritable)
{
    ASSERT_EQ(app::prepareDataFolder(path(u"new/data"_s)), std::nullopt);
    EXPECT_EQ(files(u"new/data"_s), kShipped);
    for (const QString& name : kShipped) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(readAll(path(u"new/data/"_s + name)), readAll(u":/defaults/"_s + name));
        EXPECT_TRUE(QFileInfo(path(u"new/data/"_s + name)).isWritable());
    }
    EXPECT_EQ(QDir::currentPath(), QFileInfo(path(u"new/data"_s)).canonicalFilePath());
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
        ASSERT_EQ(app::prepareDataFolder(path(folder)), std::nullopt);
        EXPECT_EQ(files(folder), c.present);
        for (const QString& name : c.present) {
            EXPECT_EQ(readAll(path(folder + u'/' + name)), QByteArray("<OrvoRadio/>"));
        }
    }
}

} // namespace
} // namespace orvo::test
