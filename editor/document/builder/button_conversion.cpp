// Buttons of the movie builder: one SWF button per placed instance, since the instance carries the handler
// script that is compiled into the button. Frames 1 to 4 of the button timeline are the Up, Over, Down and
// Hit states; symbols on the Hit frame are flattened into the shapes, texts and buttons they hold.
#include "editor/document/builder/movie_builder.h"

#include "editor/document/swf_mapping/button_mapping.h"
#include "editor/document/swf_mapping/instance_mapping.h"
#include "model/movie_model.h"
#include "model/stage_corner.h"

#include <algorithm>

using SWFMovieData::ButtonRecord;
using SWFMovieData::CBtn;

namespace {

// Matrices below are all taken against this registration point, so placements on the button and
// inside nested symbols can be multiplied together.
constexpr double kSymbolOrigin = kSymbolRegistration;
// Loops over a layer stop at the first frame past this one, which relies on the frames lying in
// ascending order.
constexpr int32_t kLastStateFrame = 4;

// The kinds a hit area is searched into through their own timeline. Button is not among them, so a
// button on the Hit frame stays one record.
bool IsSymbolKind(int32_t kind) {
    return kind == ElementKind::Group || kind == ElementKind::MovieClip || kind == ElementKind::Graphic;
}

// L applied first, then P.
MatrixRecord Compose(const MatrixRecord& l, const MatrixRecord& p) {
    // Here x' = scaleX·x + rotateSkew1·y + translateX, and y' uses rotateSkew0 and scaleY. The
    // order matters: with l moving by 10 and p scaling by 2 and moving by 5, translateX is 2·10 +
    // 5 = 25, while the arguments swapped would give 15.
    MatrixRecord m;
    m.scaleX = p.scaleX * l.scaleX + p.rotateSkew1 * l.rotateSkew0;
    m.rotateSkew1 = p.scaleX * l.rotateSkew1 + p.rotateSkew1 * l.scaleY;
    m.rotateSkew0 = p.rotateSkew0 * l.scaleX + p.scaleY * l.rotateSkew0;
    m.scaleY = p.rotateSkew0 * l.rotateSkew1 + p.scaleY * l.scaleY;
    m.translateX = p.scaleX * l.translateX + p.rotateSkew1 * l.translateY + p.translateX;
    m.translateY = p.rotateSkew0 * l.translateX + p.scaleY * l.translateY + p.translateY;
    return m;
}

// A button record's colour transform: the instance's, the identity when its flag is clear.
ColorTransformRecord RecordColorTransform(const CInstance& instance) {
    return ToSwfColorTransform(instance).value_or(ColorTransformRecord{});
}

// The largest number of instances in any frame of the layer.
int LayerSize(const CLayer& layer) {
    // Frames past the Hit state count too, which can only widen the gap between two layers'
    // depths, never narrow it.
    int size = 0;
    for (const auto& frame : layer.m_frames)
        size = std::max(size, frame->CountInstances());
    return size;
}

// Callers pass only kinds accepted by IsSymbolKind, so the default case stands for MovieClip.
TimelineKind SymbolTimelineKind(int32_t elementKind) {
    switch (elementKind) {
    case ElementKind::Group:
        return TimelineKind::Group;
    case ElementKind::Graphic:
        return TimelineKind::Graphic;
    default:
        return TimelineKind::MovieClip;
    }
}

} // namespace

// The table is keyed by the instance, not by the library button, so two placements of one button
// become two symbols. 0 means not built yet (with create off) or no button timeline; a failure is
// not remembered, so the next call tries again.
int CMovieBuilder::SymbolIdForButton(CInstance* instance, bool create) {
    if (auto it = m_buttonTable.find(instance); it != m_buttonTable.end())
        return it->second;
    if (!create)
        return 0;
    auto button = BuildButton(instance);
    if (!button)
        return 0;
    // Building comes first, so symbols made for the button's states are appended before the button
    // that refers to them.
    const int swfId = AppendSymbol(std::move(button));
    m_buttonTable[instance] = swfId;
    return swfId;
}

