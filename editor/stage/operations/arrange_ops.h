#pragma once

#include <cstdint>

// Arranging several selected elements against each other: lining their boxes up with the current item's,
// spacing their centres evenly, and giving them the current item's width or height. Boxes are those the
// elements show on the stage in model units: a text's turned box, any other element's outline points. The
// callers record the undo step and refresh.

// Operation codes of the Align menu and pane.
enum ArrangeCode : int32_t {
    kAlignLeft = 1,
    kAlignHorizontalCentre = 2,
    kAlignRight = 3,
    kAlignTop = 4,
    kAlignVerticalCentre = 5,
    kAlignBottom = 6,
    kMatchWidth = 7,
    kMatchHeight = 8,
    kMatchBoth = 9,
    kDistributeHorizontally = 10,
    kDistributeVertically = 11,
};

// Moves every selected element (the walk ends at one without display item or instance) so that its box
// lines up with the current item's; nothing for a single element.
void AlignSelection(int32_t code);
// Spaces the centres of three or more items evenly between the outermost ones, each placed item's frame
// made a keyframe; the number of steps run (0 for fewer than three).
int DistributeSelection(int32_t code);
// Scales two or more items about their origins to the current item's width, height or both.
void MatchSelectionSize(int32_t code);
