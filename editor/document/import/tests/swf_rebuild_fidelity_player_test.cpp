// Hand-made movies, each showing one thing a rebuilt movie must keep, imported and built again: both play in
// the real player and print the same trace lines, those worked out for the original.
#include "editor/document/import/swf_rebuild.h"

#include "platform/tests/temp_folder.h"
#include "tests/player/player_harness.h"
#include "tests/player/tests/swf_bytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace swf_bytes;
using quarnel::player::PlayRequest;
using quarnel::player::PlayResult;

namespace {

// Builds small SWF movies byte by byte, rebuilds each through RebuildSwfFile and checks that the
// original and the rebuilt file trace the same lines in the player. The helpers assemble tag
// bodies and action sequences, and Cases combines them into a table of movies with their expected
// lines. The test writes and rebuilds every case first, then plays all files in one batch. Results
// are matched to cases by position alone, so each case must queue its original and then its
// rebuilt file.
struct Case {
    const char* name;
    Bytes movie;
    // How many frames the player is asked to run, not the movie's length: the main timeline case
    // has three frames and plays one.
    int frames;
    std::vector<std::string> traces; // the original's
};

// Byte runs are concatenated with nothing between them, so several actions can share one DoAction
// and leave values on the stack for each other.
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        Append(out, p);
    return out;
}

// A clip of one frame that traces the text in it.
Bytes TracingClip(unsigned id, const std::string& text) {
    return DefineSprite(id, 1, {DoAction(TraceText(text)), ShowFrame()});
}

// Eight frames of a clip moved, turned and grown a little each frame, tracing its _x and _y.
Bytes TurningMovie() {
    // Sprite 2 wraps shape 1 because the scripts address the moving object by name, and a shape
    // has no object of its own to ask for _x or _y.
    std::vector<Bytes> tags = {DefineSprite(2, 1, {BoxShape(1, 200, 200, 0xFF0000), PlaceObject2(1, 1), ShowFrame()})};
    for (int k = 0; k < 8; ++k) {
        const double turn = 0.1 * k, scale = 1 + 0.05 * k;
        // The first four values are the turn and scale; the last two are the position in twips, 20
        // to a pixel. At k = 1 that is 137 and 63, which the script prints as 6.85 and 3.15.
        const Bytes matrix = Matrix(scale * std::cos(turn), scale * std::sin(turn), -scale * std::sin(turn),
                                    scale * std::cos(turn), 100 + 37 * k, 50 + 13 * k);
        if (k == 0) {
            // Flags for a character, a matrix and a name. The fields below must follow in the
            // tag's own order: depth 1, character 2, matrix, name.
            Bytes body = {0x02 | 0x04 | 0x20};
            U16(body, 1);
            U16(body, 2);
            Append(body, matrix);
            CString(body, "c");
            tags.push_back(Tag(26, body));
        } else {
            // Later frames only move what is already at depth 1, so the clip keeps the name "c"
            // that the scripts look up.
            tags.push_back(PlaceWithMatrix(1, 0, matrix, true));
        }
        Bytes trace;
        for (int property : {0, 1})
            Append(trace, Join({GetProperty("c", property), Trace()}));
        tags.push_back(DoAction(trace));
        tags.push_back(ShowFrame());
    }
    Bytes body = StageRect(100 * 20, 100 * 20);
    // The frame rate is 8.8 fixed point, so 12 * 256 means 12 frames a second.
    U16(body, 12 * 256);
    // The declared frame count has to match the ShowFrame tags pushed by the loop above.
    U16(body, 8);
    for (const Bytes& t : tags)
        Append(body, t);
    Append(body, Tag(0, {}));
    Bytes out = {'F', 'W', 'S', 6};
    // The length field covers the whole file, including the 8 bytes before the body: three of
    // signature, one of version and four of the length itself.
    U32(out, static_cast<std::uint32_t>(8 + body.size()));
    Append(out, body);
    return out;
}

// A font of two glyphs with its layout: "a" one em wide, "b" half an em.
Bytes TwoGlyphFont(unsigned id, const std::string& name) {
    // The outline is a box 700 units high standing on the baseline, as y grows downwards. Its
    // width is only what is drawn; measuring uses the advances written further down.
    const auto glyph = [](int w) {
        ShapeBits b;
        b.Change(0, -700, 1, -1, -1, 1, 0);
        b.Box(w, 700);
        Bytes out = StyleBits(1, 0);
        Append(out, b.Finish());
        return out;
    };
    const std::vector<Bytes> glyphs = {glyph(800), glyph(400)};
    Bytes body;
    U16(body, id);
    body.push_back(0x80 | 0x04); // layout, wide codes
    body.push_back(0);           // language
    body.push_back(static_cast<std::uint8_t>(name.size()));
    body.insert(body.end(), name.begin(), name.end());
    U16(body, 2);
    // Offsets count from the start of the offset table. Two glyph entries and the code table's
    // entry, two bytes each, put the first glyph at 6.
    unsigned offset = 2 * 2 + 2;
    for (const Bytes& g : glyphs) {
        U16(body, offset);
        offset += static_cast<unsigned>(g.size());
    }
    // After the loop the offset stands just past the last glyph, where the codes begin.
    U16(body, offset); // the code table
    for (const Bytes& g : glyphs)
        Append(body, g);
    // Codes are in the same order as the glyphs, and two bytes each because of the wide codes
    // flag.
    U16(body, 'a');
    U16(body, 'b');
    U16(body, 900); // ascent
    U16(body, 200); // descent
    U16(body, 0);   // leading
    // Advances in units of a 1024-unit em: a full em for "a", half an em for "b".
    U16(body, 1024);
    U16(body, 512);
    Append(body, {0x00, 0x00}); // two empty bounds, five bits each
    U16(body, 0);               // no kerning
    return Tag(48, body);
}

