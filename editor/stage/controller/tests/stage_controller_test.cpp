#include "editor/stage/controller/tests/controller_fixture.h"

#include "editor/stage/operations/tools.h"
#include "model/instance.h"
#include "model/movie_model.h"

#include <cmath>

namespace {

// A press's outcome by where it lands: the selected item's centre, its handles, its body, another item,
// the empty stage.
TEST_F(ControllerTest, PressPriority) {
    CInstance* a = Rect(50, 50, 40, 40);
    CInstance* b = Rect(150, 50, 40, 40);
    struct Case {
        const char* what;
        double x, y;
        int state;
        int handle;
        std::vector<int32_t> selected;
    };
    Select({a});
    const double right = BoxX(*a, 2), bottom = BoxY(*a, 2);
    const double top = BoxY(*a, 0);
    const Case cases[] = {
        {"centre", 50, 50, StageController::kPressedOnCentre, 0, {a->m_instanceId}},
        {"near the centre, within 5", 54, 46, StageController::kPressedOnCentre, 0, {a->m_instanceId}},
        {"body", 40, 60, StageController::kPressedInBox, 0, {a->m_instanceId}},
        {"bottom-right corner", right, bottom, StageController::kPressedOnHandle, 3, {a->m_instanceId}},
        {"top midpoint", 50, top, StageController::kPressedOnHandle, 5, {a->m_instanceId}},
        {"turning zone off the corner", right + 6, bottom + 6, StageController::kPressedOnHandle, 11, {a->m_instanceId}},
        {"another item", 150, 60, StageController::kPressedInBox, 0, {b->m_instanceId}},
        {"empty stage", 100, 130, StageController::kBand, 0, {}},
    };
    for (const Case& c : cases) {
        Select({a});
        stage.CancelDrag();
        Press(c.x, c.y);
        EXPECT_EQ(stage.GetDragState(), c.state) << c.what;
        if (c.state == StageController::kPressedOnHandle) {
            EXPECT_EQ(stage.GetHandle(), c.handle) << c.what;
        }
        EXPECT_EQ(SelectedIds(), c.selected) << c.what;
        if (!c.selected.empty()) {
            EXPECT_EQ(CurrentId(), c.selected.front()) << c.what;
        }
        // Only the band holds the mouse before the first move.
        EXPECT_EQ(surface.m_captured, c.state == StageController::kBand) << c.what;
        Up(c.x, c.y);
        EXPECT_FALSE(stage.IsDragging()) << c.what;
        EXPECT_FALSE(surface.m_captured) << c.what;
    }
    EXPECT_TRUE(document.m_ids.empty());
}

// Shift on a selected item's body takes it out of the selection and starts nothing; on its handle or
// centre the drag still starts; on an unselected item it adds that item at the head.
TEST_F(ControllerTest, ShiftDeselectVersusShiftHandle) {
    CInstance* a = Rect(50, 50, 40, 40);
    CInstance* b = Rect(150, 50, 40, 40);
    Select({a, b});
    Press(40, 60, true);
    EXPECT_EQ(SelectedIds(), std::vector<int32_t>{b->m_instanceId});
    EXPECT_EQ(stage.GetDragState(), StageController::kIdle);
    EXPECT_FALSE(stage.IsDragging());
    EXPECT_FALSE(surface.m_captured);
    Up(40, 60, true);

    Select({a, b});
    Press(BoxX(*a, 2), BoxY(*a, 2), true);
    EXPECT_EQ(stage.GetDragState(), StageController::kPressedOnHandle);
    EXPECT_EQ(SelectedIds().size(), 2u);
    Up(BoxX(*a, 2), BoxY(*a, 2), true);

    Select({a, b});
    Press(150, 50, true);
    EXPECT_EQ(stage.GetDragState(), StageController::kPressedOnCentre);
    EXPECT_EQ(CurrentId(), b->m_instanceId);
    Up(150, 50, true);

    Select({b});
    Press(50, 60, true);
    EXPECT_EQ(SelectedIds(), (std::vector<int32_t>{a->m_instanceId, b->m_instanceId}));
    Up(50, 60, true);
}

// The release by drag state: what it commits and the step it records; undone and redone, each gives the
// movie byte for byte.
TEST_F(ControllerTest, ReleaseTable) {
    struct Case {
        const char* what;
        double x0, y0;
        std::vector<std::pair<double, double>> path;
        std::vector<int> steps;
    };
    const Case cases[] = {
        {"click, no move", 50, 50 + 8, {{50, 58}}, {}},
        {"move", 40, 62, {{41, 62}, {55, 77}}, {205}},
        {"move back to its first position", 40, 62, {{41, 62}, {55, 77}, {41, 62}}, {}},
        {"corner handle", 0, 0, {}, {194}},
        {"centre", 50, 50, {{51, 50}, {65, 58}}, {197}},
        {"band", 100, 130, {{101, 131}, {190, 140}}, {}},
    };
    for (const Case& c : cases) {
        f = render_fixture::Movie();
        GetEditorState().SetMovie(f.movie.get());
        document.~RecordingDocument();
        new (&document) RecordingDocument(M());
        CInstance* a = Rect(50, 50, 40, 40);
        Select({a});
        InvalidateCurrentContours();
        Baseline();
        double x0 = c.x0, y0 = c.y0;
        std::vector<std::pair<double, double>> path = c.path;
        if (path.empty()) {
            x0 = BoxX(*a, 2), y0 = BoxY(*a, 2);
            path = {{x0 + 1, y0}, {x0 + 30, y0 + 10}};
        }
        const double px = a->m_positionX, py = a->m_positionY, sx = a->m_scaleX, pivot = a->m_pivotX;
        // Compared as recorded: the next paint's outlines would rewrite the instances' cached corners.
        Drag(x0, y0, path, false, false);
        EXPECT_EQ(document.m_ids, c.steps) << c.what;
        EXPECT_FALSE(stage.IsDragging()) << c.what;
        EXPECT_FALSE(surface.m_captured) << c.what;
        if (c.steps.empty()) {
            EXPECT_EQ(a->m_positionX, px) << c.what;
            EXPECT_EQ(a->m_scaleX, sx) << c.what;
            continue;
        }
        if (c.steps.front() == 205) {
            // Measured from the first move, not the press.
            EXPECT_DOUBLE_EQ(a->m_positionX, px + 14) << c.what;
            EXPECT_DOUBLE_EQ(a->m_positionY, py + 15) << c.what;
        } else if (c.steps.front() == 194) {
            EXPECT_GT(a->m_scaleX, sx) << c.what;
        } else {
            EXPECT_NE(a->m_pivotX, pivot) << c.what;
        }
        InvalidateCurrentContours(); // as after a load
        ExpectUndoAndRedoRestore(document, M(), c.what);
    }
}

// A band covering two of three items selects those two; a band of one pixel is a click at its end.
TEST_F(ControllerTest, BandSelection) {
    CInstance* a = Rect(30, 30, 20, 20);
    CInstance* b = Rect(80, 30, 20, 20);
    CInstance* c = Rect(160, 30, 20, 20);
    Show();
    Drag(5, 5, {{6, 6}, {110, 60}});
    std::vector<int32_t> ids = SelectedIds();
    std::sort(ids.begin(), ids.end());
    std::vector<int32_t> expected{a->m_instanceId, b->m_instanceId};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected);
    // Shift keeps the old selection.
    Drag(140, 5, {{141, 6}, {190, 60}}, true);
    EXPECT_EQ(SelectedIds().size(), 3u);

