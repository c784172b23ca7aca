/*
 * Turns one placed instance and an effect entry into an animated movie clip and makes that clip
 * the bundle's root timeline. The constructor copies the entry's switches, and ReadSettings adds
 * the values of the category's settings file, so it belongs before a build. BuildEffect picks a
 * recipe by category and effect id, while BuildEffectAlongPath moves the object along a shape;
 * both work on a normalized clone and end in Finish. During a build m_clip points at the
 * unfinished clip, which the build method owns, so helpers that use m_clip work only in that time.
 */
#include "effects/effects/effect_builder.h"

#include "effects/effects/effects_strings.h"
#include "effects/effects/piece_order.h"
#include "model/current_movie.h"
#include "model/frame.h"
#include "model/symbol_bundle.h"

#include <algorithm>

namespace {

// Takes 64 bits so that products such as the scaled interval can be limited before they are
// narrowed to int. Negative values become 0.
int ClampFrames(int64_t value) {
    return int(std::clamp<int64_t>(value, 0, kMaxEffectFrames));
}

std::string NumberedKey(std::string_view pattern, int k) {
    return std::string(pattern) + std::to_string(k);
}

} // namespace

CEffectBuilder::CEffectBuilder(CMovieModel* movie, CSymbolBundle* bundle, CEffectInf* info,
                               std::filesystem::path effectFolder)
    : CTemplateBuilder(movie), m_bundle(bundle), m_info(info), m_folder(std::move(effectFolder)) {
    // The entry's own text and motion options drive the builder's switches.
    m_loop = m_info->m_loop;
    // The entry itself is also read again later through m_info, so it has to outlive the builder.
    m_breakApart = m_info->m_breakApart;
    m_border = m_info->m_addBorder;
    m_borderWidth = m_info->m_borderWidth;
    m_borderColour = uint32_t(m_info->m_borderColour);
    m_customFill = m_info->m_customFill;
    m_fillKind = m_info->m_fillType;
    m_fillColour = uint32_t(m_info->m_fillColour);
    m_gradientAngle = m_info->m_gradientAngle;
    if (m_info->m_fillGradient) {
        const CGradient& g = *m_info->m_fillGradient;
        // Copies only the stops in use, not the whole stop array.
        m_gradientStops.assign(g.m_stops.begin(), g.m_stops.begin() + g.UsedStops());
    }
}

bool CEffectBuilder::Is(int category, int effect) const {
    return m_info->m_category == category && m_info->m_effectId == effect;
}

// 0 means that no length was requested, and a negative count ends up the same. BuildEffect then
// keeps the file's count, and BuildEffectAlongPath uses 20.
int CEffectBuilder::RequestedFrames() const {
    return ClampFrames(m_info->m_frameCount);
}

void CEffectBuilder::ReadSettings() {
    using namespace EffectStrings;
    const EffectIniFile file(CategoryFilePath(m_folder, m_info->m_category));
    const std::string section = std::to_string(m_info->m_effectId);
    const int fileCount = file.Int(section, kFileCount);
    // Reads at most two names, whatever count the file gives; a count of zero or less reads none.
    for (int k = 0; k < std::min(fileCount, 2); ++k)
        m_fileNames[k] = file.String(section, NumberedKey(kFileNamePattern, k));
    m_frames = ClampFrames(file.Int(section, kEffectCount));
    // The entry's interval scales the file's in tenths: a file value of 5 with an entry value of
    // 20 gives 10, and an entry value of 10 leaves it unchanged. Multiplying before dividing keeps
    // the fraction: 5 with 15 gives 7.
    m_interval = ClampFrames(int64_t(file.Int(section, kInterval)) * m_info->m_interval / 10);
    m_proportional = file.Int(section, kProportFlag) == 1;
    if (file.Int(section, kRadiusFlag) != 0)
        m_fileRadius = file.Int(section, kRadius);

    // Comes before the fields below are read, so they are taken as this call leaves them.
    m_info->ApplyIniDefaults(m_folder);

    m_pieceOrder = m_info->m_pieceOrder;
    // Each field from here on has one value that leaves its override unset: 101 for the scales,
    // 2881 for the moves, 181 for the skews and -1 for the radius. A scale of 100 or a move of 0
    // is therefore a real override.
    if (m_info->m_scaleX != 101)
        m_overrideScaleX = m_info->m_scaleX;
    if (m_info->m_scaleY != 101)
        m_overrideScaleY = m_info->m_scaleY;
    if (m_info->m_moveX != 2881)
        m_overrideMoveX = m_info->m_moveX;
    if (m_info->m_moveY != 2881)
        m_overrideMoveY = m_info->m_moveY;
    if (m_info->m_skewXAngle != 181)
        m_overrideSkewX = m_info->m_skewXAngle;
    if (m_info->m_skewYAngle != 181)
        m_overrideSkewY = m_info->m_skewYAngle;
    if (m_info->m_radius != -1)
        m_overrideRadius = m_info->m_radius;
}

