/*
 * Checks the captions GetChronotip gives, how it cuts them to the buffer size, and that it writes
 * nothing into an empty or null buffer.
 */
#include "chronotip/chronotip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Caption(int id, int size = 251) {
    // Eight '#' bytes follow the size passed on, so a write just past the end shows at
    // buffer[size]. The size must be at least 1: with 0 no zero byte is written and the first
    // check fails.
    std::string buffer(static_cast<size_t>(size) + 8, '#');
    int n = GetChronotip(id, buffer.data(), size);
    EXPECT_EQ(buffer[static_cast<size_t>(n)], '\0');
    EXPECT_EQ(static_cast<size_t>(n), std::strlen(buffer.c_str()));
    EXPECT_EQ(buffer[static_cast<size_t>(size)], '#') << "wrote past the buffer";
    return buffer.substr(0, static_cast<size_t>(n));
}

TEST(Chronotip, KnownIdsHaveTheirCaptionsAndOthersAGeneralOne) {
    struct Case {
        int id;
        const char* caption;
    } cases[] = {
        {0, "Open"},   {194, "Transform"}, {201, "Delete"},  {199, "Add Text"}, {254, "Change Text Attributes"},
        {208, "Edit"}, {-5, "Edit"},       {100000, "Edit"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Caption(c.id), c.caption) << c.id;
}

TEST(Chronotip, ShortBuffersGetACutCaptionAndAlwaysAZero) {
    EXPECT_EQ(Caption(243, 7), "Change");
    EXPECT_EQ(Caption(243, 1), "");
    char untouched = '#';
    EXPECT_EQ(GetChronotip(243, &untouched, 0), 0);
    EXPECT_EQ(untouched, '#');
    EXPECT_EQ(GetChronotip(243, nullptr, 10), 0);
}

} // namespace
