// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/plain_line.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using orvo::document::plainLine;

namespace {

// Stream titles and station names come from the network and end up in the window title and
// the status line: one line, shown as the characters they hold.
TEST(PlainLine, KeepsTheTextAndDropsControlCharacters)
{
    struct Case {
        QString sent;
        QString shown;
    };
    const Case cases[] = {
        {u"<b>x</b><img src=file:///etc/passwd>"_s, u"<b>x</b><img src=file:///etc/passwd>"_s},
        {u"Song [*] of the day"_s, u"Song [*] of the day"_s},
        {u"bell\x07 and \x1b[31mred\x1b[0m"_s, u"bell and [31mred[0m"_s},
        {u"two\r\nlines\tand\x7f"_s, u"two lines and"_s},
        {u"  C1\u0085next\u009b!  "_s, u"C1 next!"_s},
        {u"晚间新闻 👩‍👩‍👧"_s, u"晚间新闻 👩‍👩‍👧"_s},
        {u"\x01\x02"_s, QString()},
        // Direction marks would reorder what follows them ("Song\u202E3pm.exe" reads "Songexe.mp3").
        {u"Song\u202E3pm.exe"_s, u"Song3pm.exe"_s},
        // A zero-width joiner builds the family above; tags build a region's flag.
        {u"\u0646\u200C\u0645 \U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F"_s,
         u"\u0646\u200C\u0645 \U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F"_s},
        {u"soft\u00ADhyphen, private\uE000use"_s, u"softhyphen, privateuse"_s},
        {u"a\u2066b\u2069c\u200Ed\u200Fe\u061Cf\u202Ag\u202Bh\u202Ci\u202Dj\u2067k\u2068l\u200Bm\uFEFF"_s,
         u"abcdefghijklm"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        EXPECT_EQ(plainLine(c.sent).toStdString(), c.shown.toStdString());
    }
}

// Half a pair is no character: what a broken or hostile encoder leaves goes, and the pair
// around it stays whole.
TEST(PlainLine, DropsHalvesOfPairs)
{
    const QChar high(char16_t(0xD83C));
    const QChar low(char16_t(0xDFB5));
    EXPECT_EQ(plainLine(QString(u"a"_s + high + u"b"_s + low + u"c"_s)), u"abc"_s);
    EXPECT_EQ(plainLine(QString(low) + high), QString());
    EXPECT_EQ(plainLine(u"\U0001F3B5"_s), u"\U0001F3B5"_s);
}

// A bound counts UTF-16 units and never leaves half a pair at the end, nor a space.
TEST(PlainLine, CutsToItsBoundBetweenCharacters)
{
    const struct {
        QString sent;
        qsizetype bound;
        QString kept;
    } cases[] = {
        {u"abcdef"_s, 3, u"abc"_s},    {u"ab\U0001F3B5cd"_s, 3, u"ab"_s}, {u"ab\U0001F3B5cd"_s, 4, u"ab\U0001F3B5"_s},
        {u"abc   def"_s, 4, u"abc"_s}, {u"  \u202Eabc"_s, 2, u"ab"_s},    {u"abc"_s, 0, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent.toStdString());
        EXPECT_EQ(plainLine(c.sent, c.bound), c.kept);
    }
}

} // namespace
