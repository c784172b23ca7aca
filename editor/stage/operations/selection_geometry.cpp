/*
 * Reads position, size, scale, angle and colour values from an instance or a selection, and turns
 * moved or rotated box corners back into an instance's transform. For reading, a selection entry
 * is resolved to its display item, whose bounds and transform give the corners, while the position
 * and colours come from the instance. For writing, the drag and rotation functions give offsets of
 * the corners, and DecomposeBoxCorners stores a finished box in the instance. Corner arrays hold
 * the four corners in entries 0 to 3; functions that take a fifth entry use it for a separate
 * point. Changes to an instance also invalidate its contours.
 */
#include "editor/stage/operations/selection_geometry.h"

#include "model/box_handles.h"
#include "model/contour_set.h"
#include "model/current_movie.h"
#include "model/geometry.h"
#include "model/movie_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;
// An entry this close to 0 counts as 0 where the axes are near vertical.
constexpr double kTinyEntry = 0.000001;

bool OnEffectLayer(const CSelectionItem& entry) {
    const CLayer* layer = FindCurrentLayer(entry.m_layerId);
    return layer && layer->m_kind == LayerKind::Effect;
}

// The selection from the entry on (the entry alone when it is not in the selection).
std::vector<const CSelectionItem*> EntriesFrom(const CSelectionItem& entry) {
    std::vector<const CSelectionItem*> out;
    const CTimeline* timeline = GetCurrentTimeline();
    if (timeline) {
        auto& selection = timeline->m_selection;
        // The entry is found by address, not by value, so a copy of a selected entry counts as not
        // selected and is returned alone. The pointers collected here point into the timeline's
        // selection and last only while that list is unchanged.
        auto at = std::find_if(selection.begin(), selection.end(), [&](const auto& e) { return &e == &entry; });
        for (; at != selection.end(); ++at)
            out.push_back(&*at);
    }
    if (out.empty())
        out.push_back(&entry);
    return out;
}

// The axis angle shown for a direction entry (the tangent of the axis' angle), given the sign of the
// axis' scale.
double AxisAngle(double tangent, double scale) {
    // The arctangent covers only -90 to 90 degrees, so a mirrored axis is turned by half a circle:
    // tangent -1 with a negative scale gives -45 + 180 = 135, tangent 1 gives 45 - 180 = -135.
    double angle = std::atan(tangent) * kDegrees;
    if (tangent < 0 && scale < 0)
        angle += 180;
    else if (tangent > 0 && scale < 0)
        angle -= 180;
    return angle;
}

// The values of one instance: its origin, the size of its local box through the shown transform, its visible
// scales and axis angles, and its colour transform.
void InstanceValues(const CInstance& instance, const CPoint2D& boundsMin, const CPoint2D& boundsMax,
                    const BoxTransform& shown, double viewLeft, double viewTop, TransformValues& values) {
    double xs[5], ys[5];
    TransformBoxCorners(xs, ys, boundsMin, boundsMax, shown.sx, shown.sy, shown.m00, shown.m10, shown.m01, shown.m11);
    values.x = instance.m_positionX - viewLeft;
    values.y = instance.m_positionY - viewTop;
    // The ranges stop at entry 4, so the size spans the four corners and leaves the fifth point
    // out.
    values.width = *std::max_element(xs, xs + 4) - *std::min_element(xs, xs + 4);
    values.height = *std::max_element(ys, ys + 4) - *std::min_element(ys, ys + 4);
    const BoxTransform own = TransformOf(instance);
    // Whether an axis is near vertical is judged by the instance's own matrix, even when the shown
    // transform comes from a display item.
    const bool xUpright = std::fabs(own.m00) < kTinyEntry, yLevel = std::fabs(own.m11) < kTinyEntry;
    // The direction entry is a tangent, so the axis' visible length is the scale times the square
    // root of tangent squared plus 1: scale 2 with entry 0.75 gives 2 * 1.25 = 2.5. An upright
    // axis has no finite tangent, so its scale is taken as it is.
    values.scaleX = std::fabs(shown.sx) * (xUpright ? 1.0 : std::sqrt(shown.m01 * shown.m01 + 1));
    values.scaleY = std::fabs(shown.sy) * (yLevel ? 1.0 : std::sqrt(shown.m10 * shown.m10 + 1));
    // An upright axis gets its quarter turn from the sign of the entry, as the arctangent of that
    // entry would not give 90. The y axis below uses the opposite signs.
    values.angleX = xUpright && own.m01 != 0 ? (own.m01 > 0 ? 90.0 : -90.0) : AxisAngle(own.m01, shown.sx);
    values.angleY = yLevel && own.m10 != 0 ? (own.m10 > 0 ? -90.0 : 90.0) : AxisAngle(own.m10, shown.sy);
    const InstanceColour& colour = *instance.m_colour;
    values.alpha = colour.m_alphaMultiply;
    values.tint = colour.m_tintAmount;
    values.redMultiply = colour.m_redMultiply;
    values.redAdd = colour.m_redAdd;
    values.greenMultiply = colour.m_greenMultiply;
    values.greenAdd = colour.m_greenAdd;
    values.blueMultiply = colour.m_blueMultiply;
    values.blueAdd = colour.m_blueAdd;
    values.alphaMultiply = colour.m_alphaMultiply;
    values.alphaAdd = colour.m_alphaAdd;
}

} // namespace

