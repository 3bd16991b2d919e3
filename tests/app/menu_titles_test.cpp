// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/menu_titles.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvo::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// A file written long ago, as the menu files are between two saves: its stamp is trusted.
void writeOldFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    ASSERT_TRUE(file.flush()); // before the time is set: a later flush would set it again
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
}

class StampedTitlesTest : public ::testing::Test {
private:
    QTemporaryDir m_dir; // made before the titles that read in it

protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path() const { return m_dir.filePath(u"titles.txt"_s); }
    app::StampedTitles titles{path(), [](const QString& file) {
                                  QFile in(file);
                                  return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()).split(u',')
                                                                      : QStringList();
                              }};
};

TEST_F(StampedTitlesTest, AnUnchangedFileIsReadOnceAndGivesTheSameList)
{
    writeOldFile(path(), "a,b");
    const QStringList& first = titles.titles();
    EXPECT_EQ(first, (QStringList{u"a"_s, u"b"_s}));
    const QStringList copy = first;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(titles.titles().constData(), copy.constData()); // no copy, no new list
    }
    EXPECT_EQ(titles.readCount(), 1);
}

// Each of these changes the stamp; the titles follow at the next call.
TEST_F(StampedTitlesTest, AChangedFileIsReadAgain)
{
    writeOldFile(path(), "a,b");
    titles.titles();
    writeOldFile(path(), "a,b,c"); // another size, same old time
    EXPECT_EQ(titles.titles(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));

    const QString other = path() + u".new"_s;
    writeOldFile(other, "x,y,z"); // same size, replaced by a rename: another inode
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(QFile::rename(other, path()));
    EXPECT_EQ(titles.titles(), (QStringList{u"x"_s, u"y"_s, u"z"_s}));

    ASSERT_TRUE(QFile::remove(path()));
    EXPECT_EQ(titles.titles(), QStringList());
    EXPECT_EQ(titles.readCount(), 4);
}

// Two writes within the file system's clock tick leave the same stamp: a fresh file is read
// at every call until it has settled.
TEST_F(StampedTitlesTest, AFreshFileIsReadAtEveryCall)
{
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a");
    file.close();
    titles.titles();
    titles.titles();
    EXPECT_EQ(titles.readCount(), 2);
}

} // namespace
} // namespace orvo::test
