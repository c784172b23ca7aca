#include "model/tests/model_test_util.h"
#include "model/tests/render_fixture.h"

#include "model/current_movie.h"
#include "model/geometry.h"
#include "platform/draw_context.h"

#include <cmath>

using namespace render_fixture;

namespace {

class ContourTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetEditorState().Clear();
        GetEditorState().SetMovie(f.movie.get());
    }
    void TearDown() override { GetEditorState().Clear(); }

    CMovieModel& M() { return *f.movie; }
    // The instance's outline in the scene's view.
    std::shared_ptr<CContourSet> Outline(CInstance* inst) {
        inst->InvalidateContours();
        return inst->GetContours(f.scene->GetViewTransform());
    }

    Movie f{200, 150};
    quarnel::RecordingMessageSink messages;
};

} // namespace

TEST_F(ContourTest, StageAndModelPointsMapBothWays) {
    // An origin that is not 0 and a zoom that is not 1: the origin takes no part in the mapping.
    const ViewTransform view{1234.0, 987.0, 1100.0, 900.0, 2.5, 22};
    struct Case {
        const char* name;
        uint8_t kind;
        double sx, sy, a, b, c, d;
    } cases[] = {
        {"plain", 0, 1, 1, 1, 0, 0, 1},
        {"scaled", 0, 2, -0.5, 1, 0, 0, 1},
        {"turned", 1, 1, 1, std::cos(0.7), std::sin(0.7), std::sin(0.7), std::cos(0.7)},
        {"skewed and scaled", 1, 1.5, 0.75, 1, 0.3, -0.2, 1},
    };
    CShapeElement* shape = AddRect(M(), 40, 20, 1, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* inst = Place(M(), f.FirstFrame(), ElementKind::Shape, shape->m_id, 30, 40);
        inst->m_transformKind = c.kind;
        inst->m_scaleX = c.sx;
        inst->m_scaleY = c.sy;
        inst->m_a = c.a;
        inst->m_b = c.b;
        inst->m_c = c.c;
        inst->m_d = c.d;
        inst->InvalidateContours();
        std::shared_ptr<CContourSet> set = inst->GetContours(view);
        ASSERT_TRUE(set);
        for (auto [x, y] : {std::pair{0.0, 0.0}, std::pair{137.5, -12.25}, std::pair{-400.0, 900.0}}) {
            double px = x, py = y;
            set->StageToModel(px, py);
            set->ModelToStage(px, py);
            EXPECT_NEAR(px, x, 1e-9);
            EXPECT_NEAR(py, y, 1e-9);
        }
        // A point of the shape lands at border + zoom × (model − scroll).
        double px = 20, py = -10;
        set->ModelToStage(px, py);
        double mx = 20 * c.sx, my = -10 * c.sy;
        if (c.kind) {
            const double tx = c.a * mx - c.c * my;
            my = c.b * mx + c.d * my;
            mx = tx;
        }
        EXPECT_NEAR(px, 22 + 2.5 * (kOriginX + 30 + mx - 1100.0), 1e-9);
        EXPECT_NEAR(py, 22 + 2.5 * (kOriginY + 40 + my - 900.0), 1e-9);
    }
}

TEST_F(ContourTest, ZeroScaleAndSingularMatricesStayFinite) {
    CInstance* inst = Place(M(), f.FirstFrame(), ElementKind::Shape, AddRect(M(), 40, 20, 1, 0)->m_id, 30, 40);
    inst->m_scaleX = 0;
    inst->m_transformKind = 1;
    inst->m_a = inst->m_d = 0;
    inst->m_b = inst->m_c = 0;
    std::shared_ptr<CContourSet> set = Outline(inst);
    double x = 55, y = 66;
    set->StageToModel(x, y);
    EXPECT_EQ(x, 0); // a zero scale turns every point into 0
    EXPECT_TRUE(std::isfinite(y));
    ViewTransform flat = f.scene->GetViewTransform();
    flat.zoom = 0;
    set->ApplyView(flat);
    x = 10;
    y = 10;
    set->StageToModel(x, y);
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
}

