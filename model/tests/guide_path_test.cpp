#include "model/tests/model_test_util.h"
#include "model/tests/render_fixture.h"

using namespace render_fixture;

namespace {

// A scene with a guide layer whose path instance spans frames 1-5, and a guided layer with keyframes at 1
// and 5 whose instances are attached to the path at its two ends.
class GuidePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetEditorState().Clear();
        GetEditorState().SetMovie(f.movie.get());
        guide = f.FirstLayer();
        guided = f.AddLayer();
        guide->m_kind = LayerKind::Guide;
        guided->m_kind = LayerKind::Guided;
        guided->m_guideId = guide->m_id;
        guide->AddFrame(5);
        guided->AddFrame(5);
        guided->InsertKeyframe(5, 0);
        dotId = AddRect(M(), 4, 4, 1, 0)->m_id;
    }
    void TearDown() override { GetEditorState().Clear(); }

    CMovieModel& M() { return *f.movie; }

    // The path, as an outline through the points (shape coordinates), placed at stage (50, 50).
    void SetPath(std::vector<std::pair<double, double>> points, bool closed) {
        auto shape = std::make_unique<CShapeElement>();
        CFillRegion r;
        r.m_start = CPoint2D(points.front().first, points.front().second);
        r.m_closed = closed ? 1 : 0;
        for (size_t k = 1; k < points.size(); ++k)
            r.m_points.push_back(Line(points[k].first, points[k].second));
        shape->m_regions.push_back(std::move(r));
        path = Place(M(), guide->GetFrame(1), ElementKind::Shape, M().AddShape(std::move(shape)), 50, 50);
        guide->RefreshSpans();
    }

    // Attaches a dot at a keyframe to the path's instance in the guide frame, at the stage point (zoom 1).
    CInstance* Attach(int frame, int guideFrame, double px, double py) {
        CInstance* inst = Place(M(), guided->GetFrame(frame), ElementKind::Shape, dotId, px, py);
        inst->m_guide.Edit().m_guideAttached = 1;
        inst->m_guide.Edit().m_guideLayerId = guide->m_id;
        inst->m_guide.Edit().m_guideFrame = guideFrame;
        inst->m_guide.Edit().m_guideInstanceId = guide->GetFrame(guideFrame)->FirstInstance()->m_instanceId;
        const ViewTransform view = f.scene->GetViewTransform();
        inst->m_guide.Edit().m_guidePointX = view.border + kOriginX + px - view.scrollX;
        inst->m_guide.Edit().m_guidePointY = view.border + kOriginY + py - view.scrollY;
        return inst;
    }

    // The stage position of the tweened dot in frame n.
    std::pair<double, double> At(int n) const {
        const CInstance* g = guided->GetFrame(n)->FirstInstance();
        return {g->m_positionX - kOriginX, g->m_positionY - kOriginY};
    }

    void Tween() {
        guided->GetFrame(1)->m_tweenMark = 1;
        guided->GetFrame(1)->m_changed = 1;
        guided->RefreshSpans();
    }

    Movie f{200, 150};
    CLayer* guide = nullptr;
    CLayer* guided = nullptr;
    CInstance* path = nullptr;
    int32_t dotId = 0;
    quarnel::RecordingMessageSink messages;
};

} // namespace

TEST_F(GuidePathTest, ATweenFollowsItsPathNotTheStraightLine) {
    // An L: right by 100, then down by 100. Halfway along it is its corner.
    SetPath({{0, 0}, {100, 0}, {100, 100}}, false);
    Attach(1, 1, 50, 50);
    Attach(5, 5, 150, 150);
    Tween();
    struct Case {
        int frame;
        double x, y;
    } cases[] = {{2, 100, 50}, {3, 150, 50}, {4, 150, 100}};
    for (const Case& c : cases) {
        EXPECT_NEAR(At(c.frame).first, c.x, 1e-6) << "frame " << c.frame;
        EXPECT_NEAR(At(c.frame).second, c.y, 1e-6) << "frame " << c.frame;
    }
    // The tween's guide point is its position seen at zoom 1.
    const CInstance* g = guided->GetFrame(3)->FirstInstance();
    EXPECT_NEAR(g->m_guide->m_guidePointX, 150, 1e-6);
}

TEST_F(GuidePathTest, AttachedBackwardsTheTweenRunsFromTheEnd) {
    SetPath({{0, 0}, {100, 0}, {100, 100}}, false);
    Attach(1, 1, 150, 150);
    Attach(5, 5, 50, 50);
    Tween();
    EXPECT_NEAR(At(2).first, 150, 1e-6);
    EXPECT_NEAR(At(2).second, 100, 1e-6);
    EXPECT_NEAR(At(4).first, 100, 1e-6);
}

TEST_F(GuidePathTest, AClosedPathIsWalkedTheShorterWay) {
    // A square: from its first corner to its last, the shorter way goes back through the seam.
    SetPath({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, true);
    Attach(1, 1, 50, 50);
    Attach(5, 5, 50, 150);
    Tween();
    EXPECT_NEAR(At(3).first, 50, 1e-6);
    EXPECT_NEAR(At(3).second, 100, 1e-6);
}

TEST_F(GuidePathTest, TheZoomPlaysNoPart) {
    SetPath({{0, 0}, {100, 0}, {100, 100}}, false);
    f.scene->SetView(kOriginX, kOriginY, kOriginX - 40, kOriginY - 10, 3.0, 22);
    Attach(1, 1, 50, 50);
    Attach(5, 5, 150, 150);
    Tween();
    EXPECT_NEAR(At(2).first, 100, 1e-6);
    EXPECT_NEAR(At(2).second, 50, 1e-6);
}

TEST_F(GuidePathTest, WithoutItsPathTheTweenMovesStraight) {
    SetPath({{0, 0}, {100, 0}, {100, 100}}, false);
    Attach(1, 1, 50, 50);
    Attach(5, 1, 150, 150); // the same guide frame as the start: no guided tween
    Tween();
    EXPECT_NEAR(At(3).first, 100, 1e-6);
    EXPECT_NEAR(At(3).second, 100, 1e-6);
}
