/*
 * Routes the stage's mouse, key and focus events to one of four handlers: a drag of the stage
 * border or a guide, the open text editor, the built-in Transform drag, or the branch registered
 * for the current tool. A press sets m_dragState and m_dragging, or m_borderMode, which comes
 * first while it is set. Moves update the drag points and ask for a new overlay, and the release
 * writes to the model, adds an undo step and redraws. BuildOverlay draws from that same state, so
 * it must be up to date before OverlayChanged is called.
 */
#include "editor/stage/controller/stage_controller.h"

#include "editor/stage/controller/controller_strings.h"
#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/editing_seams.h"
#include "editor/stage/operations/layer_ops.h"
#include "editor/stage/operations/main_frame_panes.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/selection_geometry.h"
#include "editor/stage/operations/selection_moves.h"
#include "editor/stage/operations/selection_ops.h"
#include "editor/stage/operations/tools.h"
#include "model/box_handles.h"
#include "model/contour_set.h"
#include "model/current_movie.h"
#include "model/instance.h"
#include "model/movie_model.h"
#include "model/timeline.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kCursorArrow = 292;
constexpr int kCursorOverElement = 353;
constexpr int kCursorCentre = 590;
constexpr int kCursorScrollBar = 377;
constexpr int kTransformButton = 1088;
constexpr int kScrollStrip = 16;

constexpr uint32_t kMagenta = 0xFF00FF;   // RGB(255, 0, 255)
constexpr uint32_t kHandlePen = 0x3C00FF; // RGB(255, 0, 60)
constexpr uint32_t kGuidePen = 0x00FFFF;  // RGB(255, 255, 0)
// The low byte is red, as in the pens above: 0xFF9900 is red 0, green 153, blue 255.
constexpr uint32_t kActivePen = 0xFF9900, kInactivePen = 0xC8C8C8;

// One table shared by all controllers, with null for a tool that has no branch. Being a local
// static it is built on first use, so a branch can be registered at any time.
std::array<IStageToolBranch*, 256>& Branches() {
    static std::array<IStageToolBranch*, 256> branches{};
    return branches;
}

bool Near(double a, double b, double d) {
    return std::fabs(a - b) <= d;
}

// The area is a square, not a circle: with d = 5 a point 5 pixels off on both axes still counts.
bool NearCentre(const CContourSet& set, double x, double y, double d) {
    return Near(x, set.m_values[CContourSet::kCentreX], d) && Near(y, set.m_values[CContourSet::kCentreY], d);
}

bool InsideBox(const CContourSet& set, double x, double y) {
    return PointInBox(set.m_values + CContourSet::kBoxX, set.m_values + CContourSet::kBoxY, x, y);
}

// An empty selection is returned as null, so a caller with a non-null result may use front()
// without a further test.
std::vector<CSelectionItem>* Entries() {
    CTimeline* timeline = GetCurrentTimeline();
    return timeline && !timeline->m_selection.empty() ? &timeline->m_selection : nullptr;
}

// The entry that carries the current mark, else the head.
CSelectionItem* CurrentEntry() {
    std::vector<CSelectionItem>* entries = Entries();
    if (!entries)
        return nullptr;
    for (CSelectionItem& entry : *entries)
        if (entry.m_primary)
            return &entry;
    return &entries->front();
}

// An index past the end leaves no entry marked.
void MarkOnly(std::vector<CSelectionItem>& entries, size_t index) {
    for (size_t k = 0; k < entries.size(); ++k)
        entries[k].m_primary = k == index;
}

// A box of zeros stands for no box: AppendTransformPreview does not draw an entry whose four
// corners are all zero.
void ClearDragBoxes() {
    if (std::vector<CSelectionItem>* entries = Entries())
        for (CSelectionItem& entry : *entries) {
            std::fill(std::begin(entry.m_dragX), std::end(entry.m_dragX), 0.0);
            std::fill(std::begin(entry.m_dragY), std::end(entry.m_dragY), 0.0);
        }
}

OverlayShape Line(double x0, double y0, double x1, double y1, uint32_t pen, bool dotted) {
    OverlayShape s;
    s.kind = OverlayShape::Kind::Polyline;
    s.xs = {x0, x1};
    s.ys = {y0, y1};
    s.pen = pen;
    s.dotted = dotted;
    return s;
}

OverlayShape Box(const double xs[4], const double ys[4], uint32_t pen, bool dotted) {
    OverlayShape s;
    s.kind = OverlayShape::Kind::Polygon;
    s.xs.assign(xs, xs + 4);
    s.ys.assign(ys, ys + 4);
    s.pen = pen;
    s.dotted = dotted;
    return s;
}

// Holds two opposite corners, (l, t) and (r, b), where Box holds all four.
OverlayShape Rect(OverlayShape::Kind kind, double l, double t, double r, double b, uint32_t pen) {
    OverlayShape s;
    s.kind = kind;
    s.xs = {l, r};
    s.ys = {t, b};
    s.pen = pen;
    return s;
}

// The set's outlines, displaced, as polylines.
void AppendOutline(const CContourSet& set, double dx, double dy, uint32_t pen, std::vector<OverlayShape>& out) {
    for (const auto& contour : set.Contours()) {
        if (contour->m_edges.empty())
            continue;
        OverlayShape s;
        s.pen = pen;
        const StagePoint first = contour->m_edges.front().m_stage.start;
        s.xs.push_back(first.x + dx);
        s.ys.push_back(first.y + dy);
        for (const CEdge& edge : contour->m_edges) {
            // An edge adds what follows its start, because the start is already there from the
            // edge before. A curve without a polyline is drawn as its chord.
            const EdgePoints& e = edge.m_stage;
            if (edge.IsCurve() && !e.polyline.empty())
                for (const StagePoint& q : e.polyline) {
                    s.xs.push_back(q.x + dx);
                    s.ys.push_back(q.y + dy);
                }
            else {
                s.xs.push_back(e.end.x + dx);
                s.ys.push_back(e.end.y + dy);
            }
        }
        out.push_back(std::move(s));
    }
}

// Turns (x, y) about (cx, cy) by the angle.
void Turn(double& x, double& y, double cx, double cy, double angle) {
    // Stage y grows downwards, so a positive angle turns clockwise on the screen: (15, 10) about
    // (10, 10) by a quarter turn becomes (10, 15).
    const double c = std::cos(angle), s = std::sin(angle);
    const double rx = x - cx, ry = y - cy;
    x = cx + c * rx - s * ry;
    y = cy + s * rx + c * ry;
}

} // namespace

StageController::StageController(IStageSurface& surface) : m_surface(surface) {}

// The table keeps the bare pointer and nothing here deletes it, so a branch must live as long as
// it is registered. A null branch clears the entry; a tool number outside 0 to 255 is ignored.
void StageController::SetToolBranch(int32_t tool, IStageToolBranch* branch) {
    if (tool >= 0 && tool < 256)
        Branches()[static_cast<size_t>(tool)] = branch;
}

IStageToolBranch* StageController::BranchOf(int32_t tool) const {
    return tool >= 0 && tool < 256 ? Branches()[static_cast<size_t>(tool)] : nullptr;
}

void StageController::ReadTool() {
    int32_t radius = 0, sides = 0, points = 0, tool = 0, subTool = 0;
    GetToolSettings(tool, subTool, radius, sides, points);
    // The previous tool is replaced only on a real change. The method runs on presses and hovers
    // alike, and without this test the second call would make the previous tool equal to the
    // current one.
    if (tool != m_tool || subTool != m_subTool) {
        m_previousTool = m_tool;
        m_previousSubTool = m_subTool;
    }
    m_tool = tool;
    m_subTool = subTool;
}

// The drag's displacement is the second point less the first, so passing the same point twice
// starts a drag at zero.
void StageController::SetDragPoints(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    m_startX = x0;
    m_startY = y0;
    m_pointX = x1;
    m_pointY = y1;
}

