#pragma once

// A scroll bar's request as the scroll handlers of the stage and the timeline take it: line, page, thumb
// position or track, top, bottom, and the end of a scroll.
enum ScrollCode : int {
    kScrollLineUp = 0,
    kScrollLineDown = 1,
    kScrollPageUp = 2,
    kScrollPageDown = 3,
    kScrollThumbPosition = 4,
    kScrollThumbTrack = 5,
    kScrollTop = 6,
    kScrollBottom = 7,
    kScrollEnd = 8,
};
