#pragma once

#include "model/gradient.h"
#include "model/on_demand.h"

// The kind of a fill, as stored; a new style has 0 (no kind).
struct FillType {
    enum : int32_t { None = 0, Solid = 1, LinearGradient = 2, RadialGradient = 3, Bitmap = 4 };
};

// The gradient and the bitmap matrix a style keeps from the file it was read from; nothing else sets them.
struct FillMatrices {
    float m_gradientMatrix[6] = {};
    float m_bitmapMatrix[6] = {};

    // Every value bit for bit that of new matrices, so that they store the same bytes.
    bool StoresDefaults() const;
};

// A fill: solid colour, linear or radial gradient, or bitmap.
class CFillStyle : public CModelObject {
public:
    std::unique_ptr<CFillStyle> Clone() const { return std::make_unique<CFillStyle>(*this); }
    // Every field into the target; returns it.
    CFillStyle& CopyTo(CFillStyle& target) const;

    // Same type, then by kind: solid the colour word; gradients the gradient (mode bytes, count, stops in
    // use) and the gradient matrix; bitmaps the sign of the reference (not the image) and the bitmap matrix.
    // Unknown types of the same value are equal.
    bool IsEqual(const CFillStyle& other) const;
    // A bitmap fill of that image (the reference's sign only chooses stretched or tiled).
    bool UsesBitmap(int32_t imageId) const;
    // Fills count colour words with the gradient's colours, each stop at count−1 × ratio / 255 and the
    // colour words blended byte by byte between stops. A gradient without stops fills the fill's own colour.
    void BuildColourRamp(uint32_t* ramp, int count) const;

    // int32 id; int32 type; int32 colour; int32 bitmap reference; twelve float32, the gradient and the
    // bitmap matrix interleaved value by value; the gradient record (187 bytes).
    void Serialize(CArchive& ar, int schema) override;
    // Stores the same bytes as a new style.
    bool StoresDefaults() const;

    int32_t m_id = 0;
    int32_t m_type = FillType::None;
    uint32_t m_colour = 0x00FFFFFF; // white, alpha 0
    CGradient m_gradient;
    // Magnitude: the image id; positive stretches the image over the shape, negative tiles it.
    int32_t m_bitmapRef = 0;
    // Made only for matrices that are not all zero.
    OnDemand<FillMatrices> m_matrices;
};