void StageController::Capture() {
    // The flag pairs each CaptureMouse with one ReleaseMouse, so callers may call Capture and
    // Release more often than needed.
    if (!m_captured) {
        m_captured = true;
        m_surface.CaptureMouse();
    }
}

void StageController::Release() {
    if (m_captured) {
        m_captured = false;
        m_surface.ReleaseMouse();
    }
}

void StageController::SetCursorId(int id) {
    m_cursorId = id;
    // The surface is told only when the cursor differs from the one shown. OnMouseMove compares
    // the same two members and shows the wanted cursor again if they have come apart.
    if (id != m_shownCursorId) {
        m_shownCursorId = id;
        m_surface.ShowCursor(id);
    }
}

// ---- Events ----

void StageController::OnLButtonDown(const StagePointer& p) {
    m_surface.TakeFocus();
    m_surface.BeginEditOperation(kPressOperation);
    m_hasFocus = true;
    // Must come before the border test and BeginDrag, which both decide by m_tool.
    ReadTool();
    // While a text is edited the press is the editor's, wherever it lands.
    if (m_dragState == kIdle && !m_surface.HasTextEditor()) {
        // The border, the rulers and the guides are tried before the tool, and a hit keeps the
        // press from it. The test needs an idle state, so a drag in progress is not interrupted.
        const int mode = HitTestStageBorder(p.x, p.y);
        if (mode != kBorderNone) {
            m_borderMode = mode;
            m_surface.SetTipActive(false);
        }
    }
    if (m_borderMode == kBorderNone) {
        BeginDrag(p);
        if (m_surface.HasTextEditor() || m_dragging)
            m_surface.SetTipActive(false);
    }
    // Closes the operation begun at the top; there must be no return in between.
    m_surface.EndEditOperation();
}

void StageController::OnMouseMove(const StagePointer& p) {
    if (m_shownCursorId != m_cursorId) {
        m_shownCursorId = m_cursorId;
        m_surface.ShowCursor(m_cursorId);
    }
    if (m_borderMode != kBorderNone) {
        TrackBorderDrag(p.x, p.y);
        return;
    }
    // HitTestStageBorder has already set its own cursor here, and going on to the hover code would
    // replace it. The Eyedropper is left out so that its hover goes on over the border too.
    if (!m_dragging && m_tool != kToolEyedropper && HitTestStageBorder(p.x, p.y) != kBorderNone)
        return;
    TrackMouse(p);
}

void StageController::OnLButtonUp(const StagePointer& p) {
    if (m_borderMode != kBorderNone) {
        EndBorderDrag(p.x, p.y);
        m_borderMode = kBorderNone;
    } else {
        EndDrag(p);
        m_surface.ShowTextFormatInPane();
    }
    // Read after the release has been handled, so that an editor opened or closed by it is taken
    // into account.
    const bool editor = m_surface.HasTextEditor();
    if (editor)
        ShowPropertiesPages({4, 1});
    if (!editor && !m_dragging && m_borderMode == kBorderNone)
        m_surface.SetTipActive(true);
    if (!editor)
        GetEditingSeams().UpdatePanelsForSelection(Entries(), 3);
    if (!Entries() && m_tool == kToolDraw && m_subTool == kDrawText)
        ShowPropertiesPages({4, 1});
}

void StageController::OnLButtonDblClk(const StagePointer& p) {
    m_surface.TakeFocus();
    ReadTool();
    if (IStageToolBranch* branch = BranchOf(m_tool))
        branch->OnDoubleClick(*this, p);
    if (IsTransformTool() && m_hasPressed) {
        // Looked up again by the ids that TransformPress recorded, since the display item may be
        // gone; a kept pointer could be stale.
        const CContourSet* set = FindDisplayItem(m_pressedLayer, m_pressedFrame, m_pressedInstance);
        if (set && set->m_elementKind == 7)
            m_surface.EditTextOnDoubleClick(p.x, p.y);
    }
    SetActionTarget(3);
}

bool StageController::OnKeyDown(StageKey key, const StagePointer& modifiers) {
    // False hands the key back to the caller, so an open editor gets every key but Escape.
    if (m_surface.HasTextEditor() && key != StageKey::Escape)
        return false;
    switch (key) {
    case StageKey::Left:
    case StageKey::Up:
    case StageKey::Right:
    case StageKey::Down: {
        if (m_dragging || !GetSelection())
            return false;
        const int dx = key == StageKey::Left ? -1 : key == StageKey::Right ? 1 : 0;
        // With y growing downwards Up is -1 and Down 1; each key press moves the selection by one
        // step on one axis.
        const int dy = key == StageKey::Up ? -1 : key == StageKey::Down ? 1 : 0;
        NudgeSelection(dx, dy);
        return true;
    }
    case StageKey::Tab:
        if (m_dragging)
            return false;
        CycleSelection(modifiers.shift);
        return true;
    case StageKey::Shift:
        m_shiftHeld = true;
        // Handles 1 to 4 are the corners, the only ones that Shift constrains. The boxes are
        // computed at once, so the preview changes without waiting for the next mouse move.
        if (IsTransformTool() && m_dragState == kHandleDrag && m_handle >= 1 && m_handle <= 4) {
            ComputeHandleBoxes(true);
            m_surface.OverlayChanged();
        }
        if (IStageToolBranch* branch = BranchOf(m_tool); branch && m_dragging)
            branch->OnShiftChanged(*this, true);
        return false;
    case StageKey::Escape:
        break;
    case StageKey::Other:
        return false;
    }
    ReadTool();
    if (m_dragging || m_surface.HasTextEditor()) {
        // TransformCancel is tried for tools up to Reshape and returns false when Reshape is
        // dragging an outline, which its branch must cancel. Later tools go straight to their
        // branch. The key counts as handled in each case.
        if (m_borderMode == kBorderNone && !(m_tool <= kToolReshape && TransformCancel()))
            if (IStageToolBranch* branch = BranchOf(m_tool))
                branch->CancelDrag(*this);
        return true;
    }
    IStageToolBranch* branch = BranchOf(m_tool);
    // With nothing to cancel, Escape goes back to the Transform tool, unless the Eyedropper's
    // branch has its own use for the key.
    if (!(m_tool == kToolEyedropper && branch && branch->OnEscapeIdle(*this)))
        ClickToolButton(kTransformButton);
    return true;
}

void StageController::OnKeyUp(StageKey key, const StagePointer&) {
    if (key != StageKey::Shift)
        return;
    m_shiftHeld = false;
    // The counterpart of the Shift case in OnKeyDown: the same corner drag is computed again
    // without the constraint.
    if (IsTransformTool() && m_dragState == kHandleDrag && m_handle >= 1 && m_handle <= 4) {
        ComputeHandleBoxes(false);
        m_surface.OverlayChanged();
    }
    if (IStageToolBranch* branch = BranchOf(m_tool); branch && m_dragging)
        branch->OnShiftChanged(*this, false);
}

void StageController::OnSetFocus() {
    m_hasFocus = true;
}

void StageController::OnKillFocus(bool toToolsPanel) {
    // A click in the tools panel leaves the text being edited open; losing the focus to anything
    // else ends the editing.
    if (!toToolsPanel)
        m_surface.EndTextEditing();
    m_hasFocus = false;
    // The selection's colours depend on m_hasFocus, so the overlay has to be drawn again.
    m_surface.OverlayChanged();
}

void StageController::ClickToolButton(int buttonId) {
    // The tool must not change under a drag, whose later events are routed by m_tool.
    if (m_dragging)
        return;
    m_surface.ClickToolButton(buttonId);
    m_surface.TakeFocus();
}

void StageController::CancelDrag() {
    // Border drags and tool drags have separate states, so both are checked. Neither path writes
    // to the model.
    if (m_borderMode != kBorderNone) {
        m_borderMode = kBorderNone;
        Release();
        m_surface.OverlayChanged();
    }
    if (!m_dragging)
        return;
    m_dragging = false;
    Release();
    m_dragState = kIdle;
    ClearDragBoxes();
    m_surface.OverlayChanged();
}

