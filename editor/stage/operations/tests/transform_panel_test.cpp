#include "editor/stage/operations/transform_panel.h"

#include "editor/stage/operations/layer_ops.h"
#include "editor/stage/operations/tests/transform_fixture.h"
#include "model/undo_history.h"

#include <algorithm>
#include <array>
#include <functional>

namespace {

class TransformPanelTest : public TransformTest {
protected:
    void SetUp() override {
        TransformTest::SetUp();
        SetUndoHistory(&history);
    }
    // The panel showing the selection, unchanged.
    TransformPanelValues Panel() { return PanelShowing(Values()); }
    // Applies the panel with one change made to it.
    void Apply(const std::function<void(TransformPanelValues&)>& change) {
        TransformPanelValues p = Panel();
        change(p);
        ApplyTransformToSelection(p);
    }
    // Where the transformation centre stands on the stage.
    static CPoint2D CentreOnStage(const CInstance& i) {
        const BoxTransform t = TransformOf(i);
        double x = i.m_pivotX * t.sx, y = i.m_pivotY * t.sy;
        RotatePoint(x, y, t.m00, t.m10, t.m01, t.m11);
        return CPoint2D(i.m_positionX + x, i.m_positionY + y);
    }
    static void ExpectBox(const CInstance& i, std::array<double, 4> box, const char* what) {
        const std::array<double, 4> got = Box(i);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(got[k], box[k], 1e-6) << what << " " << k;
    }

