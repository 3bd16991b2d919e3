// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/current_station_name.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::Literals::StringLiterals;

namespace orvo::app {
namespace {

struct NameCase {
    const char* label;
    station::Station chosen; // the last station chosen by name (Web Presets)
    QString current;         // the main window's current address
    QString playing;         // what the player plays
    QString playingName;     // the name that station gives itself
    QString expected;
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.label;
}

class CurrentStationNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(CurrentStationNameTest, NamesOnlyTheCurrentStation)
{
    const NameCase& c = GetParam();
    CurrentStationName names;
    names.chosen(c.chosen);
    EXPECT_EQ(names.nameOf(c.current, c.playing, c.playingName), c.expected);
}

const QString kA = u"http://a.example/stream"_s;
const QString kB = u"http://b.example/stream"_s;

INSTANTIATE_TEST_SUITE_P(
    Cases, CurrentStationNameTest,
    ::testing::Values(
        NameCase{"TheDirectorysNameComesFirst", {u"Radio A"_s, kA}, kA, kA, u"A FM - the best"_s, u"Radio A"_s},
        NameCase{"ElseTheStationsOwnName", {}, kA, kA, u" A FM "_s, u"A FM"_s},
        NameCase{"AnotherStationChosenSinceForgetsTheDirectorysName", {u"Radio A"_s, kA}, kB, kB, u"B FM"_s, u"B FM"_s},
        // The OverTime rotation plays without changing the current address.
        NameCase{"AnOverTimeStationsNameIsNotTheCurrentOnes", {}, kA, kB, u"B FM"_s, QString()},
        NameCase{"ABlankDirectoryNameCountsAsNone", {u"  "_s, kA}, kA, kA, u"A FM"_s, u"A FM"_s},
        NameCase{"NoCurrentStationNoName", {u"Radio A"_s, QString()}, QString(), QString(), u"A FM"_s, QString()}),
    [](const auto& param) { return std::string(param.param.label); });

} // namespace
} // namespace orvo::app