// ---- Dispatch ----

bool StageController::LayerPermits() const {
    // The Draw tool passes whatever the layer's state.
    if (m_tool == kToolDraw)
        return true;
    const CLayer* layer = GetCurrentLayer();
    if (!layer || layer->IsShownAndEditable())
        return true;
    // On a hidden or locked layer just the tools listed may start a press; for any other,
    // BeginDrag drops it.
    switch (m_tool) {
    case 0:
    case kToolTransform:
    case kToolReshape:
    case kToolZoomOut:
    case kToolZoomIn:
    case kToolHand:
    case kToolEyedropper:
    case 176:
        return true;
    default:
        return false;
    }
}

// Reshape borrows the move and the band from the Transform tool. In these three states its branch
// gets neither the moves nor the release.
bool StageController::RunsTransformDrag() const {
    return IsTransformTool() ||
           (m_tool == kToolReshape && (m_dragState == kPressedInBox || m_dragState == kMoving || m_dragState == kBand));
}

void StageController::BeginDrag(const StagePointer& p) {
    // An open editor takes the press before the layer is checked, wherever the press lands.
    if (IStageTextBranch* text = m_surface.HasTextEditor() ? m_surface.TextBranch() : nullptr) {
        text->BeginDrag(*this, p);
        return;
    }
    if (!LayerPermits())
        return;
    if (IsTransformTool())
        TransformPress(p);
    else if (IStageToolBranch* branch = BranchOf(m_tool))
        branch->BeginDrag(*this, p);
}

void StageController::TrackMouse(const StagePointer& p) {
    if (IStageTextBranch* text = m_surface.HasTextEditor() ? m_surface.TextBranch() : nullptr) {
        // With an editor open just its two drag states are tracked. Otherwise the editor may offer
        // a cursor, and 0 from it means the usual hover cursor.
        if (m_dragState == kTextSelect || m_dragState == kTextResize)
            text->TrackMouse(*this, p);
        else if (const int id = text->HoverCursor(p.x, p.y))
            SetCursorId(id);
        else
            UpdateHoverCursor(p.x, p.y);
        return;
    }
    // Without m_dragging a move is mere hovering, so a branch that wants TrackMouse calls must set
    // the dragging flag in its BeginDrag.
    if (!m_dragging) {
        UpdateHoverCursor(p.x, p.y);
        return;
    }
    if (RunsTransformDrag())
        TransformMove(p);
    else if (IStageToolBranch* branch = BranchOf(m_tool))
        branch->TrackMouse(*this, p);
}

void StageController::EndDrag(const StagePointer& p) {
    // Decided by the state alone, so a text drag is ended and the state reset even if the surface
    // no longer offers a text branch.
    if (m_dragState == kTextSelect || m_dragState == kTextResize) {
        if (IStageTextBranch* text = m_surface.TextBranch())
            text->EndDrag(*this, p);
        m_dragState = kIdle;
        return;
    }
    // There is no test of m_dragging here: a branch's EndDrag also runs for a release without a
    // drag and has to check for itself, as Reshape does.
    if (RunsTransformDrag())
        TransformRelease(p);
    else if (IStageToolBranch* branch = BranchOf(m_tool))
        branch->EndDrag(*this, p);
}

// ---- Stage border and guides ----

int StageController::HitTestStageBorder(int32_t x, int32_t y) {
    CTimeline* timeline = GetCurrentTimeline();
    CMovieModel* movie = GetCurrentMovie();
    if (!timeline || !movie)
        return kBorderNone;
    const ViewTransform view = timeline->GetViewTransform();
    const int32_t ruler = m_surface.RulerSize();
    // A zoom of 0 is read as 1, because the next line divides by it.
    const double zoom = view.zoom != 0.0 ? view.zoom : 1.0;
    // From pixels to model units: with a ruler of 16, zoom 2 and scroll 10, pixel 116 gives 100 /
    // 2 + 10 = 60.
    const double mx = (x - ruler) / zoom + view.scrollX, my = (y - ruler) / zoom + view.scrollY;
    int mode = kBorderNone, cursor = 0;
    // An item lying over the stage's edge wins over the edge, so it can still be pressed there.
    if (timeline->m_kind == TimelineKind::Scene && !FindDisplayItemAt(x, y)) {
        const double left = view.originX, top = view.originY;
        const double right = left + movie->m_stageWidth, bottom = top + movie->m_stageHeight;
        // The corner comes first because a point near it can also pass the edge tests: on a 550 by
        // 400 stage at origin 0, (551, 399) is near both edges. The left and top edges cannot be
        // dragged.
        if (Near(mx, right, 2) && Near(my, bottom, 2))
            mode = kBorderCorner, cursor = 587;
        else if (Near(mx, right, 2) && my >= top && my <= bottom)
            mode = kBorderRight, cursor = 588;
        else if (Near(my, bottom, 2) && mx >= left && mx <= right)
            mode = kBorderBottom, cursor = 591;
    }
    if (mode == kBorderNone && ruler > 0) {
        // The left ruler yields a vertical guide, the top one a horizontal guide. The square where
        // the two rulers meet passes neither test.
        if (x < ruler && y >= ruler)
            mode = kGuideVertical, cursor = 374;
        else if (y < ruler && x >= ruler)
            mode = kGuideHorizontal, cursor = 375;
        // A guide pulled from a ruler has no old place; the zeros are passed on as such by
        // EndBorderDrag.
        if (mode != kBorderNone)
            m_guideH = m_guideV = 0;
    }
    if (mode == kBorderNone && m_tool >= 0 && m_tool <= kToolReshape) {
        for (const CGuideLine& guide : timeline->GetGuideLines()) {
            // A guide's fields are positions, not directions: a vertical guide has its x in
            // m_horizontal and 0 in m_vertical, and a horizontal guide the reverse.
            if (guide.m_vertical == 0 && Near(mx, guide.m_horizontal, 2))
                mode = kGuideVertical, cursor = 374;
            else if (guide.m_horizontal == 0 && Near(my, guide.m_vertical, 2))
                mode = kGuideHorizontal, cursor = 375;
            if (mode != kBorderNone) {
                // The old position identifies the guide when EndBorderDrag moves it.
                m_guideH = guide.m_horizontal;
                m_guideV = guide.m_vertical;
                break;
            }
        }
    }
    // The cursor is set here for hovers as well as presses, which is why OnMouseMove can return
    // right after a hit.
    if (mode != kBorderNone)
        SetCursorId(cursor);
    return mode;
}

void StageController::TrackBorderDrag(int32_t x, int32_t y) {
    const int32_t ruler = m_surface.RulerSize();
    if (m_borderMode >= kBorderCorner && m_borderMode <= kBorderBottom) {
        // A pressed mode is below 10 and a dragged one ten times as much, so the first move
        // multiplies it; later moves skip this branch.
        m_borderMode *= 10;
        Capture();
    } else if (m_borderMode == kGuideVertical || m_borderMode == kGuideHorizontal) {
        // A guide's drag starts once the pointer is past both rulers; until then the mode stays a
        // pressed one and a release does nothing.
        if (x <= ruler || y <= ruler)
            return;
        m_borderMode *= 10;
        Capture();
    }
    if (m_borderMode < 10)
        return;
    // The inner max keeps the upper bound from falling below the lower one in a very small window,
    // where std::clamp would be undefined.
    x = std::clamp(x, ruler, std::max(ruler, m_surface.ClientWidth() - 18));
    y = std::clamp(y, ruler, std::max(ruler, m_surface.ClientHeight() - 18));
    CTimeline* timeline = GetCurrentTimeline();
    if (timeline && m_borderMode <= 30) {
        // The stage keeps a side of 1 to 2880 units.
        const ViewTransform view = timeline->GetViewTransform();
        const double zoom = view.zoom != 0.0 ? view.zoom : 1.0;
        // Turns the pixel into a stage side, limits that and turns it back. With a ruler of 16,
        // zoom 0.125 and no origin or scroll, pixel 416 means 3200 units; held to 2880 it becomes
        // 360 + 16 = 376.
        auto hold = [&](int32_t pixel, double origin, double scroll) {
            const double side = std::clamp((pixel - ruler) / zoom + scroll - origin, 1.0, double(kMaxStageSide));
            return ViewTransform::TruncToInt((side + origin - scroll) * zoom + ruler);
        };
        x = hold(x, view.originX, view.scrollX);
        y = hold(y, view.originY, view.scrollY);
    }
    if (x == m_pointX && y == m_pointY)
        return;
    m_pointX = x;
    m_pointY = y;
    m_surface.OverlayChanged();
}

