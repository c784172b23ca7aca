/*
 * Compares two remembered strokes or fills field by field; a fill's kind decides which of its
 * other fields count.
 */
#include "editor/panels/controls/pane_style_records.h"

bool IsSameStroke(const PaneStrokeRecord& a, const PaneStrokeRecord& b) {
    return a.kind == b.kind && a.width == b.width && a.colour == b.colour && a.alpha == b.alpha;
}

bool IsSameFill(const PaneFillRecord& a, const PaneFillRecord& b) {
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case 0:
        return true;
    // Leftover stops or a leftover bitmap id do not matter here: two solid fills differing only in
    // those are equal.
    case 1:
        return a.colour == b.colour && a.alpha == b.alpha;
    case 2:
    case 3:
        return a.stopCount == b.stopCount && a.stopPositions == b.stopPositions && a.stopColours == b.stopColours;
    case 4:
        return a.bitmapId == b.bitmapId;
    default:
        return false;
    }
}
