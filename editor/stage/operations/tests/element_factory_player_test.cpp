// A project made by the element factory (every shape kind, a glyph with a hole, a dropped picture, an
// animated GIF's clip and a graphic symbol), built with quarnel-tool and played in the real player: at
// chosen pixels it shows what the stage draws.
#include "editor/document/project_header.h"
#include "editor/stage/operations/item_factory.h"
#include "editor/stage/operations/picture_factory.h"
#include "editor/stage/operations/shape_factory.h"
#include "editor/stage/operations/tests/gif_writer.h"
#include "editor/stage/operations/tests/ops_fakes.h"
#include "model/bitmap_element.h"
#include "model/scene_render.h"
#include "platform/tests/temp_folder.h"
#include "tests/player/player_harness.h"
#include "tests/support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using quarnel::player::Color;
using render_fixture::kOriginX;
using render_fixture::kOriginY;

// COLORREF words (red in the low byte) and the colours the player shows for them.
constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00C000, kBlue = 0xFF0000, kMagenta = 0xFF00FF, kYellow = 0x00FFFF;

Color Shown(uint32_t colour) {
    return {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), 255};
}

bool Near(const Color& a, const Color& b, int tolerance = 24) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

Color RenderedAt(const quarnel::PixelBuffer& image, int x, int y) {
    const quarnel::Rgba p = image.PixelRgba(x, y);
    return {p.r, p.g, p.b, p.a};
}

class ElementFactoryPlayerTest : public OpsTest {
protected:
    void SetUp() override {
        OpsTest::SetUp();
        if (!fs::exists(fs::path(QUARNEL_PROGRAM_DIR) / "quarnel-tool"))
            GTEST_SKIP() << "quarnel-tool is not built";
        M().m_stageWidth = 400;
        M().m_stageHeight = 300;
    }
    void Fill(uint32_t colour) { GetEditorState().SetFill(1, colour, 100, 0, nullptr, nullptr, 0, false); }
    void Save(const fs::path& path) {
        quarnel::Archive ar(quarnel::Archive::Mode::Store, path);
        ProjectHeader::Write(ar);
        M().Serialize(ar, 0);
        ar.Close();
    }
    // Model point of a stage pixel.
    static double X(double x) { return kOriginX + x; }
    static double Y(double y) { return kOriginY + y; }

    TempFolderForTest folder;
    RecordingUndoHistory history;
};

