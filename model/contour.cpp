/*
 * Keeps an outline in two copies, model points and stage pixels, and derives from the stage copy
 * what is drawn and hit: cubic controls, gradient ramp, bounding box and filled region. ApplyView
 * writes the stage copy from the model copy, SaveModelCoordinates goes the other way, and
 * Transform changes both. ComputeCubicControls writes the stage copy alone, so it has to run
 * before SaveModelCoordinates or the next ApplyView overwrites its result. The region is built on
 * demand from the stage edges and the m_next chain, so whoever changes either must mark it stale.
 */
#include "model/contour.h"

#include <algorithm>
#include <cmath>

namespace {

// A gradient longer than this many pixels keeps this many ramp entries: its far end saturates instead of
// the ramp growing without bound at a large zoom or from a damaged fill frame.
constexpr double kMaxRampLength = 1 << 20;

StagePoint ToView(const ViewTransform& view, StagePoint p) {
    return {view.ToViewX(p.x), view.ToViewY(p.y)};
}

// Rounds toward zero on both axes, so -0.5 and 0.5 both become 0. As the place function of
// AddToPath it lets ends a fraction of a pixel apart land on one point and join.
StagePoint Truncated(StagePoint p) {
    return {std::trunc(p.x), std::trunc(p.y)};
}

void TransformPoints(ContourPoints& p, const quarnel::Matrix& m) {
    for (StagePoint* q : {&p.start, &p.fillCentre, &p.fillXHandle, &p.fillYHandle, &p.farPoint, &p.nearPoint})
        *q = m.Apply(*q);
    for (size_t k = 0; k < 4; ++k) {
        const StagePoint c = m.Apply({p.cornerX[k], p.cornerY[k]});
        p.cornerX[k] = c.x;
        p.cornerY[k] = c.y;
    }
    for (size_t k = 0; k < 16; ++k) {
        const StagePoint r = m.Apply({p.radialX[k], p.radialY[k]});
        p.radialX[k] = r.x;
        p.radialY[k] = r.y;
    }
}

void TransformPoints(EdgePoints& p, const quarnel::Matrix& m) {
    for (StagePoint* q : {&p.control, &p.start, &p.end, &p.cubic1, &p.cubic2})
        *q = m.Apply(*q);
    for (StagePoint& q : p.polyline)
        q = m.Apply(q);
}

} // namespace

std::unique_ptr<CColorTransform> CloneColorTransforms(const CColorTransform* chain) {
    std::unique_ptr<CColorTransform> head;
    // tail points at the link to fill next: first head, then m_next of the newest copy. The
    // chain's order is kept without recursion, and a null chain returns null.
    std::unique_ptr<CColorTransform>* tail = &head;
    for (const CColorTransform* t = chain; t; t = t->m_next.get()) {
        auto copy = std::make_unique<CColorTransform>();
        copy->m_redMultiply = t->m_redMultiply;
        copy->m_greenMultiply = t->m_greenMultiply;
        copy->m_blueMultiply = t->m_blueMultiply;
        copy->m_alphaMultiply = t->m_alphaMultiply;
        copy->m_redAdd = t->m_redAdd;
        copy->m_greenAdd = t->m_greenAdd;
        copy->m_blueAdd = t->m_blueAdd;
        copy->m_alphaAdd = t->m_alphaAdd;
        copy->m_tintAmount = t->m_tintAmount;
        *tail = std::move(copy);
        tail = &(*tail)->m_next;
    }
    return head;
}

// ---- Edges ----

void CEdge::ApplyView(const ViewTransform& view) {
    m_stage.control = ToView(view, m_model.control);
    m_stage.start = ToView(view, m_model.start);
    m_stage.end = ToView(view, m_model.end);
    m_stage.cubic1 = ToView(view, m_model.cubic1);
    m_stage.cubic2 = ToView(view, m_model.cubic2);
    // The sizes must match before the loop writes by index.
    m_stage.polyline.resize(m_model.polyline.size());
    for (size_t k = 0; k < m_model.polyline.size(); ++k)
        m_stage.polyline[k] = ToView(view, m_model.polyline[k]);
}

void CEdge::Transform(const quarnel::Matrix& m) {
    TransformPoints(m_stage, m);
    TransformPoints(m_model, m);
}

// ---- Contours ----