    RecordingUndoHistory history;
};

// Only the first change in the order x, y, width, height, angles, scales applies; changes below 0.2 (0.002
// for scales) are none; one undo step and the refresh follow a change.
TEST_F(TransformPanelTest, TheFirstChangeOnly) {
    CInstance* a = Rect(100, 50, 40, 20);
    Select({a});
    log.clear();
    Apply([](TransformPanelValues& p) {
        p.x += 10;
        p.width *= 2;
    });
    EXPECT_DOUBLE_EQ(a->m_positionX, 1110);
    ExpectBox(*a, {1090, 1040, 1130, 1060}, "moved, not stretched");
    EXPECT_EQ(history.m_steps, std::vector<int>{kTransformUndoStep});
    EXPECT_EQ(TakeLog(), (CallLog{"timeline.Redraw", "stage.SetDisplayStale", "stage.RedrawNow"}));
    Apply([](TransformPanelValues& p) {
        p.y += 0.19;
        p.height += 0.1;
        p.angleX += 0.15;
        p.scaleX += 0.0019;
    });
    EXPECT_EQ(history.m_steps.size(), 1u);
    EXPECT_TRUE(TakeLog().empty());
    Apply([](TransformPanelValues& p) { p.height = 60; });
    ExpectBox(*a, {1090, 1020, 1130, 1080}, "three times as high about the origin");
    Apply([](TransformPanelValues& p) { p.y -= 20; });
    EXPECT_DOUBLE_EQ(a->m_positionY, 1030);
    EXPECT_EQ(history.m_steps.size(), 3u);
}

// Scale lock: a changed scale is taken for both; switching the lock on makes scale y scale x.
TEST_F(TransformPanelTest, ScaleLock) {
    CInstance* a = Rect(100, 50, 40, 20);
    Select({a});
    Apply([](TransformPanelValues& p) {
        p.scaleLock = true;
        p.scaleY = 1.5;
    });
    TransformValues v = Values();
    EXPECT_NEAR(v.scaleX, 1.5, 1e-12);
    EXPECT_NEAR(v.scaleY, 1.5, 1e-12);
    Apply([](TransformPanelValues& p) { p.scaleY = 0.5; });
    v = Values();
    EXPECT_NEAR(v.scaleX, 1.5, 1e-12);
    EXPECT_NEAR(v.scaleY, 0.5, 1e-12);
    Apply([](TransformPanelValues& p) { p.scaleX = 1.0; });
    // Switched on at 100 % and 50 %: scale y follows scale x.
    Apply([](TransformPanelValues& p) { p.scaleLock = p.scaleLockSwitchedOn = true; });
    v = Values();
    EXPECT_NEAR(v.scaleX, 1.0, 1e-12);
    EXPECT_NEAR(v.scaleY, 1.0, 1e-12);
}

// Scaling keeps the transformation centre where it stands on the stage, on either side of the origin.
TEST_F(TransformPanelTest, ScalingKeepsTheCentre) {
    for (const CPoint2D& pivot : {CPoint2D(10, 5), CPoint2D(-15, -8)}) {
        CInstance* a = Rect(100, 50, 40, 20);
        a->m_pivotX = pivot.x;
        a->m_pivotY = pivot.y;
        a->m_transformKind = 1;
        a->m_b = 0.25; // skewed, so that each axis' part of the centre counts
        Select({a});
        const CPoint2D before = CentreOnStage(*a);
        Apply([](TransformPanelValues& p) { p.scaleX *= 0.5; });
        CPoint2D after = CentreOnStage(*a);
        EXPECT_NEAR(after.x, before.x, 1e-9);
        EXPECT_NEAR(after.y, before.y, 1e-9);
        Apply([](TransformPanelValues& p) { p.scaleY *= 3; });
        after = CentreOnStage(*a);
        EXPECT_NEAR(after.x, before.x, 1e-9);
        EXPECT_NEAR(after.y, before.y, 1e-9);
        EXPECT_NEAR(a->m_scaleX, 0.5, 1e-12);
        EXPECT_NEAR(a->m_scaleY, 3, 1e-12);
    }
}

// Angle link: a changed angle turns both axes, about the transformation centre; switching the link on
// gives the X axis the Y axis' angle; a turn to 90 and 90 is a quarter turn.
TEST_F(TransformPanelTest, AngleLinkAndQuarterTurns) {
    CInstance* a = Rect(100, 50, 40, 20);
    Select({a});
    Apply([](TransformPanelValues& p) {
        p.angleLink = true;
        p.angleX = 30;
    });
    TransformValues v = Values();
    EXPECT_NEAR(v.angleX, 30, 1e-9);
    EXPECT_NEAR(v.angleY, 30, 1e-9);
    EXPECT_NEAR(v.scaleX, 1, 1e-9);
    EXPECT_NEAR(v.scaleY, 1, 1e-9);
    EXPECT_EQ(a->m_transformKind, 1);
    // Turned about its origin (the centre): corner 1 at 30 degrees clockwise.
    const double r = std::hypot(20, 10), angle = std::atan2(-10, 20) + std::numbers::pi / 6;
    EXPECT_NEAR(Corners(*a)[1].x, 1100 + r * std::cos(angle), 1e-9);
    EXPECT_NEAR(Corners(*a)[1].y, 1050 + r * std::sin(angle), 1e-9);

    Apply([](TransformPanelValues& p) {
        p.angleX = 10;
        p.angleY = 10;
    });
    Apply([](TransformPanelValues& p) { p.angleY = 20; });
    v = Values();
    EXPECT_NEAR(v.angleX, 10, 1e-9);
    EXPECT_NEAR(v.angleY, 20, 1e-9);
    Apply([](TransformPanelValues& p) { p.angleLink = p.angleLinkSwitchedOn = true; });
    v = Values();
    EXPECT_NEAR(v.angleX, 20, 1e-9);
    EXPECT_NEAR(v.angleY, 20, 1e-9);

    Apply([](TransformPanelValues& p) {
        p.angleLink = true;
        p.angleX = p.angleY = 90;
    });
    EXPECT_EQ(a->m_transformKind, 4);
    EXPECT_EQ(a->m_a, 0);
    EXPECT_EQ(a->m_d, 0);
    v = Values();
    EXPECT_NEAR(v.width, 20, 0.3); // the box's stroke margin rounds the scales
    EXPECT_NEAR(v.height, 40, 0.3);
    EXPECT_EQ(v.angleX, 90);
    EXPECT_EQ(v.angleY, 90);
    // Turned clockwise: the top-left corner is now at the top right.
    EXPECT_GT(Corners(*a)[0].x, 1100);
    EXPECT_LT(Corners(*a)[0].y, 1050);
    // And back a quarter the other way.
    Apply([](TransformPanelValues& p) {
        p.angleLink = true;
        p.angleX = p.angleY = -90;
    });
    EXPECT_EQ(a->m_transformKind, 4);
    EXPECT_LT(Corners(*a)[0].x, 1100);
    EXPECT_GT(Corners(*a)[0].y, 1050);
}

// The colour transform, after any geometry step of the same call; None on an identity is no change.
TEST_F(TransformPanelTest, ColourTransforms) {
    CInstance* a = Rect(100, 50, 40, 20);
    Select({a});
    Apply([](TransformPanelValues& p) { p.colourKind = kPanelColorNone; });
    EXPECT_TRUE(history.m_steps.empty());
    Apply([](TransformPanelValues& p) {
        p.colourKind = kPanelColorAlpha;
        p.alphaMultiply = 40;
        p.x += 5;
    });
    EXPECT_EQ(a->m_colourOn, 1);
    EXPECT_EQ(a->m_colour->m_alphaMultiply, 40);
    EXPECT_DOUBLE_EQ(a->m_positionX, 1105);
    Apply([](TransformPanelValues& p) {
        p.colourKind = kPanelColorTint;
        p.redMultiply = p.greenMultiply = p.blueMultiply = 70;
        p.redAdd = 76;
    });
    EXPECT_EQ(a->m_colour->m_tintAmount, 30);
    EXPECT_EQ(a->m_colour->m_redAdd, 76);
    EXPECT_EQ(a->m_colour->m_alphaMultiply, 40); // a tint keeps the alpha
    Apply([](TransformPanelValues& p) {
        p.colourKind = kPanelColorAdvanced;
        p.alphaAdd = -20;
    });
    EXPECT_EQ(a->m_colour->m_alphaAdd, -20);
    EXPECT_EQ(a->m_colour->m_tintAmount, 30);
    Apply([](TransformPanelValues& p) { p.colourKind = kPanelColorNone; });
    EXPECT_EQ(a->m_colourOn, 0);
    EXPECT_EQ(a->m_colour->m_alphaMultiply, 100);
    EXPECT_EQ(a->m_colour->m_tintAmount, 0);
    EXPECT_EQ(history.m_steps.size(), 4u);
}

// A line without width keeps what cannot be computed: its width is not set by a ratio, and what is set
// stays finite and stores as it reloads.
TEST_F(TransformPanelTest, ZeroWidthLineStaysFinite) {
    CInstance* line = Rect(100, 50, 0, 40);
    Select({line});
    Apply([](TransformPanelValues& p) { p.width = 30; });
    EXPECT_TRUE(history.m_steps.empty());
    Apply([](TransformPanelValues& p) { p.scaleX = 2; });
    Apply([](TransformPanelValues& p) { p.angleY = 30; });
    Apply([](TransformPanelValues& p) { p.height = 80; });
    Apply([](TransformPanelValues& p) {
        p.angleLink = true;
        p.angleX = p.angleY = 90;
    });
    EXPECT_TRUE(Finite(*line));
    Select({line});
    Apply([](TransformPanelValues& p) { p.width = 30; });
    EXPECT_TRUE(Finite(*line));
    const Bytes stored = StoredMovieBytes(M());
    CArchive in(CArchive::Mode::Load, const_cast<Bytes&>(stored));
    auto loaded = LoadMovieModel(in, 0);
    EXPECT_EQ(StoredMovieBytes(*loaded), stored);
}

// A change to an element shown in a frame of a keyframe's span makes that frame a keyframe, and the frames
// after it show the change.
TEST_F(TransformPanelTest, ASpanFrameKeepsTheChange) {
    CInstance* a = Rect(100, 50, 40, 20);
    CLayer* layer = f.FirstLayer();
    layer->AddFrame(5);
    SetDisplayedFrame(3);
    ShowFrame(3, false, nullptr);
    CInstance* shown = layer->GetFrame(3)->FirstInstance();
    ASSERT_TRUE(shown);
    CSelectionItem entry;
    entry.m_layerId = layer->m_id;
    entry.m_frameNumber = 3;
    entry.m_instanceId = shown->m_instanceId;
    entry.m_primary = true;
    Scene().m_selection = {entry};
    TransformValues v;
    ASSERT_TRUE(GetSelectionTransformValues(GetSelection(), v));
    TransformPanelValues p;
    p.x = v.x + 20;
    p.y = v.y;
    p.width = v.width;
    p.height = v.height;
    ApplyTransformToSelection(p);
    EXPECT_TRUE(layer->GetFrame(3)->IsKeyframe());
    EXPECT_DOUBLE_EQ(layer->GetFrame(4)->FirstInstance()->m_positionX, 1120);
    EXPECT_DOUBLE_EQ(a->m_positionX, 1100);
}

// Several elements: moved alike, stretched away from the union box's left or top, scaled and turned about
// its centre.
TEST_F(TransformPanelTest, GroupsChangeAsAWhole) {
    CInstance* a = Rect(100, 50, 40, 20);
    CInstance* b = Rect(200, 100, 20, 20);
    Select({a, b});
    Apply([](TransformPanelValues& p) { p.x += 10; });
    EXPECT_DOUBLE_EQ(a->m_positionX, 1110);
    EXPECT_DOUBLE_EQ(b->m_positionX, 1210);
    EXPECT_EQ(history.m_steps, std::vector<int>{kTransformUndoStep});
    Select({a, b});
    Apply([](TransformPanelValues& p) { p.width *= 2; });
    ExpectBox(*a, {1090, 1040, 1170, 1060}, "a stretched from the union's left");
    ExpectBox(*b, {1310, 1090, 1350, 1110}, "b");
    TransformValues v = Values();
    EXPECT_NEAR(v.x, 90, 1e-9);
    EXPECT_NEAR(v.width, 260, 1e-9);
    Select({a, b});
    Apply([](TransformPanelValues& p) { p.scaleY = 2; });
    v = Values();
    EXPECT_NEAR(v.height, 140, 1e-9);
    EXPECT_NEAR(v.y, 75 - 70, 1e-9); // about the union's centre (75)
    // A linked turn by 90 degrees about the union box's centre.
    Select({a, b});
    const TransformValues before = Values();
    const CPoint2D centre(1000 + before.x + before.width / 2, 1000 + before.y + before.height / 2);
    const CPoint2D bCorner = Corners(*b)[0];
    Apply([](TransformPanelValues& p) {
        p.angleLink = true;
        p.angleX = 90;
    });
    const CPoint2D turned = Corners(*b)[0];
    EXPECT_NEAR(turned.x, centre.x - (bCorner.y - centre.y), 1e-6);
    EXPECT_NEAR(turned.y, centre.y + (bCorner.x - centre.x), 1e-6);
    v = Values();
    EXPECT_NEAR(v.width, before.height, 1e-6);
    EXPECT_NEAR(v.height, before.width, 1e-6);
}

// A walk ended by a missing piece keeps what it changed before it, with its undo step and refresh.
TEST_F(TransformPanelTest, AGroupWalkEndedEarlyStillRecordsItsChange) {
    CInstance* a = Rect(100, 50, 40, 20);
    CInstance* b = Rect(200, 100, 20, 20);
    Select({a, b});
    CSelectionItem gone = Scene().m_selection.front();
    gone.m_instanceId = 9999;
    gone.m_primary = false;
    Scene().m_selection.insert(Scene().m_selection.begin() + 1, gone);
    log.clear();
    Apply([](TransformPanelValues& p) { p.x += 10; });
    EXPECT_DOUBLE_EQ(a->m_positionX, 1110);
    EXPECT_DOUBLE_EQ(b->m_positionX, 1200);
    EXPECT_EQ(history.m_steps, std::vector<int>{kTransformUndoStep});
    EXPECT_EQ(TakeLog(), (CallLog{"timeline.Redraw", "stage.SetDisplayStale", "stage.RedrawNow"}));
}

// Each kind of change through the document's history: undo and redo give the exact bytes.
TEST_F(TransformPanelTest, UndoAndRedoOfEachChange) {
    CInstance* a = Rect(100, 50, 40, 20);
    Rect(200, 100, 20, 20);
    FakeDocument document(M());
    SetUndoHistory(&document);
    const std::function<void(TransformPanelValues&)> changes[] = {
        [](TransformPanelValues& p) { p.x += 10; },
        [](TransformPanelValues& p) { p.width += 10; },
        [](TransformPanelValues& p) { p.angleX = 30; },
        [](TransformPanelValues& p) {
            p.angleLink = true;
            p.angleX = p.angleY = 90;
        },
        [](TransformPanelValues& p) { p.scaleY = 0.5; },
        [](TransformPanelValues& p) {
            p.colourKind = kPanelColorAlpha;
            p.alphaMultiply = 30;
        },
    };
    const int32_t layerId = a->m_layerId, instanceId = a->m_instanceId;
    for (size_t k = 0; k < std::size(changes); ++k) {
        // The single element, then both; the movie is reloaded by each undo, so the timeline is looked up.
        for (bool group : {false, true}) {
            Show();
            CTimeline& timeline = *GetCurrentTimeline();
            timeline.m_selection.clear();
            CSelectionItem entry;
            entry.m_layerId = layerId;
            entry.m_frameNumber = 1;
            entry.m_instanceId = instanceId;
            entry.m_primary = true;
            timeline.m_selection.push_back(entry);
            if (group) {
                const CInstance* other = timeline.m_layers.front()->GetFirstElement();
                entry.m_layerId = other->m_layerId;
                entry.m_instanceId = other->m_instanceId;
                entry.m_primary = false;
                timeline.m_selection.push_back(entry);
            }
            const size_t steps = document.m_snapshots.size();
            TransformPanelValues p = Panel();
            changes[k](p);
            // The stored outline-valid bytes of the instances the stage shows say nothing of the movie, and
            // a loaded instance always has its outline rebuilt: they are cleared before the step is
            // recorded, as after a load.
            InvalidateCurrentContours();
            ApplyTransformToSelection(p);
            ASSERT_EQ(document.m_snapshots.size(), steps + 1) << k << group;
            ExpectUndoAndRedoRestore(document, M(), std::to_string(k) + (group ? " group" : ""));
        }
    }
}


// What the stage writes into the panel, as the panel gets it.
class RecordingPanel : public ITransformPanel {
public:
    void ShowSelection(const TransformPanelShown& shown) override { m_shown.push_back(shown); }
    std::vector<TransformPanelShown> m_shown;
};

class TransformPanelSeamTest : public TransformTest {
protected:
    void SetUp() override {
        TransformTest::SetUp();
        m_previous = SetTransformPanel(&panel);
    }
    void TearDown() override {
        SetTransformPanel(m_previous);
        TransformTest::TearDown();
    }
    RecordingPanel panel;

private:
    ITransformPanel* m_previous = nullptr;
};

// The panel gets the selection's geometry and colour integers, its layer's mask state, the first element's
// name, whether content replacement applies and the panel's kind; a selection that is not one element
// shows nothing.
TEST_F(TransformPanelSeamTest, UpdateTransformPanelFillsThePanel) {
    CInstance* rect = Rect(100, 50, 40, 20);
    CInstance* clip = Clip(60, 40);
    clip->SetInstanceName("ball");
    clip->m_colourOn = 1;
    clip->m_colour.Edit().m_alphaMultiply = 40;
    FindCurrentLayer(clip->m_layerId)->m_kind = LayerKind::Mask;

    Select({rect});
    UpdateTransformPanel();
    ASSERT_EQ(panel.m_shown.size(), 1u);
    const TransformPanelShown& r = panel.m_shown.back();
    EXPECT_NEAR(r.values.width, 40, 1e-9);
    EXPECT_NEAR(r.values.height, 20, 1e-9);
    EXPECT_EQ(r.elementKind, 2);
    EXPECT_FALSE(r.advancedEnabled);
    EXPECT_FALSE(r.serveAsMask);
    EXPECT_EQ(r.instanceName, "");

    Select({clip});
    UpdateTransformPanel();
    ASSERT_EQ(panel.m_shown.size(), 2u);
    const TransformPanelShown& c = panel.m_shown.back();
    EXPECT_NEAR(c.values.width, 30, 1e-9);
    EXPECT_EQ(c.values.alphaMultiply, 40);
    EXPECT_EQ(c.elementKind, 6);
    EXPECT_TRUE(c.advancedEnabled);
    EXPECT_TRUE(c.serveAsMask);
    EXPECT_EQ(c.instanceName, "ball");

    for (const std::vector<CInstance*>& selection : {std::vector<CInstance*>{}, std::vector<CInstance*>{rect, clip}}) {
        Select(selection);
        UpdateTransformPanel();
    }
    EXPECT_EQ(panel.m_shown.size(), 2u);
    EXPECT_TRUE(messages.Texts().empty());

    // An entry that names no instance, even after the frame is shown again: the box with its three numbers.
    Select({rect});
    Scene().m_selection.front().m_instanceId = 999;
    UpdateTransformPanel();
    EXPECT_EQ(panel.m_shown.size(), 2u);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].caption, "Error");
    EXPECT_EQ(messages.Messages()[0].text, std::to_string(rect->m_layerId) + ",1,999");
}

