/*
 * Exercises the free functions that reach a movie through the global editor state, then geometry
 * helpers that work on plain values, contour chains and effect ranges. The lookups take the movie
 * that is current at the moment of the call, so a test installs one first or calls Clear to show
 * the answer without one. Changes made through the movie's own objects are read back through the
 * free functions, and the other way round. The geometry tests compare with results worked out by
 * hand, including the limits at which a call refuses or shortens its work.
 */
#include "model/current_movie.h"

#include "model/element_location.h"
#include "model_test_util.h"

#include <cmath>

// Clear leaves no current movie, so pointer lookups give null and counts and setters give 0. The
// message sink is created before the calls so that the last check can show that none of them
// reported anything to the user.
TEST(CurrentMovie, WithoutAMovieEverythingIsNeutral) {
    GetEditorState().Clear();
    quarnel::RecordingMessageSink messages;
    EXPECT_EQ(GetCurrentMovie(), nullptr);
    EXPECT_EQ(GetCurrentTimeline(), nullptr);
    EXPECT_EQ(GetCurrentLayer(), nullptr);
    EXPECT_EQ(FindMovieShape(1), nullptr);
    EXPECT_EQ(GetCurrentFrameCount(), 0);
    EXPECT_EQ(SetDisplayedFrame(3), 0);
    EXPECT_EQ(GetDisplayedFrame(), 0);
    EXPECT_EQ(GetCurrentSelection(), nullptr);
    double d = 0;
    int32_t border = 0;
    // One variable serves for all five numbers because only the return value counts here: false
    // means there is no view to describe.
    EXPECT_FALSE(GetCurrentViewTransform(d, d, d, d, d, border));
    EXPECT_EQ(InvalidateCurrentContours(), nullptr);
    int32_t id = 4;
    EXPECT_EQ(DeleteMovieShape(id), 0);
    EXPECT_EQ(AddUndoStep(235), 0);
    // Without a movie the stroke and fill are looked up in the editor state's own tables.
    int32_t stroke = FindCurrentStrokeStyle();
    EXPECT_GT(stroke, 0);
    EXPECT_NE(GetEditorState().m_lineStyles.GetLineStyle(stroke), nullptr);
    EXPECT_GT(FindCurrentFillStyle(), 0);
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(MovieTest, CurrentTimelineLayerAndViewComeFromTheMovie) {
    CTimeline* scene = AddScene();
    scene->CreateLayer("", 0, false);
    EXPECT_EQ(GetCurrentTimeline(), scene);
    EXPECT_EQ(GetCurrentLayer(), scene->FindLayer(2));
    // The setter returns the layer that was current before the call, not the new one. Creating
    // layer 2 had made it current, so choosing layer 1 hands back layer 2.
    EXPECT_EQ(SetCurrentLayer(1), scene->FindLayer(2));
    EXPECT_EQ(GetCurrentLayer(), scene->FindLayer(1));
    // The layer has to be extended first, so that frame 5 exists when it is displayed below.
    // Displaying it also moves the layer's own current frame, which is checked by pointer.
    scene->m_layers.front()->AddFrame(7);
    EXPECT_EQ(GetCurrentFrameCount(), 7);
    EXPECT_EQ(SetDisplayedFrame(5), 1);
    EXPECT_EQ(GetDisplayedFrame(), 5);
    EXPECT_EQ(scene->m_layers.front()->m_currentFrame, scene->m_layers.front()->GetFrame(5));
    // The six values given to the view come back through the reference parameters in the same
    // order, with the border last.
    scene->SetView(1, 2, 3, 4, 2.0, 30);
    double ox, oy, sx, sy, zoom;
    int32_t border;
    ASSERT_TRUE(GetCurrentViewTransform(ox, oy, sx, sy, zoom, border));
    EXPECT_EQ(std::vector<double>({ox, oy, sx, sy, zoom}), std::vector<double>({1, 2, 3, 4, 2.0}));
    EXPECT_EQ(border, 30);
}

TEST_F(MovieTest, UndoStepsReachTheInstalledHistory) {
    EXPECT_EQ(AddUndoStep(198), 0);
    // Constructing the history installs it, so its place between the calls matters. The step
    // before it returns 0 and is lost; the two after it return 1 and are kept in order.
    RecordingUndoHistory history;
    EXPECT_EQ(AddUndoStep(198), 1);
    EXPECT_EQ(AddUndoStep(235), 1);
    EXPECT_EQ(history.m_steps, (std::vector<int>{198, 235}));
}

TEST_F(MovieTest, LibraryLookupsOnTheCurrentMovie) {
    auto image = std::make_unique<CBitmapElement>();
    // The next image gets the counter plus one, so 4 leads to id 5, which the lookups below use.
    movie->m_imageIdCounter = 4;
    // The plain pointer is taken before the move because the movie owns the image afterwards and
    // the local unique_ptr is empty.
    CBitmapElement* raw = image.get();
    movie->AddImage(std::move(image));
    EXPECT_EQ(FindMovieImage(-5), raw); // a tiled bitmap reference finds its image
    EXPECT_EQ(FindMovieImage(5), raw);
    EXPECT_EQ(FindMovieImage(6), nullptr);

    int32_t shapeId = movie->AddShape(std::make_unique<CShapeElement>());
    EXPECT_NE(FindMovieShape(shapeId), nullptr);
    // Id 0 stands for no shape, so deleting it reports 0, while deleting an existing shape reports
    // 1.
    int32_t zero = 0;
    EXPECT_EQ(DeleteMovieShape(zero), 0);
    EXPECT_EQ(DeleteMovieShape(shapeId), 1);
    EXPECT_EQ(FindMovieShape(shapeId), nullptr);

    CTimeline* button = movie->CreateTimeline(TimelineKind::Button, "");
    // The instance's kind must agree with the kind of the timeline its id names. The button's id
    // gives the button only to a button instance; the same id in a movie clip or shape instance
    // gives null.
    EXPECT_EQ(GetInstanceTimeline(MakeInstance(ElementKind::Button, button->m_id).get()), button);
    EXPECT_EQ(GetInstanceTimeline(MakeInstance(ElementKind::MovieClip, button->m_id).get()), nullptr);
    EXPECT_EQ(GetInstanceTimeline(MakeInstance(ElementKind::Shape, button->m_id).get()), nullptr);
}

TEST_F(MovieTest, CurrentStrokeAndFillBecomeStyleIdsOfTheMovie) {
    CEditorState& state = GetEditorState();
    state.m_strokeWidth = 2.0f;
    state.m_strokeColour = 0x00FF00;
    int32_t stroke = FindCurrentStrokeStyle();
    // The changed width and colour match no style in the table yet, so the lookup adds one and
    // returns its id.
    EXPECT_EQ(stroke, 2);
    EXPECT_EQ(FindCurrentStrokeStyle(), stroke); // found, not added again
    // A colour word holds alpha in its top byte and the colour in the lower three: alpha 100 is
    // 0x64, which with 0x00FF00 gives 0x6400FF00.
    EXPECT_EQ(GetMovieLineStyle(stroke)->m_colour, 0x6400FF00u);
    // With the stroke switched off the answer is style id 0, meaning no stroke, even though width
    // and colour are still set. Fill kind 0 works the same way below.
    state.m_strokeOn = 0;
    EXPECT_EQ(FindCurrentStrokeStyle(), 0);
    state.m_strokeOn = 1;

    int32_t fill = FindCurrentFillStyle();
    EXPECT_EQ(GetMovieFillStyle(fill)->m_colour, MakeColourWord(state.m_fillColour, state.m_fillAlpha));
    state.m_fillKind = 0;
    EXPECT_EQ(FindCurrentFillStyle(), 0);
    state.m_fillKind = 1;
    // No shape in this movie uses the fill, so it may be dropped from the table. The current
    // colour and alpha can still be read afterwards.
    RemoveUnusedFillStyle(fill);
    EXPECT_EQ(GetMovieFillStyle(fill), nullptr);
    EXPECT_EQ(GetCurrentFillColour(), 0xFFFF00u);
    EXPECT_EQ(GetCurrentFillAlpha(), 100);
}

TEST_F(MovieTest, ElementLayersOfASelection) {
    CTimeline* scene = AddScene();
    CLayer* owner = scene->m_layers.front().get();
    CLayer* effect = scene->CreateLayer("", 0, false);
    CLayer* other = scene->CreateLayer("", 0, false);
    // The kind together with the owner id ties the effect layer to its owner. The third layer has
    // no such tie and serves as the stranger in the cases.
    effect->m_kind = LayerKind::Effect;
    effect->m_ownerId = owner->m_id;
    auto entry = [](const CLayer* l) {
        CSelectionItem item;
        item.m_layerId = l->m_id;
        return item;
    };
    struct Case {
        std::vector<CSelectionItem> selection;
        bool result;
        CLayer* a;
        CLayer* b;
    };
    // A single entry gives its layer and no second one. Two entries are accepted only as an owner
    // and its effect layer, and the owner comes out first whichever was selected first. Two
    // unrelated layers or three entries are refused.
    const Case cases[] = {
        {{entry(other)}, true, other, nullptr},
        {{entry(effect), entry(owner)}, true, owner, effect},
        {{entry(owner), entry(effect)}, true, owner, effect},
        {{entry(owner), entry(other)}, false, nullptr, nullptr},
        {{entry(owner), entry(effect), entry(other)}, false, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection.size());
        // Both outputs start as a real layer, so the null results show that the function clears
        // them itself, also when it returns false.
        CLayer* a = owner;
        CLayer* b = owner;
        EXPECT_EQ(GetElementLayers(&c.selection, a, b), c.result);
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
    }
    std::vector<CSelectionItem> both{entry(owner), entry(effect), entry(other)};
    EXPECT_EQ(CountSelectionItems(&both), 2); // the effect layer's entry does not count
}

TEST_F(MovieTest, ShapeChangesReachTheInstancesThatShowItThroughSymbols) {
    CTimeline* scene = AddScene();
    CTimeline* graphic = movie->CreateTimeline(TimelineKind::Graphic, "");
    CTimeline* clip = movie->CreateTimeline(TimelineKind::MovieClip, "");
    // Places an instance in frame 1 of the timeline's first layer and marks its outline valid, so
    // that a false flag later can only come from the invalidation.
    auto place = [&](CTimeline* t, int32_t kind, int32_t id) {
        CInstance* inst = t->m_layers.front()->GetFrame(1)->AddInstance(MakeInstance(kind, id), *movie);
        inst->m_outlineValid = true;
        return inst;
    };
    // Builds a chain: shape 8 lies in the graphic, the graphic in the clip and the clip in the
    // scene. Invalidating shape 8 must climb through both symbols, while the instance of shape 9
    // keeps its outline.
    CInstance* direct = place(graphic, ElementKind::Shape, 8);
    CInstance* viaGraphic = place(clip, ElementKind::Graphic, graphic->m_id);
    CInstance* viaClip = place(scene, ElementKind::MovieClip, clip->m_id);
    CInstance* unrelated = place(scene, ElementKind::Shape, 9);
    InvalidateShapeUsers(8);
    EXPECT_FALSE(direct->m_outlineValid);
    EXPECT_FALSE(viaGraphic->m_outlineValid);
    EXPECT_FALSE(viaClip->m_outlineValid);
    EXPECT_TRUE(unrelated->m_outlineValid);

    // Symbols that contain each other (a damaged file) still end the walk.
    place(graphic, ElementKind::MovieClip, clip->m_id);
    InvalidateShapeUsers(8);

    CInstance* text = place(scene, ElementKind::Text, 3); // placed at the head of the frame
    ASSERT_EQ(scene->m_layers.front()->GetFirstElement(), text);
    InvalidateTextUsers(3);
    EXPECT_FALSE(text->m_outlineValid);
}

TEST(Geometry, FlattenQuadBezierWritesAboutOnePointPerUnit) {
    GetEditorState().Clear();
    // Ten units between the ends give ten steps and eleven points, both ends included. Point 1 is
    // at t = 0.1, so y = 2 × 0.1 × 0.9 × 10 = 1.8, and point 2 is at t = 0.2 with y = 3.2.
    ASSERT_EQ(FlattenQuadBezier(0, 0, 5, 10, 10, 0), 11);
    const auto& p = GetPointBuffer();
    EXPECT_DOUBLE_EQ(p[1].x, 1.0);
    EXPECT_DOUBLE_EQ(p[1].y, 1.8);
    EXPECT_DOUBLE_EQ(p[2].x, 2.0);
    EXPECT_DOUBLE_EQ(p[2].y, 3.2);
    EXPECT_EQ(p[10].x, 10.0);
    EXPECT_EQ(p[10].y, 0.0);
    // Ends that coincide yield one point although the control point lies elsewhere. The reference
    // p shows the new result because each call writes from the start of the same buffer.
    EXPECT_EQ(FlattenQuadBezier(3, 3, 7, 7, 3, 3), 1);
    EXPECT_EQ(p[0].x, 3.0);
    // A long curve takes longer steps instead of writing past the buffer.
    int n = FlattenQuadBezier(0, 0, 5000, 9000, 10000, 0);
    EXPECT_LE(n, 4000);
    EXPECT_GT(n, 3900);
    // Fewer points must not cut the curve short: the last one still lies on the end point.
    EXPECT_EQ(p[static_cast<size_t>(n - 1)].x, 10000.0);
}

TEST(Geometry, EaseAndPointTransforms) {
    // Progress is step / (count - 1). Step 1 of 5 is 0.25, which ease 1 squares to 1/16; step 2 is
    // 0.5, which ease -1 turns into 1 - 0.5² = 0.75; ease 0 leaves 0.75 as it is.
    EXPECT_DOUBLE_EQ(TweenEase(1, 5, 1.0), 1.0 / 16);
    EXPECT_DOUBLE_EQ(TweenEase(2, 5, -1.0), 0.75);
    EXPECT_DOUBLE_EQ(TweenEase(3, 5, 0.0), 0.75);
    // A count of 1 would make the divisor 0, and the expected answer is 0.
    EXPECT_EQ(TweenEase(0, 1, 0.5), 0.0);

    double x = 1, y = 2;
    RotatePoint(x, y, 0, -1, 1, 0); // a quarter turn
    EXPECT_DOUBLE_EQ(x, 2);
    EXPECT_DOUBLE_EQ(y, 1);
    x = 1, y = 1;
    double px = 10;
    // Scales first, then applies the matrix, here the identity, then adds the offset: 1 × 2 + 10 =
    // 12 and 1 × 3 + 20 = 23.
    TransformPoint(x, y, 2, 3, 1, 0, 0, 1, px, 20);
    EXPECT_DOUBLE_EQ(x, 12);
    EXPECT_DOUBLE_EQ(y, 23);
    double xs[5], ys[5];
    // Only x is scaled, so -1 and 3 become -2 and 6 while y keeps -2 and 4. The fifth entry is (0,
    // 0): neither a repeat of the first corner nor the middle of the box, which would be (2, 1).
    TransformBoxCorners(xs, ys, CPoint2D(-1, -2), CPoint2D(3, 4), 2, 1, 1, 0, 0, 1);
    EXPECT_EQ(std::vector<double>(xs, xs + 5), (std::vector<double>{-2, 6, 6, -2, 0}));
    EXPECT_EQ(std::vector<double>(ys, ys + 5), (std::vector<double>{-2, -2, 4, 4, 0}));
}

TEST(Geometry, ContourTransformsWalkTheChainAndSpareWhatIsComputedLater) {
    // A shape contour and a text contour, each with one curved edge, chained.
    CContour shape, text;
    text.m_kind = CContour::kText;
    shape.m_next = &text;
    for (CContour* c : {&shape, &text}) {
        // Stage and model points start out equal, so each transform can be checked on both sets
        // with the same numbers.
        for (ContourPoints* p : {&c->m_stage, &c->m_model}) {
            p->start = p->fillXHandle = p->farPoint = {1, 2};
            p->cornerX[3] = p->radialX[15] = 1;
            p->cornerY[3] = p->radialY[15] = 2;
        }
        CEdge edge;
        // Marks the edge as a curve.
        edge.m_straight = 0;
        for (EdgePoints* e : {&edge.m_stage, &edge.m_model}) {
            e->control = e->end = e->cubic1 = {1, 2};
            e->polyline = {{1, 2}};
        }
        // push_back stores a copy, so the edge has to be complete before this line.
        c->m_edges.push_back(edge);
    }
    ScaleContours(&shape, 2, 3);
    for (const CContour* c : {&shape, &text}) {
        for (const ContourPoints* p : {&c->m_stage, &c->m_model}) {
            EXPECT_EQ(p->start, (StagePoint{2, 6}));
            EXPECT_EQ(p->fillXHandle, (StagePoint{2, 6}));
            EXPECT_EQ(p->cornerX[3], 2);
            EXPECT_EQ(p->radialY[15], 6);
            EXPECT_EQ(p->farPoint, (StagePoint{1, 2})) << "left for FindEllipseAxisPoints";
        }
        const EdgePoints& e = c->m_edges[0].m_model;
        EXPECT_EQ(e.control, (StagePoint{2, 6}));
        EXPECT_EQ(e.polyline[0], (StagePoint{2, 6}));
        // Scaling and rotating change the cubic point of a text contour but leave that of a shape
        // contour at (1, 2).
        EXPECT_EQ(e.cubic1, (c->IsText() ? StagePoint{2, 6} : StagePoint{1, 2}));
    }
    EXPECT_EQ(shape.EdgeBounds().right, 2);
    RotateContours(&shape, 0, -1, 1, 0); // (2, 6) → (6, 2)
    EXPECT_EQ(text.m_stage.start, (StagePoint{6, 2}));
    EXPECT_EQ(shape.m_edges[0].m_stage.cubic1, (StagePoint{1, 2}));
    TranslateContours(&shape, 10, 20);
    EXPECT_EQ(shape.m_model.start, (StagePoint{16, 22}));
    // Translation makes no such difference: the shape's untouched (1, 2) becomes (11, 22), while
    // the start point, already scaled and rotated to (6, 2), becomes (16, 22).
    EXPECT_EQ(shape.m_edges[0].m_stage.cubic1, (StagePoint{11, 22})) << "moved in every contour";
    EXPECT_EQ(text.m_edges[0].m_stage.end, (StagePoint{16, 22}));
}

TEST(Geometry, MoveEffectRangeRefusesRangesThatWouldTurnOver) {
    struct Case {
        int start, end, delta;
        bool move, startOnly;
        int result, newStart, newEnd;
    };
    // Moving the whole range needs a start of at least 1: 5 - 5 is refused, 5 - 4 is not. Moving
    // the start alone may reach the end but not pass it, and moving the end alone may come down to
    // the start. A range that starts at 0 is refused even when only its end would grow.
    const Case cases[] = {
        {5, 9, -5, true, false, 0, 5, 9},   {5, 9, -4, true, false, 1, 1, 5},   {3, 10, -3, true, false, 0, 3, 10},
        {3, 10, 8, false, true, 0, 3, 10},  {3, 10, 7, false, true, 1, 10, 10}, {3, 10, -8, false, false, 0, 3, 10},
        {3, 10, -7, false, false, 1, 3, 3}, {0, 10, 1, false, false, 0, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + ".." + std::to_string(c.end) + " by " + std::to_string(c.delta));
        EffectEntry entry;
        entry.m_startFrame = c.start;
        entry.m_endFrame = c.end;
        // The 99 is a marker: a refused move must leave it alone, while an accepted one replaces
        // it with end - start + 1, so 1..5 gives 5.
        entry.m_params.m_frameCount = 99;
        EXPECT_EQ(MoveEffectRange(entry, c.delta, c.move, c.startOnly), c.result);
        EXPECT_EQ(entry.m_startFrame, c.newStart);
        EXPECT_EQ(entry.m_endFrame, c.newEnd);
        EXPECT_EQ(entry.m_params.m_frameCount, c.result ? c.newEnd - c.newStart + 1 : 99);
    }
    // An entry with its own shape keeps its frame count.
    EffectEntry shaped;
    shaped.m_startFrame = 1;
    shaped.m_endFrame = 2;
    shaped.m_shape = std::make_unique<CShapeElement>();
    MoveEffectRange(shaped, 3, true, false);
    EXPECT_EQ(shaped.m_params.m_frameCount, 0);
}

TEST_F(MovieTest, LocationsResolveByIdsEveryTime) {
    CTimeline* scene = AddScene();
    CLayer* layer = scene->m_layers.front().get();
    CInstance* inst = layer->GetFrame(1)->AddInstance(MakeInstance(ElementKind::Shape, 1), *movie);
    CElementLocation where(movie.get(), scene, layer, layer->GetFrame(1), inst);
    EXPECT_EQ(where.GetInstance(), inst);
    EXPECT_EQ(where.GetFrame(), layer->GetFrame(1));
    CElementLocation copy = where;
    // A location keeps ids, not pointers, so after the frame is deleted a lookup returns null
    // instead of a dead address. The layer, which still exists, is found as before.
    layer->RemoveFrame(1);
    EXPECT_EQ(copy.GetFrame(), nullptr);
    EXPECT_EQ(copy.GetLayer(), layer);
    // Each lookup goes through the level above it, so a timeline id that finds nothing also makes
    // layer and instance null.
    copy.m_timelineId = 0;
    EXPECT_EQ(copy.GetTimeline(), nullptr);
    EXPECT_EQ(copy.GetLayer(), nullptr);
    EXPECT_EQ(copy.GetInstance(), nullptr);
}