TEST_F(ContourTest, BuildContoursResolvesStylesAndBounds) {
    const int32_t blue = M().m_fillStyles.AddSolidFill(0xFF0000, 100);
    const int32_t thick = M().m_lineStyles.AddLineStyle(3.4f, 0x00FF00, 100);
    CShapeElement* shape = AddRect(M(), 40, 20, blue, thick);
    CFillRegion own = shape->m_regions.front().Clone();
    own.m_fillStyleRef = -1;
    own.m_ownFillStyle.Edit().m_type = FillType::Solid;
    own.m_ownFillStyle.Edit().m_colour = 0x3200FF00;
    own.m_lineStyleRef = 9999; // no such style: the 1-pixel black line
    own.m_start = CPoint2D(-50, -10);
    own.m_points = {Line(50, -10), Line(50, 10), Line(-50, 10), Line(-50, -10)};
    shape->m_regions.push_back(std::move(own));
    std::vector<std::unique_ptr<CContour>> out;
    int32_t width = 0;
    CContour* first = shape->BuildContours(out, width, &M());
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(first, out[0].get());
    EXPECT_EQ(out[0]->m_fillStyle.m_colour, M().m_fillStyles.GetFillStyle(blue)->m_colour);
    EXPECT_EQ(out[0]->m_fillStyleRef, blue); // the shape's style, by its id
    EXPECT_EQ(out[0]->m_lineStyle.m_width, 3.4f);
    EXPECT_EQ(out[1]->m_fillStyle.m_colour, 0x3200FF00u);
    EXPECT_EQ(out[1]->m_lineStyle.m_width, 1.0f);
    EXPECT_EQ(out[1]->m_lineStyle.m_colour, 0u);
    EXPECT_EQ(out[0]->m_edges.size(), 4u);
    EXPECT_EQ(out[0]->m_edges[0].m_stage.start, (StagePoint{-20, -10}));
    // The bounds become the outline's extremes; the stroke width that of the region that widened them last.
    EXPECT_EQ(shape->m_left, -50);
    EXPECT_EQ(shape->m_right, 50);
    EXPECT_EQ(width, 1);
}

TEST_F(ContourTest, HitEdgeFindsPointsControlsAndSegments) {
    // An open outline: a line, then a curve.
    auto shape = std::make_unique<CShapeElement>();
    CFillRegion r;
    r.m_start = CPoint2D(0, 0);
    r.m_points = {Line(40, 0), Curve(60, 20, 40, 40)};
    shape->m_regions.push_back(std::move(r));
    const int32_t id = M().AddShape(std::move(shape));
    std::shared_ptr<CContourSet> set = Outline(Place(M(), f.FirstFrame(), ElementKind::Shape, id, 10, 10));
    const std::vector<CEdge>& edges = set->FirstContour()->m_edges;
    struct Case {
        double x, y;
        int part;
        CursorId cursor;
        const CEdge* edge;
    } cases[] = {
        {7, 10, -1, CursorId::Point, &edges[0]},        // 3 pixels left of the first point
        {50, 12, 1, CursorId::Point, &edges[0]},        // 2 pixels right of the line's end
        {70, 30, 0, CursorId::ControlPoint, &edges[1]}, // the curve's control point
        {30, 10.3, 2, CursorId::Edge, &edges[0]},       // on the line
    };
    for (const Case& c : cases) {
        EdgeHit hit;
        const CContour* contour = set->HitEdge(c.x, c.y, hit);
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        ASSERT_TRUE(contour);
        EXPECT_EQ(hit.part, c.part);
        EXPECT_EQ(hit.cursor, c.cursor);
        EXPECT_EQ(hit.edge, c.edge);
    }
    // 3 pixels right of the first point is outside its box: the segment is hit, not the point.
    EdgeHit onLine;
    ASSERT_TRUE(set->HitEdge(13, 10, onLine));
    EXPECT_EQ(onLine.part, 2);
    EdgeHit miss;
    EXPECT_FALSE(set->HitEdge(13, 14, miss));
    EXPECT_EQ(miss.cursor, CursorId::Nothing);
    set->m_locked = 1;
    EdgeHit locked;
    locked.cursor = CursorId::Rotate;
    EXPECT_FALSE(set->HitEdge(50, 10, locked));
    EXPECT_EQ(locked.cursor, CursorId::Rotate);
}

