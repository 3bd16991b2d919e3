// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// "Open Last Url" in Config.xml: an element of its own in the General group, read with the
// switches' value rule; the switches' readers pass over it.
#include "document/document_test_util.h"
#include "settings/config_file.h"
#include "settings/open_last_url.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace orvo::settings {
namespace {

using document::test::readBytes;
using document::test::writeBytes;

// One Config.xml goes through the whole life of the switch: absent, turned on, turned off, then
// replaced by a file with a differently cased value. Each step starts from the bytes the step
// before it left, so their order matters.
TEST(OpenLastUrl, IsAddedWhenTurnedOnAndReadWithTheValueRule)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"Config.xml"_s);
    const QByteArray original = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<OrvoRadio>\r\n<General>\r\n"
                                "<TrayOnClose>true</TrayOnClose>\r\n</General>\r\n<Session title=\"A\"/>\r\n"
                                "</OrvoRadio>\r\n";
    writeBytes(path, original);
    EXPECT_FALSE(readOpenLastUrl({path}));
    ASSERT_TRUE(writeOpenLastUrl({path}, false));
    EXPECT_EQ(readBytes(path), original) << "off and absent: nothing to write";

    ASSERT_TRUE(writeOpenLastUrl({path}, true));
    EXPECT_TRUE(readOpenLastUrl({path}));
    QByteArray expected = original;
    // The new element is expected last in General, on a CRLF line of its own, with every byte
    // around it kept.
    expected.replace("<TrayOnClose>true</TrayOnClose>\r\n",
                     "<TrayOnClose>true</TrayOnClose>\r\n<OpenLastUrl>true</OpenLastUrl>\r\n");
    EXPECT_EQ(readBytes(path), expected);
    EXPECT_EQ(readGeneral({path})[static_cast<size_t>(ConfigKey::TrayOnClose)], std::optional<bool>(true));
    EXPECT_EQ(readSessionTitles({path}), QStringList{u"A"_s});

    // Unlike the first call with false, the element exists by now, so its stored "true" has to
    // stop counting.
    ASSERT_TRUE(writeOpenLastUrl({path}, false));
    EXPECT_FALSE(readOpenLastUrl({path}));
    // Written without a declaration or line breaks, so the capital T alone decides: the value
    // comparison is case-sensitive.
    writeBytes(path, "<OrvoRadio><General><OpenLastUrl>True</OpenLastUrl></General></OrvoRadio>");
    EXPECT_FALSE(readOpenLastUrl({path})) << "only exactly \"true\" is on";
}

} // namespace
} // namespace orvo::settings
