/*
 * Checks the editor's text lookup by id and module, the filling of printf-like placeholders, and
 * the message boxes that combine the two. Two further tests cover image files that fail to load
 * and the range that limits a splitter's centre. Message boxes go to a recording sink, which
 * answers in place of a user and keeps what would have been shown. The tests share no fixture, and
 * the image test makes and removes its own folder.
 */
#include "editor/library/editor_helpers.h"
#include "editor/library/splitter_bar.h"
#include "editor/library/string_table.h"
#include "platform/image_codec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// A lookup without a module finds the ids of both modules tried here, while naming a module limits
// it to that module's own. An id not found gives an empty text.
TEST(StringTable, EachModuleAnswersItsOwnIds) {
    EXPECT_EQ(LoadResourceString(153), "Tips");
    EXPECT_EQ(LoadResourceString(153, &kControlStringModule), "Tips");
    EXPECT_EQ(LoadResourceString(153, &kShellStringModule), ""); // another module's id
    EXPECT_EQ(LoadResourceString(1128, &kShellStringModule), "Export Movie");
    EXPECT_EQ(LoadResourceString(1128), "Export Movie");
    EXPECT_EQ(LoadResourceString(987654), "");
    EXPECT_EQ(LoadAndFormatString(987654, 1, "x"), ""); // a missing entry gives nothing, whatever the arguments
    EXPECT_EQ(LoadAndFormatString(1009, 1, 50), "Please enter a number between 1 and 50.");
}

TEST(StringTable, PlaceholdersTakeTheirArgumentsSafely) {
    struct Case {
        std::string format;
        std::string expected;
    };
    // All cases get the same four arguments: "Ball", 2, 7 and -1. Arguments are taken in order
    // whatever type the placeholder names, so %s also accepts a number. With %u, -1 is read as an
    // unsigned 64-bit value, which is 2 to the power 64 minus 1.
    const Case cases[] = {
        {"Symbol = %s, Layer = %s, Frame = %d, Instance = %s, ",
         "Symbol = Ball, Layer = 2, Frame = 7, Instance = -1, "},
        {"%d%%", "Ball%"}, // a text for %d is written as it stands
        {"%s %x %X %u", "Ball 2 7 18446744073709551615"},
        {"%s|%.2f|%f", "Ball|2.00|7.000000"},
        {"%q %", "%q %"},             // not ours: kept
        {"%s%s%s%s%s%s", "Ball27-1"}, // more placeholders than arguments: the rest empty
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatTableText(c.format, {"Ball", 2, 7, -1}), c.expected) << c.format;
    // A fraction given to %s prints with six decimals, while %d cuts it toward zero, so 2.9
    // becomes 2.
    EXPECT_EQ(FormatTableText("%s and %d", {0.5, 2.9}), "0.500000 and 2");
    // A value too large for 64 bits stops at the largest signed one, as a plain cast from double
    // would be undefined here.
    EXPECT_EQ(FormatTableText("%d", {1e300}), "9223372036854775807");
}

TEST(EditorHelpers, MessageBoxesFormatTheirTextsAndCaptions) {
    quarnel::RecordingMessageSink sink;
    // The answer must be queued before the box is shown, because the sink returns it at once.
    sink.QueueAnswer(quarnel::MessageAnswer::No);
    EXPECT_EQ(ShowMessageFormat({quarnel::MessageKind::Question, quarnel::MessageButtons::YesNo}, 1009, 3, 9),
              quarnel::MessageAnswer::No);
    // The caption's id comes before the text's id: 1128 gives "Export Movie", 1110 the sentence
    // that takes the two arguments.
    MessageBoxFormat({}, 1128, 1110, "0.5", "2");
    ASSERT_EQ(sink.Messages().size(), 2u);
    EXPECT_EQ(sink.Messages()[0].text, "Please enter a number between 3 and 9.");
    EXPECT_EQ(sink.Messages()[0].buttons, quarnel::MessageButtons::YesNo);
    EXPECT_EQ(sink.Messages()[1].text, "Please enter a number between 0.5 and 2.");
    EXPECT_EQ(sink.Messages()[1].caption, "Export Movie");
}

TEST(EditorHelpers, LoadImageFileGivesNullForAFileThatDoesNotDecode) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const auto folder = std::filesystem::temp_directory_path() / ("quarnel-load-image-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    quarnel::Image image(4, 3, 0xFF336699);
    const std::vector<uint8_t> png = quarnel::EncodePng(image);
    // Writes only the first length bytes of the PNG, so half the size makes a cut file. The
    // temporary stream closes at the end of its statement, so the data is on file before the path
    // is returned.
    auto write = [&](const std::string& name, size_t length) {
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), length);
        return folder / name;
    };
    const auto whole = LoadImageFile(write("whole.png", png.size()));
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->Width(), 4);
    EXPECT_EQ(LoadImageFile(write("cut.png", png.size() / 2)), nullptr);
    EXPECT_EQ(LoadImageFile(folder / "missing.png"), nullptr);
    std::filesystem::remove_all(folder);
}

TEST(SplitterBarTrack, TheCentreStaysInItsRange) {
    CSplitterBarTrack track;
    track.Pin(100); // a range never set: the bar cannot move
    EXPECT_EQ(track.Clamp(40), 100);
    EXPECT_EQ(track.Clamp(400), 100);
    // Allows 30 before and 50 after a centre of 100, so the centre may lie from 70 to 150, both
    // ends included.
    track.SetRange(30, 50, 100);
    struct Case {
        int position, centre;
    };
    for (const Case& c : {Case{0, 70}, Case{69, 70}, Case{90, 90}, Case{150, 150}, Case{151, 150}, Case{999, 150}})
        EXPECT_EQ(track.Clamp(c.position), c.centre) << c.position;
    // Distance is signed and measured from the position given to Begin: 70 - 100 is -30.
    track.Begin(100);
    EXPECT_EQ(track.Distance(70), -30);
    EXPECT_EQ(track.Distance(100), 0);
}

} // namespace