void StageController::EndBorderDrag(int32_t x, int32_t y) {
    // The mode is copied and cleared first, so an overlay built from now on has no border line. A
    // mode still below 10 was a mere click and changes nothing.
    const int mode = m_borderMode;
    m_borderMode = kBorderNone;
    if (mode < 10) {
        Release();
        return;
    }
    m_surface.OverlayChanged();
    CTimeline* timeline = GetCurrentTimeline();
    CMovieModel* movie = GetCurrentMovie();
    if (timeline && movie) {
        const ViewTransform view = timeline->GetViewTransform();
        const int32_t ruler = m_surface.RulerSize();
        const double zoom = view.zoom != 0.0 ? view.zoom : 1.0;
        const double mx = (x - ruler) / zoom + view.scrollX, my = (y - ruler) / zoom + view.scrollY;
        // The raw release point is used here, not the limited m_pointX and m_pointY, so the range
        // has to be applied again.
        auto side = [](double v) { return ViewTransform::TruncToInt(std::clamp(v, 1.0, double(kMaxStageSide))); };
        if (mode == 10 || mode == 20 || mode == 30) {
            // Mode 30, the bottom edge, keeps the width; mode 20, the right edge, keeps the
            // height; mode 10, the corner, takes both from the pointer.
            const int32_t width = mode == 30 ? movie->m_stageWidth : side(mx - view.originX);
            const int32_t height = mode == 20 ? movie->m_stageHeight : side(my - view.originY);
            ApplyStageSize(width, height);
        } else if (mode == 40) {
            // The third argument is the x of a vertical guide and the fourth the y of a horizontal
            // one; the unused one is 0, as in the guide's own fields.
            AddOrMoveGuide(m_guideH, m_guideV, ViewTransform::TruncToInt(mx), 0);
        } else if (mode == 50) {
            AddOrMoveGuide(m_guideH, m_guideV, 0, ViewTransform::TruncToInt(my));
        }
    }
    RedrawStageFull(false);
    Release();
}

void StageController::ApplyStageSize(int32_t width, int32_t height) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return;
    // An unchanged size adds no undo step, but the pane below is refreshed either way.
    if (width != movie->m_stageWidth || height != movie->m_stageHeight) {
        movie->m_stageWidth = width;
        movie->m_stageHeight = height;
        AddUndoStep(243);
    }
    if (IMoviePropertiesPane* pane = GetMoviePane(&IMainFrame::GetMoviePropertiesPane))
        pane->UpdateFromMovie();
}

// ---- Keys ----

void StageController::NudgeSelection(int dx, int dy) {
    if (!GetSelection())
        return;
    // The undo step follows the change and the frame's mark, in the same order as at the end of a
    // move drag.
    MoveSelection(dx, dy);
    if (IStageView* stage = GetActiveViews().stage)
        stage->SetDisplayStale();
    MarkCurrentFrameChanged();
    AddUndoStep(205);
    RedrawStage(true);
    m_surface.UpdateTransformPanel();
    RedrawTimeline();
}

void StageController::CycleSelection(bool backwards) {
    std::vector<CSelectionItem>* entries = GetCurrentSelection();
    const bool any = entries && !entries->empty();
    const int count = CountEditableDisplayItems();
    // A single editable item that is already selected leaves nothing to go to; a single one that
    // is not selected is still picked.
    if (count == 0 || (count == 1 && any))
        return;
    CLayer* first = nullptr;
    CLayer* effect = nullptr;
    // With no selection, or one for which GetElementLayers succeeds, another display item gets
    // selected. In the other case the entries stay and the current mark moves among them.
    if (!any || GetElementLayers(entries, first, effect)) {
        int32_t layerId = 0, frame = 0, instanceId = 0;
        bool found = false;
        if (any) {
            const CSelectionItem& head = entries->front();
            layerId = head.m_layerId, frame = head.m_frameNumber, instanceId = head.m_instanceId;
            found = backwards ? GetPreviousDisplayItem(layerId, frame, instanceId)
                              : GetNextDisplayItem(layerId, frame, instanceId);
        } else {
            found = backwards ? GetLastDisplayItem(layerId, frame, instanceId)
                              : GetFirstDisplayItem(layerId, frame, instanceId);
        }
        if (found)
            SelectDisplayItem(layerId, frame, instanceId);
    } else {
        const size_t n = entries->size();
        // CurrentEntry points into the timeline's selection, so the subtraction gives an index
        // only while entries is that same vector. Adding n before taking 1 keeps the unsigned
        // value from wrapping: of three entries, going back from 0 gives (0 + 3 - 1) % 3 = 2.
        const size_t current = static_cast<size_t>(CurrentEntry() - entries->data());
        MarkOnly(*entries, backwards ? (current + n - 1) % n : (current + 1) % n);
    }
    m_surface.OverlayChanged();
}

// ---- Hover ----

void StageController::UpdateToolCursor() {
    ReadTool();
    int id = kCursorArrow;
    switch (m_tool) {
    case kToolReshape:
        id = 311;
        break;
    case kToolDraw:
        switch (m_subTool) {
        case 0:
            id = kCursorArrow;
            break;
        case kDrawLine:
            id = 569;
            break;
        case kDrawRectangle:
            id = 582;
            break;
        case kDrawRoundRectangle:
            id = 602;
            break;
        case kDrawPolygon:
            id = 603;
            break;
        case kDrawStar:
            id = 604;
            break;
        case kDrawPencil:
            id = 585;
            break;
        case kDrawPen:
            id = 584;
            break;
        case kDrawText:
            id = 606;
            break;
        default:
            id = 583;
            break;
        }
        break;
    case kToolInkBottle:
        id = 363;
        break;
    case kToolPaintBucket:
        id = 364;
        break;
    case kToolFillTransform:
        id = 372;
        break;
    case kToolZoomOut:
        id = 368;
        break;
    case kToolZoomIn:
        id = 367;
        break;
    case kToolHand:
        id = 361;
        break;
    case kToolEyedropper:
        id = 392;
        break;
    default:
        id = kCursorArrow;
        break;
    }
    SetCursorId(id);
}

CContourSet* StageController::HitTestForTip(int32_t x, int32_t y) {
    m_tipText.clear();
    CContourSet* set = FindDisplayItemAt(x, y);
    if (!set)
        return nullptr;
    // The tip is set before the layer is checked, so an item on a hidden or locked layer can have
    // a tip while the caller gets null and treats the spot as empty.
    if (!m_surface.HasTextEditor())
        m_tipText = std::string(ControllerStrings::TipTextForKind(set->m_elementKind));
    CTimeline* timeline = GetCurrentTimeline();
    const CLayer* layer = timeline ? timeline->FindLayer(set->m_layerId) : nullptr;
    return layer && layer->IsShownAndEditable() ? set : nullptr;
}

