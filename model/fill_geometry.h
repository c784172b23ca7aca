#pragma once

#include "model/on_demand.h"
#include "model/point_2d.h"

#include <array>

// The sixteen points of a radial gradient's ellipse, offsets from the fill centre: on-curve points at even
// indices from the leftmost one round through the top, the quadratic controls between them at odd ones.
// The importer and mostly the fill tools build a plain ellipse, which is kept as its centre and radii and
// gives its points back computed the same way; any other set of points is kept point by point beside it.
class RadialPoints {
public:
    double X(size_t k) const;
    double Y(size_t k) const;
    std::array<double, 16> Xs() const;
    std::array<double, 16> Ys() const;
    // Holds exactly these points (bit for bit), as an ellipse when they are one.
    void Assign(const std::array<double, 16>& xs, const std::array<double, 16>& ys);
    // All sixteen points +0, as a new geometry has them.
    bool StoresDefaults() const;
    // Kept point by point: they form no ellipse.
    bool KeepsPoints() const { return m_points.IsMade(); }

private:
    // x = cx + ux·rx, y = cy + uy·ry for the unit ellipse's ux, uy.
    double m_cx = 0.0, m_cy = 0.0, m_rx = 0.0, m_ry = 0.0;
    // x0, y0, x1, y1...: made only for points that are no such ellipse.
    OnDemand<std::array<double, 32>> m_points;
};

// Where a gradient or bitmap fill sits: its centre, the two handles that give its extent and direction,
// the frame corners and the radial gradient's ellipse, its scale (ten-thousandths) and rotation
// (ten-thousandths of a radian). Shapes and regions both carry one.
struct FillGeometry {
    CPoint2D m_fillCentre;
    CPoint2D m_fillXHandle;
    CPoint2D m_fillYHandle;
    std::array<double, 4> m_cornerX{};
    std::array<double, 4> m_cornerY{};
    RadialPoints m_radial;
    int32_t m_fillScale = 10000;
    int32_t m_fillRotation = 0;

    // The corners as pairs x0, y0, x1, y1...; then the radial points as pairs.
    void SerializeCornersAndRadials(CArchive& ar);
    // Every value bit for bit that of a new geometry, so that it stores the same bytes.
    bool StoresDefaults() const;
};
