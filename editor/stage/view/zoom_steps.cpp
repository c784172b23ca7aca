/*
 * Maps a zoom in percent to a neighbouring or paged entry of the ascending kZoomSteps table and to
 * a slider position. The button and page functions first get an index from StepIndex and pass its
 * -1 on as no change.
 */
#include "editor/stage/view/zoom_steps.h"

namespace ZoomBox {

int StepIndex(int zoom) {
    if (zoom <= kZoomSteps[0])
        return 0;
    int index = 0;
    for (int i = 0; i < kZoomStepCount; ++i)
        if (kZoomSteps[i] <= zoom)
            index = i;
    return index == 0 ? -1 : index;
}

int ZoomOut(int zoom) {
    const int i = StepIndex(zoom);
    if (i < 0)
        return -1;
    // Between steps, zooming out lands on the step just below: 120 gives 100, and 100 itself gives
    // 90.
    if (zoom != kZoomSteps[i])
        return kZoomSteps[i];
    return i == 0 ? -1 : kZoomSteps[i - 1];
}

int ZoomIn(int zoom) {
    const int i = StepIndex(zoom);
    if (i < 0 || i + 1 >= kZoomStepCount)
        return -1;
    return kZoomSteps[i + 1];
}

int PageDown(int zoom) {
    const int i = StepIndex(zoom);
    if (i < 0)
        return -1;
    return i - kZoomPageSteps < 0 ? kZoomSteps[0] : kZoomSteps[i - kZoomPageSteps];
}

int PageUp(int zoom) {
    const int i = StepIndex(zoom);
    if (i < 0)
        return -1;
    return i + kZoomPageSteps >= kZoomStepCount ? kZoomSteps[kZoomStepCount - 1] : kZoomSteps[i + kZoomPageSteps];
}

int Thumb(int position) {
    if (position < 1 || position > kZoomStepCount)
        return -1;
    return kZoomSteps[position - 1];
}

int SliderPosition(int zoom, int current) {
    for (int i = 0; i < kZoomStepCount; ++i)
        if (kZoomSteps[i] == zoom)
            return i + 1;
    if (zoom <= kZoomSteps[0])
        return 1;
    if (zoom > kZoomSteps[kZoomStepCount - 1])
        return kZoomStepCount;
    // 120 is on no step, so the slider stays where it is.
    return current;
}

} // namespace ZoomBox