TEST_F(ContourTest, HitEdgeReportsTheFollowingEdgeOfAClosedSubOutline) {
    // A closed square with a square hole started by a move point.
    auto shape = std::make_unique<CShapeElement>();
    CFillRegion r;
    r.m_start = CPoint2D(0, 0);
    r.m_closed = 1;
    r.m_points = {Line(60, 0),  Line(60, 60), Line(0, 60),  Line(0, 0),  Move(20, 20),
                  Line(40, 20), Line(40, 40), Line(20, 40), Line(20, 20)};
    shape->m_regions.push_back(std::move(r));
    const int32_t id = M().AddShape(std::move(shape));
    std::shared_ptr<CContourSet> set = Outline(Place(M(), f.FirstFrame(), ElementKind::Shape, id, 0, 0));
    const std::vector<CEdge>& edges = set->FirstContour()->m_edges;
    ASSERT_EQ(edges.size(), 8u);
    EdgeHit hit;
    ASSERT_TRUE(set->HitEdge(20, 20, hit)); // the hole's last end point
    EXPECT_EQ(hit.edge, &edges[7]);
    EXPECT_EQ(hit.following, &edges[4]); // the first edge of the hole, not of the outer outline
    ASSERT_TRUE(set->HitEdge(60, 0, hit));
    EXPECT_EQ(hit.following, &edges[1]);
    // A closed outline never reports its first point as part −1.
    ASSERT_TRUE(set->HitEdge(0, 0, hit));
    EXPECT_EQ(hit.part, 1);
}

TEST_F(ContourTest, HitTestFillAndOutline) {
    const int32_t red = M().m_fillStyles.AddSolidFill(0x0000FF, 100);
    CShapeElement* shape = AddRect(M(), 40, 20, red, 1);
    std::shared_ptr<CContourSet> set = Outline(Place(M(), f.FirstFrame(), ElementKind::Shape, shape->m_id, 50, 50));
    int part = 0, orientation = 0;
    EXPECT_TRUE(set->HitTest(50, 50, part, orientation, true, false));
    EXPECT_EQ(part, 1);
    EXPECT_FALSE(set->HitTest(50, 50, part, orientation, false, true));  // far from the outline
    EXPECT_TRUE(set->HitTest(31.5, 48, part, orientation, false, true)); // beside the left side
    EXPECT_EQ(part, 2);
    EXPECT_EQ(orientation, 1);
    EXPECT_TRUE(set->HitTest(50, 41, part, orientation, false, true));
    EXPECT_EQ(orientation, 2);
    EXPECT_FALSE(set->HitTest(80, 50, part, orientation, true, true));
}

TEST_F(ContourTest, CompoundOutlinesShareTheFirstContoursRegion) {
    const int32_t red = M().m_fillStyles.AddSolidFill(0x0000FF, 100);
    CShapeElement* shape = AddRect(M(), 60, 60, red, 0);
    shape->m_compoundMark = 1;
    CFillRegion hole;
    hole.m_start = CPoint2D(-10, -10);
    hole.m_closed = 1;
    hole.m_points = {Line(10, -10), Line(10, 10), Line(-10, 10), Line(-10, -10)};
    shape->m_regions.push_back(std::move(hole));
    std::shared_ptr<CContourSet> set = Outline(Place(M(), f.FirstFrame(), ElementKind::Shape, shape->m_id, 50, 50));
    const auto& contours = set->Contours();
    ASSERT_EQ(contours.size(), 2u);
    EXPECT_TRUE(contours[0]->HasRegion());
    EXPECT_FALSE(contours[1]->HasRegion());
    EXPECT_TRUE(contours[0]->FilledRegion().Contains(25, 25));
    EXPECT_FALSE(contours[0]->FilledRegion().Contains(50, 50)); // the hole
}

