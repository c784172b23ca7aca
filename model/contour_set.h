#pragma once

#include "model/box_handles.h"
#include "model/contour.h"

#include <memory>
#include <vector>

namespace quarnel {
class DrawContext;
}

// What the outline tool finds under the pointer (HitEdge).
struct EdgeHit {
    const CEdge* edge = nullptr;
    // The edge that continues the outline after the hit edge's end: the next edge, or the first edge of
    // the hit edge's sub-outline in a closed contour; null in an open one.
    const CEdge* following = nullptr;
    int part = 0; // −1 an open outline's first point, 0 a control point, 1 an end point, 2 the segment
    CursorId cursor = CursorId::None;
};

// The stage outline of a placed object: its contours, its selection box with the eight handle points, its
// transformation centre and registration point, held in stage pixels and in model coordinates, and the
// instance's transform that maps between its own coordinates and the timeline's.
class CContourSet {
public:
    // Entries of the value array.
    enum : int {
        kBoxX = 0,     // 0-3 corners (top-left, top-right, bottom-right, bottom-left), 4-7 side midpoints
        kBoxY = 8,     // the same for y
        kCentreX = 16, // the transformation centre
        kCentreY = 17,
        kTransformed = 18, // 1 when the rotate/skew terms apply
        kScaleX = 19,
        kScaleY = 20,
        kMatrixA = 21,   // 21-24: a, b, c, d
        kPositionX = 25, // the registration point, model coordinates
        kPositionY = 26,
        kOriginX = 27,
        kOriginY = 28,
        kBoundsMinX = 30, // the local bounds, untransformed
        kBoundsMinY = 31,
        kBoundsMaxX = 33,
        kBoundsMaxY = 34,
        kCornersMinX = 35, // the transformed corners' extremes, relative to the position
        kCornersMaxX = 36,
        kCornersMinY = 37,
        kCornersMaxY = 38,
        kBoxWidth = 39,  // left − right of the stroke-enlarged box
        kBoxHeight = 40, // top − bottom
        kPivotX = 41,
        kPivotY = 42,
        kStrokeWidth = 43,
        kViewOriginX = 44, // the last view: origin x, origin y, scroll x, scroll y, zoom, border
        kViewBorder = 49,
        kModelBoxX = 50,
        kModelBoxY = 58,
        kModelCentreX = 66,
        kModelCentreY = 67,
        kValueCount = 256,
    };

    CContourSet();
    virtual ~CContourSet() = default;
    CContourSet(const CContourSet&) = delete;
    CContourSet& operator=(const CContourSet&) = delete;

    // Contours, in display order, each linked to the next.
    const std::vector<std::unique_ptr<CContour>>& Contours() const { return m_contours; }
    CContour* FirstContour() const { return m_contours.empty() ? nullptr : m_contours.front().get(); }
    CContour* Append(std::unique_ptr<CContour> contour);
    void AppendAll(std::vector<std::unique_ptr<CContour>>& contours);
    bool IsTransformed() const { return m_values[kTransformed] != 0.0; }
    ViewTransform LastView() const;

    // The selection box from the local bounds enlarged by half the stroke width plus 0.1, through the
    // instance's transform, in model coordinates and their copies.
    void ComputeBoxHandles();
    void SaveModelCoordinates(const ViewTransform& view);
    // Every stage point from its model copy, gradient ramps and regions rebuilt.
    void ApplyView(const ViewTransform& view);
    // The regions of the contours from their stage points: texts have none, and a compound outline's
    // region (holes included) belongs to the first contour of its mark.
    void RebuildRegions();
    // Moves the stage box, centre and contours (both copies) by (dx, dy), regions rebuilt.
    void MoveStagePoints(double dx, double dy);
    // A stage point into the instance's own coordinates, and back.
    void StageToModel(double& x, double& y) const;
    void ModelToStage(double& x, double& y) const;

    CursorId HitBoxHandles(double x, double y, BoxHandleHit& hit) const;
    // The contour whose point, control point or segment lies under the pointer; null for a locked set or
    // nothing found (cursor Nothing then; a locked set leaves the hit as it was).
    const CContour* HitEdge(double x, double y, EdgeHit& hit) const;
    // The set is hit at the point: inside a filled region (when testing fill) or within 2 pixels of an
    // outline segment inside the box (when testing the outline). part 1 for fills, 2 for outlines, with the
    // orientation 1 nearly vertical, 2 nearly horizontal, 3 sloped.
    bool HitTest(double x, double y, int& part, int& orientation, bool testFill, bool testOutline) const;
    // Where the four box corners and the registration point (index 4) go while a handle is dragged, as
    // differences from where they are now. (dx, dy): the drag distance for handles 1-8 and 13-16; (x, y):
    // the pointer for the rotation handles 9-12, whose angle is returned in `angle`.
    void DragHandle(int handle, double dx, double dy, double x, double y, double outX[5], double outY[5],
                    double& angle) const;
    // Mode 1 the box with its handles (and the centre when asked), mode 2 the outline-editing marks, any
    // other mode the box alone.
    void Draw(int mode, quarnel::DrawContext& dc, bool showCentre, bool active) const;
    // The box moved by (dx, dy) with its centre, as the drag preview.
    void DrawBoxAt(quarnel::DrawContext& dc, double dx, double dy, bool highlight) const;

    int32_t m_reservedWord = 0;
    int32_t m_locked = 0;      // the outline cannot be point-edited (it shows no plain shape)
    int32_t m_elementKind = 0; // the kind index of what the instance shows
    int32_t m_layerId = 0, m_frameNumber = 0, m_instanceId = 0;
    double m_values[kValueCount] = {};
    // The sets of one frame's displayed instances, linked by the frame (not owned).
    CContourSet* m_nextSet = nullptr;
    CContourSet* m_previousSet = nullptr;

private:
    std::vector<std::unique_ptr<CContour>> m_contours;
};
