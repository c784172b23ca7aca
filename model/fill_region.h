#pragma once

#include "model/fill_geometry.h"
#include "model/fill_style.h"
#include "model/line_style.h"
#include "model/on_demand.h"
#include "model/path_point.h"

// One outline of a shape: a start and a chain of points, filled and stroked with the shape's styles, the
// movie's, or its own.
class CFillRegion : public CModelObject {
public:
    // Every stored field and a copy of each point, without the polylines.
    CFillRegion Clone() const;

    // start; side fills; bytes closed, stroked, own fill frame; fill centre and x handle; fill scale and
    // rotation; fill y handle; line and fill references; corners; radial points; own fill style (187 bytes);
    // own line style (12 bytes); int32 point count; the points. 614 bytes before the points.
    void Serialize(CArchive& ar, int schema) override;
    static constexpr uint64_t kLeastStoredBytes = 614; // without points

    CPoint2D m_start;
    int32_t m_sideFill0 = 0;
    int32_t m_sideFill1 = 0;
    uint8_t m_closed = 0;
    uint8_t m_stroked = 1;
    uint8_t m_ownFillFrame = 0;
    // Its own fill frame, and its own styles (negative references): most regions have none and keep
    // them at their defaults without a record.
    OnDemand<FillGeometry> m_fill;
    // 0: the shape's style; positive: an id in the movie's table; negative: the region's own style.
    int32_t m_lineStyleRef = 0;
    int32_t m_fillStyleRef = 0;
    OnDemand<CFillStyle> m_ownFillStyle;
    OnDemand<CLineStyle> m_ownLineStyle;
    std::vector<CPathPoint> m_points;
    // Each point's flattened segment (CPathPoint::Flatten; empty for a move), made by the shape's
    // RecomputeRegionPoints, never stored or cloned. Beside the points rather than in each of them, so that
    // the points of a shape never drawn carry no cache; made only once the shape is flattened.
    OnDemand<std::vector<std::vector<CPoint2D>>> m_polylines;
};

// Equal length and, pairwise, equal start, closed, stroked and own-fill-frame flags and equal points.
bool SameRegionChains(const std::vector<CFillRegion>& a, const std::vector<CFillRegion>& b);