// Works out depth bases and sounds first, since the records need both the bases and the knowledge
// of a Hit frame, then makes a record for each instance on the state frames and compiles the
// handlers last. Returns null when the instance names no button timeline.
std::unique_ptr<SWFMovieData::CBtn> CMovieBuilder::BuildButton(CInstance* instance) {
    CTimeline* timeline = m_movie->FindTimelineOfKind(TimelineKind::Button, instance->FirstElementId());
    if (!timeline)
        return nullptr;
    const OpenSymbol open(*this, *timeline);
    // CompileButtonHandlers finds the placing timeline one below the top of this stack, so the
    // button's timeline must stay pushed until that call is done.
    m_timelines.push_back(timeline);
    auto button = std::make_unique<CBtn>();

    // Depth bases: each layer stacks above every layer below it, the bottom one from 0.
    const size_t layerCount = timeline->m_layers.size();
    // Layer 0 is the topmost, so the sums run from the last layer upwards. Layers of sizes 2, 3
    // and 1 from top to bottom get the bases 4, 1 and 0.
    std::vector<int> bases(layerCount, 0);
    for (size_t i = layerCount; i-- > 1;)
        bases[i - 1] = bases[i] + LayerSize(*timeline->m_layers[i]);

    // One layer with a Hit frame changes the state flags of all layers, so every layer is looked
    // at before the first record is made.
    const bool hasHitFrame = AddButtonSounds(timeline, *button);
    for (size_t l = 0; l < layerCount; ++l) {
        const CLayer& layer = *timeline->m_layers[l];
        for (const auto& frame : layer.m_frames) {
            if (frame->m_frameNumber > kLastStateFrame)
                break;
            const uint8_t flags = ButtonStateFlags(layer, *frame, hasHitFrame);
            const int count = frame->CountInstances();
            for (int i = 0; i < count; ++i) {
                CInstance* shown = frame->m_instances[size_t(i)].get();
                ButtonRecord record;
                record.stateFlags = flags;
                record.characterId = uint16_t(SymbolIdForInstance(shown));
                // Instance 0 lies on top: with base 4 and three instances the depths are 7, 6 and
                // 5. They start at base + 1, so depth 0 is not given out.
                record.depth = uint16_t(bases[l] + (count - i));
                record.matrix = InstanceMatrix(*shown, kSymbolOrigin, kSymbolOrigin);
                record.colorTransform = RecordColorTransform(*shown);
                // An element missing from the movie shows nothing, as on the timelines.
                if (!record.characterId)
                    continue;
                // A graphic written as a shape is a piece itself.
                const SWFMovieData::CSymbol* built = m_result->m_property->m_symbols[record.characterId - 1u].get();
                // Symbol ids count from 1, hence the minus one in the look-up. The symbol as
                // written decides, because a graphic may come out as a shape or as something that
                // still has to be flattened.
                const bool piece = built && built->GetKind() == SWFMovieData::kShape;
                // A record goes in whole when it has no part in the hit state, or when its symbol
                // can be tested as it is.
                if (!(flags & ButtonRecord::kHitTest) || !IsSymbolKind(shown->FirstKind()) || piece) {
                    button->m_records.push_back(record);
                    continue;
                }
                // The player tests the hit area against shapes; a symbol there is replaced by its pieces.
                if (frame->m_frameNumber != kLastStateFrame) {
                    // A frame before the fourth gets here when it also stands for the hit state. A
                    // lone frame 1 still has to show for Up, Over and Down, so only its Hit bit
                    // passes to the pieces.
                    ButtonRecord visible = record;
                    visible.stateFlags &= uint8_t(~ButtonRecord::kHitTest);
                    button->m_records.push_back(visible);
                }
                std::vector<ButtonRecord> leaves;
                FlattenHitArea(shown, leaves, record.matrix);
                uint16_t depth = record.depth;
                // The pieces are listed top first, so they are numbered from the back: A, B, C at
                // record depth 5 become C 5, B 6, A 7.
                for (auto leaf = leaves.rbegin(); leaf != leaves.rend(); ++leaf) {
                    leaf->depth = depth++;
                    button->m_records.push_back(*leaf);
                }
            }
        }
    }

    CompileButtonHandlers(instance, button->m_actions);
    if (const CInstance* item = m_movie->FindLibraryItemOf(ElementKind::Button, timeline->m_id))
        ApplyLinkage(*button, *item->m_linkage);
    m_timelines.pop_back();
    return button;
}

uint8_t CMovieBuilder::ButtonStateFlags(const CLayer& layer, const CFrame& frame, bool hasHitFrame) {
    // Compared by address, so the frame passed in must be the layer's own object, not a copy.
    const bool lastOfLayer = !layer.m_frames.empty() && layer.m_frames.back().get() == &frame;
    // Without a Hit frame the last frame of a layer stands for its state and every later one.
    return ToSwfButtonStates(frame.m_frameNumber, !hasHitFrame && lastOfLayer);
}