int StageController::TransformHoverCursor(int32_t x, int32_t y) {
    CContourSet* element = HitTestForTip(x, y);
    // The current item's centre is tried before any handle, and handles before bodies, so the
    // small targets are not covered by the large ones.
    if (const CSelectionItem* current = CurrentEntry())
        if (const CContourSet* set = DisplayItemOf(*current); set && NearCentre(*set, x, y, 3))
            return kCursorCentre;
    if (std::vector<CSelectionItem>* entries = Entries()) {
        for (const CSelectionItem& entry : *entries) {
            const CContourSet* set = DisplayItemOf(entry);
            if (!set)
                continue;
            BoxHandleHit hit;
            const CursorId cursor = set->HitBoxHandles(x, y, hit);
            if (hit.handle != 0 && cursor != CursorId::None)
                return static_cast<int>(cursor);
        }
        // An item at most 3 pixels wide or high is hard to hit by its outline, so being inside its
        // box is enough for the cursor.
        for (const CSelectionItem& entry : *entries) {
            const CContourSet* set = DisplayItemOf(entry);
            if (!set || !InsideBox(*set, x, y))
                continue;
            const double* xs = set->m_values + CContourSet::kBoxX;
            const double* ys = set->m_values + CContourSet::kBoxY;
            const double w = std::max({xs[0], xs[1], xs[2], xs[3]}) - std::min({xs[0], xs[1], xs[2], xs[3]});
            const double h = std::max({ys[0], ys[1], ys[2], ys[3]}) - std::min({ys[0], ys[1], ys[2], ys[3]});
            if (w <= 3 || h <= 3)
                return kCursorOverElement;
        }
    }
    return element && !element->m_locked ? kCursorOverElement : kCursorArrow;
}

void StageController::UpdateHoverCursor(int32_t x, int32_t y) {
    ReadTool();
    // 0 means that nobody has chosen yet; if it stays so to the end, the tool's standard cursor is
    // used.
    int id = 0;
    if (IsTransformTool()) {
        id = TransformHoverCursor(x, y);
    } else {
        CContourSet* element = HitTestForTip(x, y);
        switch (m_tool) {
        case kToolReshape:
            // The edge's own cursor shows which part a press would take. The break leaves the
            // switch, so the general cursor below does not replace it.
            if (element && element->m_elementKind == 1) {
                EdgeHit hit;
                if (element->HitEdge(x, y, hit) && hit.cursor != CursorId::None) {
                    id = static_cast<int>(hit.cursor);
                    break;
                }
            }
            id = element && !element->m_locked ? kCursorOverElement : kCursorArrow;
            break;
        case kToolInkBottle:
            id = element ? 363 : 369;
            break;
        case kToolPaintBucket:
            id = element ? 364 : 370;
            break;
        default:
            break;
        }
        // Asked after the switch, so a branch's cursor replaces the one chosen there; 0 keeps it.
        if (IStageToolBranch* branch = BranchOf(m_tool))
            if (const int own = branch->HoverCursor(*this, x, y))
                id = own;
    }
    if (m_tool != kToolEyedropper) {
        const int32_t ruler = m_surface.RulerSize();
        const bool pastRulers = x >= ruler && y >= ruler;
        // The last 16 pixels at the right and bottom: in a window 800 wide this starts at x = 784.
        // It comes last and so overrides the tool's cursor.
        if (pastRulers && (y >= m_surface.ClientHeight() - kScrollStrip || x >= m_surface.ClientWidth() - kScrollStrip))
            id = kCursorScrollBar;
    }
    if (id == 0)
        UpdateToolCursor();
    else
        SetCursorId(id);
}

// ---- The Transform tool ----

void StageController::TransformPress(const StagePointer& p) {
    // Works in three steps: find which part of the selection was pressed, then keep that or select
    // anew, then start a drag or a band. For an item the drag points and the capture are left to
    // the first TransformMove, so a press and release without a move changes no geometry.
    CTimeline* timeline = GetCurrentTimeline();
    m_handle = 0;
    m_hasPressed = false;
    std::vector<CSelectionItem>* entries = timeline ? GetCurrentSelection() : nullptr;
    if (entries)
        for (CSelectionItem& entry : *entries)
            entry.m_primary = false;

    // The press test against the selection: centre, then the body, then the handles.
    int kind = 0;
    size_t hitIndex = 0;
    CContourSet* hitSet = nullptr;
    if (entries) {
        // The first entry with a hit wins. Since all centres and bodies are tried before any
        // handle, a handle of one item lying well inside another selected item's box counts as a
        // press on that other item.
        for (size_t k = 0; k < entries->size() && !kind; ++k) {
            CContourSet* set = DisplayItemOf((*entries)[k]);
            if (!set)
                continue;
            // Inside the box but off its handles: a handle press goes to the handle test below.
            BoxHandleHit hit;
            if (NearCentre(*set, p.x, p.y, 5))
                kind = kPressedOnCentre;
            else if (InsideBox(*set, p.x, p.y) && (set->HitBoxHandles(p.x, p.y, hit), hit.handle == 0))
                kind = kPressedInBox;
            if (kind)
                hitIndex = k, hitSet = set;
        }
        // Runs only if the first pass found nothing, so a handle is taken here.
        for (size_t k = 0; k < entries->size() && !kind; ++k) {
            CContourSet* set = DisplayItemOf((*entries)[k]);
            if (!set)
                continue;
            BoxHandleHit hit;
            set->HitBoxHandles(p.x, p.y, hit);
            if (hit.handle != 0)
                kind = kPressedOnHandle, m_handle = hit.handle;
            else if (hit.inside)
                kind = kPressedInBox;
            if (kind && NearCentre(*set, p.x, p.y, 5))
                kind = kPressedOnCentre;
            if (kind)
                hitIndex = k, hitSet = set;
        }
    }
    CContourSet* under = nullptr;
    if (timeline && (kind == 0 || kind == kPressedInBox))
        under = timeline->HitTestDisplay(p.x, p.y);
    // A body press counts as selected by the item really under the pointer: an unselected item
    // lying within a selected one's box is selected instead of dragging the old selection. Handles
    // and centres need no such test.
    const bool pressedSelected =
        kind != 0 && (kind == kPressedOnHandle || kind == kPressedOnCentre || timeline->IsDisplayItemSelected(under));

    int state = kIdle;
    bool deselected = false;
    if (!pressedSelected) {
        int part = 0, orientation = 0;
        m_handle = 0;
        CSelectionItem* head = timeline ? HitTestAndSelect(p.x, p.y, part, orientation, p.shift) : nullptr;
        CContourSet* set = head ? DisplayItemOf(*head) : nullptr;
        // Read again because HitTestAndSelect may have changed or emptied the selection.
        entries = Entries();
        if (set) {
            hitIndex = 0;
            m_hasPressed = true;
            m_pressedLayer = set->m_layerId, m_pressedFrame = set->m_frameNumber;
            m_pressedInstance = set->m_instanceId;
            state = kPressedInBox;
            BoxHandleHit hit;
            // The newly selected item can be dragged by its centre or a handle in the same press;
            // the centre's reach is 3 pixels here and 5 for an item selected before.
            if (NearCentre(*set, p.x, p.y, 3))
                state = kPressedOnCentre;
            else if (set->HitBoxHandles(p.x, p.y, hit); hit.handle != 0)
                state = kPressedOnHandle, m_handle = hit.handle;
        }
    } else {
        // The entry that names the display item under the pointer is the one pressed.
        if (under)
            for (size_t k = 0; k < entries->size(); ++k)
                if ((*entries)[k].Names(*under))
                    hitIndex = k;
        // The item under the pointer is not looked up for a handle or centre press, so the one
        // found by the passes above stands in.
        const CContourSet* pressed = under ? under : hitSet;
        m_hasPressed = true;
        m_pressedLayer = pressed->m_layerId, m_pressedFrame = pressed->m_frameNumber;
        m_pressedInstance = pressed->m_instanceId;
        // Shift on a selected item's body takes it out of the selection. On a handle or the centre
        // the drag starts all the same, since Shift constrains a corner drag.
        if (!p.shift) {
            state = kind;
        } else if (kind == kPressedOnHandle || kind == kPressedOnCentre) {
            state = kind;
        } else {
            timeline->RemoveSelectionEntry(&(*entries)[hitIndex]);
            // The removal shifts the entries and may leave none, so the old pointer and hitIndex
            // must not be used after it.
            entries = Entries();
            deselected = true;
        }
    }

    m_dragState = state;
    if (state != kIdle && entries) {
        MarkOnly(*entries, hitIndex);
        m_surface.OverlayChanged();
        m_dragging = true;
        return;
    }
    if (entries) {
        // Leaves one current entry: the first that is marked, or the head if none is, as all marks
        // were cleared at the start.
        bool seen = false;
        for (CSelectionItem& entry : *entries) {
            entry.m_primary = entry.m_primary && !seen;
            seen = seen || entry.m_primary;
        }
        if (!seen)
            entries->front().m_primary = true;
    }
    // A Shift click that removed an item ends here; without this return it would go on to start a
    // band.
    if (deselected) {
        m_surface.OverlayChanged();
        return;
    }
    SetCursorId(kCursorArrow);
    m_surface.OverlayChanged();
    BeginBandSelection(p.x, p.y);
}

