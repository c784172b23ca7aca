#include "model/tests/model_test_util.h"
#include "model/tests/movie_fixture.h"
#include "model/tests/golden_scenes.h"
#include "model/tests/render_fixture.h"

#include "model/alpha_fill.h"
#include "model/geometry.h"
#include "model/scene_render.h"
#include "model/text_element.h"
#include "platform/draw_context.h"
#include "platform/image_codec.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace render_fixture;
namespace fs = std::filesystem;

namespace {

const quarnel::Rgba kWhite{255, 255, 255, 255};

class DrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetEditorState().Clear();
        GetEditorState().SetMovie(f.movie.get());
        red = M().m_fillStyles.AddSolidFill(0x0000FF, 100);
        green = M().m_fillStyles.AddSolidFill(0x00FF00, 100);
        blue = M().m_fillStyles.AddSolidFill(0xFF0000, 100);
    }
    void TearDown() override { GetEditorState().Clear(); }

    CMovieModel& M() { return *f.movie; }
    CInstance* PlaceRect(CLayer* layer, int32_t fill, double w, double h, double x, double y, int32_t line = 0) {
        return Place(M(), layer->GetFrame(1), ElementKind::Shape, AddRect(M(), w, h, fill, line)->m_id, x, y);
    }
    // The scene's frame 1 drawn into a stage-sized white buffer in the given mode.
    quarnel::PixelBuffer Draw(int mode = 0) {
        ShowFrame(1, false, nullptr);
        quarnel::PixelBuffer image(M().m_stageWidth, M().m_stageHeight, 0xFFFFFFFF);
        quarnel::DrawContext dc(image);
        f.scene->Draw(MakeSnapshotTarget(dc, image), mode);
        return image;
    }

    Movie f{200, 150};
    int32_t red = 0, green = 0, blue = 0;
    quarnel::RecordingMessageSink messages;
};

} // namespace

TEST_F(DrawTest, HalfRedOverWhite) {
    PlaceRect(f.FirstLayer(), M().m_fillStyles.AddSolidFill(0x0000FF, 50), 60, 40, 50, 50);
    const quarnel::PixelBuffer image = Draw();
    EXPECT_EQ(image.PixelRgba(50, 50), (quarnel::Rgba{255, 127, 127, 255}));
    EXPECT_EQ(image.PixelRgba(10, 10), kWhite);
    // The renderer draws into the buffer's own pixels: the same through the scene render.
    EXPECT_EQ(RenderSceneFrame(M(), 0, 1).PixelRgba(50, 50), (quarnel::Rgba{255, 127, 127, 255}));
}

TEST_F(DrawTest, ADisplayListKeepsWhatItShowsWhenTheInstancesGo) {
    PlaceRect(f.FirstLayer(), red, 40, 40, 50, 50);
    ShowFrame(1, false, nullptr);
    // A span refill frees the instances (and their outlines) before the display is shown again.
    f.FirstFrame()->m_instances.clear();
    f.scene->ClearDisplays();
    f.FirstLayer()->m_displayRecord.reset();
    quarnel::PixelBuffer image(200, 150, 0xFFFFFFFF);
    quarnel::DrawContext dc(image);
    f.scene->Draw(MakeSnapshotTarget(dc, image), 0);
    EXPECT_EQ(image.PixelRgba(50, 50), (quarnel::Rgba{255, 0, 0, 255}));
}

