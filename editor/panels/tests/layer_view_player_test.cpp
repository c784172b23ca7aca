// A layer moved under a mask by the layer list, built into a movie and played in the real player.
#include "editor/document/builder/movie_builder.h"
#include "editor/document/builder/tests/fixture_projects.h"
#include "editor/panels/layer_view_core.h"
#include "editor/stage/operations/current_objects.h"
#include "model/editor_state.h"
#include "platform/tests/temp_folder.h"
#include "tests/player/player_harness.h"

#include <gtest/gtest.h>

namespace {

using build_fixtures::FixtureMovie;
using build_fixtures::Rgb;
using quarnel::player::Color;

// Host for the layer list without a window: redraws do nothing, and it reports that no timeline is
// shown and that no stage edit begins, so the move below works on the movie alone.
class NoWindow : public ILayerViewHost {
public:
    void RedrawList() override {}
    bool IsTimelineShown() const override { return false; }
    bool BeginStageEdit(int) override { return false; }
    void EndStageEdit() override {}
};

// Limits instead of exact values, so slight deviations in the rendered pixel still pass. The
// mask's own green fails on both blue and green, so a mask drawn as a plain shape would not count
// as blue.
bool IsBlue(Color c) {
    return c.b > 200 && c.r < 60 && c.g < 60;
}

bool IsWhite(Color c) {
    return c.r > 220 && c.g > 220 && c.b > 220;
}

// Every square sits at the same point of frame 1, (50, 50), so the squares share one centre and
// differ in reach only.
void Square(FixtureMovie& f, CTimeline* scene, CLayer* layer, double size, uint32_t rgb) {
    f.Place(scene, layer->GetFrame(1), ElementKind::Shape, f.RectShape(size, size, f.SolidFill(rgb)), 50, 50);
}

TEST(LayerListInThePlayer, ALayerMovedUnderAMaskShowsOnlyThroughIt) {
    TempFolderForTest folder;
    const std::filesystem::path before = folder.Path() / "before.swf", after = folder.Path() / "after.swf";
    FixtureMovie f{100, 100};
    CTimeline* scene = f.Scene();
    // Top to bottom: a blue square, then the mask (a small green square over its middle).
    CLayer* mask = FixtureMovie::Layer(scene);
    mask->m_kind = LayerKind::Mask;
    Square(f, scene, mask, 20, Rgb(0, 255, 0));
    CLayer* picture = f.AddLayer(scene);
    Square(f, scene, picture, 80, Rgb(0, 0, 255));
    SetCurrentMovie(&f.Movie());
    // Writes the movie as it stands at the moment of the call; one lambda therefore gives the
    // files from before and after the move.
    auto build = [&](const std::filesystem::path& swf) {
        CMovieBuilder builder(&f.Movie(), nullptr);
        builder.BuildMovie();
        ASSERT_EQ(builder.WriteSwf(swf.string()), 1);
    };
    build(before);

    NoWindow window;
    LayerViewCore list(window);
    // The dragged layer and its target have to be set before MoveDraggedLayer, which takes no
    // arguments of its own.
    list.SetDropTarget(picture, mask, false);
    ASSERT_TRUE(list.MoveDraggedLayer());
    ASSERT_EQ(scene->m_layers[1].get(), picture);
    EXPECT_EQ(picture->m_kind, LayerKind::Masked);
    EXPECT_EQ(picture->m_maskId, mask->m_id);
    build(after);
    // The movie belongs to the fixture in this test, so the editor state must not keep pointing at
    // it.
    GetEditorState().SetMovie(nullptr);

    std::vector<quarnel::player::PlayRequest> requests(2);
    requests[0].swf = before;
    requests[1].swf = after;
    const auto results = quarnel::player::PlayAll(requests);
    ASSERT_EQ(results.size(), 2u);
    ASSERT_TRUE(results[0].Played()) << results[0].error;
    ASSERT_TRUE(results[1].Played()) << results[1].error;
    EXPECT_TRUE(IsBlue(results[0].screenshot.At(50, 50)));
    // The point (25, 25) lies in the blue square, which spans 10 to 90, but outside the mask,
    // which spans 40 to 60.
    EXPECT_TRUE(IsBlue(results[0].screenshot.At(25, 25))) << "above the mask: all of the square";
    EXPECT_TRUE(IsBlue(results[1].screenshot.At(50, 50))) << "through the mask";
    EXPECT_TRUE(IsWhite(results[1].screenshot.At(25, 25))) << "outside the mask";
}

} // namespace
