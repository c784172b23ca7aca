// Project files made through the model, built by the movie builder and played in the real player: the
// picture at chosen frames and pixels.
#include "editor/document/builder/movie_builder.h"

#include "editor/document/builder/tests/fixture_projects.h"
#include "editor/document/project_header.h"
#include "platform/tests/temp_folder.h"
#include "tests/player/player_harness.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using build_fixtures::FixtureMovie;
using build_fixtures::Rgb;
using quarnel::player::Color;
using quarnel::player::PlayRequest;
using quarnel::player::PlayResult;

// Only red, green and blue are compared with the screenshot; the alpha here takes no part.
const Color kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255};

// One pixel to look at. Frames count from 1, so 1 means the picture of the first frame.
struct Expect {
    int frames; // how many frames are played before the screenshot
    int x, y;
    Color color;
    const char* what;
};

// The name also becomes the name of the project and SWF files, so it must be unique among the
// cases and valid as a file name.
struct Case {
    const char* name;
    // Fills the fixture (a 100 × 100 white stage); the folder takes any file it needs.
    std::function<void(FixtureMovie&, const std::filesystem::path&)> make;
    // Each entry becomes a player run of its own, even when two look at the same frame.
    std::vector<Expect> expects;
};

// The square is centred on the point: size 40 at (25, 25) covers 5 to 45 both ways. Each call adds
// a fill and a shape of its own.
void Square(FixtureMovie& f, CTimeline* timeline, CFrame* frame, double size, uint32_t rgb, double x, double y) {
    f.Place(timeline, frame, ElementKind::Shape, f.RectShape(size, size, f.SolidFill(rgb)), x, y);
}

