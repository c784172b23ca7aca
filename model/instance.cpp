/*
 * Stores, copies, compares and transforms one placed element: its references, scale and
 * rotate/skew parts, position, colour and effects. A point is scaled first and then goes through
 * m_a to m_d; GetMatrixParts, FlattenGroupTransform and StoreEffectShape all keep to that order.
 * The guide, box, colour, name and script sit in holders that are read with * and need not keep
 * default values, which is what the StoresDefaults tests are for. Cloning and loading mark the
 * outline as not valid, so that it is built again from the copied or loaded values.
 */
#include "model/instance.h"

#include "model/current_movie.h"
#include "model/movie_model.h"
#include "model/timeline.h"

#include <algorithm>
#include <cmath>

bool GuideAttachment::StoresDefaults() const {
    const GuideAttachment defaults;
    return m_guideAttached == defaults.m_guideAttached && m_guideLayerId == defaults.m_guideLayerId &&
           m_guideFrame == defaults.m_guideFrame && m_guideInstanceId == defaults.m_guideInstanceId &&
           SameBits(m_guidePointX, defaults.m_guidePointX) && SameBits(m_guidePointY, defaults.m_guidePointY);
}

bool InstanceBox::StoresDefaults() const {
    const double zero = 0.0;
    for (double v : {m_boundsMin.x, m_boundsMin.y, m_boundsMax.x, m_boundsMax.y})
        if (!SameBits(v, zero))
            return false;
    for (int k = 0; k < 4; ++k)
        if (!SameBits(m_cornerX[k], zero) || !SameBits(m_cornerY[k], zero))
            return false;
    return true;
}

bool InstanceColour::StoresDefaults() const {
    return *this == InstanceColour();
}

// Copies field by field into a new instance, so a new field has to be added here as well. The
// references are cloned one by one, and the ids come along unchanged: the copy has the same
// instance id as this one until a caller sets another.
std::unique_ptr<CInstance> CInstance::Clone() const {
    auto copy = std::make_unique<CInstance>();
    copy->m_layerId = m_layerId;
    copy->m_frameNumber = m_frameNumber;
    copy->m_optionWord = m_optionWord;
    copy->m_instanceId = m_instanceId;
    copy->m_instanceScript = m_instanceScript;
    copy->m_sourceInstanceId = m_sourceInstanceId;
    copy->m_guide = m_guide;
    copy->m_refs.reserve(m_refs.size());
    for (const auto& ref : m_refs)
        copy->m_refs.push_back(ref.Clone());
    copy->m_libraryName = m_libraryName;
    copy->m_instanceName = m_instanceName;
    copy->m_flagByte = m_flagByte;
    copy->m_transformKind = m_transformKind;
    copy->m_scaleX = m_scaleX;
    copy->m_scaleY = m_scaleY;
    copy->m_a = m_a;
    copy->m_b = m_b;
    copy->m_c = m_c;
    copy->m_d = m_d;
    copy->m_positionX = m_positionX;
    copy->m_positionY = m_positionY;
    copy->m_originX = m_originX;
    copy->m_originY = m_originY;
    copy->m_box = m_box;
    copy->m_outlineStrokeWidth = m_outlineStrokeWidth;
    copy->m_pivotX = m_pivotX;
    copy->m_pivotY = m_pivotY;
    copy->m_colourOn = m_colourOn;
    copy->m_colour = m_colour;
    copy->m_outlineValid = false;
    copy->m_modeWord = m_modeWord;
    copy->m_linkage = m_linkage;
    copy->m_effects = m_effects;
    return copy;
}

