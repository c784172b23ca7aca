#include "editor/stage/operations/shape_factory.h"

#include "editor/stage/operations/tests/ops_fakes.h"
#include "editor/stage/operations/tools.h"
#include "model/current_movie.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace {

using render_fixture::kOriginX;
using render_fixture::kOriginY;

class ShapeFactoryTest : public OpsTest {
protected:
    const CShapeElement& ShapeOf(const CInstance* instance) {
        const CShapeElement* shape = instance ? M().FindShape(instance->FirstElementId()) : nullptr;
        EXPECT_TRUE(shape);
        return shape ? *shape : empty;
    }
    static const CFillRegion& Region(const CShapeElement& shape, size_t k = 0) { return shape.m_regions.at(k); }
    // The layers of the scene, top first, by id.
    std::vector<int32_t> LayerIds() const {
        std::vector<int32_t> ids;
        for (const auto& layer : f.scene->m_layers)
            ids.push_back(layer->m_id);
        return ids;
    }
    CShapeElement empty;
};

TEST(Ellipse, PointsOfTheOutline) {
    const double t = std::tan(std::numbers::pi / 8), k = std::sin(std::numbers::pi / 4);
    std::array<CPoint2D, 16> p;
    BuildEllipseOutline(5, 7, 10, 20, p);
    const struct {
        size_t index;
        double x, y;
    } cases[] = {
        {0, -5, 7},
        {1, -5, 7 - 20 * t},
        {2, 5 - 7.0710678118654755, 7 - 14.142135623730951},
        {3, 5 - 10 * t, -13},
        {4, 5, -13},
        {6, 5 + 10 * k, 7 - 20 * k},
        {8, 15, 7},
        {10, 5 + 10 * k, 27 - 20 + 20 * k},
        {12, 5, 27},
        {14, 5 - 10 * k, 7 + 20 * k},
        {15, -5, 7 + 20 * t},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(p[c.index].x, c.x, 1e-12) << c.index;
        EXPECT_NEAR(p[c.index].y, c.y, 1e-12) << c.index;
    }
    // Radii within 1 of each other: the horizontal radius serves, but for the top and bottom points.
    BuildEllipseOutline(0, 0, 10, 10.5, p);
    EXPECT_DOUBLE_EQ(p[1].y, -10 * t);
    EXPECT_DOUBLE_EQ(p[2].y, -10 * k);
    EXPECT_DOUBLE_EQ(p[4].y, -10.5);
    EXPECT_DOUBLE_EQ(p[12].y, 10.5);
    EXPECT_DOUBLE_EQ(p[14].y, 10 * k);
    // Radii 1.5 apart keep their own.
    BuildEllipseOutline(0, 0, 10, 11.5, p);
    EXPECT_DOUBLE_EQ(p[2].y, -11.5 * k);
}

// The box the tools hand over: ovals and rectangles at least 2 wide and high about the gesture's centre,
// lines in their own direction.
TEST_F(ShapeFactoryTest, BoxShapesFromGestures) {
    const struct Case {
        const char* name;
        int32_t kind;
        double x0, y0, x1, y1;
        double width, height, cx, cy;
    } cases[] = {
        {"0-wide oval", kShapeBoxOval, 50, 40, 50, 80, 2, 40, 50, 60},
        {"0-high rectangle", kShapeBoxRectangle, 10, 30, 70, 30, 60, 2, 40, 30},
        {"oval drawn right to left", kShapeBoxOval, 60, 10, 20, 30, 2, 20, 40, 20},
        {"0-wide line", kShapeBoxLine, 30, 10, 30, 50, 0, 40, 30, 30},
        {"line right to left", kShapeBoxLine, 90, 20, 10, 60, 80, 40, 50, 40},
    };
    for (const Case& c : cases) {
        CInstance* placed = CreateBoxShape(c.kind, c.x0, c.y0, c.x1, c.y1, kDrawAsShape);
        ASSERT_TRUE(placed) << c.name;
        const CShapeElement& shape = ShapeOf(placed);
        EXPECT_DOUBLE_EQ(shape.m_right - shape.m_left, c.width) << c.name;
        EXPECT_DOUBLE_EQ(shape.m_bottom - shape.m_top, c.height) << c.name;
        EXPECT_DOUBLE_EQ(placed->m_positionX, c.cx) << c.name;
        EXPECT_DOUBLE_EQ(placed->m_positionY, c.cy) << c.name;
        EXPECT_EQ(shape.m_id, placed->FirstElementId()) << c.name;
    }
    // The right-to-left line starts right of its end; its fill is none.
    const CShapeElement& line = ShapeOf(CreateLineShape(90, 20, 10, 60, kDrawAsShape));
    EXPECT_DOUBLE_EQ(Region(line).m_start.x, 40);
    EXPECT_DOUBLE_EQ(Region(line).m_points.at(0).m_end.x, -40);
    EXPECT_EQ(line.m_fillStyleId, 0);
    EXPECT_EQ(Region(line).m_closed, 0);
    EXPECT_EQ(CreateBoxShape(4, 0, 0, 10, 10, kDrawAsShape), nullptr);
    EXPECT_EQ(CreateBoxShape(kShapeBoxOval, 0, 0, 10, 10, 2), nullptr);
}