    // A press just outside c, a band of 1 px ending on it: c alone.
    Select({});
    const double left = BoxX(*c, 0) - 1;
    Drag(left, 30, {{left + 1, 30}});
    EXPECT_EQ(SelectedIds(), std::vector<int32_t>{c->m_instanceId});
    Drag(120, 100, {{121, 101}});
    EXPECT_TRUE(SelectedIds().empty());
}

// With snapping on, a stretch handle's drag point is snapped and a skew handle's never; Shift on a corner
// keeps the box's proportions.
TEST_F(ControllerTest, HandleDragsSnapSkewNeverAndShiftKeepsProportions) {
    CInstance* a = Rect(53, 53, 40, 40);
    surface.m_snap = true;
    struct Case {
        const char* what;
        int handle;
        bool snapped;
    };
    for (const Case& c : {Case{"side midpoint", 6, true}, Case{"skew along the top", 13, false}}) {
        Select({a});
        const CContourSet& set = SetOf(*a);
        double x = 0, y = 0;
        if (c.handle == 6) {
            x = set.m_values[CContourSet::kBoxX + 5], y = set.m_values[CContourSet::kBoxY + 5];
        } else {
            x = (set.m_values[CContourSet::kBoxX] * 3 + set.m_values[CContourSet::kBoxX + 1]) / 4;
            y = set.m_values[CContourSet::kBoxY] - 2;
        }
        Press(x, y);
        ASSERT_EQ(stage.GetHandle(), c.handle) << c.what;
        MoveTo(x + 3, y + 1);
        MoveTo(x + 17, y + 3);
        EXPECT_EQ(stage.DragPointX() % 10 == 0, c.snapped) << c.what;
        if (!c.snapped) {
            EXPECT_EQ(stage.DragPointX(), ViewTransform::TruncToInt(x + 17)) << c.what;
        }
        stage.CancelDrag();
        Up(x + 17, y + 3);
    }
    surface.m_snap = false;

    Select({a});
    const double x = BoxX(*a, 2), y = BoxY(*a, 2);
    const double w = BoxX(*a, 1) - BoxX(*a, 0), h = BoxY(*a, 3) - BoxY(*a, 0);
    Press(x, y);
    MoveTo(x + 1, y, true);
    MoveTo(x + 41, y + 8, true);
    const CSelectionItem& entry = Scene().m_selection.front();
    const double nw = entry.m_dragX[1] - entry.m_dragX[0], nh = entry.m_dragY[3] - entry.m_dragY[0];
    EXPECT_NEAR(nw / w, nh / h, 1e-6);
    EXPECT_NEAR(nw / w, (w + 40) / w, 1e-6);
    // Shift let go: the preview follows the pointer again.
    const int overlays = surface.m_overlays;
    stage.OnKeyUp(StageKey::Shift, At(0, 0));
    EXPECT_GT(surface.m_overlays, overlays);
    EXPECT_NEAR(entry.m_dragY[3] - entry.m_dragY[0], h + 8, 1e-6);
    Up(x + 41, y + 8);
    Refresh();
    EXPECT_EQ(document.m_ids, std::vector<int>{194});
}

