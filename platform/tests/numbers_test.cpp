#include "platform/numbers.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>

namespace quarnel {

// Switches the whole process to a German locale for one test, and back. The locale must exist
// (Debian package locales-all): without it the test would prove nothing, so it fails.
class GermanLocale : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::setlocale(LC_ALL, nullptr);
        m_saved = old ? old : "C";
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
            << "the locale de_DE.UTF-8 is missing (install the Debian package locales-all)";
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1f", 0.5);
        ASSERT_STREQ(buf, "0,5") << "the German locale does not write a decimal comma";
    }
    void TearDown() override { std::setlocale(LC_ALL, m_saved.c_str()); }

private:
    std::string m_saved;
};

TEST_F(GermanLocale, FormatsAndParsesInTheCLocale) {
    EXPECT_EQ(FormatNumber(0.5), "0.5");
    EXPECT_EQ(FormatNumber(12.0), "12");
    EXPECT_EQ(FormatNumber(-0.0), "0");
    EXPECT_EQ(FormatNumber(1e21), "1e+21");
    EXPECT_EQ(FormatFixed(0.5, 2), "0.50");
    EXPECT_EQ(ParseDouble(" 0.5 "), 0.5);
    EXPECT_EQ(ParseDouble("0,5"), std::nullopt);
    EXPECT_EQ(LeadingDouble("3.25px"), 3.25);
    EXPECT_EQ(LeadingDouble("2,5"), 2.0);
}

TEST(Numbers, FormatsSpecialValues) {
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(FormatNumber(-std::numeric_limits<double>::infinity()), "-Infinity");
    EXPECT_EQ(FormatNumber(0.1 + 0.2), "0.30000000000000004"); // shortest text that reads back the same
}

TEST(Numbers, WholeTextParsing) {
    EXPECT_EQ(ParseInteger("+42"), 42);
    EXPECT_EQ(ParseInteger(" -7\n"), -7);
    EXPECT_EQ(ParseInteger("4x"), std::nullopt);
    EXPECT_EQ(ParseInteger("+-5"), std::nullopt);
    EXPECT_EQ(ParseInteger("+"), std::nullopt);
    EXPECT_EQ(ParseDouble("+.5"), 0.5);
    EXPECT_EQ(ParseDouble(""), std::nullopt);
}

TEST(Numbers, LeadingPrefixesReadAsTheCLibraryDoes) {
    struct Case {
        const char* text;
        double value;
    };
    const Case doubles[] = {{"junk", 0}, {"  -1.5e2x", -150}, {"0x10", 16}, {".5", 0.5}, {"+3", 3}, {"1e", 1}};
    for (const Case& c : doubles)
        EXPECT_EQ(LeadingDouble(c.text), c.value) << c.text;
    EXPECT_TRUE(std::isinf(LeadingDouble("1e999")));
    EXPECT_EQ(LeadingInteger("junk"), 0);
    EXPECT_EQ(LeadingInteger(" -12abc"), -12);
    EXPECT_EQ(LeadingInteger("99999999999999999999"), std::numeric_limits<long long>::max());
}

} // namespace quarnel