// Lets another tool start a move. The next TransformMove finds kPressedInBox, turns it into
// kMoving and captures the mouse.
void StageController::BeginSelectionMove(int32_t x, int32_t y) {
    SetDragPoints(x, y, x, y);
    m_dragState = kPressedInBox;
    m_dragging = true;
    m_surface.OverlayChanged();
}

// Unlike an item's press, the band is a drag at once, so it captures the mouse and sets its points
// here.
void StageController::BeginBandSelection(int32_t x, int32_t y) {
    SetDragPoints(x, y, x, y);
    Capture();
    m_dragState = kBand;
    m_dragging = true;
    m_surface.OverlayChanged();
}

void StageController::TransformMove(const StagePointer& p) {
    int32_t x = p.x, y = p.y;
    // Remembered because TransformCancel ends a band without a pointer event to read Shift from.
    m_shiftHeld = p.shift;
    switch (m_dragState) {
    case kBand:
        if (m_shownCursorId != kCursorArrow)
            SetCursorId(kCursorArrow);
        if (x != m_pointX || y != m_pointY) {
            m_pointX = x, m_pointY = y;
            m_surface.OverlayChanged();
        }
        return;
    case kPressedInBox: {
        std::vector<CSelectionItem>* entries = Entries();
        CTimeline* timeline = GetCurrentTimeline();
        const CLayer* layer = entries ? timeline->FindLayer(entries->front().m_layerId) : nullptr;
        CLayer* first = nullptr;
        CLayer* effect = nullptr;
        // Following a guide path needs a first entry on a guided layer and a selection that
        // GetElementLayers accepts. Entries being non-null implies a timeline, so it is not tested
        // above.
        m_guidedMove = layer && layer->m_kind == LayerKind::Guided && GetElementLayers(entries, first, effect);
        m_snappedToPath = false;
        if (m_guidedMove) {
            const CContourSet* set = DisplayItemOf(entries->front());
            if (set) {
                const ViewTransform view = set->LastView();
                // The pointer's offset from the item's position in stage pixels: with the pointer
                // at 120 and the position at 100 the anchor is 20, and pointer less anchor gives
                // the item's place during the move.
                m_anchorX = x - view.ToViewX(set->m_values[CContourSet::kPositionX]);
                m_anchorY = y - view.ToViewY(set->m_values[CContourSet::kPositionY]);
            } else {
                m_guidedMove = false;
            }
        }
        m_dragState = kMoving;
        SetDragPoints(x, y, x, y);
        m_lastX = x, m_lastY = y;
        Capture();
        m_surface.OverlayChanged();
        return;
    }
    case kPressedOnHandle:
        // Handles 1 to 12 snap; those from 13 up follow the raw pointer.
        if (m_handle < 13)
            Snap(x, y);
        m_dragState = kHandleDrag;
        SetDragPoints(x, y, x, y);
        Capture();
        ComputeHandleBoxes(p.shift);
        m_surface.OverlayChanged();
        return;
    case kPressedOnCentre:
        Snap(x, y);
        m_dragState = kCentreDrag;
        SetDragPoints(x, y, x, y);
        Capture();
        m_surface.OverlayChanged();
        return;
    case kMoving:
        if (m_guidedMove) {
            Snap(x, y);
            // Compared with the last pointer position rather than m_pointX, which a snap to the
            // path may have moved away from the pointer.
            if (x == m_lastX && y == m_lastY)
                return;
            m_lastX = x, m_lastY = y;
            double px = 0.0, py = 0.0;
            int32_t layerId = 0, frame = 0, instanceId = 0;
            if (SnapToGuidePath(ViewTransform::TruncToInt(x - m_anchorX), ViewTransform::TruncToInt(y - m_anchorY), px,
                                py, layerId, frame, instanceId)) {
                // Brings the path point back to pointer terms. With an anchor of 20 and a path x
                // of 103.4 this is 103 + 20 = 123, so a drag begun at 120 moves the item by 3.
                m_pointX = ViewTransform::TruncToInt(std::floor(px + 0.5) + m_anchorX);
                m_pointY = ViewTransform::TruncToInt(std::floor(py + 0.5) + m_anchorY);
                m_snappedToPath = true;
                m_pathLayerId = layerId, m_pathFrame = frame, m_pathInstanceId = instanceId;
                // Kept unrounded, because AttachToGuidePath stores this point in the attachment.
                m_pathX = px, m_pathY = py;
            } else {
                m_pointX = x, m_pointY = y;
                m_snappedToPath = false;
            }
            m_surface.OverlayChanged();
        } else if (x != m_pointX || y != m_pointY) {
            TrackMove(x, y);
        }
        return;
    case kHandleDrag:
        if (m_handle < 13)
            Snap(x, y);
        if (x != m_pointX || y != m_pointY) {
            m_pointX = x, m_pointY = y;
            ComputeHandleBoxes(p.shift);
            m_surface.OverlayChanged();
        }
        return;
    case kCentreDrag:
        Snap(x, y);
        if (x != m_pointX || y != m_pointY) {
            m_pointX = x, m_pointY = y;
            m_surface.OverlayChanged();
        }
        return;
    default:
        return;
    }
}

void StageController::TrackMove(int32_t x, int32_t y) {
    const CSelectionItem* current = CurrentEntry();
    const CContourSet* set = current ? DisplayItemOf(*current) : nullptr;
    int32_t cx = 0, cy = 0;
    if (set) {
        cx = ViewTransform::TruncToInt(set->m_values[CContourSet::kCentreX]);
        cy = ViewTransform::TruncToInt(set->m_values[CContourSet::kCentreY]);
    }
    // It is the current item's centre that snaps, not the pointer. With the centre at 200, a start
    // of 50 and the pointer at 57 the centre would be at 207; if it snaps to 210, x becomes 50 +
    // 10 = 60.
    int32_t sx = cx + (x - m_startX), sy = cy + (y - m_startY);
    if (set && m_surface.SnapPoint(sx, sy)) {
        x = m_startX + (sx - cx);
        y = m_startY + (sy - cy);
    }
    if (x == m_pointX && y == m_pointY)
        return;
    m_pointX = x, m_pointY = y;
    m_surface.OverlayChanged();
}

