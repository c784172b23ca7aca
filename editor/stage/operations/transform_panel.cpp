#include "editor/stage/operations/transform_panel.h"

#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/layer_ops.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/selection_geometry.h"
#include "model/contour_set.h"
#include "model/current_movie.h"
#include "model/frame.h"
#include "model/geometry.h"
#include "model/instance.h"
#include "model/layer.h"
#include "model/movie_model.h"
#include "model/timeline.h"
#include "model/timeline_kind.h"
#include "platform/message_sink.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>
#include <vector>

namespace {

ITransformPanel* s_panel = nullptr;

constexpr double kRadians = std::numbers::pi / 180.0;
constexpr double kMinMove = 0.2;    // position, size and angle
constexpr double kMinScale = 0.002; // scale
constexpr double kTinyEntry = 0.000001;

bool Changed(double wanted, double current, double threshold) {
    return std::fabs(wanted - current) >= threshold;
}

// What of an instance a geometry step changes.
struct Geometry {
    uint8_t kind;
    double tx, ty, sx, sy, a, b, c, d;

    explicit Geometry(const CInstance& i)
        : kind(i.m_transformKind), tx(i.m_positionX), ty(i.m_positionY), sx(i.m_scaleX), sy(i.m_scaleY), a(i.m_a),
          b(i.m_b), c(i.m_c), d(i.m_d) {}
    bool operator==(const Geometry&) const = default;
};

// The part of the vector c along one of the instance's axes when c is split along both: the X axis
// (m00, m01) and the Y axis (−m10, m11). Axes that lie on one line split nothing.
CPoint2D AxisPart(const CInstance& instance, const CPoint2D& c, bool xAxis) {
    const BoxTransform t = TransformOf(instance);
    const double det = t.m00 * t.m11 + t.m01 * t.m10;
    if (std::fabs(det) < 1e-12)
        return CPoint2D();
    if (xAxis) {
        const double alpha = (c.x * t.m11 + c.y * t.m10) / det;
        return CPoint2D(alpha * t.m00, alpha * t.m01);
    }
    const double beta = (t.m00 * c.y - t.m01 * c.x) / det;
    return CPoint2D(-beta * t.m10, beta * t.m11);
}

// The transformation centre relative to the origin, on the stage.
CPoint2D CentreOffset(const CInstance& instance) {
    const BoxTransform t = TransformOf(instance);
    double x = instance.m_pivotX * t.sx, y = instance.m_pivotY * t.sy;
    RotatePoint(x, y, t.m00, t.m10, t.m01, t.m11);
    return CPoint2D(x, y);
}

// Scales one axis by the ratio so that the part of the point c (relative to the origin) along that axis
// keeps its place on the stage.
void ScaleAxis(CInstance& instance, bool xAxis, double ratio, const CPoint2D& c) {
    if (!std::isfinite(ratio))
        return;
    const CPoint2D q = AxisPart(instance, c, xAxis);
    instance.m_positionX += (1 - ratio) * q.x;
    instance.m_positionY += (1 - ratio) * q.y;
    (xAxis ? instance.m_scaleX : instance.m_scaleY) *= ratio;
}

// A plain scale's direction entries are not in force: they become the identity before an axis turns.
void TakeDirectionEntries(CInstance& instance) {
    if (instance.m_transformKind != 0)
        return;
    instance.m_a = instance.m_d = 1.0;
    instance.m_b = instance.m_c = 0.0;
}

// Turns one axis from its angle `from` to `to` (degrees) about the transformation centre. An angle beyond
// a right angle mirrors the axis (at −90 too, unless `groupRule`).
void TurnAxis(CInstance& instance, bool xAxis, double to, double from, bool groupRule) {
    TakeDirectionEntries(instance);
    const CPoint2D p = CentreOffset(instance);
    const CPoint2D v = AxisPart(instance, CPoint2D(-p.x, -p.y), xAxis);
    const double theta = ((to < 0 ? to + 360 : to) - (from < 0 ? from + 360 : from)) * kRadians;
    const double cs = std::cos(theta), sn = std::sin(theta);
    instance.m_positionX += cs * v.x - sn * v.y - v.x;
    instance.m_positionY += sn * v.x + cs * v.y - v.y;
    double& tangent = xAxis ? instance.m_b : instance.m_c;
    double& upright = xAxis ? instance.m_a : instance.m_d;
    double& scale = xAxis ? instance.m_scaleX : instance.m_scaleY;
    const double newTangent = std::tan(to * kRadians);
    double oldTangent = tangent;
    if (std::fabs(upright) < kTinyEntry) {
        upright = 1.0;
        oldTangent = 0.0;
    }
    double magnitude =
        std::fabs(scale) * std::sqrt(oldTangent * oldTangent + 1) / std::sqrt(newTangent * newTangent + 1);
    tangent = newTangent;
    if (to >= 180)
        to -= 360;
    const bool mirrored = (groupRule ? to < -90 : to <= -90) || to > 90;
    scale = mirrored ? -magnitude : magnitude;
    if (std::fabs(instance.m_b) > 0.00001 || std::fabs(instance.m_c) > 0.00001)
        instance.m_transformKind = 1;
}

// Both wanted angles at a right angle: a quarter turn, its scales from the display item's box. Whether
// the rule applied.
bool ApplyQuarterTurn(CInstance& instance, const CContourSet& set, double angleX, double angleY) {
    auto right = [](double a) { return std::fabs(std::fabs(a) - 90) <= 0.05; };
    if (!right(angleX) || !right(angleY))
        return false;
    const double* v = set.m_values;
    instance.m_transformKind = 4;
    instance.m_a = instance.m_d = 0.0;
    instance.m_b = angleX > 0 ? 1.0 : -1.0;
    instance.m_c = angleY > 0 ? -1.0 : 1.0;
    const double* bx = v + CContourSet::kModelBoxX;
    const double* by = v + CContourSet::kModelBoxY;
    const double width = v[CContourSet::kBoxWidth], height = v[CContourSet::kBoxHeight];
    if (width != 0)
        instance.m_scaleX = -std::hypot(bx[0] - bx[1], by[0] - by[1]) / width;
    if (height != 0)
        instance.m_scaleY = std::hypot(bx[0] - bx[3], by[0] - by[3]) / height;
    return true;
}

// One axis of a rigid turn by theta: the axis vector turned, written back as a scale and a tangent (or,
// for an axis at a right angle, an upright entry of 0).
void TurnAxisVector(double& scale, double& tangent, double& upright, bool xAxis, double cs, double sn) {
    // The X axis is scale·(upright, tangent), the Y axis scale·(−tangent, upright).
    const double ax = xAxis ? scale * upright : -scale * tangent, ay = xAxis ? scale * tangent : scale * upright;
    const double nx = cs * ax - sn * ay, ny = sn * ax + cs * ay;
    const double along = xAxis ? nx : ny, across = xAxis ? ny : -nx;
    if (std::fabs(along) < 1e-12) {
        upright = 0.0;
        tangent = across < 0 ? -1.0 : 1.0;
        scale = std::fabs(across);
        return;
    }
    upright = 1.0;
    scale = along;
    tangent = across / along;
}

// The instance turned by the angle (degrees) as a whole about the point.
void TurnAbout(CInstance& instance, double degrees, const CPoint2D& centre) {
    TakeDirectionEntries(instance);
    const double theta = degrees * kRadians, cs = std::cos(theta), sn = std::sin(theta);
    TurnAxisVector(instance.m_scaleX, instance.m_b, instance.m_a, true, cs, sn);
    TurnAxisVector(instance.m_scaleY, instance.m_c, instance.m_d, false, cs, sn);
    const bool identity = instance.m_a == 1.0 && instance.m_d == 1.0 && std::fabs(instance.m_b) <= 0.00001 &&
                          std::fabs(instance.m_c) <= 0.00001;
    if (!identity)
        instance.m_transformKind = 1;
    const double x = instance.m_positionX - centre.x, y = instance.m_positionY - centre.y;
    instance.m_positionX = centre.x + cs * x - sn * y;
    instance.m_positionY = centre.y + sn * x + cs * y;
}

// Stretches the box's five transformed values away from `fixed` (relative to the origin) on one axis by
// the size change, then decomposes them into the instance.
void StretchBox(CInstance& instance, const CContourSet& set, bool xAxis, double fixed, double change, double current) {
    if (current == 0)
        return;
    double xs[5], ys[5];
    TransformedCorners(set, xs, ys);
    double* values = xAxis ? xs : ys;
    for (int k = 0; k < 5; ++k)
        values[k] += (values[k] - fixed) * change / current;
    DecomposeBoxCorners(xs, ys, LocalWidth(set), LocalHeight(set), instance);
}

// Switches the colour transform on with these terms; whether anything changed.
bool SetColourTerms(CInstance& i, const InstanceColour& wanted) {
    if (i.m_colourOn == 1 && *i.m_colour == wanted)
        return false;
    i.m_colourOn = 1;
    i.m_colour.Edit() = wanted;
    return true;
}

// The colour transform by the panel's kind; whether it changed. Each kind sets its own terms and keeps
// the others.
bool ApplyColour(CInstance& i, const TransformPanelValues& v) {
    InstanceColour wanted = *i.m_colour;
    // The red, green and blue terms, which tint and advanced both take from the panel.
    const auto takeRgb = [&] {
        wanted.m_redMultiply = v.redMultiply;
        wanted.m_greenMultiply = v.greenMultiply;
        wanted.m_blueMultiply = v.blueMultiply;
        wanted.m_redAdd = v.redAdd;
        wanted.m_greenAdd = v.greenAdd;
        wanted.m_blueAdd = v.blueAdd;
    };
    switch (v.colourKind) {
    case kPanelColorNone:
        if (i.m_colourOn == 0 && i.m_colour->StoresDefaults())
            return false;
        i.m_colourOn = 0;
        i.m_colour.Reset();
        return true;
    case kPanelColorAlpha:
        wanted.m_alphaMultiply = v.alphaMultiply;
        return SetColourTerms(i, wanted);
    case kPanelColorTint:
        takeRgb();
        wanted.m_tintAmount = 100 - v.redMultiply;
        return SetColourTerms(i, wanted);
    case kPanelColorAdvanced:
        takeRgb();
        wanted.m_alphaMultiply = v.alphaMultiply;
        wanted.m_alphaAdd = v.alphaAdd;
        return SetColourTerms(i, wanted);
    default:
        return false;
    }
}

// Which geometry change the panel asks for, in its order; `value` is the angle or scale to take.
enum class Step { None, MoveX, MoveY, Width, Height, TurnX, TurnY, TurnBoth, ScaleX, ScaleY, ScaleBoth };

struct Decision {
    Step step = Step::None;
    double angle = 0.0;                            // TurnX, TurnY, TurnBoth
    double scaleX = 1.0, scaleY = 1.0;             // the wanted visible scales
    double wantedAngleX = 0.0, wantedAngleY = 0.0; // for the quarter-turn rule
};

Decision Decide(const TransformPanelValues& v, const TransformValues& current) {
    Decision d;
    d.wantedAngleX = v.angleX;
    d.wantedAngleY = v.angleY;
    const double d1 = v.angleX - current.angleX, d2 = v.angleY - current.angleY;
    const bool turnX = std::fabs(d1) >= kMinMove, turnY = std::fabs(d2) >= kMinMove;
    const bool scaleX = Changed(v.scaleX, current.scaleX, kMinScale),
               scaleY = Changed(v.scaleY, current.scaleY, kMinScale);
    if (Changed(v.x, current.x, kMinMove)) {
        d.step = Step::MoveX;
    } else if (Changed(v.y, current.y, kMinMove)) {
        d.step = Step::MoveY;
    } else if (Changed(v.width, current.width, kMinMove)) {
        d.step = Step::Width;
    } else if (Changed(v.height, current.height, kMinMove)) {
        d.step = Step::Height;
    } else if (turnX && !v.angleLink) {
        d.step = Step::TurnX;
        d.angle = v.angleX;
    } else if (v.angleLinkSwitchedOn) {
        d.step = Step::TurnX;
        d.angle = d.wantedAngleX = d.wantedAngleY = v.angleY;
    } else if (turnY && !v.angleLink) {
        d.step = Step::TurnY;
        d.angle = v.angleY;
    } else if (v.angleLink && (turnX || turnY)) {
        d.step = Step::TurnBoth;
        d.angle = d.wantedAngleX = d.wantedAngleY = turnX ? v.angleX : v.angleY;
    } else if (scaleX && !v.scaleLock) {
        d.step = Step::ScaleX;
        d.scaleX = v.scaleX;
    } else if (scaleY && !v.scaleLock) {
        d.step = Step::ScaleY;
        d.scaleY = v.scaleY;
    } else if (v.scaleLockSwitchedOn) {
        d.step = Step::ScaleY;
        d.scaleY = v.scaleX;
    } else if (v.scaleLock && (scaleX || scaleY)) {
        d.step = Step::ScaleBoth;
        d.scaleX = d.scaleY = scaleX ? v.scaleX : v.scaleY;
    }
    return d;
}

double Ratio(double wanted, double current) {
    return current != 0 ? wanted / current : std::nan("");
}

// Where a change is made about, relative to the instance's origin: the point a stretch keeps (the
// transformation centre, or for a group the union box's left and top) and the point a scale keeps (the
// transformation centre, or the union box's centre).
struct About {
    bool group = false;
    CPoint2D fixed, centre;
    CPoint2D unionCentre; // on the stage, for a group's linked turn
};

// The decided change to one instance. A group's current scales are 1 and its angles 0, so that its ratios
// are the wanted scales; its elements turn each about itself to an absolute angle, or together about the
// union box, and never become a quarter turn by the rule.
void ApplyStep(CInstance& instance, const CContourSet& set, const TransformPanelValues& v,
               const TransformValues& current, const Decision& d, const About& about) {
    const uint8_t kindBefore = instance.m_transformKind;
    const double txBefore = instance.m_positionX, tyBefore = instance.m_positionY;
    switch (d.step) {
    case Step::None:
        break;
    case Step::MoveX:
        instance.m_positionX += v.x - current.x;
        break;
    case Step::MoveY:
        instance.m_positionY += v.y - current.y;
        break;
    case Step::Width:
        StretchBox(instance, set, true, about.fixed.x, v.width - current.width, current.width);
        break;
    case Step::Height:
        StretchBox(instance, set, false, about.fixed.y, v.height - current.height, current.height);
        break;
    case Step::TurnX:
    case Step::TurnY: {
        const bool xAxis = d.step == Step::TurnX;
        if (about.group) {
            // An axis of each element to the absolute angle, from the element's own.
            TransformValues own;
            CSelectionItem alone;
            alone.m_layerId = set.m_layerId;
            alone.m_frameNumber = set.m_frameNumber;
            alone.m_instanceId = set.m_instanceId;
            GetSelectionTransformValues(&alone, own);
            TurnAxis(instance, xAxis, d.angle, xAxis ? own.angleX : own.angleY, true);
            break;
        }
        TurnAxis(instance, xAxis, d.angle, xAxis ? current.angleX : current.angleY, false);
        // A quarter turn turned to a quarter turn again by its Y axis keeps its place.
        if (ApplyQuarterTurn(instance, set, d.wantedAngleX, d.wantedAngleY) && !xAxis && kindBefore == 4) {
            instance.m_positionX = txBefore;
            instance.m_positionY = tyBefore;
        }
        break;
    }
    case Step::TurnBoth:
        if (about.group) {
            TurnAbout(instance, d.angle >= 180 ? d.angle - 360 : d.angle, about.unionCentre);
            break;
        }
        TurnAxis(instance, true, d.angle, current.angleX, false);
        TurnAxis(instance, false, d.angle, current.angleY, false);
        // A quarter turn turned to a quarter turn again keeps its place.
        if (ApplyQuarterTurn(instance, set, d.wantedAngleX, d.wantedAngleY) && kindBefore == 4) {
            instance.m_positionX = txBefore;
            instance.m_positionY = tyBefore;
        }
        break;
    case Step::ScaleX:
        ScaleAxis(instance, true, Ratio(d.scaleX, current.scaleX), about.centre);
        break;
    case Step::ScaleY:
        ScaleAxis(instance, false, Ratio(d.scaleY, current.scaleY), about.centre);
        break;
    case Step::ScaleBoth:
        ScaleAxis(instance, true, Ratio(d.scaleX, current.scaleX), about.centre);
        ScaleAxis(instance, false, Ratio(d.scaleY, current.scaleY), about.centre);
        break;
    }
}

// The changed frames made keyframes, one undo step, and the views redrawn.
void FinishChange(const std::vector<std::pair<int32_t, int32_t>>& frames) {
    if (frames.empty())
        return;
    for (const auto& [layerId, frameNumber] : frames)
        MarkFrameContentChanged(layerId, frameNumber);
    AddUndoStep(kTransformUndoStep);
    RedrawTimeline();
    RedrawStage(true);
}

} // namespace