const std::vector<Case>& Cases() {
    // Static, so the pointers to cases and expectations that the test collects stay valid until it
    // compares the results.
    static const std::vector<Case> cases{
        {"shapes and a gradient",
         [](FixtureMovie& f, const auto&) {
             CTimeline* scene = f.Scene();
             CFrame* frame = FixtureMovie::Layer(scene)->GetFrame(1);
             Square(f, scene, frame, 40, Rgb(255, 0, 0), 25, 25);
             // The gradient box covers x from 55 to 95. At x = 58 about 3/40 of the way gives some
             // 20 of 255, and at 92 about 37/40 gives some 236; both lie within the tolerance of
             // the expected greys.
             const int32_t gradient = f.GradientFill(FillType::LinearGradient, Rgb(0, 0, 0), Rgb(255, 255, 255));
             f.Place(scene, frame, ElementKind::Shape, f.RectShape(40, 40, gradient), 75, 75);
             // The stroke is centred on the outline: the box's top edge is at y = 15, so a width
             // of 4 covers 13 to 17 and the check at 15 hits its middle.
             const int32_t stroked = f.RectShape(20, 20, f.SolidFill(Rgb(0, 0, 255)), f.LineStyle(4, Rgb(0, 255, 0)));
             f.Place(scene, frame, ElementKind::Shape, stroked, 75, 25);
         },
         {{1, 25, 25, kRed, "solid square"},
          {1, 58, 75, {25, 25, 25, 255}, "gradient near its dark end"},
          {1, 92, 75, {230, 230, 230, 255}, "gradient near its light end"},
          {1, 75, 25, kBlue, "stroked square's fill"},
          {1, 75, 15, kGreen, "its stroke"},
          {1, 25, 75, kWhite, "background"}}},
        {"motion tween over 20 frames",
         [](FixtureMovie& f, const auto&) {
             CTimeline* scene = f.Scene();
             CLayer* layer = FixtureMovie::Layer(scene);
             // Both keyframes show the same shape, so only the position changes between them. Ten
             // pixels wide, it covers 41 to 51 on frame 10, which leaves the checks at 10 and 60
             // clear of it.
             const int32_t box = f.RectShape(10, 10, f.SolidFill(Rgb(255, 0, 0)));
             f.Place(scene, layer->GetFrame(1), ElementKind::Shape, box, 10, 50);
             f.Place(scene, f.Keyframe(layer, 20), ElementKind::Shape, box, 86, 50);
             // Set last: the refresh it runs then finds the square at both ends of the span.
             FixtureMovie::Tween(layer, 1);
         },
         // 76 pixels in 19 steps: 4 a frame.
         {{1, 10, 50, kRed, "frame 1 at the start"},
          {1, 46, 50, kWhite, "frame 1, not yet in the middle"},
          {10, 46, 50, kRed, "frame 10 at 10 + 9 × 4"},
          {10, 10, 50, kWhite, "frame 10, gone from the start"},
          {10, 60, 50, kWhite, "frame 10, not yet further"},
          {20, 86, 50, kRed, "frame 20 at the end"},
          {20, 46, 50, kWhite, "frame 20, gone from the middle"}}},
        {"mask layer",
         [](FixtureMovie& f, const auto&) {
             CTimeline* scene = f.Scene();
             CLayer* masked = FixtureMovie::Layer(scene);
             masked->m_kind = LayerKind::Masked;
             // Blue covers 10 to 90 and the mask only 40 to 60, so a white pixel at (25, 25) can
             // come only from masking.
             Square(f, scene, masked->GetFrame(1), 80, Rgb(0, 0, 255), 50, 50);
             CLayer* mask = f.AddLayer(scene, LayerKind::Mask);
             // Green must not appear anywhere: the mask gives its outline, not its colour.
             Square(f, scene, mask->GetFrame(1), 20, Rgb(0, 255, 0), 50, 50);
             // The link needs the mask's id, which exists only once that layer has been made.
             masked->m_maskId = mask->m_id;
             // A normal layer under both is not masked.
             CLayer* below = scene->CreateLayer("", 3, false);
             Square(f, scene, below->GetFrame(1), 10, Rgb(255, 0, 0), 15, 85);
         },
         {{1, 50, 50, kBlue, "masked content inside the mask"},
          {1, 25, 25, kWhite, "masked content outside the mask"},
          {1, 15, 85, kRed, "an unmasked layer below"}}},
        {"movie clip nested twice",
         [](FixtureMovie& f, const auto&) {
             // Clips are made from the inside out, because each placement needs the id of the clip
             // it shows.
             CTimeline* inner = f.Symbol(TimelineKind::MovieClip, "Inner");
             Square(f, inner, FixtureMovie::Layer(inner)->GetFrame(1), 10, Rgb(255, 0, 0), 0, 0);
             CTimeline* middle = f.Symbol(TimelineKind::MovieClip, "Middle");
             f.Place(middle, FixtureMovie::Layer(middle)->GetFrame(1), ElementKind::MovieClip, inner->m_id, 20, 0);
             CTimeline* outer = f.Symbol(TimelineKind::MovieClip, "Outer");
             CInstance* m =
                 f.Place(outer, FixtureMovie::Layer(outer)->GetFrame(1), ElementKind::MovieClip, middle->m_id, 0, 20);
             // Scaling the middle clip doubles the inner one's offset, 20 to 40, as well as its
             // square, 10 to 20. The square then covers 50 to 70 across and 30 to 50 down, so the
             // check at (68, 48) fails if only the offset is scaled.
             m->m_scaleX = m->m_scaleY = 2;
             CTimeline* scene = f.Scene();
             f.Place(scene, FixtureMovie::Layer(scene)->GetFrame(1), ElementKind::MovieClip, outer->m_id, 20, 20);
         },
         // Outer at (20, 20), middle 20 below it at twice the size, inner 20 × 2 to the right: a 20-pixel
         // red square centred at (60, 40).
         {{1, 60, 40, kRed, "the innermost square"},
          {1, 68, 48, kRed, "its scaled extent"},
          {1, 20, 20, kWhite, "the outer clip's origin"},
          {1, 40, 40, kWhite, "the middle clip's origin"}}},
        {"picture",
         [](FixtureMovie& f, const auto&) {
             const int32_t lossless = f.Picture(20, 10, 0xFFFF0000, 0xFF0000FF);
             // Compression is a property of the library picture, so it is set through FindImage
             // after the picture was added.
             f.Movie().FindImage(lossless)->m_compression.SetLossless();
             const int32_t jpeg = f.Picture(20, 10, 0xFF00FF00, 0xFFFF0000);
             f.Movie().FindImage(jpeg)->m_compression.SetJpegQuality(90);
             CTimeline* scene = f.Scene();
             CFrame* frame = FixtureMovie::Layer(scene)->GetFrame(1);
             // Twenty pixels wide and centred on 50, the picture covers 40 to 60. The checks at 44
             // and 56 stay well away from the seam at 50, where JPEG blends the two colours.
             f.Place(scene, frame, ElementKind::Shape, f.PictureShape(lossless), 50, 30);
             f.Place(scene, frame, ElementKind::Shape, f.PictureShape(jpeg), 50, 70);
         },
         {{1, 44, 30, kRed, "lossless picture, left half"},
          {1, 56, 30, kBlue, "lossless picture, right half"},
          {1, 44, 70, kGreen, "JPEG picture, left half"},
          {1, 56, 70, kRed, "JPEG picture, right half"},
          {1, 50, 50, kWhite, "between them"}}},
        {"exported clip attached by a script",
         [](FixtureMovie& f, const auto&) {
             CTimeline* ball = f.Symbol(TimelineKind::MovieClip, "Ball");
             Square(f, ball, FixtureMovie::Layer(ball)->GetFrame(1), 10, Rgb(255, 0, 0), 0, 0);
             // The identifier given here has to match the one the script passes to attachMovie.
             f.Movie()
                 .FindLibraryItemOf(ElementKind::MovieClip, ball->m_id)
                 ->m_linkage.Edit().Set(CLinkage::Export, "ball", "", "", 1);
             // The square is centred on the clip's origin, so moving the clip to (70, 30) puts its
             // middle on the checked pixel.
             FixtureMovie::Layer(f.Scene())->GetFrame(1)->m_script =
                 "var b = _root.attachMovie(\"ball\", \"b\", 1); b._x = 70; b._y = 30;";
         },
         // Nothing places the clip: only its linkage brings it into the file.
         {{1, 70, 30, kRed, "the attached clip"}, {1, 30, 30, kWhite, "elsewhere"}}},
        {"event sound",
         [](FixtureMovie& f, const std::filesystem::path& folder) {
             CTimeline* scene = f.Scene();
             CLayer* sounds = FixtureMovie::Layer(scene);
             // Lengthened before the second layer is made, so that the scene already has five
             // frames.
             FixtureMovie::Extend(sounds, 5);
             // The tone lasts half a second by default, longer than the five frames take at 12 a
             // second (about 0.42 s).
             sounds->GetFrame(1)->m_sound.Set(f.Sound(folder), CFrameSound::Event, 1, CFrameSound::NoEffect);
             CLayer* boxes = f.AddLayer(scene);
             Square(f, scene, boxes->GetFrame(1), 10, Rgb(255, 0, 0), 20, 50);
             // The new keyframe starts empty, so the red square is gone on frame 5; the last check
             // relies on that.
             Square(f, scene, f.Keyframe(boxes, 5), 10, Rgb(0, 0, 255), 80, 50);
         },
         // The movie goes on playing past the sound's start.
         {{1, 20, 50, kRed, "frame 1"}, {5, 80, 50, kBlue, "frame 5"}, {5, 20, 50, kWhite, "frame 5"}}},
    };
    return cases;
}

