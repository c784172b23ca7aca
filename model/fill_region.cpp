/*
 * Copies, stores and compares the outlines of shapes. The fill frame and the region's own styles
 * sit in on-demand members, so loading goes through steps that tell default values from real ones,
 * while the stored layout has the same fields for each region.
 */
#include "model/fill_region.h"

// Lists the fields by hand, so a field added to the class is lost in copies until it is added here
// too.
CFillRegion CFillRegion::Clone() const {
    CFillRegion copy;
    copy.m_start = m_start;
    copy.m_sideFill0 = m_sideFill0;
    copy.m_sideFill1 = m_sideFill1;
    copy.m_closed = m_closed;
    copy.m_stroked = m_stroked;
    copy.m_ownFillFrame = m_ownFillFrame;
    copy.m_fill = m_fill;
    copy.m_lineStyleRef = m_lineStyleRef;
    copy.m_fillStyleRef = m_fillStyleRef;
    copy.m_ownFillStyle = m_ownFillStyle;
    copy.m_ownLineStyle = m_ownLineStyle;
    copy.m_points.reserve(m_points.size());
    for (const auto& p : m_points)
        copy.m_points.push_back(p.Clone());
    return copy;
}

void CFillRegion::Serialize(CArchive& ar, int schema) {
    ar.Field(m_start.x);
    ar.Field(m_start.y);
    ar.Field(m_sideFill0);
    ar.Field(m_sideFill1);
    ar.Field(m_closed);
    ar.Field(m_stroked);
    ar.Field(m_ownFillFrame);
    // The geometry is stored as it is; loaded, it is kept only when it is not the defaults.
    FillGeometry g = *m_fill;
    ar.Field(g.m_fillCentre.x);
    ar.Field(g.m_fillCentre.y);
    ar.Field(g.m_fillXHandle.x);
    ar.Field(g.m_fillXHandle.y);
    ar.Field(g.m_fillScale);
    ar.Field(g.m_fillRotation);
    ar.Field(g.m_fillYHandle.x);
    ar.Field(g.m_fillYHandle.y);
    ar.Field(m_lineStyleRef);
    ar.Field(m_fillStyleRef);
    // Completes the local geometry; only after this can loading decide whether m_fill needs a
    // record.
    g.SerializeCornersAndRadials(ar);
    if (ar.IsLoading())
        m_fill.KeepUnlessDefaults(g);
    // The first callback moves the style's fields, the second recognises a style that would store
    // the same bytes as a new one.
    m_ownFillStyle.Serialize(
        ar, [schema](CArchive& a, CFillStyle& style) { style.Serialize(a, schema); },
        [](const CFillStyle& style) { return style.StoresDefaults(); });
    m_ownLineStyle.Serialize(
        ar, [schema](CArchive& a, CLineStyle& style) { style.Serialize(a, schema); },
        [](const CLineStyle& style) { return style.StoresDefaults(); });
    SerializeChain(ar, schema, m_points, CPathPoint::kStoredBytes);
}

// Compares outlines, not looks: side fills, style references, fill geometry and own styles are
// left out, so two regions that differ only in colour count as the same. Coordinates of the start
// must match exactly, with no tolerance.
bool SameRegionChains(const std::vector<CFillRegion>& a, const std::vector<CFillRegion>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k < a.size(); ++k) {
        const auto &r = a[k], &s = b[k];
        if (r.m_start.x != s.m_start.x || r.m_start.y != s.m_start.y || r.m_closed != s.m_closed ||
            r.m_stroked != s.m_stroked || r.m_ownFillFrame != s.m_ownFillFrame ||
            !SamePointChains(r.m_points, s.m_points))
            return false;
    }
    return true;
}