TEST_F(ContourTest, DragHandleMovesTheRegistrationPointWithTheBox) {
    CShapeElement* shape = AddRect(M(), 100, 100, 1, 0);
    std::shared_ptr<CContourSet> set = Outline(Place(M(), f.FirstFrame(), ElementKind::Shape, shape->m_id, 50, 50));
    const double* v = set->m_values;
    double dx[5], dy[5], angle = 0;
    // Corner 3 (bottom-right) outward by (10, 10): the registration point (the centre) follows halfway.
    set->DragHandle(3, 10, 10, 0, 0, dx, dy, angle);
    EXPECT_NEAR(dx[2], 10, 1e-9);
    EXPECT_NEAR(dy[2], 10, 1e-9);
    EXPECT_NEAR(dx[0], 0, 1e-9);
    const double w = v[CContourSet::kBoxX + 1] - v[CContourSet::kBoxX];
    EXPECT_NEAR(dx[4], 10 * (w / 2) / w, 1e-9);
    EXPECT_NEAR(dy[4], dx[4], 1e-9);
    // The right side by 20: the centre moves by half.
    set->DragHandle(6, 20, 0, 0, 0, dx, dy, angle);
    EXPECT_NEAR(dx[1], 20, 1e-9);
    EXPECT_NEAR(dx[4], 10, 1e-9);
    // Rotation about the centre: the registration point, at the centre, stays.
    const double cx = v[CContourSet::kCentreX], cy = v[CContourSet::kCentreY];
    set->DragHandle(10, 0, 0, cx + 80, cy, dx, dy, angle);
    EXPECT_NEAR(std::fabs(angle), std::atan2(1, 1), 1e-6);
    EXPECT_NEAR(dx[4], 0, 1e-9);
    EXPECT_NEAR(dy[4], 0, 1e-9);
}

TEST_F(ContourTest, StrokesWidenWithTheInstanceScale) {
    const int32_t line = M().m_lineStyles.AddLineStyle(1.5f, 0, 100);
    CInstance* inst = Place(M(), f.FirstFrame(), ElementKind::Shape, AddRect(M(), 10, 10, 1, line)->m_id, 0, 0);
    inst->m_scaleX = inst->m_scaleY = 2;
    std::shared_ptr<CContourSet> set = Outline(inst);
    EXPECT_FLOAT_EQ(set->FirstContour()->m_lineStyle.m_width, 3.0f);
    // The box grows by half the reported stroke width plus 0.1 on every side, then scales.
    EXPECT_NEAR(set->m_values[CContourSet::kBoxX + 1] - set->m_values[CContourSet::kBoxX], 2 * (10 + 2 * (1 + 0.1)),
                1e-9);
}

TEST_F(ContourTest, SymbolOutlinesAreCopiesInTheOuterCoordinates) {
    CTimeline* clip = M().CreateTimeline(TimelineKind::MovieClip, "");
    const int32_t red = M().m_fillStyles.AddSolidFill(0x0000FF, 100);
    CShapeElement* shape = AddRect(M(), 20, 10, red, 0);
    auto inner = std::make_unique<CInstance>();
    inner->m_refs.emplace_back(ElementKind::Shape, shape->m_id);
    inner->m_positionX = 2000 + 5; // the symbol's registration point sits at 2000, 2000
    inner->m_positionY = 2000;
    clip->m_layers.front()->GetFrame(1)->AddInstance(std::move(inner), M());
    CInstance* outer = Place(M(), f.FirstFrame(), ElementKind::MovieClip, clip->m_id, 100, 50);
    outer->m_originX = outer->m_originY = 2000;
    outer->m_scaleX = 2;
    std::shared_ptr<CContourSet> set = Outline(outer);
    ASSERT_EQ(set->Contours().size(), 1u);
    EXPECT_TRUE(set->m_locked);
    // The inner rectangle spans x −5..15 around the registration point; doubled, from stage x 90 to 130.
    const quarnel::DoubleRect box = set->FirstContour()->EdgeBounds();
    EXPECT_NEAR(box.left, 90, 1e-9);
    EXPECT_NEAR(box.right, 130, 1e-9);
    EXPECT_NEAR(box.top, 45, 1e-9);
    ASSERT_EQ(outer->m_outline->m_outlineRecords.size(), 1u);
    EXPECT_FALSE(outer->m_outline->m_outlineRecords.front().m_nested.empty());
}

TEST_F(ContourTest, TextRunsBecomeClosedCubicContours) {
    auto text = std::make_unique<CTextElement>();
    text->SetPlainText("o", "DejaVu Sans", 40, 0, 0, 0, 0);
    ASSERT_EQ(text->m_runs.size(), 1u);
    text->m_runs.front()->m_colour = 0x0000FF;
    std::vector<std::unique_ptr<CContour>> out;
    text->m_runs.front()->ToContours(out);
    ASSERT_EQ(out.size(), 2u); // the outside and the counter of the o
    for (const auto& c : out) {
        EXPECT_TRUE(c->IsClosed());
        EXPECT_EQ(c->m_fillStyle.m_type, FillType::Solid);
        EXPECT_EQ(c->m_fillStyle.m_colour, 0x640000FFu);
        ASSERT_FALSE(c->m_edges.empty());
        EXPECT_EQ(c->m_edges.back().m_stage.end, c->m_edges.front().m_stage.start);
        EXPECT_TRUE(std::any_of(c->m_edges.begin(), c->m_edges.end(), [](const CEdge& e) { return e.IsCurve(); }));
    }
}

