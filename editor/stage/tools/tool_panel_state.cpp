/*
 * Keeps the look of the tools panel and turns its control ids into calls on the host. Handlers
 * that select a tool settle the Draw As row and the pressed button first and call the host after
 * that, so the look changes even where the host has no pane to act on. The flyout shape and the
 * three option values outlive a change of tool: OnShapeTool reads them again on each run, and the
 * flyout choices and option edits all end in it.
 */
#include "editor/stage/tools/tool_panel_state.h"

#include "editor/stage/operations/tools.h"

#include <algorithm>

// The flyout shape, its icon, the option values and the lock keep their state. The Draw As pair is
// set here because hiding the row does not touch it.
void ToolPanelState::Reset() {
    ShowDrawAs(false);
    PressToolButton(1);
    m_drawAsGraphics = false;
}

void ToolPanelState::PressToolButton(int number) {
    // Number 6 is the shape button, the one tool with option rows; its row has the same number as
    // the flyout shape. For the other buttons row 1 hides the options.
    ShowOptionRow(number == 6 ? m_flyoutShape : 1);
    m_pressed = number >= 1 && number <= 15 ? number : 0;
}

void ToolPanelState::ShowOptionRow(int row) {
    m_optionRow = row >= 2 && row <= 4 ? row : 1;
}

void ToolPanelState::ShowDrawAs(bool show) {
    m_drawAsShown = show;
    if (!show)
        return;
    const int32_t mode = m_host.CurrentDrawAsMode();
    // Any other answer, such as -1 without a movie, leaves the pair as it last looked.
    if (mode == 0 || mode == 1)
        m_drawAsGraphics = mode == 1;
}

void ToolPanelState::SelectPlain(int number, int32_t tool, int32_t subTool, bool clear, bool repaint) {
    ShowDrawAs(false);
    PressToolButton(number);
    m_host.SelectTool(tool, subTool, clear, repaint);
}

// Line, Pencil and Oval go the way of the toolbar's buttons: the stroke and fill page with the tool's mode,
// which selects the Draw tool; while that pane is missing the tool is selected directly.
void ToolPanelState::SelectLineTool(int number, int mode, int32_t subTool) {
    ShowDrawAs(false);
    PressToolButton(number);
    m_host.ShowPropertiesPages(3, 1);
    if (!m_host.SetStrokeFillToolMode(mode))
        m_host.SelectTool(kToolDraw, subTool, true, true);
}

bool ToolPanelState::OnButton(int id) {
    switch (id) {
    case kTransform:
        SelectPlain(1, kToolTransform, 0, false, true);
        return true;
    case kReshape:
        SelectPlain(2, kToolReshape, 0, false, true);
        return true;
    case kLine:
        SelectLineTool(3, 1, kDrawLine);
        return true;
    case kPencil:
        SelectLineTool(4, 2, kDrawPencil);
        return true;
    case kOval:
        SelectLineTool(5, 3, kDrawOval);
        return true;
    case kShape:
        OnShapeTool();
        return true;
    case kPen:
        OnPen();
        return true;
    case kText:
        ShowDrawAs(false);
        PressToolButton(8);
        m_host.ShowPropertiesPages(4, 1);
        m_host.SelectTool(kToolDraw, kDrawText, true, true);
        return true;
    case kInkBottle:
        SelectPlain(9, kToolInkBottle, 0, true, true);
        return true;
    case kPaintBucket:
        SelectPlain(10, kToolPaintBucket, 0, true, true);
        // Applied after the selection, once the Paint Bucket is the tool.
        m_host.ApplyPaintBucketSetting();
        return true;
    case kFillTransform:
        SelectPlain(11, kToolFillTransform, 0, true, true);
        return true;
    case kEyedropper:
        SelectPlain(12, kToolEyedropper, 0, false, false);
        return true;
    case kZoomIn:
        SelectPlain(13, kToolZoomIn, 0, true, true);
        return true;
    case kZoomOut:
        SelectPlain(14, kToolZoomOut, 0, true, true);
        return true;
    case kHand:
        SelectPlain(15, kToolHand, 0, true, true);
        return true;
    case kLockTool:
        // The lock is a toggle beside the tools and leaves m_pressed alone.
        m_lockPressed = !m_lockPressed;
        m_host.SetLockCurrentTool(m_lockPressed ? 1 : 0);
        return true;
    case kDrawAsShape:
    case kDrawAsGraphics:
        m_drawAsGraphics = id == kDrawAsGraphics;
        m_host.SetDrawAsMode(m_drawAsGraphics ? 1 : 0);
        return true;
    default:
        return false;
    }
}