// The records: reference points, corners, the outline's ellipse of the smaller radii, the regions' sides
// and flags.
TEST_F(ShapeFactoryTest, RecordsOfOvalAndRectangle) {
    ShapeBox box;
    box.x0 = -30;
    box.y0 = -10;
    box.x1 = 40;
    box.y1 = 20;
    box.left = -30;
    box.top = -10;
    box.right = 40;
    box.bottom = 20;
    auto oval = BuildOvalShape(box, 3, 5);
    EXPECT_EQ(oval->m_id, -1);
    EXPECT_EQ(oval->m_lineStyleId, 3);
    EXPECT_EQ(oval->m_fillStyleId, 5);
    const FillGeometry& g = oval->m_fill;
    EXPECT_TRUE(g.m_fillXHandle.IsSamePoint(CPoint2D(40, 0)));
    EXPECT_TRUE(g.m_fillYHandle.IsSamePoint(CPoint2D(0, -10)));
    EXPECT_EQ(g.m_cornerX, (std::array<double, 4>{-30, 40, 40, -30}));
    EXPECT_EQ(g.m_cornerY, (std::array<double, 4>{-10, -10, 20, 20}));
    // Radii 30 and 10, the smaller distances.
    EXPECT_DOUBLE_EQ(g.m_radial.X(0), -30);
    EXPECT_DOUBLE_EQ(g.m_radial.Y(4), -10);
    EXPECT_FALSE(g.m_radial.KeepsPoints());
    const CFillRegion& ring = oval->m_regions.at(0);
    EXPECT_EQ(ring.m_sideFill0, 0);
    EXPECT_EQ(ring.m_sideFill1, 5);
    EXPECT_EQ(ring.m_closed, 1);
    EXPECT_EQ(ring.m_stroked, 1);
    ASSERT_EQ(ring.m_points.size(), 8u);
    EXPECT_TRUE(ring.m_start.IsSamePoint(CPoint2D(g.m_radial.X(0), g.m_radial.Y(0))));
    EXPECT_TRUE(ring.m_points[7].m_control.IsSamePoint(CPoint2D(g.m_radial.X(15), g.m_radial.Y(15))));
    EXPECT_TRUE(ring.m_points[7].m_end.IsSamePoint(ring.m_start));
    for (const CPathPoint& p : ring.m_points)
        EXPECT_EQ(std::vector<int>({p.m_straight, p.m_axisAligned, p.m_notHorizontal}), std::vector<int>({0, 0, 1}));

    auto rect = BuildRectangleShape(box, 3, 5);
    const std::vector<CPathPoint>& sides = rect->m_regions.at(0).m_points;
    ASSERT_EQ(sides.size(), 4u);
    // Horizontal edges are not "not horizontal"; vertical ones are; all are axis-aligned and straight.
    const int flags[4][3] = {{1, 1, 0}, {1, 1, 1}, {1, 1, 0}, {1, 1, 1}};
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(std::vector<int>({sides[k].m_straight, sides[k].m_axisAligned, sides[k].m_notHorizontal}),
                  std::vector<int>(std::begin(flags[k]), std::end(flags[k])))
            << k;
    // A slanted line: straight, not axis-aligned.
    auto line = BuildLineShape(box, 3);
    const CPathPoint& edge = line->m_regions.at(0).m_points.at(0);
    EXPECT_EQ(std::vector<int>({edge.m_straight, edge.m_axisAligned, edge.m_notHorizontal}),
              std::vector<int>({1, 0, 1}));
    EXPECT_TRUE(edge.m_control.IsSamePoint(edge.m_end));
}