TEST_F(ContourTest, ATextIsHitInsideItsGlyphsAndNotInTheirCounters) {
    auto text = std::make_unique<CTextElement>();
    text->SetPlainText("o", "DejaVu Sans", 80, 0, 0, 700, 0);
    const int32_t id = M().AddLibraryObject(std::move(text));
    std::shared_ptr<CContourSet> set = Outline(Place(M(), f.FirstFrame(), ElementKind::Text, id, 20, 20));
    ASSERT_EQ(set->Contours().size(), 2u);
    const quarnel::DoubleRect outer = set->Contours()[0]->EdgeBounds(), counter = set->Contours()[1]->EdgeBounds();
    ASSERT_LT(outer.left, counter.left);
    const double middle = (counter.top + counter.bottom) / 2;
    struct Probe {
        const char* where;
        double x, y;
        bool hit;
    } probes[] = {
        // The middle of the ring's left stroke lies farther than the outline's reach from either edge.
        {"the stroke", (outer.left + counter.left) / 2, middle, true},
        {"the counter", (counter.left + counter.right) / 2, middle, false},
        {"beside the glyph", outer.left - 6, middle, false},
    };
    ASSERT_GT(counter.left - outer.left, 6.0);
    for (const Probe& p : probes) {
        int part = 0, orientation = 0;
        EXPECT_EQ(set->HitTest(p.x, p.y, part, orientation, true, false), p.hit) << p.where;
        if (p.hit) {
            EXPECT_EQ(part, 1) << p.where;
        }
    }
}

TEST_F(ContourTest, SelectionBoxIsDrawnInItsColours) {
    CShapeElement* shape = AddRect(M(), 40, 20, 1, 0);
    std::shared_ptr<CContourSet> set = Outline(Place(M(), f.FirstFrame(), ElementKind::Shape, shape->m_id, 50, 50));
    quarnel::PixelBuffer buffer(120, 100, 0xFFFFFFFF);
    quarnel::DrawContext dc(buffer);
    set->Draw(1, dc, true, true);
    const int x = int(set->m_values[CContourSet::kBoxX]), y = int(set->m_values[CContourSet::kBoxY]);
    // The active pen (0xFF9900 as a Windows colour: blue 255, green 153) outlines the corner handle.
    EXPECT_EQ(buffer.PixelRgba(x - 4, y - 4), (quarnel::Rgba{0, 0x99, 0xFF, 255}));
    EXPECT_EQ(buffer.PixelRgba(x - 2, y - 2), (quarnel::Rgba{0xC5, 0xD6, 0xFC, 255})); // the handle's brush
    EXPECT_EQ(buffer.PixelRgba(40, 50), (quarnel::Rgba{255, 255, 255, 255}));
    EXPECT_EQ(buffer.PixelRgba(50, 50), (quarnel::Rgba{255, 255, 0, 255})); // the active centre
}

TEST_F(ContourTest, TimelineHitTestsGoLayerByLayer) {
    const int32_t red = M().m_fillStyles.AddSolidFill(0x0000FF, 100);
    CLayer* top = f.FirstLayer();
    CLayer* below = f.AddLayer();
    Place(M(), below->GetFrame(1), ElementKind::Shape, AddRect(M(), 40, 40, red, 0)->m_id, 50, 50);
    CInstance* upper = Place(M(), top->GetFrame(1), ElementKind::Shape, AddRect(M(), 40, 40, red, 0)->m_id, 60, 50);
    ShowFrame(1, false, nullptr);
    CContourSet* hit = f.scene->HitTestDisplay(65, 50);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->m_instanceId, upper->m_instanceId);
    EXPECT_EQ(hit->m_layerId, top->m_id);
    int part = 0, orientation = 0;
    uint8_t bits = 0;
    EXPECT_EQ(top->HitTestDisplay(65, 50, part, orientation, true, false, bits), hit);
    EXPECT_EQ(bits, 0x01); // a shape
    // A locked layer is passed over by the editing hit test, not by the shown one.
    top->m_flags = CLayer::kShown;
    EXPECT_NE(f.scene->HitTestDisplay(65, 50), hit);
    EXPECT_EQ(f.scene->HitTestShown(65, 50), hit);
    EXPECT_EQ(f.scene->HitTestShown(150, 140), nullptr);
}

