#pragma once

#include "swf/records.h"

#include <optional>

class CInstance;

// A placed instance in a SWF placement, both ways: the builder writes with ToSwf*, the import reads with
// FromSwf*.
//
// Matrix: scaleX = sx·a, rotateSkew0 = sx·b, rotateSkew1 = −(sy·c), scaleY = sy·d (sx, sy the instance's
// scales, a, b, c, d its rotate/skew terms); translate = 20 × (position − origin), truncated toward zero.
// Read back, a zero a (or d) takes its axis' scale from b (or c), and an instance that is skewed or turned
// gets transform kind 1.
MatrixRecord ToSwfMatrix(const CInstance& instance, double originX, double originY);
void FromSwfMatrix(const MatrixRecord& matrix, double originX, double originY, CInstance& instance);

// Colour transform: the instance's multipliers in percent are the record's factors × 100 (truncated when
// read), its adds the record's adds. None is written while the instance's colour flag is clear; read back,
// the flag is set when any add is not 0 or any factor is 0.01 or more from 1.
std::optional<ColorTransformRecord> ToSwfColorTransform(const CInstance& instance);
void FromSwfColorTransform(const ColorTransformRecord& transform, CInstance& instance);