// A turn of several items turns every box by the current item's angle about the current item's centre.
TEST_F(ControllerTest, SeveralItemsTurnAboutTheCurrentOne) {
    CInstance* a = Rect(50, 50, 40, 40);
    CInstance* b = Rect(150, 50, 40, 40);
    Select({a, b});
    const double x = BoxX(*a, 2) + 6, y = BoxY(*a, 2) + 6;
    Press(x, y);
    ASSERT_EQ(stage.GetHandle(), 11);
    MoveTo(x + 1, y);
    MoveTo(x - 20, y + 25);
    const CSelectionItem* entryB = nullptr;
    for (const CSelectionItem& e : Scene().m_selection)
        if (e.m_instanceId == b->m_instanceId)
            entryB = &e;
    ASSERT_NE(entryB, nullptr);
    const double cx = SetOf(*a).m_values[CContourSet::kCentreX], cy = SetOf(*a).m_values[CContourSet::kCentreY];
    const CSelectionItem& entryA = Scene().m_selection.front();
    auto angleOf = [&](double px, double py) { return std::atan2(py - cy, px - cx); };
    const double turnA = angleOf(entryA.m_dragX[0], entryA.m_dragY[0]) - angleOf(BoxX(*a, 0), BoxY(*a, 0));
    const double turnB = angleOf(entryB->m_dragX[0], entryB->m_dragY[0]) - angleOf(BoxX(*b, 0), BoxY(*b, 0));
    EXPECT_GT(std::fabs(turnA), 0.1);
    EXPECT_NEAR(std::remainder(turnA - turnB, 2 * M_PI), 0.0, 1e-6);
    EXPECT_NEAR(std::hypot(entryB->m_dragX[0] - cx, entryB->m_dragY[0] - cy),
                std::hypot(BoxX(*b, 0) - cx, BoxY(*b, 0) - cy), 1e-6);
    Up(x - 20, y + 25);
    EXPECT_EQ(document.m_ids, std::vector<int>{194});
}