void ToolPanelState::OnShapeTool() {
    ShowDrawAs(true);
    PressToolButton(6);
    if (!m_host.HasToolsPane())
        return;
    static constexpr int32_t kKinds[] = {kDrawRectangle, kDrawRoundRectangle, kDrawPolygon, kDrawStar};
    // The flyout shapes count from 1 and the table from 0: shape 3 reads index 2, the polygon. The
    // clamp keeps the index inside the four entries.
    m_host.SelectTool(kToolDraw, kKinds[std::clamp(m_flyoutShape, 1, 4) - 1], true, true);
    // All three values are sent whatever the shape, so the host holds current ones when the shape
    // changes.
    m_host.SetRectangleCornerRadius(m_radius);
    m_host.SetPolygonSides(m_sides);
    m_host.SetStarPoints(m_points);
}

void ToolPanelState::OnPen() {
    ShowDrawAs(true);
    PressToolButton(7);
    if (m_host.HasToolsPane())
        m_host.SelectTool(kToolDraw, kDrawPen, true, true);
}

void ToolPanelState::ShowFlyoutShapeOptions(int shape) {
    if (shape == kPolygon || shape == kStar)
        m_host.SetShapeOptionMode(shape);
    m_shapeIcon = shape == kPolygon ? 8 : shape == kStar ? 9 : 5;
    // Must be stored before OnShapeTool, which picks both the sub-tool and the option row from it.
    m_flyoutShape = shape;
    ShowOptionRow(shape);
    OnShapeTool();
}

void ToolPanelState::OnRadiusChanged(int value) {
    m_radius = std::clamp(value, 1, 50);
    // Told here as well as in OnShapeTool, which returns before its own calls when there is no
    // tools pane. An input of 60 is stored as 50, and 0 as 1.
    m_host.SetRectangleCornerRadius(m_radius);
    OnShapeTool();
}

void ToolPanelState::OnSidesChanged(int value) {
    // A polygon needs at least three sides, so an input of 2 is stored as 3.
    m_sides = std::clamp(value, 3, 50);
    m_host.SetPolygonSides(m_sides);
    OnShapeTool();
}

void ToolPanelState::OnPointsChanged(int value) {
    m_points = std::clamp(value, 3, 50);
    m_host.SetStarPoints(m_points);
    OnShapeTool();
}

void ToolPanelState::RestoreTool() {
    // Line, Pencil, Oval and Text (3, 4, 5 and 8) are not listed; with one of them pressed nothing
    // runs.
    static constexpr int kOrder[] = {1, 2, 6, 7, 9, 10, 11, 12, 13, 14, 15};
    for (int number : kOrder)
        if (m_pressed == number) {
            // Turns the number back into its control id: 6 gives 1088 + 6 - 1 = 1093.
            OnButton(kFirstTool + number - 1);
            return;
        }
}

bool ToolPanelState::IsPressed(int id) const {
    if (id == kLockTool)
        return m_lockPressed;
    if (id == kDrawAsShape)
        return !m_drawAsGraphics;
    if (id == kDrawAsGraphics)
        return m_drawAsGraphics;
    const int number = NumberOf(id);
    // An unknown id has number 0, which would match m_pressed when no tool is pressed; the first
    // test rules that out.
    return number != 0 && number == m_pressed;
}

bool ToolPanelState::IsShown(int id) const {
    switch (id) {
    case kOptionMarker:
        return m_optionRow != 1;
    case kRadiusEdit:
        return m_optionRow == 2;
    case kSidesEdit:
        return m_optionRow == 3;
    case kPointsEdit:
        return m_optionRow == 4;
    case kDrawAsShape:
    case kDrawAsGraphics:
        return m_drawAsShown;
    default:
        return true;
    }
}

bool ToolPanelState::IsEnabled(int id) const {
    // The option-row marker only marks the row.
    if (id == kOptionMarker)
        return false;
    // One switch serves all the other controls, whichever tool is pressed.
    return m_enabled;
}
