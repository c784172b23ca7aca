#pragma once

#include "model/point_2d.h"

#include <vector>

// One segment of a fill region's outline, from the previous point (or the region's start) to this one. A
// plain value without a virtual table: shapes hold it by the million.
class CPathPoint {
public:
    // A point whose three flag bytes are all 0xFF starts a new sub-outline at its end; no segment leads to it.
    bool IsMove() const { return m_straight == 0xFF && m_axisAligned == 0xFF && m_notHorizontal == 0xFF; }

    // A copy of every field.
    CPathPoint Clone() const;
    // The polyline of the segment from the previous point, both ends included: its two ends for a straight
    // segment and for a curve that is nearly straight or nearly empty, else about one point per unit of
    // chord length (short curves are flattened as if their chord were 5 long, so that they keep a few points).
    std::vector<CPoint2D> Flatten(double previousX, double previousY) const;

    // end x, end y, control x, control y (float64); bytes axis aligned, straight, not horizontal (35 bytes).
    void Serialize(CArchive& ar, int schema);
    static constexpr uint64_t kStoredBytes = 35;

    uint8_t m_straight = 1;      // 1 straight segment, 0 quadratic curve through the control point
    uint8_t m_axisAligned = 1;   // a straight segment that is horizontal or vertical
    uint8_t m_notHorizontal = 0; // 0 only for a horizontal straight segment
    CPoint2D m_control;
    CPoint2D m_end;
};

// Equal length and, pairwise, equal flags, control and end.
bool SamePointChains(const std::vector<CPathPoint>& a, const std::vector<CPathPoint>& b);
