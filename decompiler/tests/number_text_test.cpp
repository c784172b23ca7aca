/*
 * Pins the text that numbers get in the generated source. A double becomes the shortest digits
 * that read back as the same value, laid out as JavaScript does it except that negative zero keeps
 * its sign; infinities and NaN become names. The same text has to come out under every process
 * locale, and integers are written as plain decimals.
 */
#include "decompiler/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>

using scriptlens::NumberText;

TEST(NumberTextTest, ShortestTextThatReadsBackTheSameDouble) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {2.0, "2"},
        {-2.0, "-2"},
        {0.5, "0.5"},
        {0.1, "0.1"},
        {0.05, "0.05"},
        {1.0 / 3.0, "0.3333333333333333"},
        {16384.0, "16384"},
        {4294967295.0, "4294967295"},
        {1234567.5, "1234567.5"},
        {-0.001, "-0.001"},
        {1e-6, "0.000001"}, // plain notation from 10^-6 ...
        {1e-7, "1e-7"},
        {1.5e-8, "1.5e-8"},
        {1e20, "100000000000000000000"}, // ... to below 10^21
        {1e21, "1e+21"},
        {123456789012345678901.0, "123456789012345680000"},
        {1.5e300, "1.5e+300"},
        {8.64e15, "8640000000000000"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        // A float is written from its own value, so that it reads back unchanged as well.
        {static_cast<double>(0.1f), "0.10000000149011612"},
        {static_cast<double>(4294967296.0f), "4294967296"},
        {static_cast<double>(1.5f), "1.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberText(c.value), c.text) << c.text;
        double back = 0;
        const std::string text = NumberText(c.value);
        // from_chars takes no notice of the locale and gives the nearest double, so the comparison
        // below can be exact.
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, c.value) << c.text;
        // 0.0 and -0.0 compare equal, so a lost sign would pass the check above unnoticed.
        EXPECT_EQ(std::signbit(back), std::signbit(c.value)) << c.text;
    }
}

TEST(NumberTextTest, InfinitiesAndNotANumber) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(NumberText(inf), "Number.POSITIVE_INFINITY");
    EXPECT_EQ(NumberText(-inf), "Number.NEGATIVE_INFINITY");
    EXPECT_EQ(NumberText(std::nan("")), "NaN");
}

TEST(NumberTextTest, TheProcessLocaleDoesNotChangeTheText) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The returned pointer may be overwritten by a later setlocale call, hence the copy before the
    // locale changes.
    const std::string saved = previous ? previous : "C";
    // German locales write a decimal comma. Where neither name is installed, setlocale returns
    // null and the checks are skipped.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE")) {
        EXPECT_EQ(NumberText(1.25), "1.25");
        EXPECT_EQ(NumberText(1.5e30), "1.5e+30");
    }
    // The locale belongs to the whole process, so it is put back for the tests that run later.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NumberTextTest, IntegersAsPercentD) {
    EXPECT_EQ(scriptlens::IntToText(0), "0");
    EXPECT_EQ(scriptlens::IntToText(-2147483648LL), "-2147483648");
    EXPECT_EQ(scriptlens::IntToText(16385), "16385");
}