// An element that the display does not show gives the panel its own values, as its display item gives them:
// not editable at a frame before its keyframe, editable at its frame before the display is built again.
TEST_F(TransformPanelSeamTest, AnElementOffTheDisplayShowsItsOwnValues) {
    Rect(100, 50, 40, 20);
    CLayer* later = Scene().CreateLayer("", 1, false);
    later->AddFrame(8);
    later->InsertKeyframe(5, 0);
    CInstance* turned = PlaceRect(later, 5, 60, 40, 30, 10);
    turned->m_transformKind = 1;
    turned->m_scaleX = 2;
    turned->m_a = turned->m_d = 1;
    turned->m_b = 0.5;
    CSelectionItem entry;
    entry.m_layerId = later->m_id;
    entry.m_frameNumber = 5;
    entry.m_instanceId = turned->m_instanceId;
    entry.m_primary = true;
    const auto select = [&](int frame) {
        ShowFrame(frame, false, nullptr);
        ClearTimelineSelection();
        Scene().m_selection = {entry};
    };
    select(5);
    TransformValues onDisplay;
    ASSERT_TRUE(GetSelectionTransformValues(GetSelection(), onDisplay));

    for (const bool atItsFrame : {false, true}) {
        select(atItsFrame ? 5 : 1);
        // At its frame, a display not built since (a document activated, an undo).
        if (atItsFrame)
            later->m_displayResult.clear();
        UpdateTransformPanel();
        ASSERT_FALSE(panel.m_shown.empty()) << atItsFrame;
        const TransformPanelShown& shown = panel.m_shown.back();
        panel.m_shown.clear();
        EXPECT_EQ(shown.editable, atItsFrame);
        EXPECT_EQ(shown.elementKind, 2);
        const TransformValues& v = shown.values;
        for (const auto& [got, want] : {std::pair{v.x, onDisplay.x}, {v.y, onDisplay.y}, {v.width, onDisplay.width},
                                        {v.height, onDisplay.height}, {v.scaleX, onDisplay.scaleX},
                                        {v.angleX, onDisplay.angleX}, {v.angleY, onDisplay.angleY}})
            EXPECT_NEAR(got, want, 1e-9) << atItsFrame;
    }
    EXPECT_TRUE(messages.Texts().empty());
}