// Even counts start with a straight edge, odd counts with a pair; a pair whose points are equal is straight.
TEST_F(ShapeFactoryTest, PathPairing) {
    const ShapeBox box;
    const std::vector<CPoint2D> even = {{0, 0}, {10, 0}, {15, 5}, {20, 10}, {20, 20}, {20, 20}};
    auto a = BuildPathShape(box, 7, 3, even, true);
    const std::vector<CPathPoint>& pa = a->m_regions.at(0).m_points;
    ASSERT_EQ(pa.size(), 3u);
    EXPECT_EQ(pa[0].m_straight, 1);
    EXPECT_TRUE(pa[0].m_end.IsSamePoint(CPoint2D(10, 0)));
    EXPECT_EQ(pa[1].m_straight, 0);
    EXPECT_TRUE(pa[1].m_control.IsSamePoint(CPoint2D(15, 5)));
    EXPECT_TRUE(pa[1].m_end.IsSamePoint(CPoint2D(20, 10)));
    EXPECT_EQ(pa[2].m_straight, 1);
    EXPECT_EQ(pa[2].m_notHorizontal, 1); // vertical: same x as the end before it
    EXPECT_EQ(a->m_fillStyleId, 7);
    EXPECT_EQ(a->m_regions.at(0).m_closed, 1);

    const std::vector<CPoint2D> odd = {{0, 0}, {5, 5}, {10, 0}, {20, 0}, {20, 0}};
    auto b = BuildPathShape(box, 7, 3, odd, false);
    const std::vector<CPathPoint>& pb = b->m_regions.at(0).m_points;
    ASSERT_EQ(pb.size(), 2u);
    EXPECT_EQ(pb[0].m_straight, 0);
    EXPECT_EQ(pb[1].m_straight, 1);
    EXPECT_EQ(pb[1].m_notHorizontal, 0);
    // An open path has no fill.
    EXPECT_EQ(b->m_fillStyleId, 0);
    EXPECT_EQ(b->m_regions.at(0).m_sideFill1, 0);
}

// The freehand and polygon entries: one point nothing, two a line; a polygon is closed by straight edges
// through 2n + 1 points, centred on the box of its vertices.
TEST_F(ShapeFactoryTest, FreehandAndPolygonEntries) {
    const std::vector<CPoint2D> one = {{10, 10}}, two = {{10, 10}, {50, 30}};
    EXPECT_EQ(CreateFreehandShape(one, false, kDrawAsShape), nullptr);
    EXPECT_EQ(CreatePolygonShape(one, kDrawAsShape), nullptr);
    const CShapeElement& line = ShapeOf(CreateFreehandShape(two, false, kDrawAsShape));
    ASSERT_EQ(Region(line).m_points.size(), 1u);
    EXPECT_TRUE(Region(line).m_start.IsSamePoint(CPoint2D(-20, -10)));

    const std::vector<CPoint2D> square = {{100, 100}, {140, 100}, {140, 120}, {100, 120}};
    CInstance* placed = CreatePolygonShape(square, kDrawAsShape);
    ASSERT_TRUE(placed);
    EXPECT_DOUBLE_EQ(placed->m_positionX, 120);
    EXPECT_DOUBLE_EQ(placed->m_positionY, 110);
    const CShapeElement& polygon = ShapeOf(placed);
    const CFillRegion& region = Region(polygon);
    EXPECT_EQ(region.m_closed, 1);
    EXPECT_TRUE(region.m_start.IsSamePoint(CPoint2D(-20, -10)));
    ASSERT_EQ(region.m_points.size(), 4u); // 9 points: the start and four equal pairs
    for (const CPathPoint& p : region.m_points)
        EXPECT_EQ(p.m_straight, 1);
    EXPECT_TRUE(region.m_points.back().m_end.IsSamePoint(region.m_start));
    EXPECT_NE(polygon.m_fillStyleId, 0);
    // The outline points' vertical radius is the smaller of the half height and the half width.
    EXPECT_DOUBLE_EQ(polygon.m_fill.m_radial.Y(4), -10);
    EXPECT_DOUBLE_EQ(polygon.m_fill.m_radial.X(0), -20);
}