// The item already resolved for the entry is preferred; otherwise it is looked up by layer, frame
// and instance in the current timeline. The result can be null, so callers test it.
CContourSet* DisplayItemOf(const CSelectionItem& entry) {
    if (CContourSet* set = entry.GetResolvedItem())
        return set;
    const CTimeline* timeline = GetCurrentTimeline();
    return timeline ? timeline->FindDisplayItem(entry.m_layerId, entry.m_frameNumber, entry.m_instanceId) : nullptr;
}

BoxTransform TransformOf(const CInstance& instance) {
    BoxTransform t;
    t.sx = instance.m_scaleX;
    t.sy = instance.m_scaleY;
    // With kind 0 the stored matrix is not read and the entries keep the defaults of BoxTransform.
    if (instance.m_transformKind != 0) {
        t.m00 = instance.m_a;
        t.m01 = instance.m_b;
        t.m10 = instance.m_c;
        t.m11 = instance.m_d;
    }
    return t;
}

BoxTransform TransformOf(const CContourSet& displayItem) {
    const double* v = displayItem.m_values;
    BoxTransform t;
    t.sx = v[CContourSet::kScaleX];
    t.sy = v[CContourSet::kScaleY];
    if (displayItem.IsTransformed()) {
        // The four matrix values lie one after another in the order a, b, c, d, so m01 is the
        // second and m10 the third, as in the overload for an instance.
        t.m00 = v[CContourSet::kMatrixA];
        t.m01 = v[CContourSet::kMatrixA + 1];
        t.m10 = v[CContourSet::kMatrixA + 2];
        t.m11 = v[CContourSet::kMatrixA + 3];
    }
    return t;
}

// The corners do not include the instance's position; a caller that needs them in the movie adds
// it, as GetSelectionTransformValues does.
void TransformedCorners(const CContourSet& displayItem, double xs[5], double ys[5]) {
    const double* v = displayItem.m_values;
    const BoxTransform t = TransformOf(displayItem);
    TransformBoxCorners(xs, ys, CPoint2D(v[CContourSet::kBoundsMinX], v[CContourSet::kBoundsMinY]),
                        CPoint2D(v[CContourSet::kBoundsMaxX], v[CContourSet::kBoundsMaxY]), t.sx, t.sy, t.m00, t.m10,
                        t.m01, t.m11);
}

// A signed width, minimum minus maximum: bounds from 0 to 100 give -100. The sign matters where a
// width is compared with the difference of two corners, as in DecomposeBoxCorners.
double LocalWidth(const CContourSet& displayItem) {
    return displayItem.m_values[CContourSet::kBoundsMinX] - displayItem.m_values[CContourSet::kBoundsMaxX];
}

double LocalHeight(const CContourSet& displayItem) {
    return displayItem.m_values[CContourSet::kBoundsMinY] - displayItem.m_values[CContourSet::kBoundsMaxY];
}