void StageController::ComputeHandleBoxes(bool shift) {
    std::vector<CSelectionItem>* entries = Entries();
    CSelectionItem* current = CurrentEntry();
    const CContourSet* currentSet = current ? DisplayItemOf(*current) : nullptr;
    if (!entries || !currentSet)
        return;
    // Entries skipped further down keep a zero box and so are not drawn with a stale one.
    ClearDragBoxes();
    const double dx = m_pointX - m_startX, dy = m_pointY - m_startY;
    // Elements 0 to 3 are the corners' new places in stage pixels, but element 4 is a
    // displacement, that of the item's position.
    auto store = [&](CSelectionItem& entry, const CContourSet& set, const double ox[5], const double oy[5]) {
        for (int k = 0; k < 4; ++k) {
            entry.m_dragX[k] = set.m_values[CContourSet::kBoxX + k] + ox[k];
            entry.m_dragY[k] = set.m_values[CContourSet::kBoxY + k] + oy[k];
        }
        entry.m_dragX[4] = ox[4];
        entry.m_dragY[4] = oy[4];
    };
    double ox[5], oy[5], angle = 0.0;
    currentSet->DragHandle(m_handle, dx, dy, m_pointX, m_pointY, ox, oy, angle);
    // The free corner drag is computed first, then constrained, and DragHandle is run again with
    // the displacement to the constrained corner, so all four corners agree with it.
    if (shift && m_handle >= 1 && m_handle <= 4) {
        double xs[5], ys[5], cornerX = 0.0, cornerY = 0.0;
        for (int k = 0; k < 4; ++k) {
            xs[k] = currentSet->m_values[CContourSet::kBoxX + k] + ox[k];
            ys[k] = currentSet->m_values[CContourSet::kBoxY + k] + oy[k];
        }
        xs[4] = ox[4], ys[4] = oy[4];
        ConstrainCornerDrag(*currentSet, m_handle, xs, ys, cornerX, cornerY);
        // Corner handles count from 1 and the box arrays from 0: handle 3 is corner 2.
        const int k = m_handle - 1;
        currentSet->DragHandle(m_handle, cornerX - currentSet->m_values[CContourSet::kBoxX + k],
                               cornerY - currentSet->m_values[CContourSet::kBoxY + k], m_pointX, m_pointY, ox, oy,
                               angle);
    }
    store(*current, *currentSet, ox, oy);
    CLayer* first = nullptr;
    CLayer* effect = nullptr;
    // With an effect layer in the selection only the current entry gets a box; the others stay at
    // zero.
    const bool withEffect = GetElementLayers(entries, first, effect) && effect;
    if (withEffect)
        return;
    const bool turning = m_handle >= 9 && m_handle <= 12;
    const double cx = currentSet->m_values[CContourSet::kCentreX], cy = currentSet->m_values[CContourSet::kCentreY];
    for (CSelectionItem& entry : *entries) {
        if (&entry == current)
            continue;
        const CContourSet* set = DisplayItemOf(entry);
        if (!set)
            continue;
        // Stretching passes the same pointer displacement to every item, which applies it to its
        // own box.
        if (!turning) {
            double ex[5], ey[5], unused = 0.0;
            set->DragHandle(m_handle, dx, dy, m_pointX, m_pointY, ex, ey, unused);
            store(entry, *set, ex, ey);
            continue;
        }
        // Turned with the current item, about its centre.
        for (int k = 0; k < 4; ++k) {
            // The angle came from the current item's DragHandle, so the selection turns as one
            // body instead of each item about its own centre.
            double x = set->m_values[CContourSet::kBoxX + k], y = set->m_values[CContourSet::kBoxY + k];
            Turn(x, y, cx, cy, angle);
            entry.m_dragX[k] = x, entry.m_dragY[k] = y;
        }
        const ViewTransform view = set->LastView();
        const double rx = view.ToViewX(set->m_values[CContourSet::kPositionX]);
        const double ry = view.ToViewY(set->m_values[CContourSet::kPositionY]);
        double tx = rx, ty = ry;
        Turn(tx, ty, cx, cy, angle);
        // The position is turned like the corners, but stored as a displacement to match what
        // store puts there.
        entry.m_dragX[4] = tx - rx, entry.m_dragY[4] = ty - ry;
    }
}

void StageController::TransformRelease(const StagePointer& p) {
    // Kept for FinishTransformRelease. A state still pressed, with no move since, falls to the
    // default case and leaves the model alone.
    const int state = m_dragState;
    switch (state) {
    case kBand:
        m_pointX = p.x, m_pointY = p.y;
        EndBandSelection(p.shift);
        break;
    case kMoving:
        EndMoveDrag(true);
        break;
    case kHandleDrag:
        EndHandleDrag(true);
        break;
    case kCentreDrag:
        EndCentreDrag(true);
        break;
    default:
        break;
    }
    FinishTransformRelease(state);
}

void StageController::FinishTransformRelease(int state) {
    const bool wasDragging = m_dragging;
    m_dragging = false;
    m_dragState = kIdle;
    Release();
    // A release that no press had started refreshes nothing, though the state and the capture are
    // cleared above in any case.
    if (!wasDragging)
        return;
    m_surface.SyncTimelineToSelection();
    if (state != kHandleDrag && state != kCentreDrag)
        RedrawLayerList();
    RedrawTimeline();
}

void StageController::EndBandSelection(bool shift) {
    m_surface.OverlayChanged();
    Release();
    SelectInBand(shift);
    m_surface.OverlayChanged();
}

void StageController::SelectInBand(bool shift) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    // A band of at most one pixel each way is a click and selects what lies under it.
    if (std::abs(m_pointX - m_startX) <= 1 && std::abs(m_pointY - m_startY) <= 1) {
        int part = 0, orientation = 0;
        HitTestAndSelect(m_pointX, m_pointY, part, orientation, shift);
    } else {
        SelectInRect(CPoint2D(m_startX, m_startY), CPoint2D(m_pointX, m_pointY), shift);
        std::vector<CSelectionItem>* entries = Entries();
        // Box handles exist for the Transform tool alone, so under Reshape the end point does not
        // choose the current entry.
        if (entries && IsTransformTool()) {
            // The item whose box handles lie under the end point becomes current.
            for (size_t k = 0; k < entries->size(); ++k) {
                const CContourSet* set = DisplayItemOf((*entries)[k]);
                BoxHandleHit hit;
                if (set && (set->HitBoxHandles(m_pointX, m_pointY, hit), hit.handle != 0 || hit.inside)) {
                    MarkOnly(*entries, k);
                    break;
                }
            }
        }
    }
    if (const CSelectionItem* current = CurrentEntry())
        if (const CContourSet* set = DisplayItemOf(*current); set && (set->m_elementKind == 1 || set->m_elementKind == 7))
            GetEditingSeams().ShowSelectionStyleInShapePane();
}

void StageController::AttachToGuidePath() {
    CTimeline* timeline = GetCurrentTimeline();
    std::vector<CSelectionItem>* entries = Entries();
    if (!timeline || !entries)
        return;
    CLayer* layer = timeline->FindLayer(entries->front().m_layerId);
    // An effect layer's entry can head the selection; the element's own layer is then that of the
    // second entry.
    if (layer && layer->m_kind == LayerKind::Effect)
        layer = entries->size() > 1 ? timeline->FindLayer((*entries)[1].m_layerId) : nullptr;
    if (!layer || layer->m_kind == LayerKind::Effect)
        return;
    CInstance* instance = layer->GetFirstElement();
    if (!instance)
        return;
    // The flag is cleared when a move starts, so a move that ends off the path, or was never
    // guided, detaches the element.
    if (m_snappedToPath) {
        GuideAttachment& guide = instance->m_guide.Edit();
        guide.m_guideAttached = 1;
        guide.m_guideLayerId = m_pathLayerId;
        guide.m_guideFrame = m_pathFrame;
        guide.m_guideInstanceId = m_pathInstanceId;
        guide.m_guidePointX = m_pathX;
        guide.m_guidePointY = m_pathY;
    } else {
        instance->m_guide.Reset(); // detached: every value back to a new instance's
    }
}

void StageController::EndMoveDrag(bool commit) {
    m_surface.OverlayChanged();
    Release();
    // A drag brought back to its start writes nothing and adds no undo step. With commit false, as
    // on Escape, just the preview and the capture go.
    const bool moved = m_pointX != m_startX || m_pointY != m_startY;
    if (commit && moved) {
        AttachToGuidePath();
        MoveSelection(m_pointX - m_startX, m_pointY - m_startY);
        if (IStageView* stage = GetActiveViews().stage)
            stage->SetDisplayStale();
        MarkCurrentFrameChanged();
        AddUndoStep(205);
        RedrawStage(true);
    }
}

void StageController::EndHandleDrag(bool commit) {
    m_surface.OverlayChanged();
    Release();
    if (commit) {
        // Gets the handle's number and no displacement; the drag boxes are cleared at the very
        // end, after it has run.
        ApplyHandleDrag(m_handle);
        InvalidateCurrentContours();
        MarkCurrentFrameChanged();
        AddUndoStep(194);
        RedrawStage(true);
    }
    ClearDragBoxes();
}