// First every case is saved, loaded, built and written; then all runs are played in one batch;
// then each picture is compared. Requests and checks are filled side by side, and the same index
// links them at the end.
TEST(MovieBuilderInThePlayer, FixtureProjectsShowTheirPictures) {
    TempFolderForTest folder;
    std::vector<PlayRequest> requests;
    std::vector<std::pair<const Case*, const Expect*>> checks;
    for (const Case& c : Cases()) {
        const std::filesystem::path project = folder.Path() / (std::string(c.name) + ".qnp");
        const std::filesystem::path swf = folder.Path() / (std::string(c.name) + ".swf");
        {
            // The block ends the fixture before the project is loaded, so the build can draw only
            // on what the file holds, and the fixture's movie is no longer the current one.
            FixtureMovie fixture;
            c.make(fixture, folder.Path());
            fixture.Save(project);
        }
        // Built from the saved project, as a build from a file does.
        auto movie = LoadProjectFile(project);
        CMovieBuilder builder(movie.get(), nullptr);
        builder.BuildMovie();
        // A case that cannot be written stops the whole test, since later steps need every file.
        ASSERT_EQ(builder.WriteSwf(swf.string()), 1) << c.name;
        for (const Expect& e : c.expects) {
            PlayRequest request;
            request.swf = swf;
            request.frames = e.frames;
            requests.push_back(request);
            checks.emplace_back(&c, &e);
        }
    }
    const std::vector<PlayResult> results = quarnel::player::PlayAll(requests, 4);
    // Checked before the loop, which uses one index for both lists.
    ASSERT_EQ(results.size(), checks.size());
    for (size_t i = 0; i < results.size(); ++i) {
        const auto& [c, e] = checks[i];
        const PlayResult& result = results[i];
        // A run without a picture ends the test here, as there is nothing to compare. Problems
        // reported by a run that did play are recorded as failures, and its pixel is still
        // checked.
        ASSERT_TRUE(result.Played()) << c->name << ": " << result.error;
        for (const std::string& problem : result.problems)
            ADD_FAILURE() << c->name << ": " << problem;
        const Color got = result.screenshot.At(e->x, e->y);
        // Allowed difference for each channel, for rounding, smoothed edges and JPEG loss: an
        // expected 230 accepts 206 to 254.
        const int tolerance = 24;
        EXPECT_TRUE(std::abs(got.r - e->color.r) <= tolerance && std::abs(got.g - e->color.g) <= tolerance &&
                    std::abs(got.b - e->color.b) <= tolerance)
            << c->name << ", " << e->what << " (frame " << e->frames << ", " << e->x << "," << e->y << "): got "
            << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }
}

} // namespace
