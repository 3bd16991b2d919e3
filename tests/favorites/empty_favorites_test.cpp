// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Empty Favorites List: the old list is always kept in a backup before the file is emptied,
// and nothing is changed when that copy cannot be made.
#include "favorites/favorites_file.h"
#include "support/printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace orvo::favorites::test {
namespace {

// Checks EmptyFavorites on the file level, by the returned EmptiedFavorites and by the exact bytes
// left on disk. The fixture gives each test its own temporary folder, which goes away with the
// fixture, and the helpers turn plain names into paths inside it. A test writes its starting
// files, calls EmptyFavorites and reads the results back. The tests cover a list that is emptied,
// one with nothing to empty and one whose backup fails.
class EmptyFavoritesTest : public ::testing::Test {
protected:
    QString path(const QString& name = u"Favorites.xml"_s) const { return m_dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        // A fatal assertion in a helper leaves only the helper: the test records the failure but
        // carries on after write() returns.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        // A missing file and an empty one both read as no bytes, so a test that cares about
        // absence has to ask QFile::exists.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QTemporaryDir m_dir;
};

TEST_F(EmptyFavoritesTest, KeepsTheListInABackupAndLeavesTheRootsOtherChildren)
{
    struct Case {
        const char* what;
        QByteArray file;
        // The exact bytes expected afterwards. In the first case both stations go together with
        // their line breaks, while Note and the root's version stay. The other two inputs have no
        // usable root to keep, so a fresh, childless one is expected.
        QByteArray emptied;
    };
    const Case cases[] = {
        {"stations and another child",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<OrvoRadio version=\"Orvo Radio Favorites 2.0\">\r\n"
         "<Station title=\"a\" url=\"\"><Source>http://a/</Source></Station>\r\n<Note>mine</Note>\r\n"
         "<Station title=\"b\" url=\"\" stationuuid=\"9617a958-0601-11e8-ae97-52543be04c81\"><Source>http://b/</Source>"
         "</Station>\r\n</OrvoRadio>\r\n",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<OrvoRadio version=\"Orvo Radio Favorites 2.0\">\r\n"
         "<Note>mine</Note>\r\n</OrvoRadio>\r\n"},
        {"a file that does not load", "<OrvoRadio><Station title=\"a\" url=\"\"><Source>http://a/",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<OrvoRadio version=\"Orvo Radio Favorites 2.0\"/>\r\n"},
        {"another program's file", "<Playlist><Entry/></Playlist>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<OrvoRadio version=\"Orvo Radio Favorites 2.0\"/>\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share the fixture's folder. Without this sweep the second case would find the
        // .bak1 of the first and could not expect that name again.
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files)) {
            QFile::remove(path(name));
        }
        // Takes the first backup name, so the new copy has to go to .bak1 and this older one must
        // survive unchanged.
        write(u"Favorites.xml.bak"_s, "an earlier backup");
        write(u"Favorites.xml"_s, c.file);
        const EmptiedFavorites emptied = EmptyFavorites(path());
        ASSERT_TRUE(emptied.saved) << emptied.saved.error.toStdString();
        EXPECT_FALSE(emptied.alreadyEmpty);
        EXPECT_EQ(emptied.backupName, path(u"Favorites.xml.bak1"_s));
        // The copy is compared byte for byte, so even a file that does not load is kept exactly as
        // it was.
        EXPECT_EQ(read(u"Favorites.xml.bak1"_s), c.file);
        EXPECT_EQ(read(u"Favorites.xml.bak"_s), "an earlier backup");
        EXPECT_EQ(read(u"Favorites.xml"_s), c.emptied);
        EXPECT_TRUE(ReadFavorites(path()).isEmpty());
    }
}

TEST_F(EmptyFavoritesTest, AListWithoutStationsIsLeftAloneWithoutACopy)
{
    // A root whose only child is not a station already counts as empty, and the file must not be
    // rewritten.
    const QByteArray empty = "<OrvoRadio version=\"Orvo Radio Favorites 2.0\"><Note/></OrvoRadio>";
    write(u"Favorites.xml"_s, empty);
    EXPECT_TRUE(EmptyFavorites(path()).alreadyEmpty);
    EXPECT_EQ(read(u"Favorites.xml"_s), empty);
    // A missing file gives the same answer as a list without stations, and the call must not
    // create one.
    QFile::remove(path());
    EXPECT_TRUE(EmptyFavorites(path()).alreadyEmpty);
    EXPECT_FALSE(QFile::exists(path()));
    // The pattern matches .bak as well as numbered names such as .bak1.
    EXPECT_TRUE(QDir(m_dir.path()).entryList({u"*.bak*"_s}, QDir::Files).isEmpty());
}

// Without the copy the user could not bring the list back, so the list is not emptied.
TEST_F(EmptyFavoritesTest, NothingChangesWhenTheBackupCannotBeMade)
{
    // A name of the longest length a folder takes: the copy's name is longer.
    const QString name = QString(251, u'F') + u".xml"_s;
    const QByteArray list = "<OrvoRadio><Station title=\"a\" url=\"\"><Source>http://a/</Source></Station></OrvoRadio>";
    write(name, list);
    const EmptiedFavorites emptied = EmptyFavorites(path(name));
    EXPECT_FALSE(emptied.saved);
    EXPECT_TRUE(emptied.backupName.isEmpty());
    EXPECT_EQ(read(name), list);
}

} // namespace
} // namespace orvo::favorites::test