// ---- The clip and its frames ----

std::unique_ptr<CTimeline> CEffectBuilder::NewEffectTimeline() const {
    auto clip = std::make_unique<CTimeline>();
    clip->m_kind = TimelineKind::MovieClip;
    clip->m_originX = clip->m_originY = 2000.0;
    clip->m_registrationX = clip->m_registrationY = 2000.0;
    // The clip starts with one layer because the build methods and Finish use m_layers.front()
    // without a check.
    AppendLayer(*clip, LayerKind::Normal);
    return clip;
}

CLayer* CEffectBuilder::AppendLayer(CTimeline& timeline, LayerKind kind) const {
    auto layer = std::make_unique<CLayer>();
    layer->m_id = timeline.m_nextLayerId++;
    layer->m_timelineId = timeline.m_id;
    layer->m_kind = kind;
    // A masked layer is tied to the front layer, so the mask has to be the first one in the
    // timeline.
    if (kind == LayerKind::Masked && !timeline.m_layers.empty())
        layer->m_maskId = timeline.m_layers.front()->m_id;
    return timeline.InsertLayerAt(timeline.m_layers.size(), std::move(layer));
}

// The layer owns the frame through a smart pointer, so the returned pointer stays good while more
// frames are added.
CFrame* CEffectBuilder::NewEffectFrame(CLayer& layer) const {
    auto frame = std::make_unique<CFrame>();
    frame->m_keyWord = 1;
    frame->m_frameNumber = layer.m_nextFrameNumber++;
    frame->m_layerId = layer.m_id;
    layer.m_frames.push_back(std::move(frame));
    return layer.m_frames.back().get();
}

void CEffectBuilder::PlaceInstance(CFrame& frame, std::unique_ptr<CInstance> instance) const {
    // At the head of the frame's chain, as placing in a frame does; the instance keeps the library name it
    // carries (bundle items have none in the movie).
    instance->m_instanceId = NewObjectId(GetMovie());
    instance->m_frameNumber = frame.m_frameNumber;
    instance->m_layerId = frame.m_layerId;
    // Each new instance goes in front of the earlier ones: pieces placed as 0, 1, 2 end up as 2,
    // 1, 0.
    frame.m_instances.insert(frame.m_instances.begin(), std::move(instance));
}

void CEffectBuilder::FillLayerWithCopies(CLayer& layer, const CInstance& instance, int n) const {
    for (int k = 0; k < n; ++k)
        PlaceInstance(*NewEffectFrame(layer), instance.Clone());
}

// Uses up the list: each state moves into a frame of its own, and the emptied pointers are then
// cleared away.
void CEffectBuilder::FillLayerFromStates(CLayer& layer, InstanceList& states) const {
    for (auto& state : states)
        PlaceInstance(*NewEffectFrame(layer), std::move(state));
    states.clear();
}

int32_t CEffectBuilder::AddAuxiliaryClip(std::unique_ptr<CTimeline> clip) {
    CTimeline* raw = clip.get();
    const int32_t id = m_bundle->AddTimeline(clip);
    // The layers took their timeline id when they were appended, before AddTimeline returned the
    // final one, so they are updated here.
    for (auto& layer : raw->m_layers)
        layer->m_timelineId = id;
    return id;
}

std::unique_ptr<CInstance> CEffectBuilder::NewClipInstance(int32_t clipId, double x, double y) const {
    auto instance = std::make_unique<CInstance>();
    instance->m_refs.emplace_back(ElementKind::MovieClip, clipId);
    instance->m_positionX = x;
    instance->m_positionY = y;
    instance->m_originX = instance->m_originY = 2000.0;
    instance->m_transformKind = 1;
    instance->m_colourOn = 1;
    RefreshCorners(*instance);
    return instance;
}

// Turns the clip's existing first layer into the mask and adds the masked layers behind it.
// Returns the first masked layer, or null when none was asked for.
CLayer* CEffectBuilder::MakeMaskLayers(int maskedLayers) {
    m_clip->m_layers.front()->m_kind = LayerKind::Mask;
    CLayer* first = nullptr;
    for (int k = 0; k < maskedLayers; ++k) {
        CLayer* layer = AppendLayer(*m_clip, LayerKind::Masked);
        if (!first)
            first = layer;
    }
    return first;
}

// Keeps steps times interval within kMaxEffectFrames. The division rounds down, so the product
// cannot exceed the limit; zero or fewer steps skip it and return the interval as it is.
int CEffectBuilder::CappedInterval(int steps) const {
    if (steps <= 0)
        return m_interval;
    return std::min(m_interval, kMaxEffectFrames / steps);
}

