/*
 * Plays small hand-built SWF movies through the harness and compares what comes back with what
 * their bytes prescribe. Most of the movies report on themselves: they trace a text, their frame
 * number or the mouse position, so the trace lines show which frames ran and where pointer events
 * landed. The tests save their movies in a folder of their own, play them with Play or PlayAll,
 * and check Played() before the other values of a movie that should work, so that a failure shows
 * the player's reason.
 */
#include "tests/player/player_harness.h"

#include "swf_bytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace swf_bytes;
using quarnel::player::Color;
using quarnel::player::FsCommand;
using quarnel::player::Play;
using quarnel::player::PlayAll;
using quarnel::player::PlayRequest;
using quarnel::player::PlayResult;
using quarnel::player::PointerEvent;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// GoogleTest builds a new fixture object for each test, so tests do not see each other's movies
// and may reuse file names.
class PlayerHarness : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quarnel-player-test-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer itself. A fatal failure here makes GoogleTest
        // skip the test body, so no movie is saved under an empty m_dir.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    // Removes the movies only. Default screenshots lie in the harness's own folder and outlive the
    // test.
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    fs::path Save(const std::string& name, const Bytes& bytes) { return Write(m_dir / name, bytes); }

    fs::path m_dir;
};

// The smallest movie a real player shows: SWF 7, 550 x 400 pixels, 12 frames a second, one frame that sets a
// background colour and traces "hello". Written out by hand, byte by byte.
const Bytes kHelloMovie = {
    'F',  'W',  'S',  0x07,                                     // uncompressed, SWF version 7
    0x2C, 0x00, 0x00, 0x00,                                     // file length 44
    0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00,       // RECT: Nbits 15, 0..11000 x 0..8000 twips
    0x00, 0x0C,                                                 // frame rate 12.0 (8.8 fixed point)
    0x01, 0x00,                                                 // 1 frame
    0x43, 0x02, 0x2E, 0x8B, 0x57,                               // SetBackgroundColor (9), length 3: RGB 2E 8B 57
    0x0C, 0x03,                                                 // DoAction (12), length 12:
    0x96, 0x07, 0x00, 0x00, 'h',  'e',  'l',  'l',  'o',  0x00, //   ActionPush, length 7: string "hello"
    0x26,                                                       //   ActionTrace
    0x00,                                                       //   ActionEnd
    0x40, 0x00,                                                 // ShowFrame (1)
    0x00, 0x00,                                                 // End (0)
};

// The request keeps its defaults, one frame and a screenshot. The expected size follows from the
// header's RECT: 11000 / 20 = 550 and 8000 / 20 = 400 pixels.
TEST_F(PlayerHarness, HandMadeSwf7TracesHelloOnItsBackgroundColour) {
    PlayRequest request;
    request.swf = Save("hello.swf", kHelloMovie);
    PlayResult result = Play(request);

    ASSERT_TRUE(result.Played()) << result.error;
    EXPECT_THAT(result.traces, ElementsAre("hello"));
    EXPECT_EQ(result.swfVersion, 7);
    EXPECT_EQ(result.frameRate, 12);
    ASSERT_EQ(result.screenshot.width, 550);
    ASSERT_EQ(result.screenshot.height, 400);
    // The default screenshot must still be on disk after Play has returned, since callers get its
    // path.
    EXPECT_TRUE(fs::exists(result.screenshotPath));
    // Compared exactly, without a tolerance: a flat background has no anti-aliased edges.
    const Color background{0x2E, 0x8B, 0x57, 0xFF};
    // The four corners and the centre; coordinates start at 0, so the last pixel is 549,399. A
    // picture that is shifted or has a border would fail at a corner.
    for (auto [x, y] : {std::pair{0, 0}, {549, 0}, {0, 399}, {549, 399}, {275, 200}})
        EXPECT_EQ(result.screenshot.At(x, y), background) << "at " << x << "," << y;
}

