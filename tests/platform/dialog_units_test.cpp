// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog_ex.h"

#include <gtest/gtest.h>

#include <ostream>

#include <limits>

namespace orvo::platform {
namespace {

struct MulDivCase {
    int number, numerator, denominator, expected;
};

void PrintTo(const MulDivCase& c, std::ostream* os)
{
    *os << c.number << '*' << c.numerator << '/' << c.denominator;
}

class MulDivTest : public ::testing::TestWithParam<MulDivCase> {};

// Dialog layouts depend on the exact rounding: half a pixel goes away from zero.
TEST_P(MulDivTest, RoundsHalfAwayFromZero)
{
    const MulDivCase c = GetParam();
    EXPECT_EQ(mulDiv(c.number, c.numerator, c.denominator), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, MulDivTest,
                         ::testing::Values(MulDivCase{10, 6, 4, 15}, MulDivCase{1, 6, 4, 2}, // 1.5 rounds up
                                           MulDivCase{14, 13, 8, 23},                        // 22.75
                                           MulDivCase{3, 13, 8, 5},                          // 4.875
                                           MulDivCase{5, 13, 8, 8},                          // 8.125
                                           MulDivCase{-1, 6, 4, -2},                         // -1.5 rounds down
                                           MulDivCase{5, 3, -2, -8},                         // negative denominator
                                           MulDivCase{-5, -3, 2, 8}, MulDivCase{0, 7, 4, 0}, //
                                           MulDivCase{1, 1, 0, -1},                          // no denominator
                                           MulDivCase{std::numeric_limits<int>::max(), 2, 1, -1}, // beyond 32 bits
                                           MulDivCase{std::numeric_limits<int>::max(), 2, 2,
                                                      std::numeric_limits<int>::max()}));

TEST(AverageCharWidth, HalvesTheAverageOfTheAlphabetRoundingUp)
{
    // The alphabet is 52 letters; the platform divides by 26 and halves with rounding.
    EXPECT_EQ(averageCharWidth(312), 6);
    EXPECT_EQ(averageCharWidth(337), 6); // 12.96 truncates to 12 before halving
    EXPECT_EQ(averageCharWidth(338), 7);
    EXPECT_EQ(averageCharWidth(390), 8);
    EXPECT_EQ(averageCharWidth(0), 0);
}

struct PlaceCase {
    QSize baseUnits;
    QRect dialogUnits;
    QRect pixels;
};

void PrintTo(const PlaceCase& c, std::ostream* os)
{
    *os << "base " << c.baseUnits.width() << 'x' << c.baseUnits.height() << ", " << c.dialogUnits.x() << ','
        << c.dialogUnits.y() << ' ' << c.dialogUnits.width() << 'x' << c.dialogUnits.height();
}

class DialogUnitsTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(DialogUnitsTest, MapsEachCoordinateOnItsOwn)
{
    const PlaceCase c = GetParam();
    EXPECT_EQ(dialogUnitsToPixels(c.dialogUnits, c.baseUnits), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(Table, DialogUnitsTest,
                         ::testing::Values(
                             // x and width use a quarter of the base width, y and height an eighth of the height.
                             PlaceCase{{6, 13}, {54, 15, 50, 14}, {81, 24, 75, 23}},
                             PlaceCase{{7, 16}, {0, 0, 218, 25}, {0, 0, 382, 50}},
                             // Width is mapped by itself, not as right minus left: 1.5 + 1.5 rounds to 2 + 2.
                             PlaceCase{{6, 13}, {1, 1, 1, 1}, {2, 2, 2, 2}},
                             PlaceCase{{8, 16}, {44, 2, 168, 12}, {88, 4, 336, 24}},
                             PlaceCase{{5, 11}, {3, 7, 0, 0}, {4, 10, 0, 0}}));

} // namespace
} // namespace orvo::platform
