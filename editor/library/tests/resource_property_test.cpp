// What the file-properties dialog shows for a record: sizes, times, a sound's duration, bit rate and
// channels, a picture's dimensions.
#include "editor/library/resource_property.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

ResourceFileInfo Sound(float seconds, int bitRate, int channel) {
    ResourceFileInfo info;
    info.kind = 2;
    info.name = "drum.wav";
    info.sizeKilobytes = 1536 / 1024.0f;
    info.lengthSeconds = seconds;
    info.bitRate = bitRate;
    info.channel = channel;
    return info;
}

TEST(ResourcePropertyTexts, ASoundShowsItsClockBitRateAndChannels) {
    struct Case {
        float seconds;
        const char* duration;
    } cases[] = {
        {185.9f, "00:03:05"}, // cut to whole seconds
        {0.4f, "00:00:00"},
        {25 * 3600.0f, "01:00:00"}, // the hours within a day
        {3599.0f, "00:59:59"},
    };
    for (const Case& c : cases) {
        // The shift divides by 1024, so 128000 becomes 125 and the row reads "125 Kbps". The bit
        // rate is thus handed over already scaled.
        const auto t = CResourceProperty::Describe(Sound(c.seconds, 128000 >> 10, 1));
        EXPECT_EQ(t.measure, c.duration) << c.seconds;
        EXPECT_EQ(t.measureLabel, "Duration");
        EXPECT_EQ(t.type, "Sound file");
        EXPECT_EQ(t.size, "1.50 KB");
        EXPECT_EQ(t.bitRate, "125 Kbps");
        EXPECT_EQ(t.channel, "Stereo");
        EXPECT_TRUE(t.soundRows);
    }
    // The channel field is a flag and not a count: 0 reads as Mono, 1 as Stereo.
    EXPECT_EQ(CResourceProperty::Describe(Sound(1, 0, 0)).channel, "Mono");
}

TEST(ResourcePropertyTexts, OtherKindsShowTheirTypeAndDimensionsWithoutSoundRows) {
    const struct {
        int kind;
        // Both a negative kind and one past the known range get the fallback text, and they still
        // show dimensions.
        const char* type;
    } kinds[] = {{0, "qnc file"}, {1, "Image file"}, {-1, "Unknown file format"}, {7, "Unknown file format"}};
    for (const auto& k : kinds) {
        ResourceFileInfo info;
        info.kind = k.kind;
        info.width = 320;
        info.height = 240;
        const auto t = CResourceProperty::Describe(info);
        EXPECT_EQ(t.type, k.type);
        EXPECT_EQ(t.measureLabel, "Dimensions");
        EXPECT_EQ(t.measure, "320 x 240");
        EXPECT_FALSE(t.soundRows);
        // The size was never set on this record, so it prints as zero with the same two decimals.
        EXPECT_EQ(t.size, "0.00 KB");
    }
}

// The zone is fixed to UTC, and tzset makes the C library read it, so the expected texts don't
// depend on the machine. The setting stays for the rest of the process. The last value, 2 to the
// power 62 seconds, gives a year too large for the int in struct tm.
TEST(ResourcePropertyTexts, TimesAreLocalAndAnUnconvertibleOneIsEmpty) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    EXPECT_EQ(CResourceProperty::FormatTime(0), "1970-01-01 00:00:00");
    EXPECT_EQ(CResourceProperty::FormatTime(1700000000), "2023-11-14 22:13:20");
    // Far beyond any calendar year localtime can hold.
    EXPECT_EQ(CResourceProperty::FormatTime(std::time_t(1) << 62), "");
}

} // namespace
