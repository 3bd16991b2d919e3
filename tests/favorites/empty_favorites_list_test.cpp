// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the user is asked and told by Empty Favorites List, in each language and outcome.
#include "favorites/empty_favorites.h"
#include "support/fake_services.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace orvo::favorites::test {
namespace {

// Runs emptyFavoritesList on a real file in a temporary folder, with fake services whose message
// part records the texts it is given. One test goes through the languages, checking the question,
// the success text and the text for a list that is already empty. The other makes the backup
// impossible and checks the failure text and the untouched file. Neither queues an answer, so both
// count on the fake letting the action go ahead after the question.
TEST(EmptyFavoritesList, AsksThenNamesTheBackupInTheUsersLanguage)
{
    struct Case {
        int language;
        const char* question;
        const char* done; // begins so, then the backup's path
        const char* alreadyEmpty;
    };
    const Case cases[] = {
        {resources::kLocaleEnUs, "Empty the favorites list? The list as it is now is kept in a backup copy.",
         "The favorites list is now empty. The old list is kept in ", "The favorites list is already empty."},
        {resources::kLocaleZhCn, "清空收藏夹列表吗？当前的列表将保存为备份副本。", "收藏夹列表已清空。原列表保存在 ",
         "收藏夹列表已经是空的。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"Favorites.xml"_s);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("<OrvoRadio><Station title=\"a\" url=\"\"><Source>http://a/</Source></Station></OrvoRadio>");
        // Closing flushes the buffered bytes, so the call below reads the whole list from disk.
        out.close();
        orvo::test::FakeServices fakes(c.language);

        emptyFavoritesList(fakes.services(), nullptr, file);
        const QStringList texts = fakes.messages.texts();
        // Fatal on purpose: the lines below index texts[0] and texts[1].
        ASSERT_EQ(texts.size(), 2);
        EXPECT_EQ(texts[0], QString::fromUtf8(c.question));
        EXPECT_TRUE(texts[1].startsWith(QString::fromUtf8(c.done))) << texts[1].toStdString();
        EXPECT_TRUE(texts[1].contains(QDir(dir.path()).absoluteFilePath(u"Favorites.xml.bak"_s)))
            << texts[1].toStdString();

        fakes.messages.clear();
        // The second call meets the file the first one emptied, so it must report that instead of
        // a new backup.
        emptyFavoritesList(fakes.services(), nullptr, file);
        EXPECT_EQ(fakes.messages.texts().last(), QString::fromUtf8(c.alreadyEmpty));
    }
}

TEST(EmptyFavoritesList, AFailureIsToldAndTheListStays)
{
    QTemporaryDir dir;
    // 251 letters and ".xml" make 255 characters, the usual limit for one file name. Adding ".bak"
    // would need 259, so the copy cannot be created.
    const QString file = dir.filePath(QString(251, u'F') + u".xml"_s);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    const QByteArray list = "<OrvoRadio><Station title=\"a\" url=\"\"><Source>http://a/</Source></Station></OrvoRadio>";
    out.write(list);
    out.close();
    orvo::test::FakeServices fakes;
    emptyFavoritesList(fakes.services(), nullptr, file);
    ASSERT_EQ(fakes.messages.texts().size(), 2);
    EXPECT_TRUE(fakes.messages.texts().last().startsWith(u"Could not save "_s));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), list);
}

} // namespace
} // namespace orvo::favorites::test
