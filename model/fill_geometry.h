#pragma once

#include "model/point_2d.h"

#include <array>

// Where a gradient or bitmap fill sits: its centre, the two handles that give its extent and direction,
// the frame corners and the sixteen points of a radial gradient's ellipse (offsets from the fill centre),
// its scale (ten-thousandths) and rotation (ten-thousandths of a radian). Shapes and regions both carry one.
struct FillGeometry {
    CPoint2D m_fillCentre;
    CPoint2D m_fillXHandle;
    CPoint2D m_fillYHandle;
    std::array<double, 4> m_cornerX{};
    std::array<double, 4> m_cornerY{};
    std::array<double, 16> m_radialX{};
    std::array<double, 16> m_radialY{};
    int32_t m_fillScale = 10000;
    int32_t m_fillRotation = 0;

    // The corners as pairs x0, y0, x1, y1...; then the radial points as pairs.
    void SerializeCornersAndRadials(CArchive& ar);
    // Every value bit for bit that of a new geometry, so that it stores the same bytes.
    bool StoresDefaults() const;
};