TEST_F(ContourTest, EffectShapesHaveAnOutlineOnlyOnTheSelectedLayer) {
    CLayer* owner = f.FirstLayer();
    CLayer* effect = f.AddLayer();
    effect->m_kind = LayerKind::Effect;
    effect->m_ownerId = owner->m_id;
    const int32_t shape = AddRect(M(), 20, 20, 1, 1)->m_id;
    CInstance* inst = Place(M(), effect->GetFrame(1), ElementKind::EffectShape, shape, 50, 50);
    EXPECT_FALSE(Outline(inst));
    CSelectionItem entry;
    entry.m_layerId = effect->m_id;
    f.scene->m_selection = {entry};
    std::shared_ptr<CContourSet> set = Outline(inst);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->FirstContour()->m_kind, CContour::kEffectShape);
    EXPECT_FALSE(set->m_locked);
}

TEST_F(ContourTest, SymbolOutlinesOfTheFourSymbolKindsOnly) {
    CTimeline* clip = M().CreateTimeline(TimelineKind::MovieClip, "");
    Place(M(), clip->m_layers.front()->GetFrame(1), ElementKind::Shape, AddRect(M(), 20, 10, 1, 0)->m_id, 0, 0);
    struct Case {
        int32_t kindIndex, id;
        bool found;
    } cases[] = {{ElementKind::MovieClip, clip->m_id, true},
                 {ElementKind::Graphic, clip->m_id, false}, // the id names no graphic
                 {ElementKind::MovieClip, clip->m_id + 100, false},
                 {ElementKind::Shape, clip->m_id, false}};
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<CContour>> out;
        double bounds[4] = {};
        int32_t width = 0;
        DisplayList copy;
        const CContour* first = GetSymbolOutlines(c.kindIndex, c.id, out, bounds, width, copy, 0, 0);
        EXPECT_EQ(first != nullptr, c.found) << c.kindIndex << " " << c.id;
        if (first) {
            EXPECT_EQ(first, out.front().get());
        }
    }
}

// ---- The stage selection ----

namespace {

// Two 40 × 40 rectangles on two layers (the upper layer's at 60, 50, the lower's at 150, 50), shown.
class SelectionTest : public ContourTest {
protected:
    void SetUp() override {
        ContourTest::SetUp();
        top = f.FirstLayer();
        below = f.AddLayer();
        a = Place(M(), top->GetFrame(1), ElementKind::Shape, AddRect(M(), 40, 40, 1, 0)->m_id, 60, 50);
        b = Place(M(), below->GetFrame(1), ElementKind::Shape, AddRect(M(), 40, 40, 1, 0)->m_id, 150, 50);
        ShowFrame(1, false, nullptr);
    }
    CSelectionItem* Click(double x, double y, bool replace) {
        int part = 0, orientation = 0;
        return f.scene->SelectAt(x, y, part, orientation, true, true, replace);
    }
    // The instance ids of the entries, head first, and which one is primary.
    std::vector<int32_t> Ids() const {
        std::vector<int32_t> ids;
        for (const CSelectionItem& e : f.scene->m_selection)
            ids.push_back(e.m_instanceId);
        return ids;
    }
    int PrimaryIndex() const {
        int index = -1, count = 0;
        for (size_t k = 0; k < f.scene->m_selection.size(); ++k)
            if (f.scene->m_selection[k].m_primary) {
                index = int(k);
                ++count;
            }
        return count == 1 ? index : -1 - count;
    }

    CLayer *top = nullptr, *below = nullptr;
    CInstance *a = nullptr, *b = nullptr;
};

} // namespace

