// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/menu_keys.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace orvo::app {
namespace {

struct KeyCase {
    QString text;
    char key;
    QString marked;
    QString shown;
};

// The fixed words stay: the key is underlined in a letter the text has, or follows the text in
// brackets where it has none (Chinese); a text that has a key keeps it.
TEST(MenuKeys, AccessKeysLeaveTheWordsAsTheyAre)
{
    const KeyCase cases[] = {
        {u"File"_s, 'F', u"&File"_s, u"File"_s},
        {u"Stop"_s, 'T', u"S&top"_s, u"Stop"_s},
        {u"Alway On Top"_s, 'T', u"Alway On &Top"_s, u"Alway On Top"_s},
        {u"文件"_s, 'F', u"文件(&F)"_s, u"文件"_s},
        {u"播放下一个站点"_s, 'n', u"播放下一个站点(&N)"_s, u"播放下一个站点"_s},
        {u"&Open"_s, 'P', u"&Open"_s, u"Open"_s},
        // "&&" is a plain "&", neither a key nor a letter to take.
        {u"R&&B"_s, 'B', u"R&&&B"_s, u"R&B"_s},
        {u"&&A"_s, 'A', u"&&&A"_s, u"&A"_s},
        {QString(), 'E', u"(&E)"_s, QString()},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QString marked = withAccessKey(c.text, QChar::fromLatin1(c.key));
        EXPECT_EQ(marked, c.marked);
        EXPECT_EQ(shownMenuText(marked), c.shown);
    }
    EXPECT_EQ(shownMenuText(u"(&F) first"_s), u"(F) first"_s);
}

} // namespace
} // namespace orvo::app