// Works from the instance's stored box and transform, without a display item. The box and the
// colour must both be set, since they are dereferenced.
void GetInstanceTransformValues(const CInstance& instance, TransformValues& values) {
    double viewLeft = 0, viewTop = 0, scrollX = 0, scrollY = 0, zoom = 1;
    int32_t border = 0;
    GetCurrentViewTransform(viewLeft, viewTop, scrollX, scrollY, zoom, border);
    const InstanceBox& box = *instance.m_box;
    InstanceValues(instance, box.m_boundsMin, box.m_boundsMax, TransformOf(instance), viewLeft, viewTop, values);
}

// On false the values are left untouched. The entries run from the given one to the end of the
// selection, so passing the first one covers the whole selection.
bool GetSelectionTransformValues(const CSelectionItem* item, TransformValues& values) {
    if (!item || !GetCurrentTimeline())
        return false;
    double viewLeft = 0, viewTop = 0, scrollX = 0, scrollY = 0, zoom = 1;
    int32_t border = 0;
    GetCurrentViewTransform(viewLeft, viewTop, scrollX, scrollY, zoom, border);
    std::vector<const CSelectionItem*> entries = EntriesFrom(*item);
    // An effect layer's item stands for the object after it.
    if (OnEffectLayer(*entries.front()))
        entries.erase(entries.begin());
    if (entries.empty())
        return false;
    const CContourSet* set = DisplayItemOf(*entries.front());
    const CInstance* instance = entries.front()->GetInstance();
    if (!set || !instance)
        return false;

    const double* v = set->m_values;
    InstanceValues(*instance, CPoint2D(v[CContourSet::kBoundsMinX], v[CContourSet::kBoundsMinY]),
                   CPoint2D(v[CContourSet::kBoundsMaxX], v[CContourSet::kBoundsMaxY]), TransformOf(*set), viewLeft,
                   viewTop, values);

    // For several entries the colour values of the first one stay, while position, size, scales
    // and angles are replaced by those of the common box. Boxes at x 10 to 40 and 60 to 100 with
    // the view's left at 5 give x 5 and width 90.
    if (entries.size() > 1) {
        double xs[5], ys[5];
        double left = 0, top = 0, right = 0, bottom = 0;
        // The first corner seeds all four sides; starting from the zeros would stretch the box to
        // the origin.
        bool any = false;
        for (const CSelectionItem* entry : entries) {
            const CContourSet* other = DisplayItemOf(*entry);
            const CInstance* shows = entry->GetInstance();
            if (!other || !shows || OnEffectLayer(*entry))
                continue;
            TransformedCorners(*other, xs, ys);
            for (int k = 0; k < 4; ++k) {
                const double x = xs[k] + shows->m_positionX, y = ys[k] + shows->m_positionY;
                left = any ? std::min(left, x) : x;
                right = any ? std::max(right, x) : x;
                top = any ? std::min(top, y) : y;
                bottom = any ? std::max(bottom, y) : y;
                any = true;
            }
        }
        // The common box is upright and has no scale of its own, so it starts from 1 and 0.
        values.scaleX = values.scaleY = 1.0;
        values.angleX = values.angleY = 0.0;
        values.x = left - viewLeft;
        values.y = top - viewTop;
        values.width = right - left;
        values.height = bottom - top;
    }
    return true;
}

void DecomposeBoxCorners(const double xs[5], const double ys[5], double width, double height, CInstance& instance) {
    // The model's decomposition reads y growing upwards.
    double up[5];
    for (int k = 0; k < 5; ++k)
        up[k] = -ys[k];
    BoxDecomposition d;
    double tx = 0, ty = 0;
    DecomposeBoxTransform(xs, up, width, height, d, tx, ty);
    if (d.kind == 4) {
        // A quarter turn's scales take the signs that map the local box's sides onto the corners: its top
        // side (width, 0) onto corner 0 − corner 1, its left side (0, height) onto corner 0 − corner 3.
        if ((ys[0] - ys[1]) * d.b * width < 0)
            d.scaleX = -d.scaleX;
        // Only the sign of the product counts: with corner 0 right of corner 3 by 50, c = 1 and
        // height 50, it is -2500 and the scale flips; with c = -1 it stays.
        if ((xs[0] - xs[3]) * -d.c * height < 0)
            d.scaleY = -d.scaleY;
    }
    instance.m_transformKind = static_cast<uint8_t>(d.kind);
    instance.m_scaleX = d.scaleX;
    instance.m_scaleY = d.scaleY;
    // For kind 0 the old matrix may remain in the instance, because TransformOf ignores it for
    // that kind.
    if (d.kind != 0) {
        instance.m_a = d.a;
        instance.m_b = d.b;
        instance.m_c = d.c;
        instance.m_d = d.d;
    }
    // The fifth point is an offset added to the position, so applying the same arrays twice moves
    // the instance twice.
    instance.m_positionX += xs[4];
    instance.m_positionY += ys[4];
    instance.InvalidateContours();
}

