#pragma once

#include "model/color_transform.h"
#include "model/fill_style.h"
#include "model/line_style.h"
#include "model/view_transform.h"
#include "platform/draw_matrix.h"
#include "platform/draw_path.h"
#include "platform/region.h"

#include <array>
#include <memory>
#include <vector>

class CFillRegion;
class CPathPoint;
class CShapeElement;
class LayerDisplayRecord;

using StagePoint = quarnel::PathPoint;

// The points of one outline segment, held once in stage pixels and once in model coordinates.
struct EdgePoints {
    StagePoint control; // the quadratic curve's control point
    StagePoint start;
    StagePoint end;
    StagePoint cubic1; // the equivalent cubic's controls, curves only
    StagePoint cubic2;
    std::vector<StagePoint> polyline; // the flattened segment
};

// One segment of an outline, from a shape's outline point.
class CEdge {
public:
    virtual ~CEdge() = default;

    bool IsCurve() const { return m_straight == 0; }
    // The stage points from the model copies.
    void ApplyView(const ViewTransform& view);
    void SaveModelCoordinates() { m_model = m_stage; }
    // Both copies.
    void Transform(const quarnel::Matrix& m);
    void Translate(double dx, double dy) { Transform(quarnel::Matrix::Translation(dx, dy)); }

    uint8_t m_straight = 1, m_axisAligned = 1, m_notHorizontal = 1;
    EdgePoints m_stage;
    EdgePoints m_model;
    // What it was built from; not owned, valid while the shape is unchanged.
    const CPathPoint* m_sourcePoint = nullptr;
    const CFillRegion* m_sourceRegion = nullptr;
    const CShapeElement* m_sourceShape = nullptr;
};

// The start and the fill frame of an outline: where a gradient or bitmap fill sits.
struct ContourPoints {
    StagePoint start;
    StagePoint fillCentre, fillXHandle, fillYHandle;
    StagePoint farPoint, nearPoint; // a radial fill's ellipse: farthest from and nearest to its centre
    std::array<double, 4> cornerX{}, cornerY{};
    std::array<double, 16> radialX{}, radialY{};
};

// One display item: a fill region's outline with its resolved styles, its fill frame and the pixels it
// fills, in stage pixels (from its model copies through the view transform).
class CContour {
public:
    // What the contour outlines.
    static constexpr int32_t kShapeRegion = 1;
    static constexpr int32_t kText = 7;
    static constexpr int32_t kEffectShape = 10;

    CContour() = default;
    virtual ~CContour() = default;
    CContour(const CContour&) = delete;
    CContour& operator=(const CContour&) = delete;

    // Everything from the other's model copies into both copies: points, styles, group mark, edges, ramp,
    // colour transforms and text box; not the region, the links or the layer record.
    void CopyFrom(const CContour& other);
    void SaveModelCoordinates();
    // Both copies.
    void Transform(const quarnel::Matrix& m);
    void Translate(double dx, double dy) { Transform(quarnel::Matrix::Translation(dx, dy)); }
    // Each curve's cubic controls from its quadratic control point.
    void ComputeCubicControls();
    // A gradient's colour ramp, one entry per whole pixel of its length (linear: from the x handle mirrored
    // through the fill centre to the x handle; radial: from the ellipse's centre to its far point).
    void BuildRamp();
    // The stage points from the model copies; a ramp that existed when last saved is rebuilt.
    void ApplyView(const ViewTransform& view);
    // Adds the outline (and, for a compound mark, those of the following contours of the mark) to the
    // path, in whole pixels; false when nothing was added.
    bool AddToPath(quarnel::DrawPath& path) const;
    // The same at the stage points themselves less (dx, dy), for fills drawn anti-aliased over fractional
    // edges.
    bool AddExactToPath(quarnel::DrawPath& path, double dx, double dy) const;
    // The filled area from AddToPath, even-odd; no region when nothing was added.
    void BuildRegion();
    // The region (hit tests, masks, the paint tools) is built on first use after the outline changed: a view
    // change or a move costs nothing for contours never hit there. Drawing never builds it. Not for several
    // threads at once.
    void MarkRegionStale() { m_regionState = RegionState::Stale; }
    void ClearRegion();
    bool HasRegion() const;
    const quarnel::Region& FilledRegion() const;
    // Whether a use would build the region first.
    bool RegionStale() const { return m_regionState == RegionState::Stale; }
    // Whether the contour fills (with the following contours of its compound mark): the first of its mark.
    bool OwnsFill() const { return m_regionState != RegionState::None; }
    // The box of the stage edge points, controls included, as of the last ApplyView or Transform.
    const quarnel::DoubleRect& EdgeBounds() const { return m_edgeBounds; }
    void UpdateEdgeBounds();

    bool IsText() const { return m_kind == kText; }
    bool IsClosed() const { return m_closed != 0; }
    bool HasEdges() const { return !m_edges.empty(); }

    int32_t m_kind = kShapeRegion;
    int32_t m_elementId = 0;
    int32_t m_sideFill0 = 0, m_sideFill1 = 0;
    uint8_t m_closed = 0, m_stroked = 1;
    uint8_t m_spareFlag = 0;
    ContourPoints m_stage;
    ContourPoints m_model;
    int32_t m_lineStyleRef = 0, m_fillStyleRef = 0;
    CFillStyle m_fillStyle;
    CLineStyle m_lineStyle;
    int32_t m_groupMark = 0;
    std::vector<CEdge> m_edges;
    std::vector<uint32_t> m_ramp;      // colour words
    std::vector<uint32_t> m_savedRamp; // the ramp as it stood when last saved
    int32_t m_reservedWord = -1;
    uint8_t m_reservedByte = 0;
    // The next display item of the chain (not owned).
    CContour* m_next = nullptr;
    int32_t m_textBoxFlag = 0;
    // The colour transforms of the instances that contain the contour, outermost first.
    std::unique_ptr<CColorTransform> m_colorTransforms;
    // The display record whose run shows the contour; valid while that display list lives.
    LayerDisplayRecord* m_layerRecord = nullptr;
    std::array<double, 4> m_textBoxX{}, m_textBoxY{};
    uint8_t m_isMask = 0;      // on a mask layer
    int32_t m_maskedBy = -1;   // the masked layer's id, −1 elsewhere
    int32_t m_runPosition = 0; // a text's contour: the 1-based position of its run

private:
    enum class RegionState : uint8_t { None, Stale, Built };
    void EnsureRegion() const;

    quarnel::DoubleRect m_edgeBounds;
    mutable quarnel::Region m_region;
    mutable bool m_hasRegion = false;
    mutable RegionState m_regionState = RegionState::None;

    template <class Place> bool AddPlacedToPath(quarnel::DrawPath& path, Place place) const;
};

// A copy of a colour-transform chain.
std::unique_ptr<CColorTransform> CloneColorTransforms(const CColorTransform* chain);