// Asks whether two instances look alike, not whether they are the same one: the kind counts but
// not the element id, and instance ids, position, origin, names, script and guide are left out.
// Scale, rotate/skew and pivot values match when they differ by less than 0.00001.
bool CInstance::CompareTo(const CInstance& o) const {
    auto near = [](double p, double q) { return std::fabs(p - q) < 0.00001; };
    if (FirstKind() != o.FirstKind() || m_flagByte != o.m_flagByte || m_transformKind != o.m_transformKind)
        return false;
    if (!near(m_scaleX, o.m_scaleX) || !near(m_scaleY, o.m_scaleY) || !near(m_a, o.m_a) || !near(m_b, o.m_b) ||
        !near(m_c, o.m_c) || !near(m_d, o.m_d) || !near(m_pivotX, o.m_pivotX) || !near(m_pivotY, o.m_pivotY))
        return false;
    const InstanceColour &c = *m_colour, &oc = *o.m_colour;
    // The stored colour values count even when both instances have the colour transform off.
    if (m_colourOn != o.m_colourOn || c.m_redMultiply != oc.m_redMultiply || c.m_greenMultiply != oc.m_greenMultiply ||
        c.m_blueMultiply != oc.m_blueMultiply || c.m_alphaMultiply != oc.m_alphaMultiply || c.m_redAdd != oc.m_redAdd ||
        c.m_greenAdd != oc.m_greenAdd || c.m_blueAdd != oc.m_blueAdd || c.m_alphaAdd != oc.m_alphaAdd ||
        c.m_tintAmount != oc.m_tintAmount)
        return false;
    if (m_modeWord != o.m_modeWord || m_outlineStrokeWidth != o.m_outlineStrokeWidth)
        return false;
    if (!m_box->m_boundsMin.IsSamePoint(o.m_box->m_boundsMin) || !m_box->m_boundsMax.IsSamePoint(o.m_box->m_boundsMax))
        return false;
    if (m_effects.size() != o.m_effects.size())
        return false;
    for (size_t k = 0; k < m_effects.size(); ++k)
        if (!m_effects[k].IsEqual(o.m_effects[k]))
            return false;
    return true;
}

bool CInstance::IsSameElement(const CInstance& other) const {
    return !m_refs.empty() && !other.m_refs.empty() && FirstKind() == other.FirstKind() &&
           FirstElementId() == other.FirstElementId();
}

bool CInstance::ShowsShape() const {
    return !m_refs.empty() && FirstKind() == ElementKind::Shape;
}

bool CInstance::ShowsElement(int32_t kindIndex, int32_t id) const {
    return !m_refs.empty() && FirstKind() == kindIndex && FirstElementId() == id;
}

// True for the element itself or for a symbol whose timeline uses it: the first reference's
// timeline is asked through its own UsesElement. Without a movie only the direct match is tested.
bool CInstance::UsesElement(int32_t kindIndex, int32_t id, const CMovieModel* movie) const {
    if (ShowsElement(kindIndex, id))
        return true;
    if (!movie || m_refs.empty())
        return false;
    TimelineKind kind = IndexToTimelineKind(FirstKind());
    if (kind == kNoTimelineKind)
        return false;
    const CTimeline* symbol = movie->FindTimelineOfKind(kind, FirstElementId());
    return symbol && symbol->UsesElement(kindIndex, id, movie);
}

// Folds the scale into the rotate/skew parts; the outputs come in the order a, d, b, c. c is
// negated, so x' = a * x + c * y and y' = b * x + d * y. A quarter turn (m_a = m_d = 0, m_b = m_c
// = 1) with scales 2 and 3 gives b = 2 and c = -3, so (1, 1) goes to (-3, 2) before the move by tx
// and ty.
void CInstance::GetMatrixParts(double originX, double originY, double& a, double& d, double& b, double& c, double& tx,
                               double& ty) const {
    a = m_a * m_scaleX;
    d = m_d * m_scaleY;
    b = m_b * m_scaleX;
    c = -(m_c * m_scaleY);
    tx = m_positionX - originX;
    ty = m_positionY - originY;
}

// An entry's m_shape carries the id of a shape in the movie, which has to go too. The entries are
// cleared only after the loop because the ids are read from them.
void CInstance::DeleteEffects() {
    for (auto& entry : m_effects)
        if (entry.m_shape) {
            int32_t id = entry.m_shape->m_id;
            DeleteMovieShape(id);
        }
    m_effects.clear();
}