void CContour::CopyFrom(const CContour& o) {
    m_kind = o.m_kind;
    m_elementId = o.m_elementId;
    m_sideFill0 = o.m_sideFill0;
    m_sideFill1 = o.m_sideFill1;
    m_closed = o.m_closed;
    m_stroked = o.m_stroked;
    m_spareFlag = o.m_spareFlag;
    // Stage pixels of the other's view are not carried over: the copy stands in model coordinates
    // until its own ApplyView.
    m_stage = m_model = o.m_model;
    m_lineStyleRef = o.m_lineStyleRef;
    m_fillStyleRef = o.m_fillStyleRef;
    m_fillStyle = o.m_fillStyle;
    m_lineStyle = o.m_lineStyle;
    m_groupMark = o.m_groupMark;
    m_edges = o.m_edges;
    for (CEdge& edge : m_edges)
        edge.m_stage = edge.m_model;
    // Comes after the stage edges were reset, because the bounds read them. The region state is
    // untouched, so the caller has to mark it.
    UpdateEdgeBounds();
    m_ramp = o.m_ramp;
    m_savedRamp = o.m_savedRamp;
    m_reservedWord = o.m_reservedWord;
    m_reservedByte = o.m_reservedByte;
    m_textBoxFlag = o.m_textBoxFlag;
    m_colorTransforms = CloneColorTransforms(o.m_colorTransforms.get());
    m_textBoxX = o.m_textBoxX;
    m_textBoxY = o.m_textBoxY;
    m_isMask = o.m_isMask;
    m_maskedBy = o.m_maskedBy;
    m_runPosition = o.m_runPosition;
}

void CContour::SaveModelCoordinates() {
    m_model = m_stage;
    for (CEdge& edge : m_edges)
        edge.SaveModelCoordinates();
    m_savedRamp = m_ramp;
}

// The bounds follow at once, but the region keeps its old pixels until it is marked stale. The
// ramp is not rebuilt, which suits a translation because that leaves the gradient's length alone.
void CContour::Transform(const quarnel::Matrix& m) {
    TransformPoints(m_stage, m);
    TransformPoints(m_model, m);
    for (CEdge& edge : m_edges)
        edge.Transform(m);
    UpdateEdgeBounds();
}

void CContour::ComputeCubicControls() {
    for (CEdge& edge : m_edges) {
        if (!edge.IsCurve())
            continue;
        EdgePoints& p = edge.m_stage;
        // Two thirds of the way from either end to the control point gives the same curve as a
        // cubic. Start (0, 0), control (30, 60) and end (60, 0) give (20, 40) and (40, 40).
        p.cubic1 = {(2.0 * p.control.x + p.start.x) / 3.0, (2.0 * p.control.y + p.start.y) / 3.0};
        p.cubic2 = {(2.0 * p.control.x + p.end.x) / 3.0, (2.0 * p.control.y + p.end.y) / 3.0};
    }
}

void CContour::BuildRamp() {
    m_ramp.clear();
    double length = 0.0;
    const ContourPoints& p = m_stage;
    if (m_fillStyle.m_type == FillType::LinearGradient) {
        // From 2C − E to E.
        length = 2.0 * std::hypot(p.fillXHandle.x - p.fillCentre.x, p.fillXHandle.y - p.fillCentre.y);
    } else if (m_fillStyle.m_type == FillType::RadialGradient) {
        // The midpoint of radial points 0 and 8 serves as the centre: (10, 40) and (70, 40) give
        // (40, 40), and a far point at (90, 40) makes the length 50.
        const double cx = (p.radialX[0] + p.radialX[8]) / 2.0, cy = (p.radialY[0] + p.radialY[8]) / 2.0;
        length = std::hypot(p.farPoint.x - cx, p.farPoint.y - cy);
    } else {
        return;
    }
    // A collapsed gradient leaves the ramp empty. The test has to precede the cast below, since
    // converting NaN or infinity to int is undefined; after it, a length of 99.7 gives 99 entries.
    if (!std::isfinite(length) || length < 1.0)
        return;
    const int count = static_cast<int>(std::min(length, kMaxRampLength));
    m_ramp.resize(static_cast<size_t>(count));
    m_fillStyle.BuildColourRamp(m_ramp.data(), count);
}