// Each trace gives the lines the real player prints: CR and LF each end a line, nothing else is touched.
TEST_F(PlayerHarness, TraceTextBecomesThePlayersLines) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // "a\r\nb" gives three lines because CR ends "a" and LF then ends an empty line; "x\n"
    // likewise leaves an empty last line. The tab and the backslash also show that the harness's
    // tab-separated, backslash-escaped result format returns them unchanged.
    const std::vector<Case> cases = {
        {"", {""}},
        {"a\rb", {"a", "b"}},
        {"a\r\nb", {"a", "", "b"}},
        {"x\n", {"x", ""}},
        {"tab\there", {"tab\there"}},
        {"  two leading spaces", {"  two leading spaces"}},
        {"%c%s %d", {"%c%s %d"}},
        {"back\\slash", {"back\\slash"}},
        {"\xC3\xBC \xE2\x82\xAC \xE7\x89\x87", {"\xC3\xBC \xE2\x82\xAC \xE7\x89\x87"}}, // ü € 片
    };
    // The texts are all traced in a single frame and their lines joined into one list, so a case
    // that yields one line too many or too few shifts everything after it.
    Bytes actions;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        Append(actions, TraceText(c.text));
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    }
    PlayRequest request;
    request.swf = Save("text.swf", Movie(8, 100, 100, 12, 1, {DoAction(actions), ShowFrame()}));
    request.screenshot = false;
    PlayResult result = Play(request);

    ASSERT_TRUE(result.Played()) << result.error;
    EXPECT_EQ(result.traces, expected);
    // With no screenshot requested the path stays empty, which is also what keeps PlayAll from
    // trying to read a picture.
    EXPECT_TRUE(result.screenshotPath.empty());
}

// A looping movie that traces its frame number: the harness plays exactly the frames asked for, at any rate.
TEST_F(PlayerHarness, PlaysTheFramesOrTheTimeAsked) {
    // The file name holds just the whole part of the rate, so rates such as 12 and 12.5 would
    // share a file. The three cases at 12 write the same movie again, which is harmless because
    // playing starts after the last save.
    auto looping = [&](double rate) {
        std::vector<Bytes> frames;
        for (int f = 1; f <= 5; ++f)
            frames.push_back(Concat({DoAction(TraceText("f" + std::to_string(f))), ShowFrame()}));
        return Save("loop" + std::to_string(static_cast<int>(rate)) + ".swf",
                    Movie(6, 200, 100, rate, 5, {frames[0], frames[1], frames[2], frames[3], frames[4]}));
    };
    struct Case {
        double rate;
        int frames;
        double seconds;
        std::vector<std::string> traces;
    };
    // Seven frames of the five-frame movie wrap round to f1 and f2. In the last case the time
    // decides: 0.27 s at 24 frames a second is 6.48 frame times, so six frames are expected, the
    // sixth being f1 again.
    const std::vector<Case> cases = {
        {12, 1, 0, {"f1"}},
        {12, 3, 0, {"f1", "f2", "f3"}},
        {12, 7, 0, {"f1", "f2", "f3", "f4", "f5", "f1", "f2"}},
        {30, 4, 0, {"f1", "f2", "f3", "f4"}},
        {50, 6, 0, {"f1", "f2", "f3", "f4", "f5", "f1"}},
        {1, 2, 0, {"f1", "f2"}},
        {24, 0, 0.27, {"f1", "f2", "f3", "f4", "f5", "f1"}},
    };
    std::vector<PlayRequest> requests;
    for (const Case& c : cases) {
        PlayRequest r;
        r.swf = looping(c.rate);
        r.frames = c.frames;
        r.seconds = c.seconds;
        r.screenshot = false;
        requests.push_back(r);
    }
    // Seven movies share four pages, so they need not finish in the order given; the loop below
    // relies on results in request order.
    std::vector<PlayResult> results = PlayAll(requests, 4);

    ASSERT_EQ(results.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("rate " + std::to_string(cases[i].rate) + ", frames " + std::to_string(cases[i].frames));
        ASSERT_TRUE(results[i].Played()) << results[i].error;
        // Whole-number rates are exact both in the header's 8.8 fixed point and as doubles, so
        // plain equality holds.
        EXPECT_EQ(results[i].frameRate, cases[i].rate);
        EXPECT_EQ(results[i].traces, cases[i].traces);
    }
}

