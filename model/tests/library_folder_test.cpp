/*
 * Checks two movie operations: finding the frame at which a scene starts, and replacing a graphic
 * that merely wraps one shape by that shape. The unwrap tests share a fixture that builds the one
 * arrangement that can be unwrapped. One test unwraps it as it stands; the other spoils it in a
 * single way per case and expects a refusal that leaves the graphic in place.
 */
#include "model/movie_model.h"

#include "model_test_util.h"

#include <functional>

namespace {

// Clears the front layer first, so the timeline ends up with exactly count frames, numbered from
// 1.
void GiveFrames(CTimeline* timeline, int count) {
    CLayer* layer = timeline->m_layers.front().get();
    layer->m_frames.clear();
    for (int k = 1; k <= count; ++k)
        layer->InsertFrame(k);
    layer->RenumberFrames();
}

} // namespace

// Start frames are 1-based and cumulative: Intro has 10 frames, so Main starts at 1 + 10 = 11. An
// index outside the scenes or an unknown name gives -1, and names match regardless of case.
TEST_F(MovieTest, ScenesStartWhereTheFramesOfTheScenesBeforeThemEnd) {
    GiveFrames(movie->CreateScene("Intro"), 10);
    GiveFrames(movie->CreateScene("Main"), 5);
    EXPECT_EQ(movie->GetSceneStartFrame(0), 1);
    EXPECT_EQ(movie->GetSceneStartFrame(1), 11);
    EXPECT_EQ(movie->GetSceneStartFrame(2), -1);
    EXPECT_EQ(movie->GetSceneStartFrame(-1), -1);
    EXPECT_EQ(movie->GetSceneStartFrameByName("MAIN"), 11);
    EXPECT_EQ(movie->GetSceneStartFrameByName("Outro"), -1);
}

class UnwrapTest : public MovieTest {
protected:
    // A graphic whose one frame shows one shape, with its library item.
    void SetUp() override {
        MovieTest::SetUp();
        AddScene();
        shapeId = movie->AddShape(std::make_unique<CShapeElement>());
        graphic = movie->CreateTimeline(TimelineKind::Graphic, "");
        graphic->m_layers.front()->GetFrame(1)->AddInstance(MakeInstance(ElementKind::Shape, shapeId), *movie);
        movie->AssignSymbolName(MakeInstance(ElementKind::Graphic, graphic->m_id));
    }
    // These helpers look their object up on each call, so they stay valid after SetUp has built a
    // new movie.
    CFrame* Frame() { return graphic->m_layers.front()->GetFrame(1); }
    CInstance* Shown() { return Frame()->FirstInstance(); }
    CInstance* Item() { return movie->FindLibraryItemOf(ElementKind::Graphic, graphic->m_id); }

    int32_t shapeId = 0;
    CTimeline* graphic = nullptr;
};

TEST_F(UnwrapTest, AGraphicWrappingOnePlainShapeGivesWayToTheShape) {
    // The id is copied first because a successful unwrap removes the timeline that graphic points
    // to.
    int32_t id = graphic->m_id;
    EXPECT_EQ(movie->UnwrapSimpleGraphic(id), shapeId);
    EXPECT_EQ(movie->FindTimeline(id), nullptr);
    EXPECT_EQ(movie->FindLibraryItemOf(ElementKind::Graphic, id), nullptr);
    EXPECT_NE(movie->FindShape(shapeId), nullptr);
    // With the graphic gone, the same id now gives 0, the result for nothing unwrapped.
    EXPECT_EQ(movie->UnwrapSimpleGraphic(id), 0);
}

TEST_F(UnwrapTest, AnythingMoreThanTheShapeKeepsTheGraphic) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // Each change breaks one condition for unwrapping. The lambdas capture this rather than frames
    // or instances, so they act on the movie built for their own case.
    const Case cases[] = {
        {"frame script", [this] { Frame()->m_script = "stop();"; }},
        {"frame sound", [this] { Frame()->m_sound.m_soundId = 1; }},
        {"second instance", [this] { Frame()->AddInstance(MakeInstance(ElementKind::Shape, shapeId), *movie); }},
        {"second frame", [this] { graphic->m_layers.front()->InsertFrame(2); }},
        {"second layer", [this] { graphic->CreateLayer("", 0, true); }},
        {"instance script", [this] { Shown()->m_instanceScript = "x"; }},
        {"instance name", [this] { Shown()->m_instanceName = "x"; }},
        {"instance effect", [this] { Shown()->m_effects.emplace_back(); }},
        {"second reference", [this] { Shown()->m_refs.emplace_back(ElementKind::Shape, shapeId); }},
        {"not a shape", [this] { Shown()->m_refs.front().m_kindIndex = ElementKind::Text; }},
        {"missing shape", [this] { movie->RemoveShape(shapeId); }},
        {"item script", [this] { Item()->m_instanceScript = "x"; }},
        {"item effect", [this] { Item()->m_effects.emplace_back(); }},
        {"no item", [this] { movie->m_libraryItems.clear(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilds the movie for each case, so a refusal can come only from that case's change.
        TearDown();
        SetUp();
        c.change();
        int32_t id = graphic->m_id;
        // Counted after the change, since the "no item" case empties the list itself and must
        // compare 0 with 0.
        size_t items = movie->m_libraryItems.size();
        EXPECT_EQ(movie->UnwrapSimpleGraphic(id), 0);
        EXPECT_NE(movie->FindTimeline(id), nullptr);
        EXPECT_EQ(movie->m_libraryItems.size(), items);
    }
}