void ApplyTransformToSelection(const TransformPanelValues& values) {
    std::vector<CSelectionItem>* selection = GetSelectionEntries();
    if (!GetCurrentTimeline() || !selection)
        return;
    std::vector<std::pair<int32_t, int32_t>> changedFrames;
    CLayer *layer = nullptr, *effectLayer = nullptr;
    if (GetElementLayers(selection, layer, effectLayer)) {
        // The element's own entry (an effect layer's entry only stands beside it), measured alone.
        const CSelectionItem* entry = &selection->front();
        for (const CSelectionItem& e : *selection)
            if (e.m_layerId == layer->m_id)
                entry = &e;
        const CSelectionItem alone = *entry;
        TransformValues current;
        CInstance* instance = entry->GetInstance();
        const CContourSet* set = DisplayItemOf(*entry);
        if (!instance || !set || !GetSelectionTransformValues(&alone, current))
            return;
        const Geometry before(*instance);
        About about;
        about.fixed = about.centre = CentreOffset(*instance);
        ApplyStep(*instance, *set, values, current, Decide(values, current), about);
        const bool colour = ApplyColour(*instance, values);
        instance->InvalidateContours();
        if (colour || !(Geometry(*instance) == before))
            changedFrames.emplace_back(set->m_layerId, set->m_frameNumber);
        FinishChange(changedFrames);
        return;
    }
    TransformValues current;
    if (!GetSelectionTransformValues(&selection->front(), current))
        return;
    double viewLeft = 0, viewTop = 0, scrollX = 0, scrollY = 0, zoom = 1;
    int32_t border = 0;
    GetCurrentViewTransform(viewLeft, viewTop, scrollX, scrollY, zoom, border);
    const CPoint2D topLeft(current.x + viewLeft, current.y + viewTop);
    const CPoint2D centre(topLeft.x + current.width / 2, topLeft.y + current.height / 2);
    const Decision d = Decide(values, current);
    // The display items still show the selection as it was before the change.
    for (const CSelectionItem& entry : *selection) {
        CInstance* instance = entry.GetInstance();
        const CContourSet* set = DisplayItemOf(entry);
        if (!instance || !set)
            break;
        const Geometry before(*instance);
        About about;
        about.group = true;
        about.fixed = CPoint2D(topLeft.x - instance->m_positionX, topLeft.y - instance->m_positionY);
        about.centre = CPoint2D(centre.x - instance->m_positionX, centre.y - instance->m_positionY);
        about.unionCentre = centre;
        ApplyStep(*instance, *set, values, current, d, about);
        const bool colour = ApplyColour(*instance, values);
        instance->InvalidateContours();
        if (colour || !(Geometry(*instance) == before))
            changedFrames.emplace_back(set->m_layerId, set->m_frameNumber);
    }
    // Whatever changed before a missing piece ended the walk is recorded too, so that undo restores it.
    FinishChange(changedFrames);
}

