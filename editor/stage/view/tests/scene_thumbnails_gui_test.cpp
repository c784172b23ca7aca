// A project of two scenes opened in the real stage under Xvfb: its activation draws a thumbnail of each
// scene, and closing the document takes the files away.
#include "editor/document/builder/tests/fixture_projects.h"
#include "editor/frames/movie_document.h"
#include "editor/shell/panel_registry.h"
#include "editor/shell/tests/app_test_support.h"
#include "editor/stage/windows/wx_draw_view.h"
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "model/timeline.h"
#include "platform/image_codec.h"

namespace {

namespace fs = std::filesystem;
using build_fixtures::FixtureMovie;
using build_fixtures::Rgb;

class SceneThumbnailWindowTest : public AppTest {
protected:
    // As a fixture member it is constructed before the test body runs, so the maker is in place
    // before the application starts and the stage pane is a real CDrawView.
    ScopedPanelFactory m_stageMaker{FrameViews::kStage, [](wxWindow* parent, wxDocument* document) -> wxWindow* {
                                        return new CDrawView(parent, document);
                                    }};
};

// Reads the file anew on each call. Fractional coordinates are cut towards zero, and a picture
// without frames throws at at(0).
quarnel::Rgba PixelOf(const std::string& path, double x, double y) {
    const quarnel::DecodedImage image = quarnel::DecodeImageFile(path);
    const quarnel::Image& picture = image.frames.at(0).image;
    return quarnel::UnpackArgb(picture.Row(int(y))[int(x)]);
}

TEST_F(SceneThumbnailWindowTest, OpeningATwoSceneProjectLeavesAThumbnailOfEachScene) {
    const fs::path project = Root() / "two scenes.qnp";
    {
        // The fixture lives only in this block, so the document opened later comes from the saved
        // file.
        FixtureMovie fixture(200, 150, Rgb(255, 255, 255));
        CTimeline* first = fixture.Scene(0);
        CTimeline* second = fixture.AddScene("Second");
        const int32_t red = fixture.RectShape(40, 40, fixture.SolidFill(Rgb(255, 0, 0)));
        const int32_t blue = fixture.RectShape(40, 40, fixture.SolidFill(Rgb(0, 0, 255)));
        // Shapes are placed by their centre: this square covers 20 to 60 both ways, the other 130
        // to 170 by 80 to 120. They don't overlap, so each centre must be white in the other
        // scene's picture.
        fixture.Place(first, first->m_layers.at(0)->GetFrame(1), 1, red, 40, 40);
        fixture.Place(second, second->m_layers.at(0)->GetFrame(1), 1, blue, 150, 100);
        fixture.Save(project);
    }
    ASSERT_TRUE(App().InitInstance({}));
    App().GetDocManager()->CloseDocuments(true);
    Frame().SetSize(1200, 900);
    guitest::Yield(50);
    auto* doc = dynamic_cast<CUntitledDoc*>(App().OpenDocumentFile(project.string()));
    ASSERT_NE(doc, nullptr);
    CMovieModel* movie = doc->GetMovie();
    auto* stage = dynamic_cast<CDrawView*>(doc->GetFirstView()->GetFrame()->FindWindow("CDrawView"));
    ASSERT_NE(stage, nullptr);
    const int32_t firstId = movie->m_scenes.at(0)->m_id, secondId = movie->m_scenes.at(1)->m_id;
    // Thumbnails appear while events run, so the map is fetched again on each try. Both scene ids
    // must be there before at() is used on them below.
    ASSERT_TRUE(guitest::WaitFor([&] {
        const SceneThumbnailMap map = stage->GetThumbnailMap();
        auto found = map.find(movie->m_registryNumber);
        return found != map.end() && found->second.count(firstId) && found->second.count(secondId);
    }));
    guitest::SaveScreenshot(stage, "scene_thumbnails_stage");

    const auto scenes = stage->GetThumbnailMap().at(movie->m_registryNumber);
    // The probes scale with the current scene's zoom: at 0.5 the picture is 100 wide and the
    // centres fall on (20, 20) and (75, 50).
    const double zoom = GetCurrentTimeline()->GetViewTransform().zoom;
    // Copied as strings because they are still needed once the document and its stage are gone.
    const std::string firstPath = scenes.at(firstId).path, secondPath = scenes.at(secondId).path;
    EXPECT_EQ(scenes.at(secondId).sceneName, "Second");
    const quarnel::DecodedImage image = quarnel::DecodeImageFile(firstPath);
    EXPECT_EQ(image.frames.at(0).image.Width(), int(200 * zoom));
    // Each scene's square in its colour where its position puts it, the white stage elsewhere.
    const quarnel::Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    EXPECT_EQ(PixelOf(firstPath, 40 * zoom, 40 * zoom), red);
    EXPECT_EQ(PixelOf(firstPath, 150 * zoom, 100 * zoom), white);
    EXPECT_EQ(PixelOf(secondPath, 150 * zoom, 100 * zoom), blue);
    EXPECT_EQ(PixelOf(secondPath, 40 * zoom, 40 * zoom), white);
    guitest::SaveScreenshot(stage, "scene_thumbnails_after");

    // The stage goes with its document, and its files with it.
    doc->Modify(false);
    // With the modified flag cleared, closing does not stop to ask about saving. Don't use doc,
    // movie or stage after this.
    ASSERT_TRUE(App().GetDocManager()->CloseDocuments(true));
    // wxWidgets may put off destroying windows until events run, so the files are checked only
    // after this pause.
    guitest::Yield(100);
    EXPECT_FALSE(fs::exists(firstPath));
    EXPECT_FALSE(fs::exists(secondPath));
}

} // namespace