// The name goes to the selection's element; only a change is a step.
TEST_F(TransformPanelSeamTest, TheInstanceNameIsOneStepWhenItChanges) {
    RecordingUndoHistory history;
    CInstance* clip = Clip(60, 40);
    EXPECT_FALSE(SetSelectedInstanceName("ball")) << "nothing selected";
    Select({clip});
    EXPECT_TRUE(SetSelectedInstanceName("ball"));
    EXPECT_EQ(clip->InstanceName(), "ball");
    EXPECT_FALSE(SetSelectedInstanceName("ball"));
    EXPECT_EQ(history.m_steps, std::vector<int>{kTransformUndoStep});
}

// A raw shape anywhere in the selection takes the colour transform away.
TEST_F(TransformPanelSeamTest, ARawShapeAnywhereInTheSelection) {
    CInstance* rect = Rect(100, 50, 40, 20);
    CInstance* clip = Clip(60, 40);
    const struct {
        std::vector<CInstance*> selection;
        ColorTransformAccess access;
    } cases[] = {
        {{}, ColorTransformAccess::NoSelection},
        {{clip}, ColorTransformAccess::Allowed},
        {{rect}, ColorTransformAccess::RawShape},
        {{clip, rect}, ColorTransformAccess::RawShape},
        {{rect, clip}, ColorTransformAccess::RawShape},
    };
    for (const auto& c : cases) {
        Select(c.selection);
        EXPECT_EQ(GetColorTransformAccess(), c.access) << c.selection.size();
    }
}