TEST_F(SelectionTest, SelectAtPutsTheHitAtTheHeadOnce) {
    CSelectionItem* head = Click(60, 50, false);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->m_layerId, top->m_id);
    EXPECT_EQ(head->m_frameNumber, 1);
    EXPECT_EQ(head->m_instanceId, a->m_instanceId);
    EXPECT_EQ(head->m_contentBits, 0x01);
    EXPECT_EQ(head->GetResolvedItem(), a->m_outline->m_outlineCache.get());
    EXPECT_TRUE(f.scene->IsDisplayItemSelected(a->m_outline->m_outlineCache.get()));
    EXPECT_FALSE(f.scene->IsDisplayItemSelected(b->m_outline->m_outlineCache.get()));

    Click(150, 50, false);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{b->m_instanceId, a->m_instanceId}));
    EXPECT_EQ(PrimaryIndex(), 0);
    // Clicking a selected object again moves its entry to the head.
    Click(60, 50, false);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{a->m_instanceId, b->m_instanceId}));
    EXPECT_EQ(PrimaryIndex(), 0);
    // A miss changes nothing; replace starts afresh.
    EXPECT_EQ(Click(10, 140, true), nullptr);
    EXPECT_EQ(f.scene->m_selection.size(), 2u);
    Click(150, 50, true);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{b->m_instanceId}));
    // A locked layer is passed over.
    below->m_flags = CLayer::kShown;
    EXPECT_EQ(Click(150, 50, true), nullptr);
}

TEST_F(SelectionTest, SelectInRectAddsTheBoxesItTouches) {
    // The lower object's box starts at x 130 (its stroke-free box grows by 0.1): a band ending at 129.9
    // touches it, one ending at 129 does not.
    const CSelectionItem* head = f.scene->SelectInRect(129, 0, 0, 140);
    EXPECT_EQ(head, f.scene->m_selection.data());
    EXPECT_EQ(Ids(), (std::vector<int32_t>{a->m_instanceId}));
    f.scene->SelectInRect(0, 0, 129.9, 140);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{b->m_instanceId, a->m_instanceId})) << "a was not added twice";
    EXPECT_EQ(PrimaryIndex(), 0);
    EXPECT_EQ(f.scene->m_selection.front().m_contentBits, 0x01);
    f.scene->ClearSelection();
    below->m_flags = CLayer::kEditable; // hidden
    f.scene->SelectInRect(0, 0, 200, 150);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{a->m_instanceId}));
    f.scene->ClearSelection();
    EXPECT_EQ(f.scene->SelectInRect(0, 120, 200, 150), nullptr);
}

TEST_F(SelectionTest, SelectAllAndSelectLayerItems) {
    CInstance* a2 = Place(M(), top->GetFrame(1), ElementKind::Shape, AddRect(M(), 10, 10, 1, 0)->m_id, 20, 120);
    ShowFrame(1, false, nullptr);
    // Result order is chain order (a2 was put at the head of its frame); the list ends reversed and the
    // first entry made is primary.
    ASSERT_TRUE(f.scene->SelectAll());
    EXPECT_EQ(Ids(), (std::vector<int32_t>{b->m_instanceId, a->m_instanceId, a2->m_instanceId}));
    EXPECT_EQ(PrimaryIndex(), 2);

    // An effect layer selects its owner's objects, each new head primary.
    CLayer* effect = f.scene->InsertNewLayer(top);
    effect->InitFrames(true);
    effect->m_kind = LayerKind::Effect;
    effect->m_ownerId = top->m_id;
    CSelectionItem* head = f.scene->SelectLayerItems(effect);
    ASSERT_TRUE(head);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{a->m_instanceId, a2->m_instanceId}));
    EXPECT_EQ(PrimaryIndex(), 0);
    EXPECT_EQ(head->m_contentBits, 0x01);
    // An empty layer, or an owner that is locked, only clears the selection.
    CLayer* empty = f.AddLayer();
    EXPECT_EQ(f.scene->SelectLayerItems(empty), nullptr);
    EXPECT_TRUE(f.scene->m_selection.empty());
    top->m_flags = CLayer::kShown;
    f.scene->SelectAll();
    EXPECT_EQ(f.scene->SelectLayerItems(effect), nullptr);
    EXPECT_TRUE(f.scene->m_selection.empty());
}