// Takes the smallest start and the largest end, with gaps included: effects on 5-10 and 20-30 give
// 5-30. Without effects both are 0 and the result is false.
bool CInstance::GetEffectFrameRange(uint32_t& first, uint32_t& last) const {
    first = last = 0;
    if (m_effects.empty())
        return false;
    first = static_cast<uint32_t>(m_effects.front().m_startFrame);
    last = static_cast<uint32_t>(m_effects.front().m_endFrame);
    for (const auto& e : m_effects) {
        first = std::min(first, static_cast<uint32_t>(e.m_startFrame));
        last = std::max(last, static_cast<uint32_t>(e.m_endFrame));
    }
    return last >= first;
}

// Moves the group's transform into its members, on all layers and frames, then resets the group to
// the identity. Each member's four corners and position are mapped, and DecomposeBoxTransformY
// turns the mapped points back into scale, rotate/skew parts and position.
void CInstance::FlattenGroupTransform() {
    if (FirstKind() != ElementKind::Group)
        return;
    CTimeline* group = GetInstanceTimeline(this);
    if (!group)
        return;
    const bool turned = m_transformKind != 0;
    // The group's scale, then (when it has one) its rotate/skew, as its outline applies them.
    auto map = [&](double& x, double& y) {
        x *= m_scaleX;
        y *= m_scaleY;
        if (turned)
            RotatePoint(x, y, m_a, m_c, m_b, m_d);
    };
    for (const auto& layer : group->m_layers)
        for (const auto& frame : layer->m_frames)
            for (const auto& inner : frame->m_instances) {
                double xs[5], ys[5];
                const InstanceBox& box = *inner->m_box;
                for (int k = 0; k < 4; ++k) {
                    xs[k] = box.m_cornerX[k];
                    ys[k] = box.m_cornerY[k];
                    map(xs[k], ys[k]);
                }
                // The fifth point is the member's position seen from the group's origin. It has to
                // be taken before the position is overwritten below.
                xs[4] = inner->m_positionX - m_originX;
                ys[4] = inner->m_positionY - m_originY;
                map(xs[4], ys[4]);
                inner->m_positionX = m_originX;
                inner->m_positionY = m_originY;
                BoxDecomposition d;
                DecomposeBoxTransformY(xs, ys, box.m_boundsMin.x - box.m_boundsMax.x,
                                       box.m_boundsMin.y - box.m_boundsMax.y, d, inner->m_positionX,
                                       inner->m_positionY);
                inner->m_transformKind = static_cast<uint8_t>(d.kind);
                inner->m_scaleX = d.scaleX;
                inner->m_scaleY = d.scaleY;
                inner->m_a = d.a;
                inner->m_b = d.b;
                inner->m_c = d.c;
                inner->m_d = d.d;
                // Carries the group's own move over: origin 100 and position 130 shift each member
                // by 30.
                inner->m_positionX += m_positionX - m_originX;
                inner->m_positionY += m_positionY - m_originY;
                inner->InvalidateContours();
            }
    // The members now hold the transform, so leaving it here would apply it twice. With the origin
    // set to the position, a second call adds no further shift.
    m_transformKind = 0;
    m_scaleX = m_scaleY = 1.0;
    m_a = m_d = 1.0;
    m_b = m_c = 0.0;
    m_originX = m_positionX;
    m_originY = m_positionY;
    InvalidateContours();
}

