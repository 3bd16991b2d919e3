// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// File › History as Config.xml keeps it: each station played becomes the first Session entry,
// with its address in an attribute of its own; a station played again moves up; the oldest
// beyond 30 go; the General switches and everything else stay byte for byte.
#include "document/document_test_util.h"
#include "settings/config_file.h"
#include "settings/session_history.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace orvo::settings {
namespace {

using document::test::readBytes;
using document::test::writeBytes;

const QByteArray kGeneral = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<OrvoRadio>\r\n<General>\r\n"
                            "<TrayOnClose>true</TrayOnClose>\r\n<Enabletheme>false</Enabletheme>\r\n</General>\r\n";

class SessionHistoryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path() const { return m_dir.filePath(u"Config.xml"_s); }
    document::DocumentFile file() const { return {path()}; }
    void record(const QString& title, const QString& address) { ASSERT_TRUE(recordSession(file(), {title, address})); }

private:
    QTemporaryDir m_dir;
};

TEST_F(SessionHistoryTest, ANewStationGoesFirstAndAStationPlayedAgainMovesUp)
{
    writeBytes(path(), kGeneral + "<Session title=\"Old\"/>\r\n</OrvoRadio>\r\n");
    record(u"Jazz"_s, u"http://jazz/"_s);
    record(u"R&B <live>"_s, u"http://rnb/?a=1&b=2"_s);
    record(u"Jazz FM"_s, u"http://jazz/"_s); // the same address under another name: one entry
    EXPECT_EQ(readSessions(file()),
              (QList<SessionEntry>{
                  {u"Jazz FM"_s, u"http://jazz/"_s}, {u"R&B <live>"_s, u"http://rnb/?a=1&b=2"_s}, {u"Old"_s, {}}}));
    // What the History submenu reads, and the switches the settings dialog wrote, as they were.
    EXPECT_EQ(readSessionTitles(file()), (QStringList{u"Jazz FM"_s, u"R&B <live>"_s, u"Old"_s}));
    EXPECT_TRUE(readBytes(path()).startsWith(kGeneral));
    EXPECT_EQ(readGeneral(file())[static_cast<size_t>(ConfigKey::TrayOnClose)], std::optional<bool>(true));
}

TEST_F(SessionHistoryTest, AnOlderEntryOfTheSameTitleGivesWayToOneWithAnAddress)
{
    writeBytes(path(), kGeneral + "<Session title=\"Jazz\"/>\r\n<Session title=\"Rock\"/>\r\n</OrvoRadio>\r\n");
    record(u"Jazz"_s, u"http://jazz/"_s);
    EXPECT_EQ(readSessions(file()), (QList<SessionEntry>{{u"Jazz"_s, u"http://jazz/"_s}, {u"Rock"_s, {}}}));
}

TEST_F(SessionHistoryTest, KeepsTheLastThirty)
{
    writeBytes(path(), kGeneral + "</OrvoRadio>\r\n");
    for (int i = 1; i <= kHistoryLength + 5; ++i) {
        record(u"Station %1"_s.arg(i), u"http://127.0.0.1:1/%1"_s.arg(i));
    }
    const QList<SessionEntry> entries = readSessions(file());
    ASSERT_EQ(entries.size(), kHistoryLength);
    EXPECT_EQ(entries.first().title, u"Station 35"_s);
    EXPECT_EQ(entries.last().title, u"Station 6"_s);
}

TEST_F(SessionHistoryTest, AMissingFileIsMadeAndAnIllFormedOneLeftAlone)
{
    record(u"Jazz"_s, u"http://jazz/"_s);
    EXPECT_EQ(readSessions(file()), (QList<SessionEntry>{{u"Jazz"_s, u"http://jazz/"_s}}));
    EXPECT_EQ(QFileInfo(path()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
              QFileDevice::Permissions());

    const QByteArray broken = kGeneral + "<Session title=\"Old\">";
    writeBytes(path(), broken);
    EXPECT_FALSE(recordSession(file(), {u"Rock"_s, u"http://rock/"_s}));
    EXPECT_EQ(readBytes(path()), broken);
}

// A file in a legacy encoding keeps it: the title goes in that encoding's own bytes.
TEST_F(SessionHistoryTest, KeepsTheFilesEncoding)
{
    writeBytes(path(), "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<OrvoRadio>\r\n<General/>\r\n</OrvoRadio>\r\n");
    record(u"晴天电台"_s, u"http://127.0.0.1:1/晴天"_s);
    const QByteArray bytes = readBytes(path());
    EXPECT_TRUE(bytes.contains("\xC7\xE7\xCC\xEC")) << bytes.toStdString(); // 晴天 in GB2312
    EXPECT_EQ(readSessions(file()), (QList<SessionEntry>{{u"晴天电台"_s, u"http://127.0.0.1:1/晴天"_s}}));
}

TEST_F(SessionHistoryTest, TheRecorderSavesInTheOrderPlayedAndSkipsAnEmptyAddress)
{
    SessionHistory history(file());
    history.record({u"A"_s, u"http://a/"_s});
    history.record({u"Nothing"_s, u"  "_s});
    history.record({u"B"_s, u"http://b/"_s});
    history.record({u"A"_s, u"http://a/"_s});
    history.waitForSaves();
    EXPECT_EQ(readSessions(file()), (QList<SessionEntry>{{u"A"_s, u"http://a/"_s}, {u"B"_s, u"http://b/"_s}}));
}

} // namespace
} // namespace orvo::settings
