// Amounts: the compact text players see, and arithmetic that refuses to overflow.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "wallet/amount.h"

namespace {

using Corvid::Currencies::Amount;

TEST(Amount, CompactText) {
    struct Case {
        double value;
        const char* text;
        const char* why;
    };
    // The tie rows divide to exact binary fractions: 1125 / 1000 is 1.125 and goes to the even
    // 1.12, while 1375 / 1000 is 1.375 and goes to 1.38. At 999500 the quotient 999.5 rounds to
    // 1000, so the text moves up a suffix, whereas 999499 stays at 999.50k.
    const Case cases[] = {
        {0, "0", "nothing"},
        {7, "7", "small"},
        {999.9, "999", "below 1000 the whole part, truncated"},
        {1000, "1.00k", "the first thousands"},
        {1125, "1.12k", "a half cent rounds to even, down"},
        {1375, "1.38k", "a half cent rounds to even, up"},
        {1499, "1.50k", "two decimals, rounded"},
        {999499, "999.50k", "just under a million"},
        {999500, "1.00M", "the quotient 999.5 rounds up to 1000: one more step"},
        {999999, "1.00M", "the rounded quotient reaches 1000 again"},
        {1234567, "1.23M", "millions"},
        {2.5e9, "2.50B", "billions"},
        {1e15, "1.00P", "a suffix per power of a thousand"},
        {1e27, "1.00Aa", "past the single letters"},
        {5e46, "50.00Gg", "the last suffix"},
        {1e48, "Infinity", "beyond the last suffix"},
        {1e300, "Infinity", "far beyond"},
        {-5.7, "-5", "a debt truncates toward zero"},
        {-0.4, "0", "not a minus zero"},
        {-1500, "-1500", "a debt below 1000 is never compacted"},
        {-2147483648.0, "-2147483648", "the last whole debt of 32 bits"},
        {-3e9, "-3.00B", "a debt beyond 32 bits reads as the compact form of what is owed"},
    };
    for (const auto& c : cases) EXPECT_EQ(Amount(c.value).ToString(), c.text) << c.value << ": " << c.why;
}

TEST(Amount, NeverHoldsAnythingButAFiniteNumber) {
    const double max = std::numeric_limits<double>::max();
    // The sum of two largest doubles is infinity, which an Amount may not hold, so the operator
    // throws instead of returning it.
    EXPECT_THROW(Amount(max) + Amount(max), std::overflow_error);
    EXPECT_THROW(Amount(-max) - Amount(max), std::overflow_error);
    Amount balance(max);
    // The compound form has to check the sum before storing it, or the balance would already be
    // lost when the exception arrives.
    EXPECT_THROW(balance += Amount(max), std::overflow_error);
    EXPECT_EQ(balance, Amount(max)) << "a failed sum leaves the amount as it was";

    // A bad input value is an invalid_argument, which callers can tell apart from the
    // overflow_error of arithmetic.
    EXPECT_THROW(Amount(std::nan("")), std::invalid_argument);
    EXPECT_THROW(Amount(std::numeric_limits<double>::infinity()), std::invalid_argument);
}

TEST(Amount, OrderIsTheTotalOrderOfDoublesAndEqualityPlainEquality) {
    EXPECT_TRUE(Amount(3) <= Amount(3.0));
    EXPECT_TRUE(Amount(3) >= Amount(3.0));
    EXPECT_TRUE(Amount(2.5) < Amount(3));
    EXPECT_FALSE(Amount(3) <= Amount(2.5));
    // Equality and order disagree on zeros: the two compare equal, yet -0 is also less than 0.
    // Code that treats "not less either way" as equality would tell them apart.
    EXPECT_EQ(Amount(-0.0), Amount(0.0));
    EXPECT_TRUE(Amount(-0.0) < Amount(0.0)) << "the total order puts -0 first";
    // 10 - 2.5 + 0.5 is exact in binary, so plain equality is enough.
    EXPECT_EQ((Amount(10) - Amount(2.5) + Amount(0.5)).Value(), 8.0);
}

}  // namespace