// A move on a Guided layer that ends near the guide path attaches the layer's instance to the
// path; a later move away detaches it.
TEST_F(ControllerTest, GuidePathAttachAndDetach) {
    CLayer* guideLayer = Scene().CreateLayer("", 1, false);
    guideLayer->m_kind = LayerKind::Guide;
    PlaceRect(guideLayer, 1, 100, 100, 100, 40); // the path: edges at x 50 and 150, y 80 and 120
    CInstance* a = Rect(20, 20, 30, 30);
    CLayer* layer = Scene().FindLayer(a->m_layerId);
    layer->m_kind = LayerKind::Guided;
    layer->m_guideId = guideLayer->m_id;
    Select({a});
    // The registration point led to (60, 78), 2 px above the path's top edge.
    Drag(28, 28, {{29, 28}, {68, 86}});
    EXPECT_EQ(a->m_guide->m_guideAttached, 1);
    EXPECT_EQ(a->m_guide->m_guideLayerId, guideLayer->m_id);
    EXPECT_NEAR(a->m_guide->m_guidePointY, 80, 1.0);
    Select({a});
    const double x = a->m_positionX - 1000, y = a->m_positionY - 1000;
    Drag(x + 8, y + 8, {{x + 9, y + 8}, {x - 30, y - 40}});
    EXPECT_EQ(a->m_guide->m_guideAttached, 0);
    EXPECT_EQ(document.m_ids, (std::vector<int>{205, 205}));
}

// Esc by drag state: the band selects what it covers, a move, handle or centre drag leaves the movie as it
// was; with no drag the Transform button is pressed.
TEST_F(ControllerTest, EscapePerState) {
    CInstance* a = Rect(50, 50, 40, 40);
    Select({a});
    Baseline();
    const Bytes before = StoredMovieBytes(M());
    struct Case {
        const char* what;
        double x0, y0, x1, y1;
    };
    const double hx = BoxX(*a, 2), hy = BoxY(*a, 2);
    for (const Case& c : {Case{"move", 45, 58, 80, 90}, Case{"handle", hx, hy, hx + 30, hy + 30},
                          Case{"centre", 50, 50, 70, 70}}) {
        Select({a});
        Press(c.x0, c.y0);
        MoveTo(c.x0 + 1, c.y0);
        MoveTo(c.x1, c.y1);
        EXPECT_TRUE(surface.m_captured) << c.what;
        EXPECT_TRUE(stage.OnKeyDown(StageKey::Escape, At(0, 0)));
        EXPECT_EQ(stage.GetDragState(), 0) << c.what;
        EXPECT_FALSE(stage.IsDragging()) << c.what;
        EXPECT_FALSE(surface.m_captured) << c.what;
        Up(c.x1, c.y1);
        EXPECT_EQ(StoredMovieBytes(M()), before) << c.what;
    }
    EXPECT_TRUE(document.m_ids.empty());
    EXPECT_TRUE(surface.m_clicks.empty());

    Select({});
    Press(5, 5);
    MoveTo(6, 6);
    MoveTo(100, 100);
    stage.OnKeyDown(StageKey::Escape, At(0, 0));
    EXPECT_EQ(SelectedIds(), std::vector<int32_t>{a->m_instanceId});
    EXPECT_FALSE(surface.m_captured);
    Up(100, 100);

    stage.OnKeyDown(StageKey::Escape, At(0, 0));
    EXPECT_EQ(surface.m_clicks, std::vector<int>{1088});
}

// A capture taken away mid-drag ends it without a change; the release that follows commits nothing.
TEST_F(ControllerTest, LostCaptureChangesNothing) {
    CInstance* a = Rect(50, 50, 40, 40);
    Select({a});
    Baseline();
    const Bytes before = StoredMovieBytes(M());
    Press(45, 58);
    MoveTo(46, 58);
    MoveTo(90, 90);
    stage.CancelDrag();
    EXPECT_FALSE(stage.IsDragging());
    EXPECT_FALSE(surface.m_captured);
    Up(90, 90);
    EXPECT_EQ(StoredMovieBytes(M()), before);
    EXPECT_TRUE(document.m_ids.empty());
}