void CEffectBuilder::Finish(std::unique_ptr<CTimeline> clip) {
    CLayer& first = *clip->m_layers.front();
    // Without looping, the last frame of the first layer gets the stop script. Other layers get
    // none, so the first one decides where the clip stops.
    if (!m_loop && !first.m_frames.empty())
        first.m_frames.back()->m_script = std::string(EffectStrings::kStopScript);
    // Cleared before the clip is handed over, so no pointer to it stays behind in the builder.
    m_clip = nullptr;
    m_bundle->SetRootTimeline(std::move(clip));
}

// ---- Builds ----

bool CEffectBuilder::IsWholeObjectRecipe() const {
    // These animate masks or copies of the whole object; pieces would only shorten their frames.
    switch (m_info->m_category) {
    // These ids are the ones whose recipes BuildFrames calls without pieces. A recipe that gains
    // or loses that argument has to be changed here too.
    case CEffectInf::Entrance:
        return m_info->m_effectId == 13 || (m_info->m_effectId >= 15 && m_info->m_effectId <= 18);
    case CEffectInf::Showing:
        return m_info->m_effectId >= 14 && m_info->m_effectId <= 17;
    case CEffectInf::Exit:
        return m_info->m_effectId >= 12 && m_info->m_effectId <= 15;
    }
    return false;
}

int CEffectBuilder::BuildEffect(const CInstance& instance) {
    auto clip = NewEffectTimeline();
    m_clip = clip.get();
    CLayer& layer = *clip->m_layers.front();
    std::unique_ptr<CInstance> subject = instance.Clone();
    NormalizeInstance(*subject);

    const int requested = RequestedFrames();
    // A requested length replaces the one from the file, except for Entrance 13, which keeps the
    // file's.
    if (requested != 0 && !Is(CEffectInf::Entrance, 13))
        m_frames = requested;

    // Stays -1 when no recipe ran, for an unsupported kind or an object that gave no pieces. The
    // clip is still finished, without frames, and m_frames is returned.
    int built = -1;
    switch (subject->FirstKind()) {
    case ElementKind::Group:
    case ElementKind::Text:
        if (IsWholeObjectRecipe() || !m_breakApart) {
            built = BuildFrames(layer, *subject, nullptr);
        } else {
            InstanceList pieces;
            BreakApart(*subject, pieces);
            OrderPieces(pieces, m_pieceOrder);
            if (!pieces.empty()) {
                // Comes before the build because staggered pieces need more frames than one piece
                // does, and the request covers them all.
                FitPieceFrames(int(pieces.size()), requested);
                built = BuildFrames(layer, *subject, &pieces);
            }
        }
        break;
    case ElementKind::Shape:
    case ElementKind::Button:
    case ElementKind::MovieClip:
    case ElementKind::Graphic:
        built = BuildFrames(layer, *subject, nullptr);
        break;
    default:
        break;
    }
    subject.reset();
    Finish(std::move(clip));
    return built >= 0 ? built : m_frames;
}

// Splits the requested total between the length of one piece's animation and the delay between
// piece starts. With 50 frames, 6 pieces and an interval of 4, the 5 delays take 20 and each piece
// gets 30, so the last one starts after 20 and ends at 50.
void CEffectBuilder::FitPieceFrames(int pieceCount, int requested) {
    if (requested == 0 || pieceCount < 1)
        return;
    const int64_t steps = pieceCount - 1;
    int64_t frames = m_frames, interval = m_interval;
    if (Is(CEffectInf::Showing, 13)) {
        // Leaves at least one frame after the delays: 20 frames, 6 pieces and an interval of 5
        // would need 26, so the interval becomes 19 / 5 = 3 and 5 frames remain.
        if (steps > 0 && interval * steps + 1 > frames)
            interval = (frames - 1) / steps;
        frames -= steps * interval;
    } else if (Is(CEffectInf::Entrance, 7)) {
        // Only the interval changes here, not m_frames: a request of 60 with 5 pieces gives 60 / 6
        // = 10.
        interval = requested / (pieceCount + 1);
    } else if (frames - steps * interval >= m_minimumPieceFrames) {
        frames -= steps * interval;
    } else if (steps > 0) {
        // The delays would leave less than the minimum, so they shrink instead. With a minimum of
        // 10, 50 frames, 6 pieces and an interval of 9, the interval becomes 40 / 5 = 8 and 10
        // frames remain.
        interval = (frames - m_minimumPieceFrames) / steps;
        frames -= steps * interval;
    }
    // A request below the minimum makes the interval above zero or negative; the clamp turns a
    // negative one into 0, so the pieces start together.
    m_interval = ClampFrames(interval);
    m_frames = ClampFrames(frames);
}