// A read-only edit text in the font, drawn with its outlines.
Bytes EditText(unsigned id, unsigned font, unsigned heightTwips, const std::string& text) {
    Bytes body;
    U16(body, id);
    Append(body, StageRect(100 * 20, 30 * 20));
    body.push_back(0x80 | 0x08 | 0x01); // text, read-only, font
    // Without this flag the player would draw and measure with a device font instead of the
    // embedded one.
    body.push_back(0x01);               // outlines
    U16(body, font);
    U16(body, heightTwips);
    // The variable name is always present in this tag, so even an empty one needs its terminator
    // before the text.
    CString(body, "");
    CString(body, text);
    return Tag(37, body);
}

// An 8-bit sound of a second at 5.5 kHz, silent.
Bytes Sound(unsigned id) {
    Bytes body;
    U16(body, id);
    body.push_back(0x30); // uncompressed, 5.5 kHz, 8 bits, mono
    // The count is in samples; at 8 bits mono it equals the number of data bytes that follow.
    U32(body, 5512);
    // 8-bit samples are unsigned, so silence is the midpoint 128, not 0.
    body.insert(body.end(), 5512, 128);
    return Tag(14, body);
}

// Expected lines are worked out by hand from the tags. getDepth reports the tag's depth less
// 16384, so depths 5 and 20 print -16379 and -16364; renumbering them 1 and 2 would show. Sizes
// print in pixels: a 200-twip box with a 40-twip stroke reaches 20 twips out on each side, 240 in
// all, hence 12.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    cases.push_back({"a frame's script that opens the frame runs before the clip it places",
                     Movie(6, 100, 100, 12, 1,
                           {TracingClip(1, "child"), DoAction(TraceText("parent")), PlaceObject2(1, 1), ShowFrame()}),
                     1,
                     {"parent", "child"}});
    cases.push_back({"a frame's script after its placements runs after the clip's",
                     Movie(6, 100, 100, 12, 1,
                           {TracingClip(1, "child"), PlaceObject2(1, 1), DoAction(TraceText("parent")), ShowFrame()}),
                     1,
                     {"child", "parent"}});
    cases.push_back(
        {"clips keep the depths they were placed at",
         Movie(6, 100, 100, 12, 1,
               {DefineSprite(1, 1, {ShowFrame()}), PlaceNamed(5, 1, "c"), PlaceNamed(20, 1, "d"),
                DoAction(Join({CallNoArguments("c", "getDepth"), Trace(), CallNoArguments("d", "getDepth"), Trace()})),
                ShowFrame()}),
         1,
         {"-16379", "-16364"}});
    // The player gives a shape's name its parent clip, as it has no object of its own.
    cases.push_back({"a named shape stays a shape, no clip of its own",
                     Movie(6, 100, 100, 12, 1,
                           {BoxShape(1, 200, 200, 0xFF0000), PlaceNamed(1, 1, "s"), DoAction(TraceMember("_root", "s")),
                            ShowFrame()}),
                     1,
                     {"_level0"}});
    // A sprite around the shape would be an instance at its depth; the bounds reach half the stroke out.
    cases.push_back(
        {"a stroked shape stays one shape, as wide as its stroke reaches",
         Movie(6, 100, 100, 12, 1,
               {BoxShape(1, 200, 200, 0xFF0000, 40, 0x000000), PlaceObject2(1, 1, 100, 100),
                DoAction(Join({PushNumber(-16383), PushNumber(1), PushString("_root"), GetVariable(),
                               PushString("getInstanceAtDepth"), CallMethod(), Trace(), GetProperty("", 8), Trace()})),
                ShowFrame()}),
         1,
         {"undefined", "12"}});
    // Property 5 is _totalframes, so a rebuild that trimmed the trailing frames would print less
    // than 5.
    cases.push_back({"a clip keeps the empty frames at its end",
                     Movie(6, 100, 100, 12, 1,
                           {DefineSprite(1, 5, {ShowFrame(), ShowFrame(), ShowFrame(), ShowFrame(), ShowFrame()}),
                            PlaceNamed(1, 1, "c"), DoAction(Join({GetProperty("c", 5), Trace()})), ShowFrame()}),
                     1,
                     {"5"}});
    // One played frame is enough, as the first frame's script already reads the length of the
    // whole timeline.
    cases.push_back({"the main timeline keeps frames that hold nothing",
                     Movie(6, 100, 100, 12, 3,
                           {DoAction(Join({GetProperty("", 5), Trace()})), ShowFrame(), ShowFrame(), ShowFrame()}),
                     1,
                     {"3"}});
    // The sprite declares one frame but ends without a ShowFrame, so its actions are still pending
    // when its tags run out.
    cases.push_back({"a clip whose actions no ShowFrame closes still runs them",
                     Movie(6, 100, 100, 12, 1,
                           {DefineSprite(1, 1, {DoAction(TraceText("in clip"))}), PlaceObject2(1, 1), ShowFrame()}),
                     1,
                     {"in clip"}});
    // Sprite 1 is defined but never placed; dropping it as unused would lose the "init" line,
    // which comes before the frame's own script.
    cases.push_back({"the init actions of a clip nothing places run",
                     Movie(6, 100, 100, 12, 1,
                           {DefineSprite(1, 1, {ShowFrame()}), DoInitAction(1, TraceText("init")),
                            DoAction(TraceText("frame")), ShowFrame()}),
                     1,
                     {"init", "frame"}});
    // The lines are pairs of _x and _y, one pair a frame. They show the position only; turn and
    // scale do not appear in them.
    cases.push_back({"a clip moved, turned and grown each frame takes the same places",
                     TurningMovie(),
                     8,
                     {"5", "2.5", "6.85", "3.15", "8.7", "3.8", "10.55", "4.45", "12.4", "5.1", "14.25", "5.75", "16.1",
                      "6.4", "17.95", "7.05"}});
    // At 400 twips the em is 20 pixels, so "a" adds 20 and "b" adds 10, giving 30.
    cases.push_back({"an edit text measures its characters with the font the movie embeds",
                     Movie(6, 100, 100, 12, 1,
                           {TwoGlyphFont(1, "KeptFace"), EditText(2, 1, 400, "ab"), PlaceNamed(1, 2, "t"),
                            DoAction(TraceMember("t", "textWidth")), ShowFrame()}),
                     1,
                     {"30"}});
    // The script does s = new Sound(), s.attachSound("snd"), drops the call's result and traces
    // s.duration > 0. Comparing with zero avoids depending on the exact milliseconds; if the
    // export name were lost, nothing would attach and "true" would not be printed.
    cases.push_back({"a sound exported for scripts attaches",
                     Movie(6, 100, 100, 12, 1,
                           {Sound(1), ExportAssets(1, "snd"),
                            DoAction(Join({PushString("s"),
                                           PushNumber(0),
                                           PushString("Sound"),
                                           NewObject(),
                                           SetVariable(),
                                           PushString("snd"),
                                           PushNumber(1),
                                           PushString("s"),
                                           GetVariable(),
                                           PushString("attachSound"),
                                           CallMethod(),
                                           {0x17},
                                           PushString("s"),
                                           GetVariable(),
                                           PushString("duration"),
                                           GetMember(),
                                           PushNumber(0),
                                           {0x67},
                                           Trace()})),
                            ShowFrame()}),
                     1,
                     {"true"}});
    return cases;
}

} // namespace

