// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "listening/song_list.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using orvo::listening::SongList;
using orvo::listening::SongRecord;

namespace {

SongList fixture()
{
    SongList list;
    list.reset({
        {3, {}, u"Jay Chou - 稻香"_s, u"Hit FM"_s, u"http://127.0.0.1/a"_s, false},
        {2, {}, u"Miles Davis - So What"_s, u"Jazz FM"_s, u"http://127.0.0.1/b"_s, true},
        {1, {}, u"STRASSE - Größe"_s, u"Radio Köln"_s, u"http://127.0.0.1/c"_s, false},
    });
    return list;
}

struct SearchCase {
    const char16_t* query;
    bool starredOnly;
    std::vector<qsizetype> found;
};

class SongSearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SongSearchTest, EveryWordMustBeInTheTitleOrStationInAnyCase)
{
    EXPECT_EQ(fixture().matching(QString::fromUtf16(GetParam().query), GetParam().starredOnly), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(Queries, SongSearchTest,
                         ::testing::Values(SearchCase{u"", false, {0, 1, 2}}, SearchCase{u"  ", false, {0, 1, 2}},
                                           SearchCase{u"fm", false, {0, 1}}, SearchCase{u"JAZZ what", false, {1}},
                                           SearchCase{u"稻香", false, {0}}, SearchCase{u"strasse", false, {2}},
                                           SearchCase{u"KÖLN", false, {2}}, SearchCase{u"fm", true, {1}},
                                           SearchCase{u"davis hit", false, {}},
                                           // Any white space parts the words.
                                           SearchCase{u"What\tJazz", false, {1}}));

TEST(SongList, SongJustHeardComesFirstAndStarsFollowTheirSong)
{
    SongList list = fixture();
    list.prepend({4, {}, u"New"_s, u"Hit FM"_s, u"http://127.0.0.1/a"_s, false});
    list.setStarred(1, true);
    EXPECT_EQ(list.matching(u"hit"_s), (std::vector<qsizetype>{0, 1}));
    EXPECT_EQ(list.matching({}, true), (std::vector<qsizetype>{2, 3}));
}

} // namespace
