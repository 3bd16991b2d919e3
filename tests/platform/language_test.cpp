// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/language.h"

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

// The id picks the language of every window: Chinese texts for 2052 only, English for the rest.
TEST_P(LanguageIdTest, MapsLocaleNameToPlatformId)
{
    const LocaleCase c = GetParam();
    EXPECT_EQ(languageIdForLocaleName(QString::fromUtf8(c.name)), c.id) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, LanguageIdTest,
                         ::testing::Values(
                             // Simplified Chinese, wherever it is written.
                             LocaleCase{"zh_CN", 2052}, LocaleCase{"zh_SG", 2052}, LocaleCase{"zh", 2052},
                             LocaleCase{"zh_Hans", 2052}, LocaleCase{"zh_Hans_HK", 2052},
                             // Traditional Chinese: Taiwan's id, also for Hong Kong and Macau.
                             LocaleCase{"zh_TW", 1028}, LocaleCase{"zh_HK", 1028}, LocaleCase{"zh_MO", 1028},
                             LocaleCase{"zh_Hant", 1028}, LocaleCase{"zh_Hant_HK", 1028},
                             // Spellings of one locale.
                             LocaleCase{"en_US", 1033}, LocaleCase{"en_US.UTF-8", 1033}, LocaleCase{"en-US", 1033},
                             LocaleCase{"zh_CN.GB18030", 2052}, LocaleCase{"de_DE@euro", 1031},
                             // Others of the table.
                             LocaleCase{"en_GB", 2057}, LocaleCase{"de_DE", 1031}, LocaleCase{"fr_FR", 1036},
                             LocaleCase{"ja_JP", 1041}, LocaleCase{"ko_KR", 1042}, LocaleCase{"ru_RU", 1049},
                             LocaleCase{"es_ES", 3082}, LocaleCase{"it_IT", 1040}, LocaleCase{"pt_BR", 1046},
                             // The C locale and everything unknown is the invariant locale.
                             LocaleCase{"C", 127}, LocaleCase{"POSIX", 127}, LocaleCase{"", 127}, LocaleCase{"en", 127},
                             LocaleCase{"xx_YY", 127}, LocaleCase{"zhx_CN", 127}));

} // namespace
} // namespace orvo::platform
