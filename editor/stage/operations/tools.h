#pragma once

#include <cstdint>

class CSelectionItem;

// The tool of the editor state and of each movie. 0 behaves as Transform on the stage.
enum ToolKind : int32_t {
    kToolTransform = 1,
    kToolReshape = 2,
    kToolDraw = 3,
    kToolInkBottle = 16,
    kToolPaintBucket = 32,
    kToolFillTransform = 48,
    kToolZoomOut = 128,
    kToolZoomIn = 144,
    kToolHand = 160,
    kToolEyedropper = 192,
};

// The sub-tool of Draw.
enum DrawShapeKind : int32_t {
    kDrawLine = 1,
    kDrawRectangle = 2,
    kDrawRoundRectangle = 3,
    kDrawPolygon = 4,
    kDrawStar = 5,
    kDrawPencil = 6,
    kDrawPen = 7,
    kDrawOval = 8,
    kDrawText = 10,
};

// The tool settings live twice: editor-wide in the editor state and, while a movie is current, in the movie,
// whose copies win when read, so that each open movie keeps its own tool.

// Tool, sub-tool, corner radius, polygon sides, star points.
void GetToolSettings(int32_t& tool, int32_t& subTool, int32_t& cornerRadius, int32_t& polygonSides,
                     int32_t& starPoints);
void SetRectangleCornerRadius(int32_t radius);
void SetPolygonSides(int32_t sides);
// Returns the count.
int32_t SetStarPoints(int32_t points);
// Also the stage's own Draw As mode.
void SetDrawAsMode(int32_t mode);
// Also the stage's own lock flag, which then has the keyboard focus.
void SetLockCurrentTool(int32_t state);
// Makes the tool current: an in-place text edit ends unless the tool is Transform or Text, Reshape drops the
// outline items that cannot be point-edited, the selection is cleared when asked (the button bar then
// enables only Add Sounds), and the stage takes the tool's cursor and the focus, repainting when asked.
void SelectTool(int32_t tool, int32_t subTool, bool clearSelection, bool redraw);
// Commits the stage's in-place text editor and drops the text outlines from the selection; the new head.
CSelectionItem* EndTextEditing();
// Drops the entries whose outline cannot be point-edited; the new head.
CSelectionItem* DropHiddenSelectionItems();
// The current movie's lock state to the stage and the tools panel's lock button, then the Transform button
// pressed.
void SyncToolsWithMovie();
// The bitmap list of the stroke and fill pane emptied and reloaded, then the Transform button pressed.
void ResetToolsForNewMovie();