// Serve as mask over a chain of layers, top to bottom: A, B, its effect row E, C, a second mask M and D
// masked by M. Each change is one step that undo and redo restore, followed by the redraws.
TEST_F(TransformPanelSeamTest, ServeAsMaskOverALayerChain) {
    enum { A, B, E, C, M2, D, kCount };
    const char* names[kCount] = {"A", "B", "E", "C", "M", "D"};
    struct Layer {
        LayerKind kind;
        int maskOf; // index of the mask, -1 none
        bool operator==(const Layer&) const = default;
    };
    using Chain = std::array<Layer, kCount>;
    const Chain start = {{{LayerKind::Normal, -1},
                          {LayerKind::Normal, -1},
                          {LayerKind::Effect, -1},
                          {LayerKind::Normal, -1},
                          {LayerKind::Normal, -1},
                          {LayerKind::Normal, -1}}};
    const struct {
        const char* what;
        Chain before;
        int selected;
        bool serve;
        Chain after;
    } cases[] = {
        {"the last layer: a mask of nothing", start, D, true,
         {{start[A], start[B], start[E], start[C], start[M2], {LayerKind::Mask, -1}}}},
        {"a middle layer masks every later one but the effect row", start, B, true,
         {{start[A],
           {LayerKind::Mask, -1},
           start[E],
           {LayerKind::Masked, B},
           {LayerKind::Masked, B},
           {LayerKind::Masked, B}}}},
        {"unchecking a layer that is no mask", start, B, false, start},
        {"unchecking a mask frees its own layers only",
         {{start[A],
           {LayerKind::Mask, -1},
           start[E],
           {LayerKind::Masked, B},
           {LayerKind::Mask, -1},
           {LayerKind::Masked, M2}}},
         B, false,
         {{start[A], start[B], start[E], start[C], {LayerKind::Mask, -1}, {LayerKind::Masked, M2}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        render_fixture::Movie fresh;
        f.movie = std::move(fresh.movie);
        f.scene = fresh.scene;
        GetEditorState().SetMovie(f.movie.get());
        std::array<CLayer*, kCount> layers{};
        std::array<CInstance*, kCount> items{};
        layers[A] = f.FirstLayer();
        for (int k = A + 1; k < kCount; ++k)
            layers[k] = Scene().InsertNewLayer(layers[k - 1]);
        for (int k = A; k < kCount; ++k) {
            layers[k]->m_name = names[k];
            layers[k]->InitFrames(true);
            if (k != E)
                items[k] = PlaceRect(layers[k], 1, 20 + 10 * k, 30);
        }
        Scene().RenumberLayers();
        ASSERT_EQ(Scene().m_layers[D].get(), layers[D]);
        const auto set = [&](const Chain& chain) {
            for (int k = A; k < kCount; ++k) {
                layers[k]->m_kind = chain[k].kind;
                layers[k]->m_maskId = chain[k].maskOf >= 0 ? layers[chain[k].maskOf]->m_id : 0;
            }
            layers[E]->m_ownerId = layers[B]->m_id;
        };
        set(c.before);
        Select({items[c.selected]});
        InvalidateCurrentContours();
        FakeDocument document(M());
        SetUndoHistory(&document);
        TakeLog();
        const bool changed = SetSelectedLayerServesAsMask(c.serve);
        for (int k = A; k < kCount; ++k) {
            EXPECT_EQ(layers[k]->m_kind, c.after[k].kind) << names[k];
            EXPECT_EQ(layers[k]->m_maskId, c.after[k].maskOf >= 0 ? layers[c.after[k].maskOf]->m_id : 0) << names[k];
        }
        const bool expectChange = c.before != c.after;
        EXPECT_EQ(changed, expectChange);
        EXPECT_EQ(document.m_snapshots.size(), expectChange ? 2u : 1u);
        const CallLog calls = TakeLog();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "layers.Redraw"), expectChange ? 1 : 0);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "timeline.Redraw"), expectChange ? 1 : 0);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "stage.RedrawNow"), expectChange ? 1 : 0);
        if (expectChange)
            ExpectUndoAndRedoRestore(document, M(), c.what);
        SetUndoHistory(nullptr);
    }
}

} // namespace