void CContour::ApplyView(const ViewTransform& view) {
    m_stage.start = ToView(view, m_model.start);
    for (auto [to, from] :
         {std::pair{&m_stage.fillCentre, &m_model.fillCentre}, std::pair{&m_stage.fillXHandle, &m_model.fillXHandle},
          std::pair{&m_stage.fillYHandle, &m_model.fillYHandle}, std::pair{&m_stage.farPoint, &m_model.farPoint},
          std::pair{&m_stage.nearPoint, &m_model.nearPoint}})
        *to = ToView(view, *from);
    for (size_t k = 0; k < 4; ++k) {
        m_stage.cornerX[k] = view.ToViewX(m_model.cornerX[k]);
        m_stage.cornerY[k] = view.ToViewY(m_model.cornerY[k]);
    }
    for (size_t k = 0; k < 16; ++k) {
        m_stage.radialX[k] = view.ToViewX(m_model.radialX[k]);
        m_stage.radialY[k] = view.ToViewY(m_model.radialY[k]);
    }
    for (CEdge& edge : m_edges)
        edge.ApplyView(view);
    UpdateEdgeBounds();
    // The saved ramp decides, not the current one: a zoom that shrinks the gradient below one
    // pixel empties m_ramp, and zooming back in must still bring it back.
    if (!m_savedRamp.empty())
        BuildRamp();
}

template <class Place> bool CContour::AddPlacedToPath(quarnel::DrawPath& path, Place place) const {
    bool added = false;
    for (const CContour* c = this; c; c = c->m_next) {
        if (c != this && (m_groupMark == 0 || c->m_groupMark != m_groupMark))
            break;
        if (!c->HasEdges() || c->m_fillStyle.m_type == FillType::None || !c->IsClosed())
            continue;
        StagePoint last;
        for (size_t k = 0; k < c->m_edges.size(); ++k) {
            const EdgePoints& e = c->m_edges[k].m_stage;
            const StagePoint start = place(e.start);
            // A start that differs from the previous end opens a new sub-outline, after closing
            // the one before. The placed points are compared exactly, so with truncation 10.2 and
            // 10.9 join, while AddExactToPath needs equal values.
            if (k == 0 || start != last) {
                if (k != 0)
                    path.Close();
                path.MoveTo(start.x, start.y);
            }
            const StagePoint end = place(e.end);
            if (c->m_edges[k].IsCurve()) {
                const StagePoint c1 = place(e.cubic1), c2 = place(e.cubic2);
                path.CubicTo(c1.x, c1.y, c2.x, c2.y, end.x, end.y);
            } else {
                path.LineTo(end.x, end.y);
            }
            last = end;
        }
        path.Close();
        added = true;
    }
    return added;
}

bool CContour::AddToPath(quarnel::DrawPath& path) const {
    return AddPlacedToPath(path, Truncated);
}

bool CContour::AddExactToPath(quarnel::DrawPath& path, double dx, double dy) const {
    return AddPlacedToPath(path, [dx, dy](StagePoint p) { return StagePoint{p.x - dx, p.y - dy}; });
}

void CContour::BuildRegion() {
    // Set before the early return, so that an outline that adds nothing counts as built and is not
    // tried again at every query.
    m_regionState = RegionState::Built;
    m_region.Clear();
    m_hasRegion = false;
    quarnel::DrawPath path;
    if (!AddToPath(path))
        return;
    m_region = quarnel::Region::FromPath(path, quarnel::FillRule::EvenOdd);
    m_hasRegion = true;
}

void CContour::ClearRegion() {
    m_regionState = RegionState::None;
    m_region.Clear();
    m_hasRegion = false;
}

void CContour::EnsureRegion() const {
    // The cast is sound because BuildRegion writes just the three mutable region members. State
    // None stays as it is, so a contour without its own fill reports no region.
    if (m_regionState == RegionState::Stale)
        const_cast<CContour*>(this)->BuildRegion();
}

bool CContour::HasRegion() const {
    EnsureRegion();
    return m_hasRegion;
}

const quarnel::Region& CContour::FilledRegion() const {
    EnsureRegion();
    return m_region;
}

void CContour::UpdateEdgeBounds() {
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    auto add = [&](StagePoint p) {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    };
    for (const CEdge& edge : m_edges) {
        add(edge.m_stage.start);
        add(edge.m_stage.end);
        if (edge.IsCurve()) {
            // A cubic lies within the hull of its end and control points, so the box encloses the
            // curve, though not tightly. The controls must therefore be computed first.
            add(edge.m_stage.cubic1);
            add(edge.m_stage.cubic2);
        }
    }
    // Without edges left is still above right, and the default rectangle replaces the infinities.
    m_edgeBounds = left > right ? quarnel::DoubleRect{} : quarnel::DoubleRect{left, top, right, bottom};
}
