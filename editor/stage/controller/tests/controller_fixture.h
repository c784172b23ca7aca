#pragma once

// A stage controller over a recording window and the editing operations' fakes, on the operations' small
// movie (a 200 × 150 scene at 100 %, its stage at window pixel 0, 0) with rectangles on layers of their
// own.
#include "editor/stage/controller/stage_controller.h"
#include "editor/stage/operations/current_objects.h"
#include "model/current_movie.h"
#include "editor/stage/operations/tests/transform_fixture.h"
#include "model/contour_set.h"
#include "model/undo_history.h"

#include <array>
#include <string>
#include <vector>

class FakeSurface : public IStageSurface {
public:
    int32_t ClientWidth() const override { return 800; }
    int32_t ClientHeight() const override { return 600; }
    int32_t RulerSize() const override { return m_ruler; }
    void CaptureMouse() override { m_captured = true; }
    void ReleaseMouse() override { m_captured = false; }
    void ShowCursor(int id) override { m_cursor = id; }
    void OverlayChanged() override { ++m_overlays; }
    void TakeFocus() override { ++m_focusTaken; }
    void ClickToolButton(int id) override { m_clicks.push_back(id); }
    // Snapping, when on, to multiples of 10.
    bool SnapPoint(int32_t& x, int32_t& y) const override {
        if (m_snap) {
            x = (x + 5) / 10 * 10;
            y = (y + 5) / 10 * 10;
        }
        return m_snap;
    }
    void SetTipActive(bool active) override { m_tipActive = active; }
    void BeginEditOperation(int kind) override { m_operations.push_back(kind); }
    void EndEditOperation() override { m_operations.push_back(0); }
    // The zoom as the stage's view state applies it: about the point, kept in the timeline's view.
    void ZoomAt(int32_t x, int32_t y, double zoom) override {
        m_zooms.push_back({x, y, zoom});
        double ox = 0, oy = 0, sx = 0, sy = 0, old = 1;
        int32_t border = 0;
        GetCurrentViewTransform(ox, oy, sx, sy, old, border);
        SetStageView(ox, oy, sx + x / old - x / zoom, sy + y / old - y / zoom, zoom, border);
    }
    bool ReadStagePixel(int32_t, int32_t, uint32_t& colour) const override {
        colour = m_pixel;
        return true;
    }
    void ScrollStage(int axis, int count, bool page) override { m_scrolls.push_back({axis, count, page}); }
    void BeginTextEditing(int32_t l, int32_t t, int32_t r, int32_t b) override { m_textBoxes.push_back({l, t, r, b}); }

    int32_t m_ruler = 0;
    bool m_captured = false;
    int m_cursor = 0;
    int m_overlays = 0;
    int m_focusTaken = 0;
    std::vector<int> m_clicks;
    bool m_snap = false;
    bool m_tipActive = false;
    std::vector<int> m_operations;
    struct Zoom {
        int32_t x, y;
        double zoom;
    };
    std::vector<Zoom> m_zooms;
    uint32_t m_pixel = 0;
    struct Scroll {
        int axis, count;
        bool page;
    };
    std::vector<Scroll> m_scrolls;
    std::vector<std::array<int32_t, 4>> m_textBoxes;
};

// The document's history, with the ids of the steps recorded.
class RecordingDocument : public FakeDocument {
public:
    using FakeDocument::FakeDocument;
    int RecordUndoStep(int id) override {
        m_ids.push_back(id);
        return FakeDocument::RecordUndoStep(id);
    }
    std::vector<int> m_ids;
};

class ControllerTest : public TransformTest {
protected:
    void SetUp() override {
        TransformTest::SetUp();
        SetUndoHistory(&document);
    }
    void TearDown() override {
        SetUndoHistory(nullptr);
        TransformTest::TearDown();
    }

    // The frame shown again, as the stage's next paint does.
    void Refresh() { Show(); }
    static StagePointer At(double x, double y, bool shift = false) {
        return {static_cast<int32_t>(x), static_cast<int32_t>(y), shift, false};
    }
    void Press(double x, double y, bool shift = false) { stage.OnLButtonDown(At(x, y, shift)); }
    void MoveTo(double x, double y, bool shift = false) { stage.OnMouseMove(At(x, y, shift)); }
    void Up(double x, double y, bool shift = false) { stage.OnLButtonUp(At(x, y, shift)); }
    void Click(double x, double y) {
        Press(x, y);
        Up(x, y);
    }
    // Press, moves through the points, release at the last one; the frame shown again.
    void Drag(double x0, double y0, std::vector<std::pair<double, double>> path, bool shift = false,
              bool refresh = true) {
        Press(x0, y0, shift);
        for (const auto& [x, y] : path)
            MoveTo(x, y, shift);
        Up(path.back().first, path.back().second, shift);
        if (refresh)
            Refresh();
    }
    const CContourSet& SetOf(const CInstance& i) {
        const CContourSet* set = FindDisplayItem(i.m_layerId, i.m_frameNumber, i.m_instanceId);
        EXPECT_NE(set, nullptr);
        return *set;
    }
    double BoxX(const CInstance& i, int k) { return SetOf(i).m_values[CContourSet::kBoxX + k]; }
    double BoxY(const CInstance& i, int k) { return SetOf(i).m_values[CContourSet::kBoxY + k]; }
    std::vector<int32_t> SelectedIds() {
        std::vector<int32_t> ids;
        for (const CSelectionItem& e : Scene().m_selection)
            ids.push_back(e.m_instanceId);
        return ids;
    }
    int32_t CurrentId() {
        for (const CSelectionItem& e : Scene().m_selection)
            if (e.m_primary)
                return e.m_instanceId;
        return 0;
    }
    // The movie as it stands becomes the step before the next.
    void Baseline() {
        document.FakeDocument::RecordUndoStep(0);
        document.m_ids.clear();
    }

    RecordingDocument document{M()};
    FakeSurface surface;
    StageController stage{surface};
};
