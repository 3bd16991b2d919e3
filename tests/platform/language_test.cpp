// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/language.h"

#include "resources/text_pair.h"

#include <gtest/gtest.h>

#include <ostream>

namespace orvo::platform {
namespace {

struct LocaleCase {
    const char* name;
    int id;
};

void PrintTo(const LocaleCase& c, std::ostream* os)
{
    *os << '"' << c.name << '"';
}

class LanguageIdTest : public ::testing::TestWithParam<LocaleCase> {};

// The id picks the language of every window: Chinese texts for 2052 only, the "English!"
// notice for 1028 only, the "Chinese!" notice for 1033 only, the English texts for the rest.
TEST_P(LanguageIdTest, MapsLocaleNameToPlatformId)
{
    const LocaleCase c = GetParam();
    EXPECT_EQ(localeIdForName(QString::fromUtf8(c.name)), c.id) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, LanguageIdTest,
                         ::testing::Values(
                             // Each Chinese locale has its own id: only zh_CN is 2052 and only
                             // zh_TW is 1028.
                             LocaleCase{"zh_CN", 2052}, LocaleCase{"zh_TW", 1028}, LocaleCase{"zh_HK", 3076},
                             LocaleCase{"zh_MO", 5124}, LocaleCase{"zh_SG", 4100},
                             // Names that are no locale of the table, whatever their script.
                             LocaleCase{"zh", 127}, LocaleCase{"zh_Hans", 127}, LocaleCase{"zh_Hans_HK", 127},
                             LocaleCase{"zh_Hant", 127}, LocaleCase{"zh_Hant_HK", 127},
                             // Spellings of one locale.
                             LocaleCase{"en_US", 1033}, LocaleCase{"en_US.UTF-8", 1033}, LocaleCase{"en-US", 1033},
                             LocaleCase{"zh_CN.GB18030", 2052}, LocaleCase{"zh_HK.UTF-8", 3076},
                             LocaleCase{"zh_TW.Big5", 1028}, LocaleCase{"de_DE@euro", 1031},
                             // Others of the table.
                             LocaleCase{"en_GB", 2057}, LocaleCase{"en_AU", 3081}, LocaleCase{"en_CA", 4105},
                             LocaleCase{"en_NZ", 5129}, LocaleCase{"en_IE", 6153}, LocaleCase{"en_IN", 16393},
                             LocaleCase{"de_DE", 1031}, LocaleCase{"de_AT", 3079}, LocaleCase{"de_CH", 2055},
                             LocaleCase{"fr_FR", 1036}, LocaleCase{"fr_CA", 3084}, LocaleCase{"fr_BE", 2060},
                             LocaleCase{"ja_JP", 1041}, LocaleCase{"ko_KR", 1042}, LocaleCase{"ru_RU", 1049},
                             LocaleCase{"es_ES", 3082}, LocaleCase{"es_MX", 2058}, LocaleCase{"it_IT", 1040},
                             LocaleCase{"pt_BR", 1046}, LocaleCase{"pt_PT", 2070}, LocaleCase{"nl_NL", 1043},
                             LocaleCase{"pl_PL", 1045}, LocaleCase{"sv_SE", 1053}, LocaleCase{"tr_TR", 1055},
                             // The C locale and everything unknown is the invariant locale.
                             LocaleCase{"C", 127}, LocaleCase{"POSIX", 127}, LocaleCase{"", 127}, LocaleCase{"en", 127},
                             LocaleCase{"xx_YY", 127}, LocaleCase{"zhx_CN", 127}));

// The one rule of the program's two languages: zh_CN shows Chinese, every other locale English
// (Singapore's Simplified and the Traditional locales included).
TEST(SystemLocaleTest, OnlyZhCnChoosesTheChineseTexts)
{
    for (const char* name : {"zh_CN", "zh_CN.UTF-8"}) {
        EXPECT_EQ(SystemLocale(localeIdForName(QString::fromUtf8(name))).language(), resources::Language::Chinese)
            << name;
    }
    for (const char* name : {"zh_SG", "zh_TW", "zh_HK", "zh_MO", "zh", "en_US", "de_DE", "C", ""}) {
        EXPECT_EQ(SystemLocale(localeIdForName(QString::fromUtf8(name))).language(), resources::Language::English)
            << name;
    }
    EXPECT_EQ(SystemLocale().id(), resources::kLocaleInvariant);
}

// A language without a text of its own (nullptr) gives a null string, which applyTexts takes
// as "the template's text stays"; an empty text is a text.
TEST(TextPairTest, TextIsTheLanguagesOwnOrNull)
{
    constexpr resources::TextPair kBoth{"Play", "播放"};
    EXPECT_EQ(resources::text(resources::Language::English, kBoth), QStringLiteral("Play"));
    EXPECT_EQ(resources::text(resources::Language::Chinese, kBoth), QString::fromUtf8("播放"));
    constexpr resources::TextPair kChineseOnly{nullptr, "算了"};
    EXPECT_TRUE(resources::text(resources::Language::English, kChineseOnly).isNull());
    EXPECT_EQ(resources::text(resources::Language::Chinese, kChineseOnly), QString::fromUtf8("算了"));
    constexpr resources::TextPair kEmpty{"", ""};
    EXPECT_FALSE(resources::text(resources::Language::English, kEmpty).isNull());
}

} // namespace
} // namespace orvo::platform
