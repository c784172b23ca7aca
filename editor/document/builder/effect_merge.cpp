/*
 * Folds the effects of one instance into a single movie clip timeline, which becomes the target
 * bundle's root. MergeEffects goes frame by frame and, within a frame, through the effects in
 * order: one that keeps content reworks the pieces on the base layer, while one that does not adds
 * merged layers of its own and ends the frame. CEffectIdRemap brings the symbols of an effect's
 * bundle into the target and translates the ids in copied instances. CombineTransform lays a
 * further effect over pieces that an earlier one has placed.
 */
#include "editor/document/builder/effect_merge.h"

#include "model/effect_entry.h"
#include "model/frame.h"
#include "model/instance.h"
#include "model/layer.h"
#include "model/stage_corner.h"
#include "model/timeline.h"

#include <algorithm>
#include <cmath>

namespace {

// Where every symbol timeline has its registration point.
constexpr double kSymbolOrigin = kSymbolRegistration;

// A layer of `frames` empty keyframes: a merged layer shows on each frame only what was copied there.
std::unique_ptr<CLayer> NewMergedLayer(CTimeline& timeline, LayerKind kind, const std::string& name, int frames) {
    auto layer = std::make_unique<CLayer>();
    // Takes an id from the timeline's counter, so the layer is meant for this timeline alone. The
    // frames below carry the same id.
    layer->m_id = timeline.m_nextLayerId++;
    layer->m_timelineId = timeline.m_id;
    layer->m_kind = kind;
    layer->m_name = name.empty() ? timeline.MakeLayerName(layer->m_id) : name;
    // Frame numbers start at 1, as GetFrame is asked for them later. With 0 frames the layer stays
    // empty and its next frame number is 1.
    for (int k = 1; k <= frames; ++k) {
        auto frame = std::make_unique<CFrame>();
        frame->m_frameNumber = k;
        frame->m_keyWord = 1;
        frame->m_layerId = layer->m_id;
        layer->m_frames.push_back(std::move(frame));
    }
    layer->m_nextFrameNumber = frames + 1;
    return layer;
}

// The first merged layer, from the base layer on, whose following layers have the kinds of the effect
// clip's layers as far as both lists go (the last layer always qualifies).
size_t FindAnchor(const CTimeline& merged, const CTimeline& effect) {
    // Merged layers Normal, Mask, Masked and an effect with Mask, Masked give anchor 0, so the
    // layers already there are used again. Merged Normal, Normal with the same effect gives anchor
    // 1, and the effect's layers go in after the last one.
    const auto& layers = merged.m_layers;
    for (size_t anchor = 0; anchor < layers.size(); ++anchor) {
        bool match = true;
        for (size_t j = 0; match && anchor + 1 + j < layers.size() && j < effect.m_layers.size(); ++j)
            match = layers[anchor + 1 + j]->m_kind == effect.m_layers[j]->m_kind;
        if (match)
            return anchor;
    }
    return layers.empty() ? 0 : layers.size() - 1;
}

// The copy takes the other instance's place, turn, scale and colour.
void TakeTransform(CInstance& copy, const CInstance& from) {
    // Only the placement and colour change hands; what the copy shows stays its own.
    copy.m_transformKind = from.m_transformKind;
    copy.m_scaleX = from.m_scaleX;
    copy.m_scaleY = from.m_scaleY;
    copy.m_a = from.m_a;
    copy.m_b = from.m_b;
    copy.m_c = from.m_c;
    copy.m_d = from.m_d;
    copy.m_positionX = from.m_positionX;
    copy.m_positionY = from.m_positionY;
    copy.m_colourOn = from.m_colourOn;
    // Every term but the tint amount, which the copy keeps.
    InstanceColour colour = *from.m_colour;
    colour.m_tintAmount = copy.m_colour->m_tintAmount;
    copy.m_colour.KeepUnlessDefaults(colour);
}

// A clone still carries the layer id and frame number of where it came from, so both are set to
// those of the frame that will hold it.
std::unique_ptr<CInstance> CopyInto(const CInstance& instance, const CFrame& frame) {
    std::unique_ptr<CInstance> copy = instance.Clone();
    copy->m_layerId = frame.m_layerId;
    copy->m_frameNumber = frame.m_frameNumber;
    return copy;
}

} // namespace

