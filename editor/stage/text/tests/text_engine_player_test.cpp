// Texts laid out by the engine, saved, built with quarnel-tool build and played in the real player: the
// glyphs show where the engine put them.
#include "editor/stage/text/text_editor.h"

#include "editor/document/builder/tests/fixture_projects.h"
#include "editor/stage/text/tests/text_test_support.h"
#include "model/text_element.h"
#include "platform/tests/temp_folder.h"
#include "tests/player/player_harness.h"
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace fs = std::filesystem;
using build_fixtures::FixtureMovie;
using quarnel::player::Color;
using text_test::FakeTextPane;

// Full blocks fill their cell, so the ink of a text of blocks is the union of its glyphs' boxes.
constexpr const char* kBlock = "\u2588";

struct Box {
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    void Take(double x, double y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
};

// The glyph boxes of the runs of one line, on the stage, as the engine placed them.
Box InkOfRuns(const CTextElement& text, size_t first, size_t end, double x, double y) {
    Box box;
    for (size_t k = first; k < end; ++k) {
        const CTextRun& run = *text.m_runs[k];
        for (const CPoint2D& p : run.m_pathPoints)
            box.Take(x + run.m_x + p.x, y + run.m_y + p.y);
    }
    return box;
}

// The pixels of about the colour in a region of the screenshot, as a box of pixel edges.
Box InkInPlayer(const quarnel::player::Image& image, int left, int top, int right, int bottom, Color want) {
    Box box;
    for (int y = std::max(top, 0); y < std::min(bottom, image.height); ++y)
        for (int x = std::max(left, 0); x < std::min(right, image.width); ++x) {
            const Color c = image.At(x, y);
            if (std::abs(c.r - want.r) < 60 && std::abs(c.g - want.g) < 60 && std::abs(c.b - want.b) < 60) {
                box.Take(x, y);
                box.Take(x + 1, y + 1);
            }
        }
    return box;
}

// A text typed into the engine with the pane's format, in a box of the width: each piece in its colour.
int32_t TypedText(FixtureMovie& f, int32_t type, const std::vector<std::pair<std::string, int>>& pieces, int32_t width,
                  int alignmentFlag) {
    FakeTextPane pane;
    pane.controls.typeIndex = type;
    pane.controls.size = 30;
    pane.controls.alignmentFlag = alignmentFlag;
    auto text = std::make_unique<CTextElement>();
    text->m_textType = type;
    text->m_fontName = text_test::kSans;
    text->m_fontWeight = 400;
    text->m_fontSize = 30;
    text->m_colour = pieces.front().second;
    text->m_alignment = alignmentFlag == 3 ? 4 : alignmentFlag;
    text->m_embeddedChars = kBlock;
    {
        CTextEditor editor;
        editor.SetBox(0, 0, width, 20);
        editor.Attach(text.get(), nullptr);
        editor.SetTextType(type);
        for (const auto& [characters, colour] : pieces) {
            pane.controls.colour = colour;
            for (char16_t c : quarnel::Utf8ToUtf16(characters))
                editor.OnChar(c);
        }
        text->m_left = editor.BoxLeft();
        text->m_top = editor.BoxTop();
        text->m_right = editor.BoxRight();
        text->m_bottom = editor.BoxBottom();
    }
    return f.Movie().AddLibraryObject(std::move(text));
}

std::string Blocks(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += kBlock;
    return s;
}

Color ColorOf(int colourRef) {
    return {uint8_t(colourRef), uint8_t(colourRef >> 8), uint8_t(colourRef >> 16), 255};
}

constexpr int kRed = 0x0000FF, kGreen = 0x00A000, kBlue = 0xFF0000;

TEST(TextEngineInThePlayer, BuiltTextsShowTheirGlyphsWhereTheEngineLaidThemOut) {
    const fs::path tool = fs::path(QUARNEL_PROGRAM_DIR) / "quarnel-tool";
    if (!fs::exists(tool))
        GTEST_SKIP() << "quarnel-tool is not built";
    TempFolderForTest folder;
    const fs::path project = folder.Path() / "texts.qnp", swf = folder.Path() / "texts.swf";
    struct Placed {
        const char* what;
        int32_t id;
        double x, y;
    };
    std::vector<Placed> placed;
    std::vector<std::unique_ptr<CTextElement>> copies;
    {
        FixtureMovie f(400, 300);
        CTimeline* scene = f.Scene();
        CFrame* frame = FixtureMovie::Layer(scene)->GetFrame(1);
        // Six blocks wrapped in a box of four, a break and one block; each line in a colour of its own.
        placed.push_back({"static text",
                          TypedText(f, 0, {{Blocks(3), kRed}, {Blocks(3) + "\r", kGreen}, {Blocks(1), kBlue}}, 90, 1),
                          20, 20});
        placed.push_back(
            {"centred static text", TypedText(f, 0, {{Blocks(3) + "\r", kRed}, {Blocks(1), kBlue}}, 150, 2), 200, 20});
        placed.push_back({"dynamic text", TypedText(f, 1, {{Blocks(4), kGreen}}, 90, 1), 20, 170});
        for (const Placed& p : placed) {
            f.Place(scene, frame, ElementKind::Text, p.id, p.x, p.y);
            copies.push_back(f.Movie().FindLibraryObject(p.id)->Clone());
        }
        f.Save(project);
    }
    const quarnel::test::ToolRun run =
        quarnel::test::RunTool("build " + quarnel::test::Quoted(project) + " " + quarnel::test::Quoted(swf));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    quarnel::player::PlayRequest request;
    request.swf = swf;
    const quarnel::player::PlayResult result = quarnel::player::Play(request);
    ASSERT_TRUE(result.Played()) << result.error;
    for (const std::string& problem : result.problems)
        ADD_FAILURE() << problem;

    for (size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        CTextElement& text = *copies[i];
        CTextEditor lines(text);
        lines.LayoutLines();
        for (int32_t l = 0; l < lines.GetLineCount(); ++l) {
            const CTextLine& line = *lines.GetLine(l);
            size_t end = line.m_firstRun + size_t(line.m_runCount);
            if (text.m_runs[end - 1]->IsLineBreak())
                --end;
            const Box want = InkOfRuns(text, line.m_firstRun, end, p.x, p.y);

            const Color colour = ColorOf(text.m_runs[line.m_firstRun]->m_colour);
            // The line's row through its middle, and the ink of its colour around it.
            const int middle = int((want.top + want.bottom) / 2);
            const Box row =
                InkInPlayer(result.screenshot, int(p.x) - 5, middle, int(p.x) + text.m_right + 5, middle + 1, colour);
            const Box ink = InkInPlayer(result.screenshot, int(p.x) - 5, int(p.y) - 5, int(p.x) + text.m_right + 5,
                                        int(p.y) + text.m_bottom + 10, colour);
            SCOPED_TRACE(testing::Message()
                         << p.what << ", line " << l << ": the engine's glyphs " << want.left << " " << want.top << " "
                         << want.right << " " << want.bottom << ", the player's row " << row.left << " " << row.right
                         << ", ink " << ink.left << " " << ink.top << " " << ink.right << " " << ink.bottom);
            // Across: the same pixels, whatever the alignment and the wrapping. The player lays an edit text
            // out itself, with advances a fraction of a pixel narrower than the engine's whole pixels plus one,
            // so there only where its lines begin, and their ends within a pixel for each character.
            EXPECT_NEAR(row.left, want.left, 1.0);
            const double perCharacter = text.m_textType == TextType::Static ? 0.0 : 1.0;
            EXPECT_NEAR(row.right, want.right, 1.0 + perCharacter * double(end - line.m_firstRun));
            // Down: the player's static-text records put each line about 2 pixels higher than the engine (a
            // baseline of size - 1 against line gap + ascent + 2); its edit texts step by the font size, the
            // engine by the size and the font's line gap, so only the first line of one is compared.
            if (text.m_textType == TextType::Static) {
                EXPECT_NEAR((ink.top + ink.bottom) / 2, (want.top + want.bottom) / 2, 3.0);
            } else if (l == 0) {
                EXPECT_NEAR(ink.top, want.top, 3.0);
            }
        }
    }
}

} // namespace