ITransformPanel* SetTransformPanel(ITransformPanel* panel) {
    ITransformPanel* previous = s_panel;
    s_panel = panel;
    return previous;
}

ITransformPanel* GetTransformPanel() {
    return s_panel;
}

int32_t TransformPanelKindOf(int32_t elementKindIndex) {
    switch (elementKindIndex) {
    case ElementKind::Text:
        return 1;
    case ElementKind::Shape:
        return 2;
    case ElementKind::Graphic:
        return 3;
    case ElementKind::Group:
        return 4;
    case ElementKind::Button:
        return 5;
    case ElementKind::MovieClip:
        return 6;
    default:
        return 0;
    }
}

namespace {

// The selection's entry that stands for its element: the first one, or the one after it when the first lies
// on the effect layer of an instance-and-effect pair. Null when the selection is not one element.
const CSelectionItem* ElementEntry(CLayer*& layer) {
    std::vector<CSelectionItem>* selection = GetSelectionEntries();
    CLayer* effectLayer = nullptr;
    layer = nullptr;
    if (!selection || !GetElementLayers(selection, layer, effectLayer))
        return nullptr;
    const CSelectionItem* entry = &selection->front();
    if (effectLayer && entry->m_layerId == effectLayer->m_id && selection->size() > 1)
        entry = &(*selection)[1];
    return entry;
}

// The layer's part of what the panel shows and the element's kind, then the panel filled.
void FinishShown(const CLayer* layer, const CInstance* instance, TransformPanelShown& shown) {
    if (layer) {
        shown.serveAsMask = layer->m_kind == LayerKind::Mask;
        if (const CInstance* first = layer->GetFirstElement()) {
            shown.instanceName = first->InstanceName();
            const int32_t kind = first->FirstKind();
            shown.advancedEnabled = kind != ElementKind::Shape && kind != ElementKind::Text;
        }
    }
    shown.elementKind = instance ? TransformPanelKindOf(instance->FirstKind()) : 0;
    s_panel->ShowSelection(shown);
}

} // namespace

