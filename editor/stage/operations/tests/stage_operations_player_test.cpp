// Projects made by the editing operations, built with quarnel-tool and played in the real player (both in one
// browser): the whole frame is the stage's picture, and at chosen pixels the player shows what the stage
// draws there. The element factory's project has every shape kind, a glyph with a hole, a
// dropped picture, an animated GIF's clip and a graphic symbol; the Transform panel's and match size's has
// turned, skewed, quarter-turned, mirrored and size-matched elements, checked at the elements' corners
// where the stage computes them.
#include "editor/document/project_header.h"
#include "editor/stage/operations/arrange_ops.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/item_factory.h"
#include "editor/stage/operations/picture_factory.h"
#include "editor/stage/operations/selection_geometry.h"
#include "editor/stage/operations/shape_factory.h"
#include "editor/stage/operations/tests/gif_writer.h"
#include "editor/stage/operations/tests/transform_fixture.h"
#include "editor/stage/operations/transform_panel.h"
#include "model/bitmap_element.h"
#include "model/geometry.h"
#include "model/scene_render.h"
#include "platform/tests/temp_folder.h"
#include "tests/player/picture_match.h"
#include "tests/support/tool_run.h"

#include <functional>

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

Color RenderedAt(const quarnel::PixelBuffer& image, int x, int y) {
    return quarnel::player::DrawnAt(image, x, y);
}

bool Near(const Color& a, const Color& b, int tolerance = quarnel::player::kPictureTolerance) {
    return quarnel::player::NearColor(a, b, tolerance);
}

struct Check {
    std::string what;
    int x, y;
    Color colour;
};

// A project built into a movie, with the pixels to check and the stage's own picture of its frame 1.
struct BuiltMovie {
    fs::path swf;
    std::vector<Check> checks;
    quarnel::PixelBuffer stage;
};

