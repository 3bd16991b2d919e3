// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "listening/listening_settings.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using orvo::listening::ListeningSettings;
using orvo::listening::readListeningSettings;
using orvo::listening::saveListeningSettings;
using orvo::listening::webSearchAddress;

namespace {

// Checks how listening settings are kept in a JSON file and how a song title becomes a web search
// address. The file tests share a temporary directory and one path in it, which does not exist
// until a test writes or saves it, so reading can meet a missing, broken or foreign file. The
// search tests need no file and run from a table of setting, title and expected address.
class ListeningSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path() const { return m_dir.filePath(u"Listening.json"_s); }
    // Replaces the whole content, as opening for writing alone truncates. The file is closed on
    // return, so a reader sees all the bytes.
    void write(const QByteArray& bytes)
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QTemporaryDir m_dir;
};

// The alarm survives a restart: what the dialog saved is what the next start reads.
TEST_F(ListeningSettingsTest, SavedSettingsAreReadBackWholeFromAFileOfTheUsersAlone)
{
    ListeningSettings settings;
    settings.notifications = false;
    settings.webSearch = u"https://127.0.0.1/search?q=%s"_s;
    settings.alarm.enabled = true;
    settings.alarm.time = QTime(6, 45);
    // Bits 0 and 6, the two ends of the week's mask.
    settings.alarm.days = 0b1000001;
    settings.alarm.address = u"http://127.0.0.1:8000/m.mp3"_s;
    settings.alarm.name = u"早安电台"_s;
    settings.alarm.volume = 35;
    ASSERT_TRUE(saveListeningSettings(path(), settings));
    EXPECT_EQ(readListeningSettings(path()), settings);
    // Qt names the rights twice, for the owner and for the current user, who is the owner here.
    // Together they are mode 0600, with nothing for group or others.
    EXPECT_EQ(QFileInfo(path()).permissions(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

TEST_F(ListeningSettingsTest, MissingIllFormedOrWronglyTypedFieldsGiveTheirDefaults)
{
    EXPECT_EQ(readListeningSettings(path()), ListeningSettings());
    write("not json at all {");
    EXPECT_EQ(readListeningSettings(path()), ListeningSettings());
    // Wrong type and impossible time fall back to the defaults, true and 07:00. Numbers out of
    // range are fitted instead: 900 is cut to 100, and 1023, ten bits set, keeps its lower seven,
    // 0x7F.
    write(R"({"notifications": "yes", "alarm": {"time": "25:99", "volume": 900, "days": 1023}})");
    const ListeningSettings read = readListeningSettings(path());
    EXPECT_TRUE(read.notifications);
    EXPECT_EQ(read.alarm.time, QTime(7, 0));
    EXPECT_EQ(read.alarm.volume, 100);
    EXPECT_EQ(read.alarm.days, 0x7F);
}

TEST_F(ListeningSettingsTest, OnlyAFileThatIsNotOursIsForeign)
{
    // A missing file is not foreign, nor is an object with only some of the fields.
    EXPECT_FALSE(orvo::listening::isForeignListeningFile(path()));
    write(R"({"notifications": false})");
    EXPECT_FALSE(orvo::listening::isForeignListeningFile(path()));
    // Broken JSON, JSON whose root is no object, and 71680 bytes of blanks.
    for (const QByteArray& bytes : {QByteArray("{ cut short"), QByteArray("[1, 2]"), QByteArray(70 * 1024, ' ')}) {
        write(bytes);
        EXPECT_TRUE(orvo::listening::isForeignListeningFile(path())) << bytes.left(20).toStdString();
    }
}

TEST_F(ListeningSettingsTest, LinkInPlaceOfTheFileIsNotWrittenThrough)
{
    const QString target = m_dir.filePath(u"target"_s);
    QFile(target).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(target, path()));
    // The save must fail, and the target's size of 0 shows that nothing reached it through the
    // link.
    EXPECT_FALSE(saveListeningSettings(path(), ListeningSettings()));
    EXPECT_EQ(QFileInfo(target).size(), 0);
}

struct SearchCase {
    const char* setting;
    const char* title;
    const char* address;
};

class WebSearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(WebSearchTest, TitleGoesIntoTheSearchAddressEncoded)
{
    const SearchCase& c = GetParam();
    EXPECT_EQ(webSearchAddress(QString::fromUtf8(c.setting), QString::fromUtf8(c.title)), QString::fromUtf8(c.address));
}

// Characters with a meaning in an address are encoded, so a title stays one value: a bare & would
// begin another parameter and a bare # would end the query. A blank becomes %20, and each of the
// two Chinese characters becomes its three UTF-8 bytes.
INSTANTIATE_TEST_SUITE_P(
    Addresses, WebSearchTest,
    ::testing::Values(SearchCase{"https://127.0.0.1/s?q=%s", "A & B", "https://127.0.0.1/s?q=A%20%26%20B"},
                      SearchCase{"https://127.0.0.1/s?q=%s", "稻香", "https://127.0.0.1/s?q=%E7%A8%BB%E9%A6%99"},
                      SearchCase{"https://127.0.0.1/s?q=%s", "a#b?c=d", "https://127.0.0.1/s?q=a%23b%3Fc%3Dd"},
                      // Not a web address, or no place for the title: the default's.
                      SearchCase{"file:///etc/passwd?%s", "x", "https://duckduckgo.com/?q=x"},
                      SearchCase{"https://127.0.0.1/", "x", "https://duckduckgo.com/?q=x"}));

} // namespace