int CEffectBuilder::BuildEffectAlongPath(const CInstance& instance, const CShapeElement& path) {
    auto clip = NewEffectTimeline();
    m_clip = clip.get();
    CLayer& layer = *clip->m_layers.front();
    std::unique_ptr<CInstance> subject = instance.Clone();
    NormalizeInstance(*subject);
    int n = RequestedFrames();
    if (n == 0)
        n = 20;

    // The subject's positions along the path, as a chain of n states that differ in position only.
    auto chain = [&] {
        InstanceList states;
        states.push_back(subject->Clone());
        // With n = 1 the chain is the start state alone.
        if (n >= 2) {
            std::unique_ptr<CInstance> end = subject->Clone();
            InstanceList between = TweenStates(*subject, *end, n, m_tween, &path, false);
            for (auto& s : between)
                states.push_back(std::move(s));
            states.push_back(std::move(end));
        }
        return states;
    };

    const int kind = subject->FirstKind();
    if ((kind == ElementKind::Group || kind == ElementKind::Text) && m_breakApart) {
        InstanceList pieces;
        BreakApart(*subject, pieces);
        OrderPieces(pieces, m_pieceOrder);
        if (!pieces.empty()) {
            InstanceList states = chain();
            for (auto& state : states) {
                // Leaves only the change against the subject, which is then added to a copy of
                // each piece. If the subject is at x 100 and the state at 130, a piece at 110 goes
                // to 140, so the pieces keep their places relative to each other.
                SubtractInstanceTransform(*state, *subject);
                CFrame* frame = NewEffectFrame(layer);
                for (const auto& piece : pieces) {
                    std::unique_ptr<CInstance> copy = piece->Clone();
                    AddInstanceTransform(*copy, *state);
                    PlaceInstance(*frame, std::move(copy));
                }
            }
        }
    } else if (kind >= ElementKind::Shape && kind <= ElementKind::Graphic && kind != ElementKind::Sound &&
               kind != ElementKind::Image) {
        InstanceList states = chain();
        FillLayerFromStates(layer, states);
    }
    subject.reset();
    Finish(std::move(clip));
    // The length that was asked for or the default, even when the object gave nothing to place.
    return n;
}

int CEffectBuilder::BuildFrames(CLayer& layer, const CInstance& subject, InstanceList* pieces) {
    // With 9 pieces there are 8 delays, so the last start stays within kMaxEffectFrames.
    if (pieces && pieces->size() > 1)
        m_interval = CappedInterval(int(pieces->size()) - 1);
    const int id = m_info->m_effectId;
    switch (m_info->m_category) {
    case CEffectInf::Entrance:
        switch (id) {
        case 6:
        case 8:
        case 9:
        case 10:
            return BuildMirroredPair(layer, subject, pieces);
        case 7:
            return BuildTypewriter(layer, subject, pieces);
        case 13:
            return BuildDotReveal(layer, subject);
        case 15:
            // The last argument separates the directions: Exit 12 to 15 run the same four recipes
            // with true.
            return BuildBlinds(layer, subject, false);
        case 16:
            return BuildIris(layer, subject, false);
        case 17:
            return BuildStripWipe(layer, subject, false);
        case 18:
            return BuildBoardScript(layer, subject, false);
        }
        // Ids without a case of their own use the default recipe, here and in the other two
        // categories.
        return BuildDefault(layer, subject, pieces);
    case CEffectInf::Showing:
        switch (id) {
        case 3:
            return BuildOrbit(layer, subject, pieces, false);
        case 4:
        case 12:
        case 18:
            return BuildMirroredPair(layer, subject, pieces);
        case 5:
        case 8:
            return BuildTwoFileSequence(layer, subject, pieces);
        case 11:
            return BuildOrbit(layer, subject, pieces, true);
        case 13:
            return BuildCarousel(layer, subject, pieces);
        case 14:
            return BuildEcho(layer, subject);
        case 15:
            return BuildPassWipe(layer, subject);
        case 16:
            return BuildShine(layer, subject);
        case 17:
            return BuildRainbowSweep(layer, subject);
        }
        return BuildDefault(layer, subject, pieces);
    case CEffectInf::Exit:
        switch (id) {
        case 5:
        case 9:
            return BuildMirroredPair(layer, subject, pieces);
        case 12:
            return BuildBlinds(layer, subject, true);
        case 13:
            return BuildIris(layer, subject, true);
        case 14:
            return BuildStripWipe(layer, subject, true);
        case 15:
            return BuildBoardScript(layer, subject, true);
        }
        return BuildDefault(layer, subject, pieces);
    }
    // An unknown category builds nothing. BuildEffect passes this 0 on, since only a negative
    // result makes it return m_frames.
    return 0;
}
