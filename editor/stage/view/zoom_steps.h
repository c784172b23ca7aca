#pragma once

#include <cstdint>

// The zoom box's steps: 19 zoom percentages, at slider positions 1 to 19 in this order.
inline constexpr int kZoomSteps[19] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 150, 200, 250, 300, 400, 500, 600, 800, 1000};
inline constexpr int kZoomStepCount = 19;
// Steps per slider page.
inline constexpr int kZoomPageSteps = 3;

// The zoom box's rules on a zoom in percent. Each gives the new zoom, or -1 for no change.
namespace ZoomBox {
// The step index of a zoom: 0 at or below 10 %, else the largest step at most the zoom; -1 between the first
// two steps, where the buttons and pages leave the zoom alone.
int StepIndex(int zoom);
int ZoomOut(int zoom);
int ZoomIn(int zoom);
int PageDown(int zoom);
int PageUp(int zoom);
// The slider's thumb at position 1 to 19.
int Thumb(int position);
// Where the slider goes for a zoom: its step's position, 1 at or below 10 %, 19 above 1000 %, otherwise
// where it is.
int SliderPosition(int zoom, int current);
} // namespace ZoomBox