// Tab goes through the editable items by instance id and wraps; with several selected it moves the current
// mark instead; with the one item already selected it does nothing.
TEST_F(ControllerTest, TabCyclesAndWraps) {
    CInstance* a = Rect(30, 30, 20, 20);
    CInstance* b = Rect(80, 30, 20, 20);
    CInstance* c = Rect(130, 30, 20, 20);
    Show();
    Select({});
    const struct Case {
        bool shift;
        int32_t selected;
    } cases[] = {{false, a->m_instanceId}, {false, b->m_instanceId}, {false, c->m_instanceId},
                 {false, a->m_instanceId}, {true, c->m_instanceId},  {true, b->m_instanceId}};
    for (const Case& k : cases) {
        EXPECT_TRUE(stage.OnKeyDown(StageKey::Tab, At(0, 0, k.shift)));
        EXPECT_EQ(SelectedIds(), std::vector<int32_t>{k.selected});
    }
    Select({a, b, c});
    for (int32_t expected : {b->m_instanceId, c->m_instanceId, a->m_instanceId}) {
        stage.OnKeyDown(StageKey::Tab, At(0, 0));
        EXPECT_EQ(CurrentId(), expected);
        EXPECT_EQ(SelectedIds().size(), 3u);
    }
    stage.OnKeyDown(StageKey::Tab, At(0, 0, true));
    EXPECT_EQ(CurrentId(), c->m_instanceId);

    f = render_fixture::Movie();
    GetEditorState().SetMovie(f.movie.get());
    CInstance* only = Rect(30, 30, 20, 20);
    Select({only});
    stage.OnKeyDown(StageKey::Tab, At(0, 0));
    EXPECT_EQ(SelectedIds(), std::vector<int32_t>{only->m_instanceId});
}

// Arrow keys move the selection a pixel, one step each; with nothing selected they do nothing.
TEST_F(ControllerTest, ArrowNudges) {
    CInstance* a = Rect(50, 50, 40, 40);
    Select({});
    EXPECT_FALSE(stage.OnKeyDown(StageKey::Left, At(0, 0)));
    EXPECT_TRUE(document.m_ids.empty());
    Select({a});
    InvalidateCurrentContours();
    Baseline();
    const double x = a->m_positionX, y = a->m_positionY;
    const struct {
        StageKey key;
        double dx, dy;
    } cases[] = {{StageKey::Left, -1, 0}, {StageKey::Up, 0, -1}, {StageKey::Right, 1, 0}, {StageKey::Down, 0, 1}};
    for (const auto& c : cases) {
        const double x0 = a->m_positionX, y0 = a->m_positionY;
        EXPECT_TRUE(stage.OnKeyDown(c.key, At(0, 0)));
        EXPECT_DOUBLE_EQ(a->m_positionX, x0 + c.dx);
        EXPECT_DOUBLE_EQ(a->m_positionY, y0 + c.dy);
    }
    EXPECT_EQ(a->m_positionX, x);
    EXPECT_EQ(a->m_positionY, y);
    EXPECT_EQ(document.m_ids, (std::vector<int>{205, 205, 205, 205}));
    InvalidateCurrentContours();
    ExpectUndoAndRedoRestore(document, M(), "nudge");
}

// A tool that needs an editable layer ignores presses on a locked current layer; Transform still selects.
TEST_F(ControllerTest, LockedLayerPermitsOnlyTheViewingTools) {
    class RecordingBranch : public IStageToolBranch {
    public:
        void BeginDrag(StageController&, const StagePointer&) override { ++presses; }
        void TrackMouse(StageController&, const StagePointer&) override {}
        void EndDrag(StageController&, const StagePointer&) override {}
        void CancelDrag(StageController&) override {}
        int presses = 0;
    } bucket, hand;
    StageController::SetToolBranch(kToolPaintBucket, &bucket);
    StageController::SetToolBranch(kToolHand, &hand);
    CInstance* a = Rect(50, 50, 40, 40);
    Show();
    CLayer* layer = Scene().FindLayer(a->m_layerId);
    Scene().SetCurrentLayerById(layer->m_id);
    layer->m_flags &= ~CLayer::kEditable;
    for (int32_t tool : {kToolPaintBucket, kToolHand}) {
        SelectTool(tool, 0, false, false);
        Press(50, 50);
        Up(50, 50);
    }
    EXPECT_EQ(bucket.presses, 0);
    EXPECT_EQ(hand.presses, 1);
    layer->m_flags |= CLayer::kEditable;
    SelectTool(kToolPaintBucket, 0, false, false);
    Press(50, 50);
    EXPECT_EQ(bucket.presses, 1);
    StageController::SetToolBranch(kToolPaintBucket, nullptr);
    StageController::SetToolBranch(kToolHand, nullptr);
}