void UpdateTransformPanel() {
    CLayer* layer = nullptr;
    const CSelectionItem* entry = ElementEntry(layer);
    if (!entry || !s_panel)
        return;
    TransformPanelShown shown;
    if (!GetSelectionTransformValues(entry, shown.values)) {
        const CSelectionItem ids = *entry;
        // An element that is in the movie but not on the display: its frame is not the displayed one (a
        // layer row selects an element that starts later), or the stage has not shown the frame since the
        // document became active or since an undo. The panel shows the instance's own values; rebuilding
        // the display here would change the stored movie under an undone step. Its changes apply through
        // the display, so they wait until the element shows.
        const CFrame* frame = FindCurrentTimelineFrame(ids.m_layerId, ids.m_frameNumber);
        if (const CInstance* instance = frame ? frame->FindInstance(ids.m_instanceId) : nullptr) {
            GetInstanceTransformValues(*instance, shown.values);
            const CFrame* displayed = layer ? layer->GetFrame(GetDisplayedFrame()) : nullptr;
            shown.editable = displayed && displayed->FindInstance(ids.m_instanceId);
            FinishShown(layer, instance, shown);
            return;
        }
        // The display may be stale: shown again, the entries resolve anew.
        ShowFrame(GetDisplayedFrame(), false, nullptr);
        GetCurrentSelection();
        entry = ElementEntry(layer);
        if (!entry || !GetSelectionTransformValues(entry, shown.values)) {
            char text[64];
            std::snprintf(text, sizeof text, "%d,%d,%d", ids.m_layerId, ids.m_frameNumber, ids.m_instanceId);
            quarnel::ShowMessage(text, quarnel::MessageKind::Error, quarnel::MessageButtons::Ok, "Error");
            return;
        }
    }
    const CInstance* instance = entry->GetInstance();
    if (!instance && layer)
        instance = layer->GetFirstElement();
    FinishShown(layer, instance, shown);
}