// One pass fills the transition sounds and finds out whether any layer has a fourth frame. That
// frame counts even when it carries no sound.
bool CMovieBuilder::AddButtonSounds(CTimeline* timeline, SWFMovieData::CBtn& button) {
    bool hasHitFrame = false;
    for (const auto& layer : timeline->m_layers) {
        for (const auto& frame : layer->m_frames) {
            const int32_t n = frame->m_frameNumber;
            if (n > kLastStateFrame)
                break;
            if (n == kLastStateFrame)
                hasHitFrame = true;
            // A frame number below 1 would index before the first sound entry.
            if (n < 1)
                continue;
            const CFrameSound& sound = frame->m_sound;
            if (sound.m_soundId <= 0 || !IsButtonSoundSync(sound.m_syncMode))
                continue;
            // Frame n plays on the n-th transition of DefineButtonSound; an earlier layer's sound stays.
            SWFMovieData::SoundInfo& entry = button.m_sounds[size_t(n - 1)];
            if (entry.soundIndex)
                continue;
            // When the sound yields no symbol the index stays 0, which leaves the entry open to a
            // lower layer's sound.
            entry.soundIndex = uint16_t(SymbolIdForSound(sound.m_soundId, true));
            if (entry.soundIndex)
                entry.noMultiple = ToSwfNoMultiple(sound.m_syncMode);
        }
    }
    return hasHitFrame;
}

// Goes down through nested symbols, multiplying the matrices on the way, and adds a record for
// each piece found. Records come top layer first and without a depth; BuildButton relies on that
// order when it numbers them. The instance must be of a kind IsSymbolKind accepts.
void CMovieBuilder::FlattenHitArea(CInstance* instance, std::vector<SWFMovieData::ButtonRecord>& records,
                                   const MatrixRecord& parent) {
    const CTimeline* timeline =
        m_movie->FindTimelineOfKind(SymbolTimelineKind(instance->FirstKind()), instance->FirstElementId());
    if (!timeline)
        return;
    for (const auto& layer : timeline->m_layers) {
        // Mask and masked layers both add their pieces in full; no clipping is worked out for the
        // hit area.
        if (layer->m_kind != LayerKind::Normal && layer->m_kind != LayerKind::Guided &&
            layer->m_kind != LayerKind::Mask && layer->m_kind != LayerKind::Masked)
            continue;
        if (layer->m_frames.empty())
            continue;
        // Only the first frame of each layer is read, so an animated symbol gives the hit area of
        // its opening picture.
        for (const auto& inner : layer->m_frames.front()->m_instances) {
            const MatrixRecord matrix = Compose(InstanceMatrix(*inner, kSymbolOrigin, kSymbolOrigin), parent);
            const int32_t kind = inner->FirstKind();
            const CTimeline* graphic =
                kind == ElementKind::Graphic ? m_movie->FindTimelineOfKind(TimelineKind::Graphic, inner->FirstElementId())
                                             : nullptr;
            // Decided before any symbol is made, so a graphic that will be taken apart is not
            // itself added to the movie here.
            const bool asShape = graphic && !PlainShapesOf(*graphic, nullptr).empty();
            if (IsSymbolKind(kind) && !asShape) {
                FlattenHitArea(inner.get(), records, matrix);
                continue;
            }
            int character = 0;
            if (asShape)
                character = SymbolIdForGraphic(inner->FirstElementId(), true);
            else if (kind == ElementKind::Shape)
                character = SymbolIdForShape(inner->FirstElementId(), true);
            else if (kind == ElementKind::Button)
                character = SymbolIdForButton(inner.get(), true);
            else if (kind == ElementKind::Text)
                character = SymbolIdForText(inner->FirstElementId(), true);
            // Other kinds have no character of their own to test against.
            if (!character)
                continue;
            ButtonRecord leaf;
            // The states that can be seen are covered by the record BuildButton made for the
            // symbol as a whole.
            leaf.stateFlags = ButtonRecord::kHitTest;
            leaf.characterId = uint16_t(character);
            leaf.matrix = matrix;
            leaf.colorTransform = RecordColorTransform(*inner);
            records.push_back(leaf);
        }
    }
}

// Other kinds are looked up by element id, but a button needs the instance itself because its
// handlers belong to the placement. An unlisted kind gives 0, which BuildButton takes as nothing
// to show.
int CMovieBuilder::SymbolIdForInstance(CInstance* instance) {
    const int32_t id = instance->FirstElementId();
    switch (instance->FirstKind()) {
    case ElementKind::Shape:
        return SymbolIdForShape(id, true);
    case ElementKind::Group:
        return SymbolIdForGroup(id, true);
    case ElementKind::Button:
        return SymbolIdForButton(instance, true);
    case ElementKind::MovieClip:
        return SymbolIdForMovieClip(id, true);
    case ElementKind::Text:
        return SymbolIdForText(id, true);
    case ElementKind::Graphic:
        return SymbolIdForGraphic(id, true);
    default:
        return 0;
    }
}