// Tells whether an effect goes on showing the instance's content. An entry with a shape does in
// any case; otherwise the category and effect id decide, and an unlisted category counts as
// keeping it.
bool EffectKeepsContent(const EffectEntry& entry) {
    if (entry.m_shape)
        return true;
    const int32_t id = entry.m_params.m_effectId;
    switch (entry.m_params.m_category) {
    case CEffectInf::Entrance:
        // Entrance effects 7, 13 and 15 to 18 do not keep the content. Number 14 lies within the
        // range but is taken out of it, so it does.
        return !(id == 7 || (id >= 13 && id <= 18 && id != 14));
    case CEffectInf::Showing:
        return !(id >= 14 && id <= 17);
    case CEffectInf::Exit:
        return !(id >= 12 && id <= 15);
    default:
        return true;
    }
}

// An id without an entry comes back unchanged, so a reference to something that was not imported
// keeps its number.
int32_t CEffectIdRemap::Mapped(const std::map<int32_t, int32_t>& map, int32_t id) {
    const auto found = map.find(id);
    return found == map.end() ? id : found->second;
}

// Each kind has its own map, since the same number may stand for a shape and for a clip.
// References of other kinds keep their ids.
void CEffectIdRemap::RemapInstance(CInstance& instance) const {
    for (CElementRef& ref : instance.m_refs) {
        if (ref.m_kindIndex == ElementKind::Shape)
            ref.m_elementId = Mapped(m_shapes, ref.m_elementId);
        else if (ref.m_kindIndex == ElementKind::MovieClip)
            ref.m_elementId = Mapped(m_movieClips, ref.m_elementId);
        else if (ref.m_kindIndex == ElementKind::Graphic)
            ref.m_elementId = Mapped(m_graphics, ref.m_elementId);
    }
}

// The order follows the references: styles before the shapes that name them, and both timeline
// lists before any instance is translated. The source is only cloned, so its frames can be copied
// from again later.
void CEffectIdRemap::ImportBundle(const CSymbolBundle& source) {
    for (const auto& style : source.m_fillStyles)
        m_fillStyles[style->m_id] = m_target.AddFillStyle(style->Clone());
    for (const auto& style : source.m_lineStyles)
        m_lineStyles[style->m_id] = m_target.AddLineStyle(style->Clone());
    for (const auto& shape : source.m_shapes) {
        std::unique_ptr<CShapeElement> copy = shape->Clone();
        copy->m_fillStyleId = Mapped(m_fillStyles, copy->m_fillStyleId);
        copy->m_lineStyleId = Mapped(m_lineStyles, copy->m_lineStyleId);
        // Regions that name a table style of their own name the bundle's style too.
        for (CFillRegion& region : copy->m_regions) {
            if (region.m_fillStyleRef > 0)
                region.m_fillStyleRef = Mapped(m_fillStyles, region.m_fillStyleRef);
            if (region.m_lineStyleRef > 0)
                region.m_lineStyleRef = Mapped(m_lineStyles, region.m_lineStyleRef);
        }
        m_shapes[shape->m_id] = m_target.AddShape(std::move(copy));
    }
    // The target owns these timelines. Later insertions at the head move the owning pointers, not
    // the timelines, so the addresses stay good.
    std::vector<CTimeline*> copied;
    auto importTimelines = [&](const std::vector<std::unique_ptr<CTimeline>>& list,
                               std::vector<std::unique_ptr<CTimeline>>& into, std::map<int32_t, int32_t>& map) {
        for (const auto& timeline : list) {
            std::unique_ptr<CTimeline> copy = timeline->Clone();
            map[timeline->m_id] = m_target.AddTimeline(copy);
            copied.push_back(into.front().get()); // the bundle puts each new timeline at the head
        }
    };
    importTimelines(source.m_graphics, m_target.m_graphics, m_graphics);
    importTimelines(source.m_movieClips, m_target.m_movieClips, m_movieClips);
    // Waits until both lists are in, because a graphic may hold a movie clip as well as the other
    // way round. Only the new copies are walked: timelines that were in the target before already
    // use its ids, and translating those would misdirect them.
    for (CTimeline* timeline : copied)
        for (const auto& layer : timeline->m_layers)
            for (const auto& frame : layer->m_frames)
                for (const auto& instance : frame->m_instances)
                    RemapInstance(*instance);
}

// Replaces the content of the target frame with translated copies. The import has to come first,
// since it fills the maps; with import off, the same remap must have imported this bundle before.
void CEffectIdRemap::CopyFrame(const CSymbolBundle& source, const CFrame& sourceFrame, CFrame& targetFrame,
                               bool import) {
    if (import)
        ImportBundle(source);
    targetFrame.m_instances.clear();
    for (const auto& instance : sourceFrame.m_instances) {
        std::unique_ptr<CInstance> copy = CopyInto(*instance, targetFrame);
        RemapInstance(*copy);
        targetFrame.m_instances.push_back(std::move(copy));
    }
}

