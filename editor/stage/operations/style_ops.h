#pragma once

#include <cstdint>

class CShapeElement;

// The editor's current stroke and fill: setters that change them and apply the change to the current
// timeline's selection (recording an undo step when asked, then repainting the stage with its elements
// re-collected), and the functions that show a stroke and fill in the stroke and fill pane. The pane's
// functions do nothing while the main frame or the pane does not exist.

// Stroke presence, width, colour (COLORREF) and alpha percent together.
void SetLineStyle(int32_t on, float width, uint32_t colour, uint8_t alpha, bool undo);
// One value, the others as they are. While the stroke is off only the (absent) stroke is applied again.
void SetStrokeWidth(float width, bool undo);
void SetStrokeColor(uint32_t colour, bool undo);
void SetStrokeAlpha(uint8_t alpha, bool undo);
// Fill kind (0 none, 1 solid, 2 linear, 3 radial, 4 bitmap) with its colour, stops (at most 32 kept) or
// bitmap id, and the alpha.
void SetFillStyle(int32_t kind, uint32_t colour, uint8_t alpha, int32_t count, const int32_t* ratios,
                  const int32_t* colours, int32_t bitmapId, bool undo);
void SetFillAlpha(uint8_t alpha, bool undo);

// The current stroke onto the selection without an undo step; the outlines marked stale, the selection
// cleared and the stage repainted with its elements re-collected.
void ApplyCurrentStroke();
// The current fill onto the current timeline's selection, without undo step or repaint.
void ApplyCurrentFill();

// The pane shows the style (stroke width 0 when the stroke is absent), then stores it.
void ShowStyleInShapePane(int32_t strokeOn, float strokeWidth, uint32_t strokeColour, uint8_t strokeAlpha,
                          int32_t fillKind, uint32_t fillColour, uint8_t fillAlpha, int32_t stopCount,
                          const int32_t* ratios, const int32_t* colours, int32_t bitmapId);
void ShowCurrentStyleInShapePane();
// A text colour shown as the solid fill (with the pane's alpha) and stored as the current fill colour;
// nothing applied.
void ShowSolidFillInShapePane(uint32_t colour);
// The style of the selected shape or text; the current style for anything else.
void ShowSelectionStyleInShapePane();
// The shape's own styles; false when it has none or one is missing from the movie.
bool ShowStylesInShapePane(const CShapeElement& shape);
// A new stage: the current stroke on and the fill solid, shown in the pane.
void ResetStyleForStage();
// The Eyedropper's colour to the pane, which applies it.
void SetShapePaneColor(uint32_t colour);
// The pane's bitmap list and fill kind brought in step with the current movie's images.
void RefreshShapePane();
