#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CContourSet;
class CSelectionItem;
class IStageTextBranch;
class StageController;

// What the stage's pointer and key logic asks of its window: size, capture, cursors, repaints, focus, the
// tools panel's buttons, grid snapping, the tip, and the steps that other panels bring (no-ops until then).
class IStageSurface {
public:
    virtual ~IStageSurface() = default;
    virtual int32_t ClientWidth() const = 0;
    virtual int32_t ClientHeight() const = 0;
    virtual int32_t RulerSize() const = 0;
    virtual void CaptureMouse() = 0;
    virtual void ReleaseMouse() = 0;
    // Loads and shows the cursor of that resource id (called only when the id changes).
    virtual void ShowCursor(int id) = 0;
    // The back buffer shown again with the overlay as it now stands; nothing is rendered.
    virtual void OverlayChanged() = 0;
    virtual void TakeFocus() = 0;
    // The tools panel's button command with that button id (a click on it).
    virtual void ClickToolButton(int buttonId) = 0;
    // True when grid snapping is on; the point is then snapped.
    virtual bool SnapPoint(int32_t& x, int32_t& y) const = 0;
    // The stage tip's tool over the client area: added and activated, or removed.
    virtual void SetTipActive(bool active) = 0;
    virtual void BeginEditOperation(int kind) = 0;
    virtual void EndEditOperation() = 0;

    // The in-place text editor and the panels, as their own code brings them.
    virtual bool HasTextEditor() const { return false; }
    virtual void EndTextEditing() {}
    virtual void EditTextOnDoubleClick(int /*x*/, int /*y*/) {}
    // The running text editor's share of the pointer pipelines (null: none).
    virtual IStageTextBranch* TextBranch() { return nullptr; }
    virtual void SyncTimelineToSelection() {}
    virtual void ShowTextFormatInPane() {}
    virtual void UpdateTransformPanel() {}

    // The drawing and view tools' steps of the window and of the panels still to come.
    // In-place editing of a new text in the box (stage pixels) the Text tool drew.
    virtual void BeginTextEditing(int32_t /*left*/, int32_t /*top*/, int32_t /*right*/, int32_t /*bottom*/) {}
    // The zoom (already held to 0.1 ... 10) about the window point, the next paint rendering anew.
    virtual void ZoomAt(int32_t /*x*/, int32_t /*y*/, double /*zoom*/) {}
    // The back buffer's pixel (a COLORREF); false outside it.
    virtual bool ReadStagePixel(int32_t /*x*/, int32_t /*y*/, uint32_t& /*colour*/) const { return false; }
    // Scrolls by lines (or, with page, by one page) along the axis (0 horizontal, 1 vertical); negative
    // counts go up or left.
    virtual void ScrollStage(int /*axis*/, int /*count*/, bool /*page*/) {}
};

// A pointer event in stage window pixels with the keys held.
struct StagePointer {
    int32_t x = 0, y = 0;
    bool shift = false;
    bool ctrl = false;
};

// Keys the stage acts on itself; the letters and Ctrl keys are the frame's accelerators.
enum class StageKey { Left, Up, Right, Down, Tab, Escape, Shift, Other };

// One shape of the overlay drawn over the back buffer: what the drag previews, the stage border and guide
// lines and the selection handles show. Colours are COLORREF values.
struct OverlayShape {
    enum class Kind { Polygon, Polyline, Rect, Ellipse };
    Kind kind = Kind::Polyline;
    // Polygon and polyline: the points; rect and ellipse: left, top, right, bottom as two points.
    std::vector<double> xs, ys;
    uint32_t pen = 0;
    bool dotted = false;
    bool filled = false;
    uint32_t brush = 0;

    bool operator==(const OverlayShape&) const = default;
};

// A tool's share of the press, move and release pipelines. The controller owns the drag state, the
// border and guide drags, the layer permission and the keys; a tool without a branch ignores presses.
class IStageToolBranch {
public:
    virtual ~IStageToolBranch() = default;
    virtual void BeginDrag(StageController& stage, const StagePointer& p) = 0;
    virtual void TrackMouse(StageController& stage, const StagePointer& p) = 0;
    virtual void EndDrag(StageController& stage, const StagePointer& p) = 0;
    // Esc while the tool's drag runs.
    virtual void CancelDrag(StageController& stage) = 0;
    // Esc with no drag running: true when the tool handled it (else the Transform button is pressed).
    virtual bool OnEscapeIdle(StageController& /*stage*/) { return false; }
    virtual void OnDoubleClick(StageController& /*stage*/, const StagePointer& /*p*/) {}
    // The hover cursor; 0 for the tool's plain cursor.
    virtual int HoverCursor(StageController& /*stage*/, int32_t /*x*/, int32_t /*y*/) { return 0; }
    virtual void AppendOverlay(const StageController& /*stage*/, std::vector<OverlayShape>& /*out*/) const {}
    // The right button released while the tool's drag runs (the Pen ends its path there).
    virtual void OnRButtonUp(StageController& /*stage*/, const StagePointer& /*p*/) {}
    // Shift pressed or released while the tool's drag runs.
    virtual void OnShiftChanged(StageController& /*stage*/, bool /*held*/) {}
    // The wheel is offered to the stage while the tool's drag runs.
    virtual bool TakesWheelWhileDragging() const { return false; }
};