bool SetSelectedInstanceName(const std::string& name) {
    CLayer *layer = nullptr, *effectLayer = nullptr;
    if (!GetElementLayers(GetSelectionEntries(), layer, effectLayer) || !layer)
        return false;
    CInstance* first = layer->GetFirstElement();
    if (!first || first->m_refs.empty() || first->InstanceName() == name)
        return false;
    first->SetInstanceName(name);
    // Without a step the name would be missing from the history and undo would skip it.
    AddUndoStep(kTransformUndoStep);
    return true;
}

bool SetSelectedLayerServesAsMask(bool serve) {
    CTimeline* timeline = GetCurrentTimeline();
    CLayer *layer = nullptr, *effectLayer = nullptr;
    if (!timeline || !GetElementLayers(GetSelectionEntries(), layer, effectLayer) || !layer)
        return false;
    auto& layers = timeline->m_layers;
    auto at = std::find_if(layers.begin(), layers.end(), [&](const auto& l) { return l.get() == layer; });
    if (at == layers.end())
        return false;
    bool changed = false;
    auto set = [&](CLayer& l, LayerKind kind, int32_t maskId) {
        if (l.m_kind == kind && l.m_maskId == maskId)
            return;
        l.m_kind = kind;
        l.m_maskId = maskId;
        changed = true;
    };
    if (serve) {
        set(*layer, LayerKind::Mask, layer->m_maskId);
        for (auto later = at + 1; later != layers.end(); ++later)
            if ((*later)->m_kind != LayerKind::Effect)
                set(**later, LayerKind::Masked, layer->m_id);
    } else if (layer->m_kind == LayerKind::Mask) {
        set(*layer, LayerKind::Normal, layer->m_maskId);
        // Only the layers this one masked: a later mask keeps its own.
        for (auto later = at + 1; later != layers.end(); ++later)
            if ((*later)->m_kind == LayerKind::Masked && (*later)->m_maskId == layer->m_id)
                set(**later, LayerKind::Normal, 0);
    }
    if (!changed)
        return false;
    AddUndoStep(kServeAsMaskUndoStep);
    RedrawAllViews();
    return true;
}

ColorTransformAccess GetColorTransformAccess() {
    std::vector<CSelectionItem>* selection = GetSelectionEntries();
    if (!selection)
        return ColorTransformAccess::NoSelection;
    for (const CSelectionItem& entry : *selection) {
        // An entry that is not the start of one element stands for its own instance, so that a raw shape
        // counts wherever it is in the selection.
        const CInstance* instance = GetInstanceOfElement(&entry);
        if (!instance)
            instance = entry.GetInstance();
        if (instance && instance->FirstKind() == ElementKind::Shape)
            return ColorTransformAccess::RawShape;
    }
    return ColorTransformAccess::Allowed;
}
