// The FSCommands of a previewed movie.
#include "editor/playback/fscommand.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Writes each call as one piece of text, so a test can compare the calls, their values and their
// order with a single string.
class RecordingTarget : public IPreviewCommandTarget {
public:
    void ShowOutput(const std::string& text) override { log += "output " + text; }
    void SetFullScreen(bool on) override { log += std::string("fullscreen ") + (on ? "1" : "0") + "\n"; }
    void SetScaleMode(int mode) override { log += "scale " + std::to_string(mode) + "\n"; }
    void SetMenu(bool on) override { log += std::string("menu ") + (on ? "1" : "0") + "\n"; }
    std::string log;
};

TEST(PreviewCommands, EachCommandReachesItsTargetComparedExactly) {
    struct Case {
        std::string command, argument, log;
    };
    // "Trace" differs from "trace" in case and so lands in the branch for unknown commands. "no"
    // turns the menu on, since only "false" or a number can be false. An empty log means that the
    // target was not called at all.
    const Case cases[] = {
        {"trace", "hi", "output hi\n"},
        {"Trace", "hi", "output fscommand: Trace, hi\n"},
        {"allowscale", "false", "scale 3\n"},
        {"allowscale", "FALSE", "scale 3\n"},
        {"allowscale", "1", "scale 0\n"},
        {"allowscale", "", "scale 0\n"},
        {"fullscreen", "true", "fullscreen 1\n"},
        {"fullscreen", "0", "fullscreen 0\n"},
        {"showmenu", "no", "menu 1\n"},
        {"showmenu", "-0.2", "menu 0\n"},
        {"exec", "rm -rf /", ""},
        {"trapallkeys", "true", ""},
        {"quit", "", "output fscommand: quit, \n"},
    };
    for (const Case& c : cases) {
        RecordingTarget target;
        DispatchFSCommand(target, c.command, c.argument);
        EXPECT_EQ(target.log, c.log) << c.command << " " << c.argument;
    }
}

TEST(PreviewCommands, ArgumentsAreFalseOnlyAsFalseOrANumberBelowOne) {
    struct Case {
        const char* argument;
        bool truth;
    };
    // "1e400" overflows to infinity, whose integer part is not 0. The space in "0 " is left
    // unread, so the text is not wholly a number.
    const Case cases[] = {
        {"false", false}, {"False", false}, {"0", false},    {"0.5", false},  {"-0.2", false},
        {"0x0", false},   {"1e-3", false},  {"true", true},  {"", true},      {"no", true},
        {"1", true},      {"-1", true},     {"0 ", true},    {"0abc", true},  {"falsey", true},
        {"nan", true},    {"2.5", true},    {"1e400", true},
    };
    // A locale whose decimal mark is a comma must not change the reading.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // With a comma as decimal mark, a locale-bound reading of "0.5" would stop at the point and
    // come out true. Where this locale is not installed the call changes nothing, and the cases
    // run in the current one.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (const Case& c : cases)
        EXPECT_EQ(IsFSCommandArgumentTrue(c.argument), c.truth) << '"' << c.argument << '"';
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

} // namespace
