/*
 * Pins two kinds of rounding side by side. Round works on the binary value and sends halves to the
 * even neighbour, while SimpleRoundTo and RoundTo work on the decimal reading and send halves away
 * from zero, matching FormatFloat. The comparisons allow a small tolerance for binary error.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"

namespace {

TEST(RtlMath, RoundIsBankersOnTheBinaryValue) {
    struct Case { double v; std::int64_t want; };
    // 1e15 + 0.5 is held exactly by a double, so it is a true half and goes to the even 1e15.
    const Case cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2},
                          {2.4999999, 2}, {2.5000001, 3}, {-0.4, 0}, {1e15 + 0.5, 1000000000000000}};
    for (const auto& c : cases) EXPECT_EQ(Round(c.v), c.want) << c.v;
    // 1e19 is beyond the int64 range, about 9.22e18, and throws.
    EXPECT_THROW(Round(1e19), EInvalidOp);
    EXPECT_EQ(Trunc(-2.7), -2);
    EXPECT_DOUBLE_EQ(Frac(-2.75), -0.75);
    EXPECT_EQ(Ceil(-2.5), -2);
    EXPECT_EQ(Floor(-2.5), -3);
}

TEST(RtlMath, SimpleRoundToIsHalfAwayOnTheDecimalValue) {
    struct Case { double v; int digit; double want; };
    // The digit is a power of ten: -2 is cents, 2 is hundreds. 1250 to hundreds is 12.5, giving
    // 1300, where halves to even would give 1200.
    const Case cases[] = {
        {1.005, -2, 1.01},  {2.675, -2, 2.68},   {-2.675, -2, -2.68}, {0.285, -2, 0.29},
        {1.0049, -2, 1.0},  {0.125, -2, 0.13},   {1234.5, 0, 1235},   {-1234.5, 0, -1235},
        {1250, 2, 1300},    {1249, 2, 1200},     {0.0004, -3, 0},     {0.1 + 0.2, -2, 0.3},
        {19.999, -2, 20},   {1.23456789, -6, 1.234568},
        {3 * 0.335, -2, 1.01},  // 1.0050000000000001 in binary, reads 1.005
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(SimpleRoundTo(c.v, c.digit), c.want) << c.v << " " << c.digit;
        EXPECT_DOUBLE_EQ(RoundTo(c.v, c.digit), c.want) << c.v << " " << c.digit;
    }
    EXPECT_DOUBLE_EQ(SimpleRoundTo(10.555), 10.56);  // to the cent by default
    // what the rounding gives is what FormatFloat shows
    for (double v : {0.005, 0.015, 0.025, 1.115, 8.345, 1234.565})
        EXPECT_EQ(FormatFloat("0.00", SimpleRoundTo(v, -2)), FormatFloat("0.00", v)) << v;
}

TEST(RtlMath, Comparisons) {
    EXPECT_TRUE(SameValue(0.1 + 0.2, 0.3));
    EXPECT_FALSE(SameValue(0.3, 0.3001));
    EXPECT_EQ(CompareValue(1, 2), -1);
    EXPECT_EQ(CompareValue(0.1 + 0.2, 0.3), 0);
    // The default tolerance lies between this 1e-13 and the 1e-6 below.
    EXPECT_TRUE(IsZero(1e-13));
    EXPECT_FALSE(IsZero(1e-6));
    EXPECT_DOUBLE_EQ(IntPower(10, -2), 0.01);
    EXPECT_EQ(Sign(-3.0), -1);
}

}  // namespace
