/*
 * Checks timeline kinds and converts between them and the element kind indexes that references
 * hold; the two conversions undo each other for the four symbol kinds, while Scene has no index of
 * its own.
 */
#include "model/timeline_kind.h"

bool IsValidTimelineKind(TimelineKind kind) {
    switch (kind) {
    case TimelineKind::Scene:
    case TimelineKind::Group:
    case TimelineKind::Button:
    case TimelineKind::MovieClip:
    case TimelineKind::Graphic:
        return true;
    }
    // The enum can hold any int32_t, so a number such as 2, or kNoTimelineKind, matches no case
    // and ends here.
    return false;
}

int32_t TimelineKindToIndex(TimelineKind kind) {
    switch (kind) {
    case TimelineKind::Group:
        return ElementKind::Group;
    case TimelineKind::Button:
        return ElementKind::Button;
    case TimelineKind::MovieClip:
        return ElementKind::MovieClip;
    case TimelineKind::Graphic:
        return ElementKind::Graphic;
    case TimelineKind::Scene:
        break;
    }
    return 0;
}

TimelineKind IndexToTimelineKind(int32_t index) {
    switch (index) {
    case ElementKind::Group:
        return TimelineKind::Group;
    case ElementKind::Button:
        return TimelineKind::Button;
    case ElementKind::MovieClip:
        return TimelineKind::MovieClip;
    case ElementKind::Graphic:
        return TimelineKind::Graphic;
    default:
        return kNoTimelineKind;
    }
}