// The in-place text editor's share of the pipelines while it runs: presses, moves and releases (drag
// states 8001 selecting and 24 resizing the box), the hover cursor and the right button.
class IStageTextBranch {
public:
    virtual ~IStageTextBranch() = default;
    virtual void BeginDrag(StageController& stage, const StagePointer& p) = 0;
    virtual void TrackMouse(StageController& stage, const StagePointer& p) = 0;
    virtual void EndDrag(StageController& stage, const StagePointer& p) = 0;
    // The cursor id over the editor; 0 for the tool's own.
    virtual int HoverCursor(int32_t x, int32_t y) = 0;
    // True when the editor took the press (no context menu follows).
    virtual bool OnRButtonDown(StageController& stage, const StagePointer& p) = 0;
};

// The stage's pointer, key and focus logic without a window (the stage view forwards its events here):
// the press, move and release pipelines with the drag state, the stage border and ruler guide drags, the
// Transform tool's selection, moves, handles and centre, arrow nudges, Tab, Esc, double click, focus,
// hover cursors and the tip text, and the overlay of previews and handles.
class StageController {
public:
    // StageDragState values.
    enum DragState : int {
        kIdle = 0,
        kPressedInBox = 1,
        kPressedOnHandle = 2,
        kBand = 3,
        kPressedOnCentre = 6,
        kMoving = 10,
        kHandleDrag = 20,
        kCentreDrag = 60,
        // While a text is edited: selecting with the pointer, resizing the box.
        kTextSelect = 8001,
        kTextResize = 24,
    };
    // StageBorderMode: armed 1-5, times ten while the drag runs.
    enum BorderMode : int {
        kBorderNone = 0,
        kBorderCorner = 1,
        kBorderRight = 2,
        kBorderBottom = 3,
        kGuideVertical = 4,
        kGuideHorizontal = 5,
    };
    static constexpr int kMaxStageSide = 2880;
    static constexpr int kPressOperation = 14;
    static constexpr int32_t kDrawTool = 3;

    explicit StageController(IStageSurface& surface);

    // Tool branches by ToolKind (null removes one); the Transform branch is built in for tools 0 and 1.
    static void SetToolBranch(int32_t tool, IStageToolBranch* branch);

    // Events.
    void OnLButtonDown(const StagePointer& p);
    void OnMouseMove(const StagePointer& p);
    void OnLButtonUp(const StagePointer& p);
    void OnLButtonDblClk(const StagePointer& p);
    // The right button (stage_right_button.cpp): the press selects what it hits unless a Draw gesture
    // runs; the release gives whether the context menu opens.
    void OnRButtonDown(const StagePointer& p);
    bool OnRButtonUp(const StagePointer& p);
    // A drag of the Draw tool runs (between a Star's or a Pen's clicks too).
    bool IsDrawGestureRunning() const { return m_tool == kDrawTool && m_dragging; }
    // The wheel turned by delta (120 a notch, negative towards the user) at the pointer; lines is the
    // system's lines per notch, negative for a page.
    void OnMouseWheel(int delta, int lines, const StagePointer& p);
    // True when the key was used.
    bool OnKeyDown(StageKey key, const StagePointer& modifiers);
    void OnKeyUp(StageKey key, const StagePointer& modifiers);
    void OnSetFocus();
    void OnKillFocus(bool toToolsPanel);
    // A tool key's button, unless a drag runs.
    void ClickToolButton(int buttonId);
    // The capture was taken away: the drag ends without committing.
    void CancelDrag();

    // Pipelines (the dispatch by tool).
    void BeginDrag(const StagePointer& p);
    void TrackMouse(const StagePointer& p);
    void EndDrag(const StagePointer& p);
    int HitTestStageBorder(int32_t x, int32_t y);
    void TrackBorderDrag(int32_t x, int32_t y);
    void EndBorderDrag(int32_t x, int32_t y);
    void UpdateHoverCursor(int32_t x, int32_t y);
    void UpdateToolCursor();
    CContourSet* HitTestForTip(int32_t x, int32_t y);
    void NudgeSelection(int dx, int dy);
    void CycleSelection(bool backwards);

    // The overlay: previews, border and guide lines and the selection handles.
    std::vector<OverlayShape> BuildOverlay() const;

