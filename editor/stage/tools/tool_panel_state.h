#pragma once

#include <array>
#include <cstdint>

// What the tools panel does to the rest of the editor; the window passes the editor's own operations, a
// test records them.
class IToolPanelHost {
public:
    virtual ~IToolPanelHost() = default;
    virtual void SelectTool(int32_t tool, int32_t subTool, bool clearSelection, bool repaint) = 0;
    // The main frame shows its tools pane (4007).
    virtual bool HasToolsPane() const = 0;
    virtual void ShowPropertiesPages(int first, int second) = 0;
    // The stroke and fill pane's tool mode (1 Line, 2 Pencil, 3 Oval); false while that pane is missing.
    virtual bool SetStrokeFillToolMode(int mode) = 0;
    // The stroke and fill pane applies its setting to the selection (argument 1).
    virtual void ApplyPaintBucketSetting() = 0;
    virtual void SetLockCurrentTool(int32_t state) = 0;
    virtual void SetDrawAsMode(int32_t mode) = 0;
    // The current movie's Draw As mode; -1 without a current movie.
    virtual int32_t CurrentDrawAsMode() const = 0;
    virtual void SetRectangleCornerRadius(int32_t radius) = 0;
    virtual void SetPolygonSides(int32_t sides) = 0;
    virtual void SetStarPoints(int32_t points) = 0;
    // The main frame's shape-option mode (3 polygon, 4 star).
    virtual void SetShapeOptionMode(int mode) = 0;
};

// The tools panel's logic without its window: the pressed look of its sixteen tool buttons, the option
// row of the shape tool, the Draw As row, the flyout shape and what each button selects.
class ToolPanelState {
public:
    // Control ids.
    enum : int {
        kFirstTool = 1088,
        kTransform = 1088,
        kReshape = 1089,
        kLine = 1090,
        kPencil = 1091,
        kOval = 1092,
        kShape = 1093,
        kPen = 1094,
        kText = 1095,
        kInkBottle = 1096,
        kPaintBucket = 1097,
        kFillTransform = 1098,
        kEyedropper = 1099,
        kZoomIn = 1100,
        kZoomOut = 1101,
        kHand = 1102,
        kLockTool = 1103,
        kOptionMarker = 1104,
        kRadiusEdit = 1087,
        kSidesEdit = 1105,
        kPointsEdit = 1106,
        kDrawAsShape = 1107,
        kDrawAsGraphics = 1108,
    };
    // Flyout shapes.
    enum : int { kRectangle = 1, kRoundRectangle = 2, kPolygon = 3, kStar = 4 };

    explicit ToolPanelState(IToolPanelHost& host) : m_host(host) {}

    // A button's command (1088-1103, 1107, 1108); false for another id.
    bool OnButton(int id);
    void OnTransform() { OnButton(kTransform); }
    void OnReshape() { OnButton(kReshape); }
    void OnShapeTool();
    void OnPen();
    void OnLockCurrentTool() { OnButton(kLockTool); }
    void ShowRectangleToolOptions() { ShowFlyoutShapeOptions(kRectangle); }
    void ShowRoundRectangleToolOptions() { ShowFlyoutShapeOptions(kRoundRectangle); }
    void ShowPolygonToolOptions() { ShowFlyoutShapeOptions(kPolygon); }
    void ShowStarToolOptions() { ShowFlyoutShapeOptions(kStar); }
    // An option edit's new value (clamped to its range first); the shape tool is selected again.
    void OnRadiusChanged(int value);
    void OnSidesChanged(int value);
    void OnPointsChanged(int value);
    // Runs the handler of the pressed tool button among Transform, Reshape, shape, Pen, Ink Bottle, Paint
    // Bucket, Fill Transform, Eyedropper, Zoom In, Zoom Out and Hand.
    void RestoreTool();
    void EnableTools(bool enable) { m_enabled = enable; }
    // The lock button's look from a state stored elsewhere; nothing is told.
    void SetLockPressed(bool pressed) { m_lockPressed = pressed; }
    // The initial look: Transform pressed, Draw As Shape pressed, the rows hidden.
    void Reset();

    void PressToolButton(int number);
    void ShowOptionRow(int row);
    void ShowDrawAs(bool show);

    // The look, for the window.
    bool IsPressed(int id) const;
    bool IsShown(int id) const;
    bool IsEnabled(int id) const;
    bool IsDrawAsShown() const { return m_drawAsShown; }
    int FlyoutShape() const { return m_flyoutShape; }
    int ShapeIcon() const { return m_shapeIcon; }
    int OptionRow() const { return m_optionRow; }
    int Radius() const { return m_radius; }
    int Sides() const { return m_sides; }
    int Points() const { return m_points; }
    // The tool button's number (1 for 1088 ... 16 for 1103), 0 for another id.
    static int NumberOf(int id) { return id >= kFirstTool && id <= kLockTool ? id - kFirstTool + 1 : 0; }

private:
    void ShowFlyoutShapeOptions(int shape);
    void SelectPlain(int number, int32_t tool, int32_t subTool, bool clear, bool repaint);
    void SelectLineTool(int number, int mode, int32_t subTool);

    IToolPanelHost& m_host;
    int m_pressed = 1; // 1-15, 0 none
    bool m_lockPressed = false;
    bool m_drawAsGraphics = false;
    bool m_drawAsShown = false;
    int m_optionRow = 1;
    int m_flyoutShape = kRectangle;
    int m_shapeIcon = 5;
    int m_radius = 1, m_sides = 6, m_points = 5;
    bool m_enabled = true;
};