// Each matrix is read as a = sx·r1, b = sx·r2, c = sy·r3, d = sy·r4 with the linear map
// X = a·x − c·y, Y = b·x + d·y (the SWF matrix negates c), so composing O after C is
// [a′ −c′; b′ d′] = [aO −cO; bO dO]·[aC −cC; bC dC]. The result keeps its whole matrix in the rotation
// terms with unit scales, which reads the same however the terms are split.
void CombineTransform(CInstance& copy, const CInstance& effect, const CInstance& reference) {
    // Scale and rotation terms are multiplied out for both sides before anything is written,
    // because the copy is input and output at once.
    const double aO = effect.m_scaleX * effect.m_a, bO = effect.m_scaleX * effect.m_b;
    const double cO = effect.m_scaleY * effect.m_c, dO = effect.m_scaleY * effect.m_d;
    const double aC = copy.m_scaleX * copy.m_a, bC = copy.m_scaleX * copy.m_b;
    const double cC = copy.m_scaleY * copy.m_c, dC = copy.m_scaleY * copy.m_d;
    // The effect turns and scales about the reference, so a piece keeps its distance from it in
    // the effect's measure. With the reference at (10, 10), a piece at (15, 10) and an effect of
    // scale 2 at (100, 50), the piece lands at (110, 50).
    const double dx = copy.m_positionX - reference.m_positionX;
    const double dy = copy.m_positionY - reference.m_positionY;
    copy.m_scaleX = copy.m_scaleY = 1.0;
    copy.m_a = aO * aC - cO * bC;
    copy.m_b = bO * aC + dO * bC;
    copy.m_c = aO * cC + cO * dC;
    copy.m_d = dO * dC - bO * cC;
    copy.m_transformKind = 1;
    copy.m_positionX = aO * dx - cO * dy + effect.m_positionX;
    copy.m_positionY = bO * dx + dO * dy + effect.m_positionY;

    // A colour transform that is off counts as none, whatever its stored values.
    struct Channel {
        int32_t InstanceColour::*multiply;
        int32_t InstanceColour::*add;
    };
    const Channel channels[] = {{&InstanceColour::m_redMultiply, &InstanceColour::m_redAdd},
                                {&InstanceColour::m_greenMultiply, &InstanceColour::m_greenAdd},
                                {&InstanceColour::m_blueMultiply, &InstanceColour::m_blueAdd},
                                {&InstanceColour::m_alphaMultiply, &InstanceColour::m_alphaAdd}};
    const InstanceColour& effectColour = *effect.m_colour;
    InstanceColour colour = *copy.m_colour;
    // Multipliers are percentages, and 100 with an offset of 0 changes nothing. The effect acts on
    // the copy's result: 50 over 50 gives 25, and an effect of 50 with offset 20 over a copy's
    // offset of 100 gives 50 + 20 = 70. Offsets are held within -255 to 255.
    for (const Channel& ch : channels) {
        const double mO = effect.m_colourOn ? effectColour.*ch.multiply : 100.0;
        const double oO = effect.m_colourOn ? effectColour.*ch.add : 0.0;
        const double mC = copy.m_colourOn ? colour.*ch.multiply : 100.0;
        const double oC = copy.m_colourOn ? colour.*ch.add : 0.0;
        colour.*ch.multiply = static_cast<int32_t>(std::trunc(mO * mC * 0.01));
        colour.*ch.add = std::clamp(static_cast<int32_t>(std::trunc(mO * oC * 0.01 + oO)), -255, 255);
    }
    copy.m_colour.KeepUnlessDefaults(colour);
    // Set after the loop, which still needs to know whether the copy's own colour was on.
    copy.m_colourOn = copy.m_colourOn || effect.m_colourOn;
}

