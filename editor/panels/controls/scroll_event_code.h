/*
 * Translates the scroll events of wx into the platform's kScroll codes, for code that works on
 * those codes.
 */
#pragma once

#include "platform/scroll_codes.h"

#include <wx/event.h>
#include <wx/scrolbar.h>

// The scroll code of a wx scroll event; any other event ends the scroll.
inline int ScrollCodeOf(wxEventType type) {
    // wx gives its event types their values at run time, so they cannot be the case labels of a
    // switch.
    if (type == wxEVT_SCROLL_LINEUP)
        return kScrollLineUp;
    if (type == wxEVT_SCROLL_LINEDOWN)
        return kScrollLineDown;
    if (type == wxEVT_SCROLL_PAGEUP)
        return kScrollPageUp;
    if (type == wxEVT_SCROLL_PAGEDOWN)
        return kScrollPageDown;
    if (type == wxEVT_SCROLL_THUMBTRACK)
        return kScrollThumbTrack;
    if (type == wxEVT_SCROLL_THUMBRELEASE)
        return kScrollThumbPosition;
    if (type == wxEVT_SCROLL_TOP)
        return kScrollTop;
    if (type == wxEVT_SCROLL_BOTTOM)
        return kScrollBottom;
    return kScrollEnd;
}
