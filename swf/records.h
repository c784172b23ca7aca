#pragma once

#include "swf/model/record_arena.h"

#include <cstdint>
#include <vector>

// The shared SWF records as the library keeps them in memory. Their codecs are in record_codecs.h,
// the decomposition and tween tests in transform_tests.h.

// A SWF RECT in twips, in the order of the file: Xmin, Xmax, Ymin, Ymax.
struct RectRecord {
    int32_t xMin = 0;
    int32_t xMax = 0;
    int32_t yMin = 0;
    int32_t yMax = 0;

    bool operator==(const RectRecord&) const = default;
};
using BoundsRecord = RectRecord;

// A placement or fill transform. The last six floats are the SWF MATRIX (the factors plain, the
// translation in twips); the first four hold its decomposition, filled by Decompose.
struct MatrixRecord {
    float rotationX = 0;   // degrees
    float rotationY = 0;   // degrees
    float xScale = 0;      // magnitude
    float yScale = 0;      // magnitude
    float scaleX = 1;      // a
    float rotateSkew1 = 0; // c
    float scaleY = 1;      // d
    float rotateSkew0 = 0; // b
    float translateX = 0;
    float translateY = 0;

    void Decompose();
};

// Multipliers (1.0 leaves a channel unchanged) and add terms in colour units (-255 to 255).
struct ColorTransformRecord {
    float redMultiplier = 1;
    float greenMultiplier = 1;
    float blueMultiplier = 1;
    float alphaMultiplier = 1;
    float redAdd = 0;
    float greenAdd = 0;
    float blueAdd = 0;
    float alphaAdd = 0;

    // Channel by channel this - other.
    ColorTransformRecord Subtract(const ColorTransformRecord& other) const;
};

struct GradientStop {
    uint8_t ratio = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;

    bool operator==(const GradientStop&) const = default;
};

struct GradientRecord {
    uint8_t spreadMode = 0;
    uint8_t interpolationMode = 0;
    SWFMovieData::RecordVector<GradientStop, SWFMovieData::RecordLane::kShapes> stops;

    bool operator==(const GradientRecord&) const = default;
};