void StageController::EndCentreDrag(bool commit) {
    m_surface.OverlayChanged();
    Release();
    const CSelectionItem* current = CurrentEntry();
    const CContourSet* set = current ? DisplayItemOf(*current) : nullptr;
    if (!commit || !set)
        return;
    // Both ends are converted before subtracting, so the fixed offset between stage and model
    // cancels out and the difference is in the item's model units.
    double x0 = m_startX, y0 = m_startY, x1 = m_pointX, y1 = m_pointY;
    set->StageToModel(x0, y0);
    set->StageToModel(x1, y1);
    MoveTransformCentre(current, x1 - x0, y1 - y0);
    MarkCurrentFrameChanged();
    AddUndoStep(197);
    RedrawStage(true);
}

bool StageController::TransformCancel() {
    switch (m_dragState) {
    case kBand:
        // Escape does not drop a band: it selects what the band holds at that moment, with the
        // last known state of Shift.
        EndBandSelection(m_shiftHeld);
        break;
    case kMoving:
        // Cleared before the overlay is asked for, so that no preview is drawn from a drag that
        // has ended.
        m_dragState = kIdle;
        EndMoveDrag(false);
        break;
    case kHandleDrag:
        m_dragState = kIdle;
        EndHandleDrag(false);
        break;
    case kCentreDrag:
        m_dragState = kIdle;
        EndCentreDrag(false);
        break;
    default:
        // The only false result: Reshape's own outline drag, whose state OnKeyDown leaves to the
        // branch's CancelDrag.
        if (m_tool == kToolReshape && m_dragState != kIdle && BranchOf(m_tool))
            return false;
        break;
    }
    m_dragging = false;
    m_dragState = kIdle;
    Release();
    return true;
}

// ---- Overlay ----

std::vector<OverlayShape> StageController::BuildOverlay() const {
    std::vector<OverlayShape> out;
    if (m_surface.HasTextEditor())
        return out;
    // Order matters, as later shapes are drawn over earlier ones: the selection, then the tool's
    // preview, then the border line.
    AppendSelectionHandles(out);
    if (RunsTransformDrag())
        AppendTransformPreview(out);
    else if (IStageToolBranch* branch = BranchOf(m_tool))
        branch->AppendOverlay(*this, out);
    AppendBorderLine(out);
    return out;
}

void StageController::AppendSelectionHandles(std::vector<OverlayShape>& out) const {
    const std::vector<CSelectionItem>* entries = Entries();
    if (!entries)
        return;
    const bool handles = IsTransformTool();
    const uint32_t pen = m_hasFocus ? kActivePen : kInactivePen;
    // From the last to the first, so that the head is drawn last.
    for (auto it = entries->rbegin(); it != entries->rend(); ++it) {
        const CContourSet* set = DisplayItemOf(*it);
        if (!set)
            continue;
        const double* xs = set->m_values + CContourSet::kBoxX;
        const double* ys = set->m_values + CContourSet::kBoxY;
        // Items of this kind get no frame, but their handles are still drawn for the Transform
        // tool.
        if (set->m_elementKind != 10) {
            double bx[4], by[4];
            // The right corners round in x and the lower ones in y, the others truncate, and the
            // half puts the line on a pixel's middle: 10.6 gives 10.5 on the left and 11.5 on the
            // right.
            for (int k = 0; k < 4; ++k) {
                bx[k] = (k == 1 || k == 2 ? std::round(xs[k]) : std::trunc(xs[k])) + 0.5;
                by[k] = (k == 2 || k == 3 ? std::round(ys[k]) : std::trunc(ys[k])) + 0.5;
            }
            out.push_back(Box(bx, by, pen, false));
        }
        if (!handles)
            continue;
        // The box arrays hold eight points, the four corners first; each gets a square reaching 4
        // pixels either way.
        for (int k = 0; k < 8; ++k) {
            OverlayShape square = Rect(OverlayShape::Kind::Rect, std::trunc(xs[k] - 4), std::trunc(ys[k] - 4),
                                       std::trunc(xs[k] + 4), std::trunc(ys[k] + 4), pen);
            square.filled = true;
            square.brush = m_hasFocus ? 0xFCD6C5 : 0xF0F0F0;
            out.push_back(std::move(square));
        }
        // The centre is shown for the current entry alone, as it is the one that a centre drag
        // moves.
        if (it->m_primary) {
            const double x = std::trunc(set->m_values[CContourSet::kCentreX]);
            const double y = std::trunc(set->m_values[CContourSet::kCentreY]);
            OverlayShape centre =
                Rect(OverlayShape::Kind::Ellipse, x - 3, y - 3, x + 4, y + 4, m_hasFocus ? 0x0080FF : kInactivePen);
            centre.filled = true;
            centre.brush = m_hasFocus ? 0x00FFFF : 0xFFFFFF;
            out.push_back(std::move(centre));
        }
    }
}

void StageController::AppendTransformPreview(std::vector<OverlayShape>& out) const {
    const double dx = m_pointX - m_startX, dy = m_pointY - m_startY;
    switch (m_dragState) {
    case kBand: {
        // The corners go round from the press point, so the band is right whichever way it is
        // dragged.
        const double xs[4] = {double(m_startX), double(m_pointX), double(m_pointX), double(m_startX)};
        const double ys[4] = {double(m_startY), double(m_startY), double(m_pointY), double(m_pointY)};
        out.push_back(Box(xs, ys, 0x000000, true));
        return;
    }
    case kMoving:
        if (const std::vector<CSelectionItem>* entries = Entries())
            for (const CSelectionItem& entry : *entries)
                if (const CContourSet* set = DisplayItemOf(entry); set && set->m_elementKind != 10)
                    AppendOutline(*set, dx, dy, kMagenta, out);
        return;
    case kHandleDrag:
        if (const std::vector<CSelectionItem>* entries = Entries())
            for (const CSelectionItem& entry : *entries) {
                bool any = false;
                // One nonzero coordinate is enough; all zeros are what ClearDragBoxes leaves for
                // an entry that has no box.
                for (int k = 0; k < 4; ++k)
                    any = any || entry.m_dragX[k] != 0.0 || entry.m_dragY[k] != 0.0;
                if (any)
                    out.push_back(Box(entry.m_dragX, entry.m_dragY, kHandlePen, false));
            }
        return;
    case kCentreDrag:
        if (const CSelectionItem* current = CurrentEntry())
            if (const CContourSet* set = DisplayItemOf(*current)) {
                const double x = set->m_values[CContourSet::kCentreX] + dx;
                const double y = set->m_values[CContourSet::kCentreY] + dy;
                out.push_back(Rect(OverlayShape::Kind::Ellipse, x - 4, y - 4, x + 4, y + 4, kMagenta));
            }
        return;
    default:
        return;
    }
}

void StageController::AppendBorderLine(std::vector<OverlayShape>& out) const {
    // Modes below 10 are presses that have not become drags yet.
    if (m_borderMode < 10)
        return;
    const double ruler = m_surface.RulerSize();
    // The same margin of 18 that limits the pointer in TrackBorderDrag.
    const double right = m_surface.ClientWidth() - 18, bottom = m_surface.ClientHeight() - 18;
    const bool guide = m_borderMode >= 40;
    const uint32_t pen = guide ? kGuidePen : 0x000000;
    // Modes 10, 20 and 40 move something in x and need the upright line; 10, 30 and 50 need the
    // level one, so the corner draws both. Guides are solid and the stage's edges dotted.
    if (m_borderMode == 10 || m_borderMode == 20 || m_borderMode == 40)
        out.push_back(Line(m_pointX, ruler, m_pointX, bottom, pen, !guide));
    if (m_borderMode == 10 || m_borderMode == 30 || m_borderMode == 50)
        out.push_back(Line(ruler, m_pointY, right, m_pointY, pen, !guide));
}