TEST_F(ElementFactoryPlayerTest, ProjectOfEveryElementShowsTheStagesPicture) {
    struct Check {
        const char* what;
        int x, y;
        Color colour;
    };
    std::vector<Check> checks;
    const Color white = Shown(0xFFFFFF), black = Shown(0);

    // Shapes: a line drawn in a 4-wide black stroke, then filled shapes without a stroke.
    GetEditorState().SetStroke(1, 4.0f, 0x000000, 100, false);
    ASSERT_TRUE(CreateLineShape(X(20), Y(20), X(120), Y(20), kDrawAsShape));
    checks.push_back({"line", 70, 20, black});
    GetEditorState().SetStroke(0, 0.0f, 0, 100, false);
    Fill(kRed);
    ASSERT_TRUE(CreateRectangleShape(X(40), Y(40), X(100), Y(80), kDrawAsShape));
    checks.push_back({"rectangle", 70, 60, Shown(kRed)});
    Fill(kGreen);
    ASSERT_TRUE(CreateOvalShape(X(120), Y(40), X(200), Y(100), kDrawAsShape));
    checks.push_back({"oval", 160, 70, Shown(kGreen)});
    checks.push_back({"outside the oval's curve", 123, 43, white});
    Fill(kBlue);
    const std::vector<CPoint2D> triangle = {{X(220), Y(40)}, {X(300), Y(40)}, {X(260), Y(100)}};
    ASSERT_TRUE(CreatePolygonShape(triangle, kDrawAsShape));
    checks.push_back({"polygon", 260, 60, Shown(kBlue)});
    checks.push_back({"beside the polygon", 225, 90, white});
    Fill(kMagenta);
    // Two straight sides and two curved ones bulging outwards.
    const std::vector<CPoint2D> path = {{X(320), Y(40)},  {X(380), Y(40)},  {X(380), Y(40)},
                                        {X(395), Y(70)},  {X(380), Y(100)}, {X(320), Y(100)},
                                        {X(320), Y(100)}, {X(305), Y(70)},  {X(320), Y(40)}};
    ASSERT_TRUE(CreateFreehandShape(path, true, kDrawAsShape));
    checks.push_back({"curved path", 350, 70, Shown(kMagenta)});
    checks.push_back({"inside its curve", 385, 70, Shown(kMagenta)});

    // A glyph with a hole, broken apart from a text at (20, 120).
    CTextRun run("DejaVu Sans", 80);
    run.SetCharacter(u'o');
    run.m_italic = 0;
    ASSERT_TRUE(run.BuildGlyphs());
    CInstance text;
    CInstance* glyph = PlaceOnNewLayer(CreateGlyphInstance(run, text, X(20), Y(120)));
    ASSERT_TRUE(glyph);
    const int glyphX = int(glyph->m_positionX - kOriginX), glyphY = int(glyph->m_positionY - kOriginY);
    checks.push_back({"the glyph's hole", glyphX, glyphY, white});

    // A picture dropped at (150, 140): its left half red, its right half blue.
    const int32_t imageId = M().AddImage(NewBitmapElementFromImage(render_fixture::TwoColourImage(40, 30)));
    ASSERT_EQ(PlaceLibraryItemOnStage(imageId, ElementKind::Image, 150, 140, nullptr), 1);
    checks.push_back({"picture's left half", 140, 140, Shown(kRed)});
    checks.push_back({"picture's right half", 160, 140, Shown(kBlue)});

    // An animated GIF's clip dropped at (250, 140): its first frame (red) shows.
    {
        const fs::path gif = folder.Path() / "anim.gif";
        WriteGif(gif, 20, 20, 2, {50, 50});
        std::vector<std::unique_ptr<CBitmapElement>> list;
        std::vector<int32_t> delays;
        ASSERT_EQ(LoadPictureFile(gif.string(), list, delays), 2);
        std::vector<const CBitmapElement*> pictures;
        for (auto& picture : list) {
            pictures.push_back(picture.get());
            M().AddImage(std::move(picture));
        }
        CTimeline* clip = BuildImageSequenceClip(pictures, M(), delays);
        ASSERT_TRUE(clip);
        auto item = std::make_unique<CInstance>();
        item->m_refs.emplace_back(ElementKind::MovieClip, clip->m_id);
        const int32_t itemId = M().AssignSymbolName(std::move(item));
        ASSERT_EQ(PlaceLibraryItemOnStage(itemId, ElementKind::MovieClip, 250, 140, nullptr), 1);
    }
    checks.push_back({"clip's first picture", 250, 140, Shown(kRed)});

    // A rectangle drawn as a graphic symbol.
    Fill(kYellow);
    ASSERT_TRUE(CreateRectangleShape(X(300), Y(120), X(360), Y(160), kDrawAsGraphic));
    checks.push_back({"graphic symbol", 330, 140, Shown(kYellow)});
    checks.push_back({"background", 200, 250, white});

    const quarnel::PixelBuffer stage = RenderSceneFrame(M(), 0, 1);
    // A pixel of the glyph's ring: the middle of the first run of glyph pixels left of its hole.
    {
        int right = glyphX;
        while (right > 0 && !Near(RenderedAt(stage, right, glyphY), black, 8))
            --right;
        int left = right;
        while (left > 0 && Near(RenderedAt(stage, left - 1, glyphY), black, 8))
            --left;
        ASSERT_GT(right - left, 3) << "no ring left of the glyph's hole";
        checks.push_back({"the glyph's ring", (left + right) / 2, glyphY, black});
    }
    for (const Check& c : checks)
        EXPECT_TRUE(Near(RenderedAt(stage, c.x, c.y), c.colour, 8)) << "the stage at " << c.what;

    const fs::path project = folder.Path() / "elements.qnp", swf = folder.Path() / "elements.swf";
    Save(project);
    const quarnel::test::ToolRun run2 =
        quarnel::test::RunTool("build " + quarnel::test::Quoted(project) + " " + quarnel::test::Quoted(swf));
    ASSERT_EQ(run2.exitCode, 0) << run2.output;
    quarnel::player::PlayRequest request;
    request.swf = swf;
    request.frames = 1;
    const quarnel::player::PlayResult result = quarnel::player::Play(request);
    ASSERT_TRUE(result.Played()) << result.error;
    for (const std::string& problem : result.problems)
        ADD_FAILURE() << problem;
    for (const Check& c : checks) {
        const Color got = result.screenshot.At(c.x, c.y), want = RenderedAt(stage, c.x, c.y);
        EXPECT_TRUE(Near(got, want)) << c.what << " at " << c.x << "," << c.y << ": the player shows " << int(got.r)
                                     << "," << int(got.g) << "," << int(got.b) << ", the stage " << int(want.r) << ","
                                     << int(want.g) << "," << int(want.b);
    }
}

} // namespace
