/*
 * Runs the layout operations on the current selection and keeps the button table that the pane is
 * built from. A button id is dispatched to an align, size, spacing or restacking operation, and
 * one of two finishing helpers then marks outlines stale, repaints and records the undo step. Some
 * operations are separate functions so that other commands can share them with the same finish.
 */
#include "editor/panels/layout_pane_core.h"

#include "editor/stage/operations/arrange_ops.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/selection_moves.h"
#include "model/current_movie.h"

namespace {

// Columns are id, tooltip and undo step. RunLayoutButton does not read the step from here but
// passes its own literals, so a changed step must be changed in both places.
constexpr std::array<LayoutButton, 15> kButtons = {{
    {1002, 3070, 194},
    {1003, 3071, 194},
    {1004, 3072, 194},
    {1005, 3073, 194},
    {1006, 3074, 194},
    {1007, 3075, 194},
    {1008, 3076, 194},
    {1009, 3077, 194},
    {1010, 3078, 194},
    {1011, 3079, 194},
    {1012, 3080, 194},
    {1013, 3081, 212},
    {1014, 3082, 213},
    {1015, 3083, 214},
    {1016, 3084, 215},
}};

// Align, size and spacing: the elements moved within their layers.
int Finish(int undoStep) {
    // The outlines are marked stale before the repaint, and the undo step is recorded last, when
    // the operation is already complete.
    InvalidateCurrentContours();
    RedrawStage(true);
    return AddUndoStep(undoStep);
}

// Restacking: the layers moved too.
int FinishRestack(int undoStep) {
    InvalidateCurrentContours();
    RedrawLayerList();
    RedrawTimeline();
    RedrawStage(true);
    return AddUndoStep(undoStep);
}

} // namespace

const std::array<LayoutButton, 15>& LayoutButtons() {
    return kButtons;
}

// The pointer leads into the constant table: it stays valid for the whole run and must not be
// freed.
const LayoutButton* FindLayoutButton(int buttonId) {
    for (const LayoutButton& b : kButtons)
        if (b.id == buttonId)
            return &b;
    return nullptr;
}

int AlignSelectionTop() {
    AlignSelection(kAlignTop);
    return Finish(194);
}

int AlignSelectionBottom() {
    AlignSelection(kAlignBottom);
    return Finish(194);
}

int MakeSelectionSameHeight() {
    MatchSelectionSize(kMatchHeight);
    return Finish(194);
}

int SpaceSelectionHorizontally() {
    DistributeSelection(kDistributeHorizontally);
    return Finish(194);
}

int SpaceSelectionVertically() {
    DistributeSelection(kDistributeVertically);
    return Finish(194);
}

int RunLayoutButton(int buttonId) {
    switch (buttonId) {
    case 1002:
    case 1003:
    case 1004:
    case 1006:
        // The alignment code is the id less 1001, so 1002 gives 1, 1003 gives 2, 1004 gives 3 and
        // 1006 gives 5. This ties the button ids to the numeric values of the alignment constants.
        // 1005 and 1007 use the shared functions instead.
        AlignSelection(buttonId - 1001);
        return Finish(194);
    case 1005:
        return AlignSelectionTop();
    case 1007:
        return AlignSelectionBottom();
    case 1008:
        MatchSelectionSize(kMatchWidth);
        return Finish(194);
    case 1009:
        return MakeSelectionSameHeight();
    case 1010:
        MatchSelectionSize(kMatchBoth);
        return Finish(194);
    case 1011:
        return SpaceSelectionHorizontally();
    case 1012:
        return SpaceSelectionVertically();
    case 1013:
        BringSelectionForward();
        return FinishRestack(212);
    case 1014:
        SendSelectionBackward();
        return FinishRestack(213);
    case 1015:
        BringSelectionToFront();
        return FinishRestack(214);
    case 1016:
        SendSelectionToBack();
        return FinishRestack(215);
    default:
        // An unknown id leaves the selection alone, repaints nothing and records no undo step.
        return 0;
    }
}