    // State, for the view, the tool branches and tests.
    int32_t Tool() const { return m_tool; }
    int32_t SubTool() const { return m_subTool; }
    // The tool in force before the current one (the Eyedropper goes back to it).
    int32_t PreviousTool() const { return m_previousTool; }
    int32_t PreviousSubTool() const { return m_previousSubTool; }
    bool IsDragging() const { return m_dragging; }
    int GetDragState() const { return m_dragState; }
    int GetBorderMode() const { return m_borderMode; }
    int GetHandle() const { return m_handle; }
    bool HasFocus() const { return m_hasFocus; }
    int GetCursorId() const { return m_cursorId; }
    const std::string& TipText() const { return m_tipText; }
    int32_t DragStartX() const { return m_startX; }
    int32_t DragStartY() const { return m_startY; }
    int32_t DragPointX() const { return m_pointX; }
    int32_t DragPointY() const { return m_pointY; }
    bool SnappedToPath() const { return m_snappedToPath; }
    // The display item under the last press, by its ids; false when the press hit none.
    bool GetPressedItem(int32_t& layer, int32_t& frame, int32_t& instance) const {
        layer = m_pressedLayer;
        frame = m_pressedFrame;
        instance = m_pressedInstance;
        return m_hasPressed;
    }
    // For a tool that moves and band-selects as the Transform tool does off its own marks (the Reshape
    // tool off the outlines): the selection moved from the point (state 1), or a band from it (state 3).
    void BeginSelectionMove(int32_t x, int32_t y);
    void BeginBand(int32_t x, int32_t y) { BeginBandSelection(x, y); }
    // For branches: the drag state machine's pieces.
    void SetDragState(int state) { m_dragState = state; }
    void SetDragging(bool dragging) { m_dragging = dragging; }
    void SetDragPoints(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void Capture();
    void Release();
    void SetCursorId(int id);
    IStageSurface& Surface() { return m_surface; }
    // The point snapped to the grid when snapping is on.
    void Snap(int32_t& x, int32_t& y) const { m_surface.SnapPoint(x, y); }

private:
    IStageToolBranch* BranchOf(int32_t tool) const;
    bool IsTransformTool() const { return m_tool == 0 || m_tool == 1; }
    // The Transform tool's pipeline runs the drag: that tool's, or a move or band another tool began.
    bool RunsTransformDrag() const;
    bool LayerPermits() const;
    void ReadTool();

    // Transform tool.
    void TransformPress(const StagePointer& p);
    void TransformMove(const StagePointer& p);
    void TransformRelease(const StagePointer& p);
    bool TransformCancel();
    void BeginBandSelection(int32_t x, int32_t y);
    void EndBandSelection(bool shift);
    void SelectInBand(bool shift);
    void TrackMove(int32_t x, int32_t y);
    void EndMoveDrag(bool commit);
    void EndHandleDrag(bool commit);
    void EndCentreDrag(bool commit);
    void AttachToGuidePath();
    // The handle boxes the drag gives each selected entry, stored in the entries.
    void ComputeHandleBoxes(bool shift);
    int TransformHoverCursor(int32_t x, int32_t y);
    void FinishTransformRelease(int state);

    void AppendBorderLine(std::vector<OverlayShape>& out) const;
    void AppendTransformPreview(std::vector<OverlayShape>& out) const;
    void AppendSelectionHandles(std::vector<OverlayShape>& out) const;
    void ApplyStageSize(int32_t width, int32_t height);

    IStageSurface& m_surface;
    int32_t m_tool = 1, m_subTool = 0;
    int32_t m_previousTool = 1, m_previousSubTool = 0;
    bool m_dragging = false;
    int m_dragState = kIdle;
    int m_borderMode = kBorderNone;
    int32_t m_startX = 0, m_startY = 0, m_pointX = 0, m_pointY = 0;
    int32_t m_guideH = 0, m_guideV = 0;
    bool m_captured = false;
    int m_handle = 0;
    bool m_shiftHeld = false;
    // The display item under the last press, by its ids (the double click reads it).
    bool m_hasPressed = false;
    int32_t m_pressedLayer = 0, m_pressedFrame = 0, m_pressedInstance = 0;
    int32_t m_lastX = 0, m_lastY = 0;
    bool m_hasFocus = false;
    int m_cursorId = 292, m_shownCursorId = 0;
    std::string m_tipText;
    bool m_pressOperation = false;
    // The text editor took the last right press: its release opens no context menu.
    bool m_textRightPress = false;
    // Guide-path snapping of a move on a Guided layer.
    bool m_guidedMove = false;
    double m_anchorX = 0.0, m_anchorY = 0.0;
    bool m_snappedToPath = false;
    int32_t m_pathLayerId = 0, m_pathFrame = 0, m_pathInstanceId = 0;
    double m_pathX = 0.0, m_pathY = 0.0;
};
