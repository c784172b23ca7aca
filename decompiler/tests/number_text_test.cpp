#include "decompiler/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using scriptlens::FormatActionNumber;

TEST(NumberTextTest, FixedAndExponentFormsWithThePointKept) {
    struct Case {
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {0.0, 20, "0"},
        {2.0, 20, "2."},
        {-2.0, 20, "-2."},
        {0.5, 20, "0.5"},
        {1.5, 7, "1.5"},
        {0.05, 7, "5.e-002"},
        {0.05, 20, "5.0000000000000002776e-002"}, // every digit of the double
        {0.25, 7, "0.25"},
        {4294967296.0, 7, "4.294967e+009"},
        {1234567.0, 7, "1234567."},
        {12345678.0, 7, "1.234568e+007"},
        {9999999.6, 7, "1.e+007"}, // rounding raises the exponent
        {0.099999999, 7, "0.1"},   // and brings the value into fixed notation
        {16384.0, 20, "16384."},
        {0.1, 20, "0.10000000000000000555"},
        {1e21, 20, "1.e+021"},
        {123456789012345678901.0, 20, "1.2345678901234568397e+020"},
        {-0.001, 7, "-1.e-003"},
        {1e-300, 20, "1.0000000000000000251e-300"},
        {5e-324, 20, "4.9406564584124654418e-324"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatActionNumber(c.value, c.digits), c.text) << c.value << " with " << c.digits;
}

TEST(NumberTextTest, InfinitiesAndNotANumber) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(FormatActionNumber(inf, 20), "Number.POSITIVE_INFINITY");
    EXPECT_EQ(FormatActionNumber(-inf, 7), "Number.NEGATIVE_INFINITY");
    EXPECT_EQ(FormatActionNumber(std::nan(""), 20), "NaN");
}

TEST(NumberTextTest, FloatsArePrintedFromTheirExactValue) {
    EXPECT_EQ(FormatActionNumber(static_cast<float>(0.1f), 7), "0.1");
    EXPECT_EQ(FormatActionNumber(static_cast<float>(3.14159265f), 7), "3.141593");
}

TEST(NumberTextTest, IntegersAsPercentD) {
    EXPECT_EQ(scriptlens::IntToText(0), "0");
    EXPECT_EQ(scriptlens::IntToText(-2147483648LL), "-2147483648");
    EXPECT_EQ(scriptlens::IntToText(16385), "16385");
}