// A tiled bitmap fill (its image id stored negative) spans the image's own size from the box's corner.
TEST_F(ShapeFactoryTest, TiledBitmapFillSpansTheImage) {
    auto image = NewBitmapElementFromImage(render_fixture::TwoColourImage(64, 32));
    const int32_t imageId = M().AddImage(std::move(image));
    GetEditorState().SetFill(4, 0, 100, 0, nullptr, nullptr, -imageId, false);
    const CShapeElement& tiled = ShapeOf(CreateRectangleShape(0, 0, 20, 10, kDrawAsShape));
    EXPECT_EQ(tiled.m_fill.m_cornerX, (std::array<double, 4>{-10, 54, 54, -10}));
    EXPECT_EQ(tiled.m_fill.m_cornerY, (std::array<double, 4>{-5, -5, 27, 27}));
    EXPECT_TRUE(tiled.m_fill.m_fillCentre.IsSamePoint(CPoint2D(22, 11)));
    EXPECT_DOUBLE_EQ(tiled.m_right, 10); // the shape keeps its box
    GetEditorState().SetFill(4, 0, 100, 0, nullptr, nullptr, imageId, false);
    const CShapeElement& stretched = ShapeOf(CreateRectangleShape(0, 0, 20, 10, kDrawAsShape));
    EXPECT_EQ(stretched.m_fill.m_cornerX, (std::array<double, 4>{-10, 10, 10, -10}));
}

// The first shape on an empty scene takes the empty first layer, the next ones new layers at the top; each
// layer becomes current and the layer list selects it.
TEST_F(ShapeFactoryTest, ShapesGoOnLayersOfTheirOwn) {
    const int32_t firstLayer = f.FirstLayer()->m_id;
    CInstance* a = CreateRectangleShape(0, 0, 20, 20, kDrawAsShape);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->m_layerId, firstLayer);
    EXPECT_EQ(LayerIds(), std::vector<int32_t>{firstLayer});
    CInstance* b = CreateOvalShape(0, 0, 20, 20, kDrawAsShape);
    ASSERT_TRUE(b);
    EXPECT_NE(b->m_layerId, firstLayer);
    EXPECT_EQ(LayerIds(), (std::vector<int32_t>{b->m_layerId, firstLayer}));
    EXPECT_EQ(GetCurrentLayer()->m_id, b->m_layerId);
    EXPECT_EQ(Scene().m_layers.front()->m_position, 1);
    EXPECT_EQ(Scene().m_layers.back()->m_position, 2);
    EXPECT_EQ(b->m_frameNumber, 1);
    EXPECT_TRUE(Scene().m_layers.front()->GetFrame(1)->IsKeyframe());
    const CallLog placed = {"layers.SelectCurrentLayer", "timeline.UpdateVScroll"};
    CallLog expected = placed;
    expected.insert(expected.end(), placed.begin(), placed.end());
    EXPECT_EQ(TakeLog(), expected);
    // An empty first layer heading sounds: the shape goes below the sounds.
    CTimeline* scene = M().CreateScene("");
    M().SetCurrentTimelineRef(scene);
    CLayer* sound = scene->CreateLayer("", 0, false);
    sound->GetFrame(1)->m_sound.Set(M().AddSound(std::make_unique<CSoundElement>()), 0, 1, 0);
    CInstance* c = CreateRectangleShape(0, 0, 20, 20, kDrawAsShape);
    ASSERT_TRUE(c);
    ASSERT_EQ(scene->m_layers.size(), 3u);
    EXPECT_EQ(scene->m_layers[2]->m_id, c->m_layerId);
}