// The hover cursor and the tip text by what lies under the pointer and by tool.
TEST_F(ControllerTest, HoverCursorsAndTips) {
    CInstance* a = Rect(50, 50, 40, 40);
    Rect(150, 50, 40, 40);
    Select({a});
    const struct Case {
        const char* what;
        int32_t tool;
        double x, y;
        int cursor;
        const char* tip;
    } cases[] = {
        {"centre", kToolTransform, 51, 52, 590, "Shape"},
        {"top-left corner", kToolTransform, BoxX(*a, 0), BoxY(*a, 0), 587, nullptr},
        {"top-right corner", kToolTransform, BoxX(*a, 1), BoxY(*a, 1), 589, nullptr},
        {"right midpoint", kToolTransform, BoxX(*a, 5), BoxY(*a, 5), 588, nullptr},
        {"turning zone", kToolTransform, BoxX(*a, 2) + 6, BoxY(*a, 2) + 6, 592, ""},
        {"another element", kToolTransform, 150, 60, 353, "Shape"},
        {"nothing", kToolTransform, 100, 130, 292, ""},
        {"scroll-bar strip", kToolTransform, 100, 590, 377, ""},
        {"ink bottle over an element", kToolInkBottle, 150, 60, 363, "Shape"},
        {"ink bottle elsewhere", kToolInkBottle, 100, 130, 369, ""},
        {"zoom in", kToolZoomIn, 100, 130, 367, ""},
        {"eyedropper in the strip", kToolEyedropper, 100, 590, 392, ""},
    };
    for (const Case& c : cases) {
        SelectTool(c.tool, 0, false, false);
        Select({a});
        MoveTo(c.x, c.y);
        EXPECT_EQ(stage.GetCursorId(), c.cursor) << c.what;
        EXPECT_EQ(surface.m_cursor, c.cursor) << c.what;
        if (c.tip) {
            EXPECT_EQ(stage.TipText(), c.tip) << c.what;
        }
    }
}

// The overlay: the selection's handle box in the focus colour, the move outline in magenta displaced by
// the drag, the band dotted, and after the release the handles alone.
TEST_F(ControllerTest, OverlayFollowsTheDrag) {
    CInstance* a = Rect(50, 50, 40, 40);
    Select({a});
    stage.OnSetFocus();
    auto count = [](const std::vector<OverlayShape>& shapes, uint32_t pen) {
        return std::count_if(shapes.begin(), shapes.end(), [&](const OverlayShape& s) { return s.pen == pen; });
    };
    std::vector<OverlayShape> shapes = stage.BuildOverlay();
    EXPECT_EQ(count(shapes, 0xFF9900), 9); // the box and the eight squares
    Press(45, 58);
    MoveTo(46, 58);
    MoveTo(66, 68);
    shapes = stage.BuildOverlay();
    ASSERT_GE(count(shapes, 0xFF00FF), 1);
    const auto outline = std::find_if(shapes.begin(), shapes.end(), [](const OverlayShape& s) { return s.pen == 0xFF00FF; });
    const double minX = *std::min_element(outline->xs.begin(), outline->xs.end());
    EXPECT_NEAR(minX, 30 + 20, 1.0);
    Up(66, 68);
    Refresh();
    shapes = stage.BuildOverlay();
    EXPECT_EQ(count(shapes, 0xFF00FF), 0);
    EXPECT_EQ(count(shapes, 0xFF9900), 9);

    Select({});
    Press(120, 120);
    MoveTo(121, 121);
    MoveTo(180, 140);
    shapes = stage.BuildOverlay();
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_TRUE(shapes.front().dotted);
    EXPECT_EQ(shapes.front().xs, (std::vector<double>{120, 180, 180, 120}));
    Up(180, 140);
    stage.OnKillFocus(false);
    EXPECT_FALSE(stage.HasFocus());
}

} // namespace