// Takes y growing upwards. The flip here and the one in DecomposeBoxCorners cancel out for the
// corners, while a fifth y of 10 lowers m_positionY by 10. The first argument is ignored.
void ComputeTransformFromBox(int, const double xs[5], const double ys[5], double width, double height,
                             CInstance& instance) {
    double down[5];
    for (int k = 0; k < 5; ++k)
        down[k] = -ys[k];
    DecomposeBoxCorners(xs, down, width, height, instance);
}

void DragBoxHandle(const double xs[8], const double ys[8], int type, double dx, double dy, double centreX,
                   double centreY, double pointerX, double pointerY, double outX[8], double outY[8]) {
    // The outputs start as copies, so a corner the called function leaves alone ends with offset
    // 0.
    std::copy(xs, xs + 8, outX);
    std::copy(ys, ys + 8, outY);
    // Types 9 to 12 rotate by corners 0 to 3, so type 11 takes corner 2 as the grabbed point. Only
    // a rotation uses the centre and the pointer; the other types use dx and dy.
    if (type >= 9 && type <= 12) {
        const int k = type - 9;
        RotateBoxCorners(xs, ys, centreX, centreY, pointerX, pointerY, xs[k], ys[k], outX, outY);
    } else {
        MoveBoxHandle(type, xs, ys, dx, dy, outX, outY);
    }
    // Only the four corners become offsets; entries 4 to 7 are not converted.
    for (int k = 0; k < 4; ++k) {
        outX[k] -= xs[k];
        outY[k] -= ys[k];
    }
}

void RotateBoxAndCentre(const double xs[4], const double ys[4], double centreX, double centreY, double transformCentreX,
                        double transformCentreY, double viewOriginX, double viewOriginY, double zoom,
                        double rulerOffset, double outX[5], double outY[5], double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    // The transform centre is first brought into the zoomed view coordinates of the corners, so
    // that one rotation fits all five points: centre 120, origin 20, zoom 2 and ruler offset 16
    // give 216.
    const double px[5] = {xs[0], xs[1], xs[2], xs[3], (transformCentreX - viewOriginX) * zoom + rulerOffset};
    const double py[5] = {ys[0], ys[1], ys[2], ys[3], (transformCentreY - viewOriginY) * zoom + rulerOffset};
    for (int k = 0; k < 5; ++k) {
        const double x = px[k] - centreX, y = py[k] - centreY;
        // The results are offsets, still in view coordinates, and the angle is in radians. Around
        // (0, 0), the point (10, 0) turned by half of pi goes to (0, 10), which gives (-10, 10).
        outX[k] = centreX + c * x - s * y - px[k];
        outY[k] = centreY + s * x + c * y - py[k];
    }
}

// The pivot is changed on the instance found in the displayed frame, not on the display item,
// which only supplies the ids. When a step of the lookup fails, nothing changes. The distances are
// added as given, so they must already be in the pivot's units, without zoom.
void MoveTransformCentre(const CSelectionItem* item, double dx, double dy) {
    const CContourSet* set = item ? DisplayItemOf(*item) : nullptr;
    const CTimeline* timeline = GetCurrentTimeline();
    const CLayer* layer = set && timeline ? timeline->FindLayer(set->m_layerId) : nullptr;
    const CFrame* frame = layer ? layer->GetFrame(timeline->m_displayedFrame) : nullptr;
    CInstance* instance = frame ? frame->FindInstance(set->m_instanceId) : nullptr;
    if (!instance)
        return;
    instance->InvalidateContours();
    instance->m_pivotX += dx;
    instance->m_pivotY += dy;
}