TEST_F(DrawTest, RowOneEndsOnTop) {
    CLayer* below = f.AddLayer();
    PlaceRect(f.FirstLayer(), red, 40, 40, 50, 50);
    PlaceRect(below, blue, 40, 40, 60, 50);
    const quarnel::PixelBuffer image = Draw();
    EXPECT_EQ(image.PixelRgba(55, 50), (quarnel::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(image.PixelRgba(75, 50), (quarnel::Rgba{0, 0, 255, 255}));
}

TEST_F(DrawTest, MaskedLayersShowOnlyInsideTheirMask) {
    CLayer* mask = f.FirstLayer();
    CLayer* masked = f.AddLayer();
    mask->m_kind = LayerKind::Mask;
    masked->m_kind = LayerKind::Masked;
    masked->m_maskId = mask->m_id;
    Place(M(), mask->GetFrame(1), ElementKind::Shape, AddEllipse(M(), 30, 30, green, 0)->m_id, 100, 75);
    PlaceRect(masked, red, 180, 130, 100, 75);
    struct Case {
        const char* name;
        uint32_t maskFlags, maskedFlags;
        quarnel::Rgba centre, outside;
    } cases[] = {
        // In force: the masked layer inside the ellipse only; the mask's own content not drawn.
        {"locked", CLayer::kShown, CLayer::kShown, {255, 0, 0, 255}, kWhite},
        // An editable mask is drawn as content, and its masked layer is not clipped.
        {"editable mask", CLayer::kShown | CLayer::kEditable, CLayer::kShown, {0, 255, 0, 255}, {255, 0, 0, 255}},
        // A hidden, editable mask draws its shown masked layers.
        {"hidden editable mask", CLayer::kEditable, CLayer::kShown, {255, 0, 0, 255}, {255, 0, 0, 255}},
        {"hidden locked mask", 0, CLayer::kShown, kWhite, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mask->m_flags = c.maskFlags;
        masked->m_flags = c.maskedFlags;
        const quarnel::PixelBuffer image = Draw();
        EXPECT_EQ(image.PixelRgba(100, 75), c.centre);
        EXPECT_EQ(image.PixelRgba(100, 110), c.outside); // inside the rectangle, outside the ellipse
        EXPECT_EQ(image.PixelRgba(15, 15), c.outside);
    }
    // A mask with nothing to mask with hides its masked layers.
    mask->m_flags = masked->m_flags = CLayer::kShown;
    mask->GetFrame(1)->m_instances.clear();
    const quarnel::PixelBuffer hidden = Draw();
    EXPECT_EQ(hidden.PixelRgba(100, 75), kWhite);
}

TEST_F(DrawTest, AMaskedLayerIsClippedWhenNeitherItNorItsMaskIsEditable) {
    CLayer* mask = f.FirstLayer();
    CLayer* editable = f.AddLayer();
    CLayer* locked = f.AddLayer();
    mask->m_kind = LayerKind::Mask;
    for (CLayer* l : {editable, locked}) {
        l->m_kind = LayerKind::Masked;
        l->m_maskId = mask->m_id;
    }
    mask->m_flags = locked->m_flags = CLayer::kShown;
    editable->m_flags = CLayer::kShown | CLayer::kEditable;
    PlaceRect(mask, green, 40, 40, 100, 75);
    PlaceRect(editable, blue, 20, 130, 30, 75);
    PlaceRect(locked, red, 20, 130, 170, 75);
    const quarnel::PixelBuffer image = Draw();
    EXPECT_EQ(image.PixelRgba(100, 75), (quarnel::Rgba{0, 255, 0, 255})); // the mask is drawn as content
    EXPECT_EQ(image.PixelRgba(30, 20), (quarnel::Rgba{0, 0, 255, 255}));  // not clipped
    EXPECT_EQ(image.PixelRgba(170, 20), kWhite);                          // clipped away
}

TEST_F(DrawTest, GuideLayersShowOnlyWhileEditable) {
    f.FirstLayer()->m_kind = LayerKind::Guide;
    PlaceRect(f.FirstLayer(), red, 40, 40, 50, 50);
    f.FirstLayer()->m_flags = CLayer::kShown;
    EXPECT_EQ(Draw().PixelRgba(50, 50), kWhite);
    f.FirstLayer()->m_flags = CLayer::kShown | CLayer::kEditable;
    EXPECT_EQ(Draw().PixelRgba(50, 50), (quarnel::Rgba{255, 0, 0, 255}));
    f.FirstLayer()->m_flags = CLayer::kEditable;
    EXPECT_EQ(Draw().PixelRgba(50, 50), kWhite); // not shown
}

TEST_F(DrawTest, ModesSeparateEffectLayers) {
    CLayer* effect = f.AddLayer();
    effect->m_kind = LayerKind::Effect;
    effect->m_ownerId = f.FirstLayer()->m_id;
    PlaceRect(f.FirstLayer(), red, 40, 40, 50, 50);
    PlaceRect(effect, blue, 40, 40, 150, 50);
    // An effect layer shows while it is the selected layer.
    CSelectionItem entry;
    entry.m_layerId = effect->m_id;
    f.scene->m_selection = {entry};
    f.scene->SetCurrentLayerById(effect->m_id);
    struct Case {
        int mode;
        bool normal, effects;
    } cases[] = {{0, true, false}, {1, false, true}, {2, true, true}};
    for (const Case& c : cases) {
        const quarnel::PixelBuffer image = Draw(c.mode);
        EXPECT_EQ(image.PixelRgba(50, 50) != kWhite, c.normal) << "mode " << c.mode;
        EXPECT_EQ(image.PixelRgba(150, 50) != kWhite, c.effects) << "mode " << c.mode;
    }
}

TEST_F(DrawTest, SymbolsDrawTheirRegistrationCrossInXor) {
    CTimeline* clip = M().CreateTimeline(TimelineKind::MovieClip, "");
    clip->m_registrationX = clip->m_registrationY = 2000;
    clip->SetView(2000 - 50, 2000 - 40, 2000 - 50, 2000 - 40, 1.0, 0);
    Place(M(), clip->m_layers.front()->GetFrame(1), ElementKind::Shape, AddRect(M(), 10, 10, red, 0)->m_id,
          2000 - kOriginX + 30, 2000 - kOriginY);
    M().m_currentTimelineId = clip->m_id;
    clip->BuildDisplay(1, true, nullptr, true);
    clip->MakeDisplayList();
    quarnel::PixelBuffer image(100, 80, 0xFFFFFFFF);
    quarnel::DrawContext dc(image);
    const DrawTarget target = MakeStageViewTarget(dc, image);
    clip->Draw(target, 2);
    // The cross is centred on the registration point (view 50, 40), 11 pixels across, 0xFF7F00 in XOR.
    EXPECT_EQ(image.PixelRgba(45, 40), (quarnel::Rgba{0, 0x80, 0xFF, 255}));
    EXPECT_EQ(image.PixelRgba(55, 40), (quarnel::Rgba{0, 0x80, 0xFF, 255}));
    EXPECT_EQ(image.PixelRgba(56, 40), kWhite);
    EXPECT_EQ(image.PixelRgba(50, 35), (quarnel::Rgba{0, 0x80, 0xFF, 255}));
    EXPECT_EQ(image.PixelRgba(80, 40), (quarnel::Rgba{255, 0, 0, 255})); // the content
    // Drawing the cross again puts the pixels back.
    quarnel::PixelBuffer twice(100, 80, 0xFFFFFFFF);
    quarnel::DrawContext dc2(twice);
    clip->ClearDisplayList();
    clip->Draw(MakeStageViewTarget(dc2, twice), 2); // no display list: nothing at all
    EXPECT_EQ(twice.PixelRgba(45, 40), kWhite);
    clip->MakeDisplayList();
    clip->Draw(MakeStageViewTarget(dc2, twice), 2);
    clip->Draw(MakeStageViewTarget(dc2, twice), 1); // mode 1: only the cross
    EXPECT_EQ(twice.PixelRgba(45, 40), kWhite);
    // A scene has none.
    M().m_currentTimelineId = f.scene->m_id;
    EXPECT_EQ(Draw(2).PixelRgba(5, 0), kWhite);
}

TEST_F(DrawTest, ARegistrationPointFarOffDrawsNoCross) {
    CTimeline* clip = M().CreateTimeline(TimelineKind::MovieClip, "");
    M().m_currentTimelineId = clip->m_id;
    clip->SetView(0, 0, 0, 0, 1.0, 0);
    clip->BuildDisplay(1, true, nullptr, true);
    clip->MakeDisplayList();
    // Points a project file may hold: at the ends of int, and beyond any int.
    for (const double at : {-2147483648.0, 2147483647.0, -1e300, 1e300}) {
        SCOPED_TRACE(at);
        clip->m_registrationX = at;
        clip->m_registrationY = 40;
        quarnel::PixelBuffer image(100, 80, 0xFFFFFFFF);
        quarnel::DrawContext dc(image);
        clip->Draw(MakeStageViewTarget(dc, image), 1); // mode 1: only the cross
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(image.PixelRgba(x, 40), kWhite) << x;
    }
}

TEST_F(DrawTest, StrokesScaleWithTheZoomAndHairlinesDoNot) {
    const int32_t line = M().m_lineStyles.AddLineStyle(1.5f, 0x000000, 100);
    // An open horizontal line: its stroke across column 40.
    auto shape = std::make_unique<CShapeElement>();
    CFillRegion r;
    r.m_start = CPoint2D(-30, 0);
    r.m_points = {Line(30, 0)};
    shape->m_lineStyleId = line;
    shape->m_regions.push_back(std::move(r));
    Place(M(), f.FirstFrame(), ElementKind::Shape, M().AddShape(std::move(shape)), 40, 20);
    auto darkness = [](const quarnel::PixelBuffer& image, int x) {
        double sum = 0;
        for (int y = 0; y < image.Height(); ++y)
            sum += 255 - image.PixelRgba(x, y).r;
        return sum / 255;
    };
    const double atOne = darkness(Draw(), 40);
    f.scene->SetView(kOriginX, kOriginY, kOriginX, kOriginY, 2.0, 0);
    const double atTwo = darkness(Draw(), 80);
    EXPECT_NEAR(atOne, 1.5, 0.3);
    EXPECT_NEAR(atTwo, 3.0, 0.3);
}

// The hairline around a solid fill keeps its own width: widened to a pixel it would tint the pixels
// outside every edge, which the built movie leaves alone.
TEST_F(DrawTest, ASolidFillsHairlineTintsNoPixelOutsideTheFill) {
    PlaceRect(f.FirstLayer(), red, 60, 40, 80, 70); // 50..110 across, 50..90 down
    const quarnel::PixelBuffer image = Draw();
    const struct {
        int x, y;
        bool inside;
    } pixels[] = {{50, 70, true},  {109, 70, true},  {80, 50, true},  {80, 89, true},
                  {49, 70, false}, {110, 70, false}, {80, 49, false}, {80, 90, false}};
    for (const auto& p : pixels) {
        const quarnel::Rgba got = image.PixelRgba(p.x, p.y);
        EXPECT_EQ(got.r, 255) << p.x << "," << p.y;
        EXPECT_NEAR(got.g, p.inside ? 0 : 255, 12) << p.x << "," << p.y;
    }
}

// A bordered edit text shows its frame (a black border round a white box) on its own box, as the movie
// draws it, also when it holds no characters (an empty input field); a static text has no frame. The empty
// field is still hit on its box.
TEST_F(DrawTest, BorderedEditTextsShowTheirFrameOnTheirBox) {
    const struct {
        int32_t type;
        const char* characters;
        bool framed;
    } cases[] = {{TextType::Dynamic, "", true}, {TextType::Dynamic, "ab", true}, {TextType::Static, "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " '" << c.characters << "'");
        Movie g{200, 150};
        CMovieModel& m = *g.movie;
        // The fixture's movie is the current one again before this one goes.
        struct CurrentWhileDrawn {
            CMovieModel* back;
            CurrentWhileDrawn(CMovieModel* now, CMovieModel* previous) : back(previous) {
                GetEditorState().SetMovie(now);
            }
            ~CurrentWhileDrawn() { GetEditorState().SetMovie(back); }
        } current(&m, f.movie.get());
        m.m_background = 0x808080;
        auto text = std::make_unique<CTextElement>();
        text->m_textType = c.type;
        text->m_option2 = 1;
        text->RebuildRuns(c.characters, "DejaVu Sans", 12);
        for (auto& run : text->m_runs)
            run->m_wholeText = uint8_t(c.type);
        text->LayoutRuns(0, 0, 60, 20);
        text->m_right = 60;
        text->m_bottom = 20;
        CInstance* placed = Place(m, g.FirstFrame(), ElementKind::Text, m.AddLibraryObject(std::move(text)), 50, 50);
        const quarnel::PixelBuffer image = RenderSceneFrame(m, 0, 1);
        const quarnel::Rgba black{0, 0, 0, 255}, white{255, 255, 255, 255}, grey = image.PixelRgba(0, 0);
        ASSERT_NE(grey, white);
        for (const auto& [x, y] : {std::pair{50, 60}, {110, 60}, {80, 50}, {80, 70}})
            EXPECT_EQ(image.PixelRgba(x, y), c.framed ? black : grey) << x << "," << y;
        EXPECT_EQ(image.PixelRgba(100, 65), c.framed ? white : grey);
        EXPECT_EQ(image.PixelRgba(47, 60), grey);
        EXPECT_EQ(image.PixelRgba(80, 71), grey);
        if (c.characters[0] == 0) {
            const std::shared_ptr<CContourSet> set = placed->GetContours(g.scene->GetViewTransform());
            ASSERT_TRUE(set);
            int part = 0, orientation = 0;
            EXPECT_TRUE(set->HitTest(set->m_values[CContourSet::kBoxX], set->m_values[CContourSet::kBoxY], part,
                                     orientation, true, true));
        }
    }
}

TEST_F(DrawTest, SnapshotsPlaceTheStageByTheView) {
    // An origin away from 0 and a zoom of 2: a shape 10 pixels from the stage's corner lands 20 pixels in.
    PlaceRect(f.FirstLayer(), red, 4, 4, 12, 12);
    f.scene->SetView(kOriginX, kOriginY, kOriginX - 30, kOriginY - 20, 2.0, 22);
    int32_t left, top, width, height;
    ASSERT_TRUE(GetStageRectInView(left, top, width, height));
    EXPECT_EQ(left, 22 + 60);
    EXPECT_EQ(top, 22 + 40);
    EXPECT_EQ(width, 400);
    const quarnel::PixelBuffer image = Draw();
    EXPECT_EQ(image.PixelRgba(21, 21), (quarnel::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(image.PixelRgba(27, 27), (quarnel::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(image.PixelRgba(17, 17), kWhite);
    EXPECT_EQ(image.PixelRgba(30, 30), kWhite);
}

TEST_F(DrawTest, TilesOnSeveralThreadsDrawTheSamePixels) {
    const int32_t translucent = M().m_fillStyles.AddSolidFill(0x00FF80, 40);
    const int32_t line = M().m_lineStyles.AddLineStyle(3.0f, 0x202020, 70);
    for (int k = 0; k < 12; ++k)
        Place(M(), f.FirstFrame(), ElementKind::Shape, AddEllipse(M(), 20 + k, 12, translucent, line)->m_id,
              15 + 15 * k, 20 + 9 * k);
    const quarnel::PixelBuffer whole = Draw();
    quarnel::PixelBuffer tiled(200, 150, 0xFFFFFFFF);
    quarnel::DrawContext dc(tiled);
    DrawInTiles(*f.scene, MakeSnapshotTarget(dc, tiled), 0, 4, 32, 32);
    // The fills are exact; anti-aliased strokes at fractional places may cover the pixels within a few
    // pixels of a tile's sides a little differently (the drawing layer rasterises each tile on its own).
    int inside = 0, worst = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) {
            const quarnel::Rgba a = whole.PixelRgba(x, y), b = tiled.PixelRgba(x, y);
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            const bool nearSide = x % 32 <= 2 || x % 32 >= 29 || y % 32 <= 2 || y % 32 >= 29;
            inside += d > 2 && !nearSide;
            worst = std::max(worst, d);
        }
    EXPECT_EQ(inside, 0);
    EXPECT_LE(worst, 48);
    // Each tile gets only the items that reach it, exactly as each tile drawn with every item: zoomed in, an
    // outline may reach a tile by its widened stroke alone, and the shapes run off the buffer's sides.
    for (const double zoom : {1.0, 2.5, 4.0}) {
        SCOPED_TRACE(zoom);
        f.scene->SetView(kOriginX, kOriginY, kOriginX + 20 * (zoom - 1), kOriginY + 10 * (zoom - 1), zoom, 0);
        ShowFrame(1, false, nullptr);
        quarnel::PixelBuffer some(200, 150, 0xFFFFFFFF), every(200, 150, 0xFFFFFFFF);
        quarnel::DrawContext someContext(some);
        DrawInTiles(*f.scene, MakeSnapshotTarget(someContext, some), 0, 4, 32, 32);
        for (int y = 0; y < 150; y += 32)
            for (int x = 0; x < 200; x += 32) {
                quarnel::DrawContext tile(every, {x, y, 32, 32});
                f.scene->Draw(MakeSnapshotTarget(tile, every), 0);
            }
        int differing = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                differing += some.PixelRgba(x, y) != every.PixelRgba(x, y);
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(DrawTest, AViewMovesEveryOutlineOfALargeFrame) {
    // Enough outlines that they are moved on several threads.
    for (int k = 0; k < 1300; ++k)
        PlaceRect(f.FirstLayer(), red, 3 + k % 7, 2 + k % 5, k % 190, k / 190 * 20);
    ShowFrame(1, false, nullptr);
    const ViewTransform view{kOriginX, kOriginY, kOriginX - 7, kOriginY + 3, 2.5, 22};
    f.scene->SetView(view);
    size_t moved = 0, wrong = 0;
    for (const auto& set : f.FirstLayer()->m_displayResult)
        for (const auto& item : set->Contours())
            for (const CEdge& edge : item->m_edges) {
                ++moved;
                const StagePoint expected{view.ToViewX(edge.m_model.start.x), view.ToViewY(edge.m_model.start.y)};
                wrong += edge.m_stage.start != expected;
            }
    EXPECT_GE(moved, 4u * 1300);
    EXPECT_EQ(wrong, 0u);
}

// ---- Golden images ----

TEST(RenderGolden, FramesMatchTheirGoldenImages) {
    struct Case {
        const char* name;
        void (*build)(Movie&);
    } cases[] = {
        {"render_shapes", [](Movie& f) { BuildShapesScene(*f.movie, f.FirstLayer()); }},
        {"render_mask", [](Movie& f) { BuildMaskScene(*f.movie, f.scene); }},
        {"render_symbol", [](Movie& f) { BuildSymbolScene(*f.movie, f.FirstLayer()); }},
    };
    const bool update = std::getenv("QUARNEL_UPDATE_GOLDENS") != nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetEditorState().Clear();
        Movie f(220, 150);
        GetEditorState().SetMovie(f.movie.get());
        c.build(f);
        GetEditorState().Clear();
        const quarnel::Image rendered = RenderSceneFrame(*f.movie, 0, 1).ToImage();
        const fs::path golden = fs::path(QUARNEL_TEST_DATA_DIR) / (std::string(c.name) + ".png");
        if (update)
            quarnel::SavePng(rendered, golden);
        ASSERT_TRUE(fs::exists(golden));
        EXPECT_LE(DifferingShare(rendered, quarnel::DecodeImageFile(golden).First()), 0.005);
    }
}