TEST_F(PlayerHarness, ReportsFsCommandsWithTheirArguments) {
    // The first argument carries a space, a comma and quotes, and the last one is empty but must
    // still be reported. The trace in between lands in its own list, so the order between traces
    // and commands is not checked.
    Bytes actions = Concat({
        GetUrl("FSCommand:save", "a b, \"c\""),
        TraceText("between"),
        GetUrl("FSCommand:showmenu", "false"),
        GetUrl("FSCommand:empty", ""),
    });
    PlayRequest request;
    request.swf = Save("fscommand.swf", Movie(7, 100, 100, 12, 1, {DoAction(actions), ShowFrame()}));
    request.screenshot = false;
    PlayResult result = Play(request);

    ASSERT_TRUE(result.Played()) << result.error;
    EXPECT_THAT(result.traces, ElementsAre("between"));
    EXPECT_THAT(result.fscommands,
                ElementsAre(FsCommand{"save", "a b, \"c\""}, FsCommand{"showmenu", "false"}, FsCommand{"empty", ""}));
}

// The movie's mouse handlers trace where the player saw the pointer, in stage pixels.
TEST_F(PlayerHarness, PointerEventsLandAtStageCoordinates) {
    // Builds the actions for event = function() { trace(label + " " + _xmouse + " " + _ymouse); }.
    // The event name is pushed before the function because SetVariable takes the value from the
    // top of the stack and the name below it. The label comes first in the sum, so Add2 joins
    // strings and does not add numbers.
    auto handler = [](const std::string& event, const std::string& label) {
        Bytes body = Concat({PushString(label + " "), PushString("_xmouse"), GetVariable(), Add2(), PushString(" "),
                             Add2(), PushString("_ymouse"), GetVariable(), Add2(), Trace()});
        return Concat({PushString(event), DefineFunction(body), SetVariable()});
    };
    Bytes actions = Concat({handler("onMouseDown", "down"), handler("onMouseUp", "up")});
    PlayRequest request;
    request.swf = Save("mouse.swf", Movie(6, 320, 240, 12, 1, {DoAction(actions), ShowFrame()}));
    request.frames = 4;
    // Listed out of order on purpose of the time case: the last entry has a time, so its frame 0
    // is ignored and it falls between the events after frame 1 and those after frame 2.
    request.events = {
        {PointerEvent::Kind::Click, 10, 20, 1},
        {PointerEvent::Kind::Move, 300, 10, 2},
        {PointerEvent::Kind::Down, 300, 10, 2},
        {PointerEvent::Kind::Up, 160, 230, 3},
        // By time: frame 2 runs at 167 ms, the events "after frame 2" come at 208 ms.
        {PointerEvent::Kind::Click, 5, 6, 0, 200},
    };
    request.screenshot = false;
    PlayResult result = Play(request);

    ASSERT_TRUE(result.Played()) << result.error;
    // A click gives a down and an up at one place, while the separate Down and Up report different
    // places. The Move leaves no line, as the movie has no handler for it.
    EXPECT_THAT(result.traces,
                ElementsAre("down 10 20", "up 10 20", "down 5 6", "up 5 6", "down 300 10", "up 160 230"));
}

// A bad file spoils only its own result, not the rest of the batch.
TEST_F(PlayerHarness, ABadFileFailsOnlyItsOwnMovie) {
    // The good movie comes last, so it also shows that the batch goes on after two failures.
    // missing.swf is never written.
    PlayRequest text;
    text.swf = m_dir / "notes.swf";
    std::ofstream(text.swf) << "not a movie at all";
    PlayRequest missing;
    missing.swf = m_dir / "missing.swf";
    PlayRequest good;
    good.swf = Save("hello.swf", kHelloMovie);
    good.screenshot = false;
    std::vector<PlayResult> results = PlayAll({text, missing, good});

    ASSERT_EQ(results.size(), 3u);
    // The two failures must be told apart by their messages: a file with the wrong content and a
    // file that cannot be opened. Both requests ask for a screenshot, which PlayAll does not try
    // to load for a movie that was not played.
    EXPECT_FALSE(results[0].Played());
    EXPECT_THAT(results[0].error, ::testing::HasSubstr("is not a SWF file"));
    EXPECT_THAT(results[0].traces, IsEmpty());
    EXPECT_FALSE(results[1].Played());
    EXPECT_THAT(results[1].error, ::testing::HasSubstr("cannot open"));
    ASSERT_TRUE(results[2].Played()) << results[2].error;
    EXPECT_THAT(results[2].traces, ElementsAre("hello"));
}

} // namespace