// An instance with two effects: its layer, then an effect layer per effect in their order; an effect with a
// path shape gets an instance of a copy of it on its layer. Its frames run over the effects.
TEST_F(ShapeFactoryTest, EffectsGetEffectLayersInOrder) {
    const int32_t firstLayer = f.FirstLayer()->m_id;
    PlaceRect(f.FirstLayer(), 1, 10, 10);
    const int32_t shapeId = render_fixture::AddRect(M(), 10, 10, 1, 0)->m_id;
    auto instance = NewShapeInstance(shapeId, 50, 60, 0);
    EffectEntry fade, path;
    fade.m_name = "Fade";
    fade.m_startFrame = 3;
    fade.m_endFrame = 12;
    path.m_name = "Path";
    path.m_startFrame = 13;
    path.m_endFrame = 20;
    path.m_shape = M().FindShape(shapeId)->Clone();
    instance->m_effects.push_back(std::move(fade));
    instance->m_effects.push_back(std::move(path));
    const size_t shapesBefore = M().m_shapes.size();
    CInstance* placed = PlaceOnNewLayer(std::move(instance));
    ASSERT_TRUE(placed);
    ASSERT_EQ(Scene().m_layers.size(), 4u);
    const CLayer& own = *Scene().m_layers[0];
    EXPECT_EQ(own.m_id, placed->m_layerId);
    EXPECT_EQ(placed->m_frameNumber, 3);
    EXPECT_EQ(own.GetFrameCount(), 20);
    for (size_t k : {1, 2}) {
        EXPECT_EQ(Scene().m_layers[k]->m_kind, LayerKind::Effect) << k;
        EXPECT_EQ(Scene().m_layers[k]->m_ownerId, own.m_id) << k;
    }
    EXPECT_TRUE(Scene().m_layers[1]->m_frames.empty());
    const CInstance* pathInstance = Scene().m_layers[2]->GetFirstElement();
    ASSERT_TRUE(pathInstance);
    EXPECT_EQ(pathInstance->FirstKind(), ElementKind::EffectShape);
    EXPECT_EQ(M().m_shapes.size(), shapesBefore + 1);
    EXPECT_NE(pathInstance->FirstElementId(), shapeId);
    // The copy's first outline starts at (-5, -5).
    EXPECT_DOUBLE_EQ(pathInstance->m_positionX, 55);
    EXPECT_DOUBLE_EQ(pathInstance->m_originX, -5);
    EXPECT_EQ(Scene().m_layers[3]->m_id, firstLayer);
}

// Draw As Graphic: a new "Symbol n" graphic holding the shape at the symbol centre, its instance placed.
TEST_F(ShapeFactoryTest, DrawAsGraphicMakesASymbol) {
    CInstance* placed = CreateRectangleShape(10, 20, 50, 40, kDrawAsGraphic);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->FirstKind(), ElementKind::Graphic);
    EXPECT_DOUBLE_EQ(placed->m_positionX, 30);
    EXPECT_DOUBLE_EQ(placed->m_positionY, 30);
    ASSERT_EQ(M().m_graphics.size(), 1u);
    const CTimeline& graphic = *M().m_graphics.front();
    EXPECT_EQ(placed->FirstElementId(), graphic.m_id);
    EXPECT_DOUBLE_EQ(placed->m_originX, 2000);
    ASSERT_EQ(M().m_libraryItems.size(), 1u);
    const CInstance& item = *M().m_libraryItems.front();
    EXPECT_EQ(item.FirstKind(), ElementKind::Graphic);
    EXPECT_EQ(item.FirstElementId(), graphic.m_id);
    EXPECT_EQ(item.m_libraryName, "Symbol 1");
    EXPECT_EQ(graphic.m_name, "Symbol 1");
    EXPECT_EQ(placed->m_libraryName, "Symbol 1");
    const CInstance* content = graphic.m_layers.front()->GetFirstElement();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->FirstKind(), ElementKind::Shape);
    EXPECT_DOUBLE_EQ(content->m_positionX, 2000);
    EXPECT_DOUBLE_EQ(content->m_positionY, 2000);
    EXPECT_DOUBLE_EQ(ShapeOf(content).m_right - ShapeOf(content).m_left, 40);
    // Without a current movie nothing is made.
    GetEditorState().SetMovie(nullptr);
    EXPECT_EQ(CreateRectangleShape(0, 0, 10, 10, kDrawAsGraphic), nullptr);
}

