// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "listening/song_title.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using orvo::listening::cleanTitle;
using orvo::listening::isSongTitle;
using orvo::listening::kMaxTitleLength;

namespace {

struct CleanCase {
    const char16_t* given;
    const char16_t* kept;
};

class CleanTitleTest : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanTitleTest, TitleBecomesOneLineOfPlainText)
{
    EXPECT_EQ(cleanTitle(QString::fromUtf16(GetParam().given)), QString::fromUtf16(GetParam().kept));
}

INSTANTIATE_TEST_SUITE_P(
    Titles, CleanTitleTest,
    ::testing::Values(CleanCase{u"Artist - Song", u"Artist - Song"}, CleanCase{u"  padded  ", u"padded"},
                      CleanCase{u"two\r\nlines\tand\x01"
                                u"bell\x07",
                                u"two lines andbell"},
                      CleanCase{u"C1\u0085control\u009B", u"C1 control"},
                      // A right-to-left override left open would turn what follows it around.
                      CleanCase{u"\u202Egnos\u202C evil \u2067isolate\u2069", u"gnos evil isolate"},
                      CleanCase{u"'; DROP TABLE songs; --", u"'; DROP TABLE songs; --"},
                      CleanCase{u"<b>bold</b> &amp;", u"<b>bold</b> &amp;"},
                      CleanCase{u"\u5468\u6770\u4f26 - \u7a3b\u9999", u"\u5468\u6770\u4f26 - \u7a3b\u9999"},
                      CleanCase{u"\u200F\u05E9\u05DC\u05D5\u05DD", u"\u05E9\u05DC\u05D5\u05DD"},
                      CleanCase{u"\n\t ", u""}));

TEST(CleanTitle, SixteenKilobytesAreCutWithoutSplittingACharacter)
{
    QString huge;
    while (huge.size() < 16 * 1024) {
        huge += u"\U0001F3B5x"_s; // a surrogate pair and a letter
    }
    const QString kept = cleanTitle(huge);
    EXPECT_LE(kept.size(), kMaxTitleLength);
    EXPECT_GE(kept.size(), kMaxTitleLength - 1);
    EXPECT_FALSE(kept.back().isHighSurrogate());
    EXPECT_TRUE(huge.startsWith(kept));
}

struct SongCase {
    const char* title;
    const char* address;
    const char* station;
    bool song;
};

class IsSongTitleTest : public ::testing::TestWithParam<SongCase> {};

TEST_P(IsSongTitleTest, OnlyTitlesThatNameWhatPlaysCount)
{
    const SongCase& c = GetParam();
    EXPECT_EQ(isSongTitle(QString::fromUtf8(c.title), QString::fromUtf8(c.address), QString::fromUtf8(c.station)),
              c.song);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, IsSongTitleTest,
    ::testing::Values(SongCase{"Artist - Song", "http://127.0.0.1:8000/a.mp3", "Jazz FM", true},
                      SongCase{"", "http://127.0.0.1:8000/a.mp3", "", false},
                      SongCase{"http://127.0.0.1:8000/a.mp3", "http://127.0.0.1:8000/a.mp3", "", false},
                      // The player shows an address without its password.
                      SongCase{"http://me@127.0.0.1:8000/a.mp3", "http://me:secret@127.0.0.1:8000/a.mp3", "", false},
                      SongCase{"jazz fm", "http://127.0.0.1:8000/a.mp3", "Jazz FM", false},
                      SongCase{"Connecting...", "http://127.0.0.1:8000/a.mp3", "", false},
                      SongCase{"正在连接...", "http://127.0.0.1:8000/a.mp3", "", false},
                      SongCase{"Jazz FM - Song", "http://127.0.0.1:8000/a.mp3", "Jazz FM", true}));

} // namespace