// Writes this instance's scale and rotate/skew into the effect entry that holds the same shape.
// That entry belongs to the first element on the owner layer. The position is not applied, so the
// stored shape stays relative to it.
void CInstance::StoreEffectShape(CLayer* layer, const CMovieModel* movie) {
    if (FirstKind() != ElementKind::EffectShape || !layer || !layer->m_owner)
        return;
    CTimeline* timeline = layer->m_owner;
    CLayer* owner = timeline->ResolveOwner(layer);
    if (!owner || owner == layer)
        return;
    // The layers after the owner stand for its effects in order: owner at 3 and this layer at 5
    // give 5 - 3 - 1 = 1, the second effect.
    int index = -1;
    for (size_t k = 0, at = 0; k < timeline->m_layers.size(); ++k) {
        if (timeline->m_layers[k].get() == owner)
            at = k;
        if (timeline->m_layers[k].get() == layer) {
            index = static_cast<int>(k) - static_cast<int>(at) - 1;
            break;
        }
    }
    CInstance* first = owner->GetFirstElement();
    if (index < 0 || !first || index >= static_cast<int>(first->m_effects.size()))
        return;
    EffectEntry& entry = first->m_effects[static_cast<size_t>(index)];
    // The layer's place alone is not enough: the entry must hold the very shape this instance
    // shows, or another effect's shape would be overwritten.
    if (!entry.m_shape || entry.m_shape->m_id != FirstElementId())
        return;
    const CShapeElement* shape = movie ? movie->FindShape(FirstElementId()) : nullptr;
    if (!shape)
        return;
    auto turned = shape->Clone();
    auto apply = [&](double& x, double& y) {
        double x1 = x * m_scaleX, y1 = y * m_scaleY;
        x = x1;
        y = y1;
        if (m_transformKind != 0) {
            x = m_a * x1 - m_c * y1;
            y = m_b * x1 + m_d * y1;
        }
    };
    apply(turned->m_left, turned->m_top);
    apply(turned->m_right, turned->m_bottom);
    for (size_t k = 0; k < 4; ++k)
        apply(turned->m_fill.m_cornerX[k], turned->m_fill.m_cornerY[k]);
    std::array<double, 16> radialX = turned->m_fill.m_radial.Xs(), radialY = turned->m_fill.m_radial.Ys();
    for (size_t k = 0; k < 16; ++k)
        apply(radialX[k], radialY[k]);
    turned->m_fill.m_radial.Assign(radialX, radialY);
    for (auto& region : turned->m_regions) {
        // The start moves with the points, or the outline's first segment would no longer meet it.
        apply(region.m_start.x, region.m_start.y);
        // Mapping the ends and the control points is enough, as a linear map of a quadratic curve
        // is the curve of the mapped points.
        for (auto& point : region.m_points) {
            apply(point.m_end.x, point.m_end.y);
            apply(point.m_control.x, point.m_control.y);
        }
    }
    // The points have moved, so a flattened form made from the old ones no longer fits.
    turned->m_flattened = false;
    entry.m_shape = std::move(turned);
}

void CInstance::SetInstanceName(std::string name) {
    if (name.empty())
        m_instanceName.Reset();
    else
        m_instanceName = std::move(name);
}

void CInstance::SetBounds(const CPoint2D& min, const CPoint2D& max) {
    // Edits a copy and hands it back, so the corners stay as they were and a box of nothing but
    // zeros is not kept.
    InstanceBox box = *m_box;
    box.m_boundsMin = min;
    box.m_boundsMax = max;
    m_box.KeepUnlessDefaults(box);
}

// Takes the look and the script but leaves position, origin, ids, library name and box alone.
// ApplyPendingInstance relies on this list: it puts the script back and copies the library name
// itself.
void CInstance::CopyPlacementFrom(const CInstance& p) {
    m_instanceScript = p.m_instanceScript;
    m_instanceName = p.m_instanceName;
    m_transformKind = p.m_transformKind;
    m_scaleX = p.m_scaleX;
    m_scaleY = p.m_scaleY;
    m_a = p.m_a;
    m_b = p.m_b;
    m_c = p.m_c;
    m_d = p.m_d;
    m_pivotX = p.m_pivotX;
    m_pivotY = p.m_pivotY;
    m_colourOn = p.m_colourOn;
    m_colour = p.m_colour;
    m_effects = p.m_effects;
}

