#pragma once

#include "swf/model/timeline_records.h"
#include "swf/records.h"

#include <cstdint>

// Comparisons of placements: the reader folds a run of changes into one motion tween when each new
// state continues the last change at the same rate; the frame writer asks whether a transform changed.

// Decomposes the three matrices and tells whether the change from second to third is one frame's
// share of the change from first to second, `frames` frames apart.
bool IsLinearMotion(MatrixRecord& first, MatrixRecord& second, MatrixRecord& third, int32_t frames);

// Whether the layer's last keyframe can move forward to the next state without changing the motion
// from the keyframe before it.
bool CanExtendTween(const SWFMovieData::FrameRecord& earlier, const SWFMovieData::FrameRecord& last,
                    const SWFMovieData::PlaceRecord& next);

// The six SWF factors and translations (not the decomposition).
bool MatricesEqual(const MatrixRecord& first, const MatrixRecord& second);
// 0 when both are absent or both present and equal, else 1.
int32_t MatricesDiffer(const MatrixRecord* first, const MatrixRecord* second);
bool ColorTransformsEqual(const ColorTransformRecord& first, const ColorTransformRecord& second);
int32_t ColorTransformsDiffer(const ColorTransformRecord* first, const ColorTransformRecord* second);