// Motion-path mode: the drawn shape becomes a 20-frame effect of the target, named after the tool, after
// the target's other effects, and its path is placed on an effect layer after the target's effect rows.
TEST_F(ShapeFactoryTest, MotionPathsBecomeEffectsOfTheTarget) {
    CInstance* target = PlaceRect(f.FirstLayer(), 1, 0, 0);
    stage.m_motionPathTarget = target;
    stage.m_shapeKind = kDrawPen;
    const std::vector<CPoint2D> points = {{10, 10}, {30, 0}, {50, 10}};
    CInstance* path = CreatePointsShape(points, false, kDrawAsShape);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->FirstKind(), ElementKind::EffectShape);
    ASSERT_EQ(target->m_effects.size(), 1u);
    const EffectEntry& entry = target->m_effects.front();
    EXPECT_EQ(entry.m_name, "Pen");
    EXPECT_EQ(entry.m_startFrame, 1);
    EXPECT_EQ(entry.m_endFrame, 20);
    ASSERT_TRUE(entry.m_shape);
    // A path is drawn 1 wide in black, without fill.
    const CLineStyle* line = M().m_lineStyles.GetLineStyle(entry.m_shape->m_lineStyleId);
    ASSERT_TRUE(line);
    EXPECT_FLOAT_EQ(line->m_width, 1.0f);
    EXPECT_EQ(entry.m_shape->m_fillStyleId, 0);
    ASSERT_EQ(Scene().m_layers.size(), 2u);
    const CLayer& effectLayer = *Scene().m_layers[1];
    EXPECT_EQ(effectLayer.m_kind, LayerKind::Effect);
    EXPECT_EQ(effectLayer.m_ownerId, f.FirstLayer()->m_id);
    EXPECT_EQ(effectLayer.GetFrameCount(), 20);
    EXPECT_EQ(path->m_layerId, effectLayer.m_id);
    // The path starts where the target stands.
    EXPECT_DOUBLE_EQ(path->m_positionX + Region(ShapeOf(path)).m_start.x, target->m_positionX);

    // A second path follows the first effect and its row.
    stage.m_shapeKind = kDrawOval;
    ASSERT_TRUE(CreateOvalShape(0, 0, 40, 40, kDrawAsShape));
    ASSERT_EQ(target->m_effects.size(), 2u);
    EXPECT_EQ(target->m_effects[1].m_name, "Oval");
    EXPECT_EQ(target->m_effects[1].m_startFrame, 21);
    EXPECT_EQ(target->m_effects[1].m_endFrame, 40);
    ASSERT_EQ(Scene().m_layers.size(), 3u);
    EXPECT_EQ(Scene().m_layers[2]->GetFrameCount(), 40);
    EXPECT_EQ(Scene().m_layers[2]->GetFirstFilledFrame()->m_frameNumber, 21);

    // A tool that draws no path ends the mode: a plain shape.
    stage.m_shapeKind = kDrawRectangle;
    CInstance* plain = CreatePointsShape(points, true, kDrawAsShape);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->FirstKind(), ElementKind::Shape);
    EXPECT_EQ(stage.m_motionPathTarget, nullptr);
    EXPECT_EQ(target->m_effects.size(), 2u);
}

// A target without effects has no path for the instance: refused, the instance freed (the sanitizer build
// sees it).
TEST_F(ShapeFactoryTest, MotionPathOnATargetWithoutEffectsIsRefused) {
    CInstance* target = PlaceRect(f.FirstLayer(), 1, 0, 0);
    stage.m_motionPathTarget = target;
    const int32_t shapeId = render_fixture::AddRect(M(), 10, 10, 1, 0)->m_id;
    auto instance = std::make_unique<CInstance>();
    instance->m_refs.emplace_back(ElementKind::EffectShape, shapeId);
    EXPECT_EQ(PlaceOnMotionPath(std::move(instance)), nullptr);
    EffectEntry noShape;
    noShape.m_startFrame = 1;
    noShape.m_endFrame = 5;
    target->m_effects.push_back(std::move(noShape));
    auto second = std::make_unique<CInstance>();
    second->m_refs.emplace_back(ElementKind::EffectShape, shapeId);
    EXPECT_EQ(PlaceOnMotionPath(std::move(second)), nullptr);
    EXPECT_EQ(Scene().m_layers.size(), 1u);
}