// Archive layout:
//   int32 layer id, frame number, instance id, source instance id; byte guide-attached;
//   string instance name, library name; byte flag byte, transform kind;
//   float64 scale x, scale y, a, b, c, d, position x, position y, origin x, origin y; float64 pivot x, y;
//   byte colour transform on; int32 multiply r, g, b, a, add r, g, b, a, tint amount;
//   bool8 outline valid; int32 mode word; string instance script;
//   int32 guide layer id, guide frame, guide instance id; float64 guide point x, y;
//   int32 outline stroke width, option word; linkage;
//   [older component formats: one effect's parameters here, and no effect list at the end]
//   float64 corners x0, y0 ... x3, y3; point bounds min, point bounds max;
//   int32 reference count, the references; int32 effect count, the effects.
void CInstance::Serialize(CArchive& ar, int schema) {
    // The attachment is stored as it is; loaded, it is kept only when it is not the defaults.
    GuideAttachment guide = *m_guide;
    // The same calls load and save, so their order is the file format; moving one would misread
    // existing files.
    ar.Field(m_layerId);
    ar.Field(m_frameNumber);
    ar.Field(m_instanceId);
    ar.Field(m_sourceInstanceId);
    ar.Field(guide.m_guideAttached);
    m_instanceName.Serialize(
        ar, [](CArchive& a, std::string& name) { a.Field(name); },
        [](const std::string& name) { return name.empty(); });
    ar.Field(m_libraryName);
    ar.Field(m_flagByte);
    ar.Field(m_transformKind);
    for (double* v : {&m_scaleX, &m_scaleY, &m_a, &m_b, &m_c, &m_d, &m_positionX, &m_positionY, &m_originX, &m_originY,
                      &m_pivotX, &m_pivotY})
        ar.Field(*v);
    ar.Field(m_colourOn);
    m_colour.Serialize(
        ar,
        [](CArchive& a, InstanceColour& c) {
            for (int32_t* v : {&c.m_redMultiply, &c.m_greenMultiply, &c.m_blueMultiply, &c.m_alphaMultiply, &c.m_redAdd,
                               &c.m_greenAdd, &c.m_blueAdd, &c.m_alphaAdd, &c.m_tintAmount})
                a.Field(*v);
        },
        [](const InstanceColour& c) { return c.StoresDefaults(); });
    // Has to be read to stay in step with the file, although loading sets it to false further
    // down.
    ar.Field(m_outlineValid);
    ar.Field(m_modeWord);
    m_instanceScript.Serialize(
        ar, [](CArchive& a, std::string& script) { a.Field(script); },
        [](const std::string& script) { return script.empty(); });
    ar.Field(guide.m_guideLayerId);
    ar.Field(guide.m_guideFrame);
    ar.Field(guide.m_guideInstanceId);
    ar.Field(guide.m_guidePointX);
    ar.Field(guide.m_guidePointY);
    if (ar.IsLoading())
        m_guide.KeepUnlessDefaults(guide);
    ar.Field(m_outlineStrokeWidth);
    ar.Field(m_optionWord);
    SerializeLinkage(ar, schema, m_linkage);

    bool oldFormat = ar.IsLoading() && GetOldFormatFlag();
    if (oldFormat) {
        EffectEntry entry;
        entry.m_params.Serialize(ar, schema);
        // With a zero category or effect id no entry is made, so the instance loads without an
        // effect.
        if (entry.m_params.m_category != 0 && entry.m_params.m_effectId != 0) {
            entry.m_startFrame = m_frameNumber;
            // Values from a damaged file must not overflow; the range is kept within int32.
            int64_t end = int64_t{m_frameNumber} + entry.m_params.m_frameCount - 1;
            // The end frame is included: frame 10 with a count of 5 ends at 14.
            entry.m_endFrame = static_cast<int32_t>(std::clamp<int64_t>(end, INT32_MIN, INT32_MAX));
            m_effects.push_back(std::move(entry));
        }
    }
    m_box.Serialize(
        ar,
        [schema](CArchive& a, InstanceBox& box) {
            for (int k = 0; k < 4; ++k) {
                a.Field(box.m_cornerX[k]);
                a.Field(box.m_cornerY[k]);
            }
            box.m_boundsMin.Serialize(a, schema);
            box.m_boundsMax.Serialize(a, schema);
        },
        [](const InstanceBox& box) { return box.StoresDefaults(); });
    if (ar.IsLoading())
        m_refs.clear();
    SerializeChain(ar, schema, m_refs);
    if (ar.IsLoading())
        m_outlineValid = false; // a loaded instance always rebuilds its outline
    // The older layout ends here. Going on would read bytes that belong to whatever follows, and
    // the clear below would drop the effect just added.
    if (oldFormat)
        return;
    if (ar.IsLoading())
        m_effects.clear();
    SerializeChain(ar, schema, m_effects);
}