TEST(SwfRebuildFidelityInThePlayer, EachHandMadeMoviePlaysAsTheOriginalDid) {
    TempFolderForTest folder;
    const std::vector<Case> cases = Cases();
    std::vector<PlayRequest> requests;
    for (size_t k = 0; k < cases.size(); ++k) {
        // Files are named by index because the case names are whole sentences, meant for failure
        // messages.
        const fs::path original = Write(folder.Path() / ("case" + std::to_string(k) + ".swf"), cases[k].movie);
        const fs::path rebuilt = folder.Path() / ("case" + std::to_string(k) + "-rebuilt.swf");
        std::string problem;
        // A failed rebuild is recorded without stopping, and its request is still queued, which
        // keeps two results for every case.
        EXPECT_EQ(RebuildSwfFile(original.string(), rebuilt.string(), problem), 1) << cases[k].name << ": " << problem;
        for (const fs::path& swf : {original, rebuilt}) {
            PlayRequest request;
            request.swf = swf;
            request.frames = cases[k].frames;
            request.screenshot = false;
            requests.push_back(request);
        }
    }
    const std::vector<PlayResult> results = quarnel::player::PlayAll(requests, 6);
    // This has to stop the test, since the loop below indexes two results per case without
    // checking.
    ASSERT_EQ(results.size(), 2 * cases.size());
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].name);
        const PlayResult& original = results[2 * k];
        const PlayResult& rebuilt = results[2 * k + 1];
        // A movie that did not play ends the whole test here, so later cases go uncompared.
        ASSERT_TRUE(original.Played()) << original.error;
        EXPECT_EQ(original.traces, cases[k].traces);
        ASSERT_TRUE(rebuilt.Played()) << rebuilt.error;
        // Compared with what the original really printed, not the table, so a wrong expected line
        // fails only the check above.
        EXPECT_EQ(rebuilt.traces, original.traces);
    }
}