// What an instance shows, by kind: a shape its corners' spread, a symbol the union of its frame 1, a text
// its box; a symbol with nothing in frame 1 measures 0 by 0.
TEST_F(ShapeFactoryTest, ElementExtent) {
    double w = -1, h = -1;
    CInstance* shape = PlaceRect(f.FirstLayer(), 1, 0, 0, 30, 10);
    GetElementExtent(shape, w, h);
    EXPECT_DOUBLE_EQ(w, 30); // never shown: the shape's box
    EXPECT_DOUBLE_EQ(h, 10);
    for (int k = 0; k < 4; ++k) {
        shape->m_box.Edit().m_cornerX[k] = k == 1 || k == 2 ? 25 : -5;
        shape->m_box.Edit().m_cornerY[k] = k >= 2 ? 8 : 0;
    }
    GetElementExtent(shape, w, h);
    EXPECT_DOUBLE_EQ(w, 30);
    EXPECT_DOUBLE_EQ(h, 8);

    CTimeline* clip = M().CreateTimeline(TimelineKind::MovieClip, "");
    auto clipInstance = NewElementInstance(ElementKind::MovieClip, clip->m_id, 0, 0);
    GetElementExtent(clipInstance.get(), w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    render_fixture::Place(M(), clip->m_layers.front()->GetFrame(1), ElementKind::Shape,
                          render_fixture::AddRect(M(), 20, 20, 1, 0)->m_id, 1000, 1000);
    render_fixture::Place(M(), clip->m_layers.front()->GetFrame(1), ElementKind::Shape,
                          render_fixture::AddRect(M(), 10, 40, 1, 0)->m_id, 1030, 1000);
    GetElementExtent(clipInstance.get(), w, h);
    EXPECT_DOUBLE_EQ(w, 45); // from 1990 to 2035
    EXPECT_DOUBLE_EQ(h, 40);
    // A symbol holding itself ends.
    render_fixture::Place(M(), clip->m_layers.front()->GetFrame(1), ElementKind::MovieClip, clip->m_id, 0, 0);
    GetElementExtent(clipInstance.get(), w, h);
    EXPECT_TRUE(std::isfinite(w));

    auto text = std::make_unique<CTextElement>();
    text->m_right = 80;
    text->m_bottom = 14;
    auto textInstance = NewElementInstance(ElementKind::Text, M().AddLibraryObject(std::move(text)), 0, 0);
    GetElementExtent(textInstance.get(), w, h);
    EXPECT_EQ(w, 80);
    EXPECT_EQ(h, 14);
    auto sound = NewElementInstance(ElementKind::Sound, 1, 0, 0);
    GetElementExtent(sound.get(), w, h);
    EXPECT_EQ(w, 0);
}

// Without a current movie the shapes are not added and nothing is placed; without a timeline the instance
// is freed.
TEST_F(ShapeFactoryTest, NothingWithoutMovieOrTimeline) {
    GetEditorState().SetMovie(nullptr);
    EXPECT_EQ(AddLineShape(ShapeBox()), -1);
    EXPECT_EQ(AddImageRectangleShape(1), -1);
    EXPECT_EQ(CreateLineShape(0, 0, 10, 10, kDrawAsShape), nullptr);
    EXPECT_EQ(PlaceOnNewLayer(std::make_unique<CInstance>()), nullptr);
}

// Each placement recorded as the stage records it undoes and redoes to the movie's exact bytes.
TEST_F(ShapeFactoryTest, UndoAndRedoOfEachPlacement) {
    FakeDocument document(M());
    SetUndoHistory(&document);
    const std::vector<CPoint2D> points = {{0, 0}, {10, 20}, {30, 5}, {40, 40}, {0, 40}};
    const std::function<CInstance*()> placements[] = {
        [] { return CreateLineShape(0, 0, 50, 20, kDrawAsShape); },
        [] { return CreateOvalShape(0, 0, 50, 20, kDrawAsShape); },
        [] { return CreateRectangleShape(0, 0, 50, 20, kDrawAsGraphic); },
        [&] { return CreateFreehandShape(points, false, kDrawAsShape); },
        [&] { return CreatePolygonShape(points, kDrawAsShape); },
    };
    for (size_t k = 0; k < std::size(placements); ++k) {
        ASSERT_TRUE(placements[k]()) << k;
        AddUndoStep(192);
        ExpectUndoAndRedoRestore(document, M(), std::to_string(k));
    }
}

} // namespace