class StageOperationsPlayerTest : public OpsTest {
protected:
    void SetUp() override {
        OpsTest::SetUp();
        if (!fs::exists(fs::path(QUARNEL_PROGRAM_DIR) / "quarnel-tool"))
            GTEST_SKIP() << "quarnel-tool is not built";
        M().m_stageWidth = 400;
        M().m_stageHeight = 300;
    }
    // The current fill for the next shapes; the selection is cleared first, as the fill goes to it too.
    void Fill(uint32_t colour) {
        ClearTimelineSelection();
        GetEditorState().SetFill(1, colour, 100, 0, nullptr, nullptr, 0, false);
    }
    // The current movie saved as a project and built into a movie of that name.
    void Build(const std::string& name, BuiltMovie& built) {
        const fs::path project = folder.Path() / (name + ".qnp");
        built.swf = folder.Path() / (name + ".swf");
        {
            quarnel::Archive ar(quarnel::Archive::Mode::Store, project);
            WriteProject(ar, M());
            ar.Close();
        }
        const quarnel::test::ToolRun run =
            quarnel::test::RunTool("build " + quarnel::test::Quoted(project) + " " + quarnel::test::Quoted(built.swf));
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    // The stage's picture at every check.
    static void CheckStage(const BuiltMovie& built) {
        for (const Check& c : built.checks)
            EXPECT_TRUE(Near(RenderedAt(built.stage, c.x, c.y), c.colour, 8)) << "the stage at " << c.what;
    }
    void MakeElements(BuiltMovie& built);
    void MakeTransforms(BuiltMovie& built);
    // The frame shown and the instances selected, the first current.
    void Select(const std::vector<CInstance*>& instances) {
        ShowFrame(1, false, nullptr);
        CTimeline& timeline = *GetCurrentTimeline();
        timeline.m_selection.clear();
        for (const CInstance* i : instances) {
            CSelectionItem entry;
            entry.m_layerId = i->m_layerId;
            entry.m_frameNumber = i->m_frameNumber;
            entry.m_instanceId = i->m_instanceId;
            entry.m_primary = timeline.m_selection.empty();
            timeline.m_selection.push_back(entry);
        }
    }
    // Model point of a stage pixel.
    static double X(double x) { return kOriginX + x; }
    static double Y(double y) { return kOriginY + y; }

    TempFolderForTest folder;
    RecordingUndoHistory history;
};

void StageOperationsPlayerTest::MakeElements(BuiltMovie& built) {
    std::vector<Check>& checks = built.checks;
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

    built.stage = RenderSceneFrame(M(), 0, 1);
    const quarnel::PixelBuffer& stage = built.stage;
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
    CheckStage(built);
    Build("elements", built);
}

void StageOperationsPlayerTest::MakeTransforms(BuiltMovie& built) {
    GetEditorState().SetStroke(0, 0.0f, 0, 100, false);
    // The panel applied to one element, each value as the panel would pass it.
    auto apply = [&](CInstance* instance, const std::function<void(TransformPanelValues&)>& change) {
        Select({instance});
        TransformValues v;
        ASSERT_TRUE(GetSelectionTransformValues(GetSelection(), v));
        TransformPanelValues p = PanelShowing(v);
        change(p);
        ApplyTransformToSelection(p);
    };
    Fill(kRed);
    CInstance* turned = CreateRectangleShape(X(40), Y(55), X(100), Y(85), kDrawAsShape);
    apply(turned, [](TransformPanelValues& p) {
        p.angleLink = true;
        p.angleX = 30;
    });
    Fill(kGreen);
    CInstance* skewed = CreateRectangleShape(X(170), Y(55), X(230), Y(85), kDrawAsShape);
    apply(skewed, [](TransformPanelValues& p) { p.angleX = 20; });
    Fill(kBlue);
    CInstance* quarter = CreateRectangleShape(X(300), Y(55), X(360), Y(85), kDrawAsShape);
    apply(quarter, [](TransformPanelValues& p) {
        p.angleLink = true;
        p.angleX = p.angleY = 90;
    });
    // A picture (left half red, right half blue) with its X axis turned half round: mirrored.
    const int32_t imageId = M().AddImage(NewBitmapElementFromImage(render_fixture::TwoColourImage(60, 30)));
    ASSERT_EQ(PlaceLibraryItemOnStage(imageId, ElementKind::Image, 70, 200, nullptr), 1);
    CInstance* mirrored = GetCurrentLayer()->GetFirstElement();
    apply(mirrored, [](TransformPanelValues& p) { p.angleX = 180; });
    // A 40 x 20 rectangle matched to an 80 x 40 one.
    Fill(kYellow);
    CInstance* reference = CreateRectangleShape(X(160), Y(180), X(240), Y(220), kDrawAsShape);
    Fill(kMagenta);
    CInstance* matched = CreateRectangleShape(X(310), Y(190), X(350), Y(210), kDrawAsShape);
    Select({reference, matched});
    MatchSelectionSize(kMatchBoth);
    ASSERT_FALSE(HasFatalFailure());

    // Each element's corners as the stage computes them: 8 pixels in towards the middle the element's
    // colour (the picture's by the half its corner is in), 5 pixels out the background.
    ShowFrame(1, false, nullptr);
    const struct {
        const char* name;
        CInstance* instance;
        uint32_t colours[4];
    } elements[] = {
        {"turned", turned, {kRed, kRed, kRed, kRed}},
        {"skewed", skewed, {kGreen, kGreen, kGreen, kGreen}},
        {"quarter-turned", quarter, {kBlue, kBlue, kBlue, kBlue}},
        {"mirrored", mirrored, {kRed, kBlue, kBlue, kRed}},
        {"size-matched", matched, {kMagenta, kMagenta, kMagenta, kMagenta}},
    };
    for (const auto& e : elements) {
        const CContourSet* set =
            GetCurrentTimeline()->FindDisplayItem(e.instance->m_layerId, 1, e.instance->m_instanceId);
        ASSERT_TRUE(set) << e.name;
        double xs[5], ys[5];
        TransformedCorners(*set, xs, ys);
        double cx = 0, cy = 0;
        for (int k = 0; k < 4; ++k) {
            xs[k] += e.instance->m_positionX - kOriginX;
            ys[k] += e.instance->m_positionY - kOriginY;
            cx += xs[k] / 4;
            cy += ys[k] / 4;
        }
        for (int k = 0; k < 4; ++k) {
            const double dx = cx - xs[k], dy = cy - ys[k], length = std::hypot(dx, dy);
            const std::string corner = std::string(e.name) + " corner " + std::to_string(k);
            built.checks.push_back({corner + " inside", int(std::floor(xs[k] + 8 * dx / length)),
                                    int(std::floor(ys[k] + 8 * dy / length)), Shown(e.colours[k])});
            built.checks.push_back({corner + " outside", int(std::floor(xs[k] - 5 * dx / length)),
                                    int(std::floor(ys[k] - 5 * dy / length)), Shown(0xFFFFFF)});
        }
    }
    // The matched element has the reference's size.
    TransformValues v;
    Select({matched});
    ASSERT_TRUE(GetSelectionTransformValues(GetSelection(), v));
    EXPECT_NEAR(v.width, 80, 1e-9);
    EXPECT_NEAR(v.height, 40, 1e-9);
    built.stage = RenderSceneFrame(M(), 0, 1);
    CheckStage(built);
    Build("transforms", built);
}

TEST_F(StageOperationsPlayerTest, ProjectsShowTheStagesPicture) {
    BuiltMovie elements, transforms;
    MakeElements(elements);
    ASSERT_FALSE(HasFatalFailure());
    // The second project in a movie of its own.
    f = render_fixture::Movie(400, 300);
    GetEditorState().SetMovie(f.movie.get());
    MakeTransforms(transforms);
    ASSERT_FALSE(HasFatalFailure());

    std::vector<quarnel::player::PlayRequest> requests(2);
    requests[0].swf = elements.swf;
    requests[1].swf = transforms.swf;
    const std::vector<quarnel::player::PlayResult> results = quarnel::player::PlayAll(requests, 2);
    ASSERT_EQ(results.size(), 2u);
    const BuiltMovie* built[] = {&elements, &transforms};
    for (size_t m = 0; m < 2; ++m) {
        const quarnel::player::PlayResult& result = results[m];
        ASSERT_TRUE(result.Played()) << result.error;
        for (const std::string& problem : result.problems)
            ADD_FAILURE() << problem;
        // The whole frame is the stage's picture, not only the chosen pixels.
        quarnel::player::ExpectSamePicture(built[m]->stage, result, m == 0 ? "elements" : "transforms");
        for (const Check& c : built[m]->checks) {
            const Color got = result.screenshot.At(c.x, c.y), want = RenderedAt(built[m]->stage, c.x, c.y);
            EXPECT_TRUE(Near(got, want)) << c.what << " at " << c.x << "," << c.y << ": the player shows " << int(got.r)
                                         << "," << int(got.g) << "," << int(got.b) << ", the stage " << int(want.r)
                                         << "," << int(want.g) << "," << int(want.b);
        }
    }
}

} // namespace