TEST_F(SelectionTest, ResolvingFreesWhatTheShownFrameNoLongerHolds) {
    Click(60, 50, false);
    Click(150, 50, false);
    CSelectionItem gone;
    gone.m_layerId = top->m_id;
    gone.m_frameNumber = 1;
    gone.m_instanceId = 999; // no such object in the built result
    CSelectionItem noLayer;
    noLayer.m_layerId = 999;
    f.scene->m_selection.push_back(gone);
    f.scene->m_selection.push_back(noLayer);
    // An entry on a layer with no display result (an unbuilt frame) stands.
    CLayer* unbuilt = f.AddLayer();
    CSelectionItem waiting;
    waiting.m_layerId = unbuilt->m_id;
    f.scene->m_selection.push_back(waiting);
    std::vector<CSelectionItem>& resolved = *GetCurrentSelection();
    EXPECT_EQ(Ids(), (std::vector<int32_t>{b->m_instanceId, a->m_instanceId, 0}));
    EXPECT_EQ(resolved[1].GetResolvedItem(), f.scene->FindDisplayItem(top->m_id, 1, a->m_instanceId));
    EXPECT_EQ(resolved[2].GetResolvedItem(), nullptr);
    EXPECT_EQ(f.scene->FindDisplayItem(top->m_id, 2, a->m_instanceId), nullptr);
    EXPECT_EQ(f.scene->FindDisplayItem(999, 1, a->m_instanceId), nullptr);

    // A copy of the timeline keeps the entries, not what they point at.
    std::unique_ptr<CTimeline> copy = f.scene->Clone();
    EXPECT_EQ(copy->m_selection.size(), 3u);
    EXPECT_EQ(copy->m_selection[0].GetResolvedItem(), nullptr);

    // The object is deleted and the frame shown again: its entry goes.
    Place(M(), top->GetFrame(1), ElementKind::Shape, AddRect(M(), 10, 10, 1, 0)->m_id, 20, 120);
    top->GetFrame(1)->m_instances.pop_back(); // a, the older one
    ShowFrame(1, false, nullptr);
    f.scene->ResolveSelection();
    EXPECT_EQ(Ids(), (std::vector<int32_t>{b->m_instanceId, 0}));
}

TEST_F(SelectionTest, AnEffectShapeSelectedWithItsOwnerKeepsShowingAcrossRebuilds) {
    CLayer* effect = f.scene->InsertNewLayer(top);
    effect->InitFrames(true);
    effect->m_kind = LayerKind::Effect;
    effect->m_ownerId = top->m_id;
    f.scene->RenumberLayers();
    CInstance* shape = Place(M(), effect->GetFrame(1), ElementKind::EffectShape, AddRect(M(), 20, 20, 1, 0)->m_id,
                             60, 50);
    // Selected: the owner's object and the effect shape (built after the owner).
    Click(60, 50, true);
    CSelectionItem entry;
    entry.m_layerId = effect->m_id;
    entry.m_frameNumber = 1;
    entry.m_instanceId = shape->m_instanceId;
    f.scene->m_selection.push_back(entry);
    for (int pass = 0; pass < 2; ++pass) {
        f.scene->InvalidateContours();
        ShowFrame(1, false, nullptr);
        EXPECT_EQ(effect->m_displayResult.size(), 1u) << pass;
        EXPECT_EQ(f.scene->ResolveSelection().size(), 2u) << pass;
    }
}

TEST_F(SelectionTest, PrebuildKeyframesCachesEveryKeyframesOutline) {
    top->AddFrame(5);
    top->InsertKeyframe(5, 0);
    CInstance* late = Place(M(), top->GetFrame(5), ElementKind::Shape, AddRect(M(), 10, 10, 1, 0)->m_id, 20, 20);
    CLayer* excluded = f.AddLayer();
    CInstance* skipped = Place(M(), excluded->GetFrame(1), ElementKind::Shape, AddRect(M(), 10, 10, 1, 0)->m_id, 0, 0);
    excluded->m_excluded = true;
    f.scene->InvalidateContours();
    f.scene->PrebuildKeyframes();
    EXPECT_TRUE(late->m_outlineValid && late->m_outline->m_outlineCache);
    EXPECT_TRUE(a->m_outlineValid && b->m_outlineValid);
    EXPECT_FALSE(skipped->m_outlineValid);
    for (const auto& layer : f.scene->m_layers)
        EXPECT_TRUE(layer->m_displayResult.empty());
}