// The bundles and keep flags run parallel to the instance's effects, and first and last are both
// included. The symbols are the pieces that CombineTransform measures from.
void MergeEffects(CSymbolBundle& target, const CInstance& instance, const std::vector<CSymbolBundle*>& bundles,
                  const std::vector<bool>& keep, const std::vector<CInstance*>& symbols, int first, int last) {
    auto merged = std::make_unique<CTimeline>();
    merged->m_kind = TimelineKind::MovieClip;
    merged->m_id = NextId(target.m_timelineIdCounter);
    merged->m_originX = merged->m_originY = kSymbolOrigin;
    // Frames 5 to 7 give 3. A last frame before the first gives a clip without frames, and the
    // loop below does not run.
    const int frames = std::max(0, last - first + 1);
    merged->InsertLayerAt(0, NewMergedLayer(*merged, LayerKind::Normal, "", frames));

    // Entries beyond the shortest of the three lists are ignored, which keeps every index below in
    // range.
    const size_t entries = std::min({instance.m_effects.size(), bundles.size(), keep.size()});
    // Ids from different bundles can be equal, so each effect that adds layers translates through
    // maps of its own.
    std::vector<CEffectIdRemap> own(entries, CEffectIdRemap(target));
    CEffectIdRemap shared(target);

    for (int f = first; f <= last; ++f) {
        // Frames are counted in three ways: f on the instance's timeline, position in the merged
        // clip, and local in the effect's clip. With first 5 and an effect starting at 8, f 9 is
        // position 5 and local frame 2.
        const int position = f - first + 1;
        CFrame& base = *merged->m_layers.front()->GetFrame(position);
        for (size_t i = 0; i < entries; ++i) {
            const EffectEntry& entry = instance.m_effects[i];
            const CTimeline* effect = bundles[i] ? bundles[i]->GetRootTimeline() : nullptr;
            if (f < entry.m_startFrame || f > entry.m_endFrame || !effect)
                continue;
            const bool baseWasEmpty = base.m_instances.empty();
            // A kept effect takes the frame's pieces out and builds the base anew from them. It
            // stays empty when no earlier effect has placed anything, which is how the first one
            // is recognised below.
            std::vector<std::unique_ptr<CInstance>> held;
            if (keep[i])
                held.swap(base.m_instances);
            // Found once, before this effect adds layers, so that all its layers count from the
            // same place.
            const size_t anchor = FindAnchor(*merged, *effect);
            const int local = f - entry.m_startFrame + 1; // the clip's first frame is the entry's start frame
            bool copied = false;
            for (size_t j = 0; j < effect->m_layers.size(); ++j) {
                const CLayer& layer = *effect->m_layers[j];
                const CFrame* source = layer.GetFrame(local);
                if (keep[i]) {
                    if (!source)
                        continue;
                    // The first kept effect supplies the pieces themselves: its top layer is
                    // copied as it stands.
                    if (held.empty() && j == 0) {
                        shared.CopyFrame(*bundles[i], *source, base, shared.m_importPending);
                        shared.m_importPending = false;
                    } else if (held.empty()) {
                        // Further layers of the first effect repeat pieces already on the base
                        // with that layer's transforms, paired by position. The number is fixed
                        // before the loop because the loop appends to the list it reads.
                        const size_t pairs = std::min(source->m_instances.size(), base.m_instances.size());
                        for (size_t k = 0; k < pairs; ++k) {
                            std::unique_ptr<CInstance> copy = base.m_instances[k]->Clone();
                            TakeTransform(*copy, *source->m_instances[k]);
                            base.m_instances.push_back(std::move(copy));
                        }
                    } else if (!source->m_instances.empty()) {
                        // Every layer adds a full set of the held pieces, so 3 pieces under an
                        // effect of 2 filled layers become 6. When the layer has fewer instances
                        // they are used in turn: 4 pieces and 2 instances take 0, 1, 0, 1.
                        for (size_t k = 0; k < held.size(); ++k) {
                            std::unique_ptr<CInstance> copy = CopyInto(*held[k], base);
                            const CInstance& by = *source->m_instances[k % source->m_instances.size()];
                            // Without pieces to measure against, each piece counts from where it is.
                            const CInstance& reference = symbols.empty() ? *held[k] : *symbols[k % symbols.size()];
                            CombineTransform(*copy, by, reference);
                            base.m_instances.push_back(std::move(copy));
                        }
                    }
                    continue;
                }
                // Content from an earlier kept effect wins over added layers. This leaves only the
                // layer loop and copied stays false, so the effects that follow still get their
                // turn on this frame.
                if (!baseWasEmpty)
                    break;
                // Each of the clip's layers keeps its own merged layer, whichever frames it has.
                const size_t at = anchor + 1 + j;
                // The index is at most one past the end, because j rises by one and each gap is
                // filled before a missing source frame can skip the rest. One insertion is
                // therefore enough.
                if (at >= merged->m_layers.size())
                    merged->InsertLayerAt(merged->m_layers.size(),
                                          NewMergedLayer(*merged, layer.m_kind, layer.m_name, frames));
                if (!source)
                    continue;
                CFrame& into = *merged->m_layers[at]->GetFrame(position);
                // The bundle comes in with the first frame copied from it; clearing the flag keeps
                // later frames from importing its symbols again.
                own[i].CopyFrame(*bundles[i], *source, into, own[i].m_importPending);
                own[i].m_importPending = false;
                copied = true;
            }
            // The first effect that has put layers on this frame ends it, and the entries after it
            // are passed over.
            if (copied)
                break;
        }
    }
    // Done once all layers are in. The target keeps its former root until the next line replaces
    // it.
    merged->RenumberLayers();
    target.SetRootTimeline(std::move(merged));
}
