// Linear, radial and bitmap fills chosen in the stroke and fill pane, through the stage's own setters, on
// three selected rectangles: the movie built with quarnel-tool shows them in the real player.
#include "editor/document/builder/tests/fixture_projects.h"
#include "editor/panels/stroke_fill_pane.h"
#include "editor/panels/tests/stroke_fill_fakes.h"
#include "editor/stage/operations/current_objects.h"
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/geometry.h"
#include "model/instance.h"
#include "model/shape_element.h"
#include "model/timeline.h"
#include "platform/tests/temp_folder.h"
#include "tests/player/picture_match.h"
#include "tests/player/player_harness.h"
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

namespace {

using build_fixtures::FixtureMovie;
using build_fixtures::Rgb;
using namespace ShapePane;

TEST(StrokeFillPaneInThePlayer, LinearRadialAndBitmapFillsShow) {
    namespace fs = std::filesystem;
    if (!fs::exists(fs::path(QUARNEL_PROGRAM_DIR) / "quarnel-tool"))
        GTEST_SKIP() << "quarnel-tool is not built";
    TempFolderForTest folder;
    FixtureMovie f{300, 100};
    CTimeline* scene = f.Scene();
    f.Picture(20, 20, 0xFFFF0000, 0xFF00FF00);
    // One rectangle per layer: a layer's frame shows one element.
    std::vector<CInstance*> placed;
    for (int i = 0; i < 3; ++i)
        placed.push_back(f.Place(scene, (i == 0 ? FixtureMovie::Layer(scene) : f.AddLayer(scene))->GetFrame(1),
                                 ElementKind::Shape, f.RectShape(80, 80, f.SolidFill(Rgb(0, 0, 255))), 50 + 100 * i,
                                 50));
    SetCurrentMovie(&f.Movie());
    ShowFrame(1, false, nullptr);

    FakeShapeView view;
    std::unique_ptr<IShapePaneOps> ops = MakeStageShapePaneOps();
    CShapeCore pane(view, *ops);
    pane.InitDefaultStyle(); // red to white
    for (int i = 0; i < 3; ++i) {
        CSelectionItem entry;
        entry.m_layerId = placed[size_t(i)]->m_layerId;
        entry.m_frameNumber = 1;
        entry.m_instanceId = placed[size_t(i)]->m_instanceId;
        entry.m_primary = true;
        scene->m_selection = {entry};
        pane.SetStroke(0, 0, 100);
        pane.SetSolidFill(Rgb(0, 0, 255), 100);
        pane.StoreStyle();
        view.kind = i == 0 ? kLinear : i == 1 ? kRadial : kBitmap;
        pane.OnFillKindSelected();
    }
    scene->m_selection.clear();
    for (int i = 0; i < 3; ++i) {
        const CShapeElement* shape = f.Movie().FindShape(placed[size_t(i)]->FirstElementId());
        const CFillStyle* fill = f.Movie().m_fillStyles.GetFillStyle(shape->m_fillStyleId);
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->m_type, i == 0   ? FillType::LinearGradient
                                : i == 1 ? FillType::RadialGradient
                                         : FillType::Bitmap);
    }

    const fs::path project = folder.Path() / "fills.qnp", swf = folder.Path() / "fills.swf";
    f.Save(project);
    GetEditorState().SetMovie(nullptr);
    const quarnel::test::ToolRun run =
        quarnel::test::RunTool("build " + quarnel::test::Quoted(project) + " " + quarnel::test::Quoted(swf));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<quarnel::player::PlayRequest> requests(1);
    requests[0].swf = swf;
    const auto results = quarnel::player::PlayAll(requests);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].Played()) << results[0].error;
    const auto& shot = results[0].screenshot;
    const auto expect = [&](int x, int y, quarnel::player::Color colour, int tolerance, const char* what) {
        const quarnel::player::Color c = shot.At(x, y);
        EXPECT_TRUE(quarnel::player::NearColor(c, colour, tolerance))
            << what << " at " << x << "," << y << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
    };
    // Linear: red at the left edge to white at the right.
    expect(13, 50, {255, 10, 10, 255}, 20, "linear left");
    expect(87, 50, {255, 245, 245, 255}, 20, "linear right");
    expect(50, 50, {255, 128, 128, 255}, 24, "linear middle");
    // Radial: red at the centre, white towards the corners.
    expect(150, 50, {255, 0, 0, 255}, 20, "radial centre");
    expect(113, 13, {255, 255, 255, 255}, 30, "radial corner");
    // Bitmap: the picture stretched over the rectangle, red on the left and green on the right.
    expect(225, 50, {255, 0, 0, 255}, 20, "bitmap left");
    expect(275, 50, {0, 255, 0, 255}, 20, "bitmap right");
}

} // namespace
