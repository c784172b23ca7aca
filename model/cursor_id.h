#pragma once

// The cursors that hit tests and handle drags ask for, by the ids of the editor's cursor resources. The
// stage maps each to a cursor of its own.
enum class CursorId : int {
    None = 0,
    Nothing = 292,      // over nothing that the outline tool can grab
    Point = 311,        // an outline point
    ControlPoint = 354, // a curve's control point
    Edge = 355,         // an outline segment
    SizeNwse = 587,     // a box corner, top-left or bottom-right
    SizeWe = 588,       // a left or right side, or a steep side
    SizeNesw = 589,     // a box corner, top-right or bottom-left
    SizeNs = 591,       // a top or bottom side, or a corner straight above or below the centre
    Rotate = 592,       // the rotation zone around a corner
    SkewHorizontal = 593,
    SkewVertical = 594,
    SkewDiagonalDown = 616, // a sloped side whose x and y differences have opposite signs
    SkewDiagonalUp = 617,   // a sloped side whose x and y differences have the same sign
};
