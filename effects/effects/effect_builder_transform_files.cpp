// The recipes built from transform files: states from the keyframe sections of a file, their frame
// layouts for a whole object or for staggered pieces, and the default, mirrored, two-file, orbit and
// carousel recipes.
#include "effects/effects/effect_builder.h"

#include "effects/effects/effects_strings.h"
#include "model/frame.h"
#include "model/symbol_bundle.h"

#include <algorithm>
#include <cmath>

namespace {

// Transform sections read of one file, at most: enough for any keyframe sequence, and a bound on what a
// damaged file can make the engine do.
constexpr int kMaxTransforms = 1000;

// Section numbers start at 0, as the loops over the transforms do.
std::string TransformSection(int i) {
    return std::string(EffectStrings::kTransformSectionPattern) + std::to_string(i);
}

// An absent or negative count becomes 0, so the loops over the sections simply do not run.
int TransformCount(const EffectIniFile& file) {
    return std::clamp(file.Int(EffectStrings::kInitializeSection, EffectStrings::kTransformCount), 0, kMaxTransforms);
}

// Erases from the front, so the state a file ends on survives: with 12 states and a keep of 10,
// the first two go. A negative keep counts as 0.
void DropSurplus(InstanceList& states, int keep) {
    const size_t kept = size_t(std::max(keep, 0));
    if (states.size() > kept)
        states.erase(states.begin(), states.begin() + ptrdiff_t(states.size() - kept));
}

// Works on a clone, so the piece in the list keeps its own values. The callers run the transforms
// on this base and later subtract it from the states, which leaves pure changes that fit every
// piece.
std::unique_ptr<CInstance> PieceBase(const CInstance& piece) {
    std::unique_ptr<CInstance> base = piece.Clone();
    base->m_transformKind = 1;
    base->m_colourOn = 1;
    return base;
}

} // namespace

// Only the lowest bit of the index counts, so the slot is 0 or 1 for any input. The reader is
// created at the first request and reused for later sections.
const EffectIniFile& CEffectBuilder::TransformFile(int file) {
    auto& slot = m_transformFiles[file & 1];
    if (!slot)
        slot.emplace(EffectFilePath(m_folder, m_fileNames[file & 1]));
    return *slot;
}

// Appends one length per section to m_segmentFrames without clearing it. The order of calls
// therefore decides which entries belong to which file, and BuildTransformSegment relies on that
// order.
int CEffectBuilder::CountTransformFrames(int fileIndex) {
    const EffectIniFile& file = TransformFile(fileIndex);
    const int count = TransformCount(file);
    int64_t sum = 0;
    for (int i = 0; i < count; ++i) {
        const int percent = file.Int(TransformSection(i), EffectStrings::kPercent);
        // Rounds to the nearest frame: 33 percent of 30 frames gives 9.9 + 0.5, cut to 10. The
        // product is formed as a double, so a huge percentage cannot overflow before the clamp,
        // and a negative one ends as 0.
        const double share = percent * double(m_frames) * 0.01 + 0.5;
        const int frames = int(std::clamp(std::trunc(share), 0.0, double(kMaxEffectFrames)));
        m_segmentFrames.push_back(frames);
        sum += frames;
    }
    return count < 1 ? 0 : int(std::min<int64_t>(sum, INT32_MAX));
}

// Puts the rounding difference into the last segment: three sections of 33 percent over 20 frames
// give 7 each, 21 in all, so the last becomes 6. The sum must cover all entries in the list. As a
// length stops at 0, the total can still exceed m_frames; the layout then drops the surplus.
void CEffectBuilder::AdjustLastSegment(int sum) {
    // A file without transforms leaves nothing to adjust: its single state is held over the frames.
    if (sum == m_frames || m_segmentFrames.empty())
        return;
    int& last = m_segmentFrames.back();
    last = int(std::clamp<int64_t>(int64_t(last) + m_frames - sum, 0, kMaxEffectFrames));
}

// Overwrites m_section field by field, so an absent key resets its field to 0 and nothing carries
// over from the section before. The last section read stays in m_section, and SpreadMirroredPair
// takes its scale from there.
void CEffectBuilder::ReadTransformKeys(const EffectIniFile& file, std::string_view section) {
    using namespace EffectStrings;
    SectionTransform& t = m_section;
    t.scaleX = file.Real(section, kScaleX);
    t.scaleY = file.Real(section, kScaleY);
    t.translateX = file.Real(section, kTranslateX);
    t.translateY = file.Real(section, kTranslateY);
    t.rotationSkew0 = file.Real(section, kRotationSkew0);
    t.rotationSkew1 = file.Real(section, kRotationSkew1);
    t.skewXAngle = file.Real(section, kSkewXAngle);
    t.skewYAngle = file.Real(section, kSkewYAngle);
    for (int k = 0; k < 4; ++k) {
        t.colorMultiply[k] = file.Int(section, kColorMultiply[k]);
        t.colorAdding[k] = file.Int(section, kColorAdding[k]);
    }
    t.percent = file.Int(section, kPercent);
}

// Only a key whose flag is set changes m_tween. Without the flag, the easing and rotation of an
// earlier section stay in force, unlike the transform keys, which are replaced each time.
void CEffectBuilder::ReadEaseKeys(const EffectIniFile& file, std::string_view section) {
    using namespace EffectStrings;
    if (file.Flag(section, kMoveEase))
        m_tween.moveEase = file.Int(section, kMoveEase);
    if (file.Flag(section, kScaleEase))
        m_tween.scaleEase = file.Int(section, kScaleEase);
    if (file.Flag(section, kRotateType))
        m_tween.rotateType = file.Int(section, kRotateType);
    if (file.Flag(section, kRotateTimes))
        m_tween.rotateTimes = file.Int(section, kRotateTimes);
}

namespace {

// Index k pairs the file's colour keys with red, green, blue and alpha in that order. The values
// add to what the state already has and stop at the integer limits instead of wrapping.
void AddColours(CInstance& s, const SectionTransform& t) {
    int32_t* multipliers[4] = {&s.m_colour.Edit().m_redMultiply, &s.m_colour.Edit().m_greenMultiply,
                               &s.m_colour.Edit().m_blueMultiply, &s.m_colour.Edit().m_alphaMultiply};
    int32_t* offsets[4] = {&s.m_colour.Edit().m_redAdd, &s.m_colour.Edit().m_greenAdd, &s.m_colour.Edit().m_blueAdd,
                           &s.m_colour.Edit().m_alphaAdd};
    for (int k = 0; k < 4; ++k) {
        *multipliers[k] = SaturatingAdd(*multipliers[k], t.colorMultiply[k]);
        *offsets[k] = SaturatingAdd(*offsets[k], t.colorAdding[k]);
    }
}

} // namespace

// Changes the state in place by whatever m_section holds, so ReadTransformKeys must have run for
// the wanted section first.
void CEffectBuilder::ApplyTransform(CInstance& state) const {
    AdjustTransform(state, m_section.scaleX, m_section.scaleY, 0, 0);
    AdjustTransform(state, 0, 0, m_section.skewXAngle, m_section.skewYAngle);
    state.m_positionX += m_section.translateX;
    state.m_positionY += m_section.translateY;
    AddColours(state, m_section);
}

// Each override stands alone: one that is set replaces its value from the file, and the others
// fall back to m_section. Colours come from the file in either case.
void CEffectBuilder::ApplyTransformWithOverrides(CInstance& state) const {
    // A scale override is a percentage while the file gives a factor, so 150 becomes 1.5. Moves
    // and skews need no such conversion.
    const double scaleX = m_overrideScaleX ? *m_overrideScaleX / 100 : m_section.scaleX;
    const double scaleY = m_overrideScaleY ? *m_overrideScaleY / 100 : m_section.scaleY;
    AdjustTransform(state, scaleX, 0, 0, 0);
    AdjustTransform(state, 0, scaleY, 0, 0);
    state.m_positionX += m_overrideMoveX ? *m_overrideMoveX : m_section.translateX;
    state.m_positionY += m_overrideMoveY ? *m_overrideMoveY : m_section.translateY;
    AdjustTransform(state, 0, 0, m_overrideSkewX ? *m_overrideSkewX : m_section.skewXAngle, 0);
    AdjustTransform(state, 0, 0, 0, m_overrideSkewY ? *m_overrideSkewY : m_section.skewYAngle);
    AddColours(state, m_section);
}

// Appends the states of one file to the list: the base changed by the initialize section, then the
// segments in order. listPosition is the index in m_segmentFrames where this file's lengths begin,
// 0 for a file that was counted first.
int CEffectBuilder::RunTransformFile(InstanceList& states, const CInstance& base, int fileIndex, int listPosition) {
    using namespace EffectStrings;
    const EffectIniFile& file = TransformFile(fileIndex);
    ReadTransformKeys(file, kInitializeSection);
    std::unique_ptr<CInstance> current = base.Clone();
    if (file.Int(kInitializeSection, kInterfaceFlag) == 1)
        ApplyTransformWithOverrides(*current);
    else
        ApplyTransform(*current);
    const int count = TransformCount(file);
    for (int i = 0; i < count; ++i)
        BuildTransformSegment(states, current, base, fileIndex, i, listPosition);
    // Each segment pushes only its start and the states between, so the final target is still held
    // here. Without sections this is the single state of the file.
    states.push_back(std::move(current));
    return count;
}

// Takes over current, pushes it and leaves the segment's target in its place, so the next index
// starts where this one ended. The calls must therefore come in index order.
void CEffectBuilder::BuildTransformSegment(InstanceList& states, std::unique_ptr<CInstance>& current,
                                           const CInstance& base, int fileIndex, int index, int listPosition) {
    using namespace EffectStrings;
    const EffectIniFile& file = TransformFile(fileIndex);
    const std::string section = TransformSection(index);
    ReadTransformKeys(file, section);
    // With the original flag the target is built from the base, otherwise on top of the state
    // reached so far. Two sections that each move by 10 end at 20 when they accumulate, but at 10
    // if the second carries the flag.
    std::unique_ptr<CInstance> target = file.Int(section, kOriginalFlag) == 1 ? base.Clone() : current->Clone();
    if (file.Int(section, kInterfaceFlag) == 1) {
        ApplyTransformWithOverrides(*target);
        // Here 101, 1 and -1 are the settings that change nothing, so m_tween keeps what an
        // earlier section gave it.
        if (m_info->m_moveEase != 101)
            m_tween.moveEase = m_info->m_moveEase;
        if (m_info->m_scaleEase != 101)
            m_tween.scaleEase = m_info->m_scaleEase;
        if (m_info->m_rotateType != 1)
            m_tween.rotateType = m_info->m_rotateType;
        if (m_info->m_rotateTimes != -1)
            m_tween.rotateTimes = m_info->m_rotateTimes;
    } else {
        ApplyTransform(*target);
        ReadEaseKeys(file, section);
    }
    // A section beyond the counted lengths gets 0 frames instead of reading past the list.
    const size_t slot = size_t(listPosition) + size_t(index);
    int n = slot < m_segmentFrames.size() ? m_segmentFrames[slot] : 0;
    // From the second segment on, the start is also the end of the segment before, and the count
    // passed to the tween is one higher.
    if (index > 0)
        ++n;
    InstanceList between = TweenStates(*current, *target, n, m_tween, m_path, m_proportional);
    // The tween reads *current, so the move has to come after it. The pointer is null until the
    // target replaces it below.
    states.push_back(std::move(current));
    for (auto& s : between)
        states.push_back(std::move(s));
    current = std::move(target);
}

// ---- Frame layouts ----

int CEffectBuilder::LayFrames(CLayer& layer, InstanceList& states) {
    // Lays m_frames frames whenever there is at least one state, and uses the list up in doing so.
    DropSurplus(states, m_frames);
    if (states.empty())
        return 0;
    const bool rotationOnly = Is(CEffectInf::Showing, 3);
    // A file that yields fewer states than frames holds its last state.
    const std::unique_ptr<CInstance> last = states.back()->Clone();
    // The states are moved out one by one, which is why the held state was cloned beforehand: the
    // list's last entry may be null by the time it is needed.
    for (int t = 0; t < m_frames; ++t) {
        std::unique_ptr<CInstance> state = size_t(t) < states.size() ? std::move(states[size_t(t)]) : last->Clone();
        // Keeps nothing of the matrix but its angle: the angle is read first, the matrix is reset
        // to the identity, and equal skews then turn it back as a plain rotation.
        if (rotationOnly) {
            const double angle = XColumnAngleDegrees(*state);
            state->m_scaleX = state->m_scaleY = 1.0;
            state->m_a = state->m_d = 1.0;
            state->m_b = state->m_c = 0.0;
            RefreshCorners(*state);
            AdjustTransform(*state, 0, 0, angle, angle);
        }
        PlaceInstance(*NewEffectFrame(layer), std::move(state));
    }
    // The entries used above are null now, so the caller gets an empty list instead.
    states.clear();
    return m_frames;
}

// Adds the same run of deltas to each piece, shifted by the interval from one piece to the next.
// The pieces are cloned for each frame and stay unchanged.
int CEffectBuilder::LayStaggeredFrames(CLayer& layer, const InstanceList& pieces, InstanceList& deltas) {
    DropSurplus(deltas, m_frames);
    const int64_t d = int64_t(deltas.size());
    const int64_t n = int64_t(pieces.size());
    if (d == 0 || n == 0)
        return 0;
    const int64_t interval = m_interval;
    // With 10 deltas, 4 pieces and an interval of 3 this gives 10 + 9 = 19 frames. Beyond the cap
    // the end of the sequence is cut off.
    const int64_t total = std::min<int64_t>(d + (n - 1) * interval, 2 * int64_t(kMaxEffectFrames));
    const bool mirrorVertical = Is(CEffectInf::Entrance, 11), mirrorHorizontal = Is(CEffectInf::Entrance, 12);
    for (int64_t t = 0; t < total; ++t) {
        CFrame* frame = NewEffectFrame(layer);
        for (int64_t j = 0; j < n; ++j) {
            const int64_t start = j * interval;
            // A waiting piece holds the first delta and a finished one the last. For piece 2 at an
            // interval of 3 the start is 6: frame 4 takes delta 0, frame 8 delta 2 and frame 18
            // delta 9 of 10.
            const int64_t index = t < start ? 0 : std::min(t - start, d - 1);
            const CInstance& delta = *deltas[size_t(index)];
            std::unique_ptr<CInstance> copy = pieces[size_t(j)]->Clone();
            AddInstanceTransform(*copy, delta);
            // Every second piece moves the opposite way: taking 60 off after a delta of 30 was
            // added leaves -30.
            if (j % 2 == 1 && t >= start) {
                if (mirrorVertical)
                    copy->m_positionY -= 2 * delta.m_positionY;
                if (mirrorHorizontal)
                    copy->m_positionX -= 2 * delta.m_positionX;
            }
            PlaceInstance(*frame, std::move(copy));
        }
    }
    return int(total);
}

// ---- Recipes ----

int CEffectBuilder::BuildFromTransformFile(CLayer& layer, const CInstance& subject, InstanceList* pieces, int file) {
    // The segment lengths must have been counted before this runs, since each lookup in an empty
    // list gives 0.
    InstanceList states;
    if (!pieces || pieces->empty()) {
        RunTransformFile(states, subject, file, 0);
        return LayFrames(layer, states);
    }
    // The file is run once, on a base made from the front piece. Subtracting that base turns the
    // states into deltas that can be added to pieces lying elsewhere.
    std::unique_ptr<CInstance> base = PieceBase(*pieces->front());
    RunTransformFile(states, *base, file, 0);
    for (auto& state : states)
        SubtractInstanceTransform(*state, *base);
    return LayStaggeredFrames(layer, *pieces, states);
}

int CEffectBuilder::BuildDefault(CLayer& layer, const CInstance& subject, InstanceList* pieces) {
    AdjustLastSegment(CountTransformFrames(0));
    return BuildFromTransformFile(layer, subject, pieces, 0);
}

int CEffectBuilder::BuildMirroredPair(CLayer& layer, const CInstance& subject, InstanceList* pieces) {
    // Only file 0 is counted. Both files are then run from list position 0, so they share these
    // lengths and the two layers keep in step.
    AdjustLastSegment(CountTransformFrames(0));
    CLayer& second = *AppendLayer(*m_clip, LayerKind::Normal);
    const int first = BuildFromTransformFile(layer, subject, pieces, 0);
    // Flips the moves and skews in place for the second file, so a move of 50 becomes -50; scale
    // overrides stay. The members keep the flipped values after the return.
    for (auto* value : {&m_overrideMoveX, &m_overrideMoveY, &m_overrideSkewX, &m_overrideSkewY})
        if (*value)
            **value = -**value;
    const int other = BuildFromTransformFile(second, subject, pieces, 1);
    // Has to follow both builds: it shifts the instances already placed and uses the scale left in
    // m_section by file 1.
    if (Is(CEffectInf::Showing, 4) || Is(CEffectInf::Showing, 18))
        SpreadMirroredPair(layer, second, pieces, first);
    return std::max(first, other);
}

void CEffectBuilder::SpreadMirroredPair(CLayer& first, CLayer& second, const InstanceList* pieces, int result) {
    const bool vertical = Is(CEffectInf::Showing, 4);
    const int64_t n = pieces && !pieces->empty() ? int64_t(pieces->size()) : 1;
    // Takes the stagger off again to get the frames of one piece: 19 frames, 4 pieces and an
    // interval of 3 give 10.
    const int64_t e = pieces && !pieces->empty() ? result - (n - 1) * m_interval : result;
    // The scale the last section read gives, spread over the frames of one piece (none for a single frame).
    const double scale = vertical ? m_section.scaleY : m_section.scaleX;
    const double s = e > 1 ? scale / double(e - 1) : 0.0;
    auto spread = [&](CLayer& layer, bool isFirst) {
        for (size_t f = 0; f < layer.m_frames.size(); ++f) {
            // Frames count from 1 here, so a piece that waits l frames starts at h = l + 1, where
            // the factor h - l - 1 is 0.
            const int64_t h = int64_t(f) + 1;
            auto& chain = layer.m_frames[f]->m_instances;
            for (size_t c = 0; c < chain.size(); ++c) {
                CInstance& instance = *chain[c];
                // Frames list the pieces in reverse order of placement.
                const int64_t j = std::max<int64_t>(int64_t(chain.size()) - 1 - int64_t(c), 0) % n;
                const int64_t l = j * m_interval;
                double& coordinate = vertical ? instance.m_positionY : instance.m_positionX;
                // The first layer starts shifted by its lower bound g and ends at g * (scale + 1).
                // With a scale of -1 and g = -40 the shift runs from -40 to 0.
                if (isFirst) {
                    const double g = vertical ? instance.m_box->m_boundsMin.y : instance.m_box->m_boundsMin.x;
                    if (h <= l)
                        coordinate += g;
                    else if (h <= e + l)
                        coordinate += g * (s * double(h - l - 1) + 1);
                } else if (h > l && h <= e + l) {
                    // The second layer starts unshifted and uses the upper bound: with a scale of
                    // -1 and g = 40 it ends 40 further on. Outside the piece's own run nothing is
                    // changed.
                    const double g = vertical ? instance.m_box->m_boundsMax.y : instance.m_box->m_boundsMax.x;
                    coordinate -= g * s * double(h - l - 1);
                }
            }
        }
    };
    spread(first, true);
    spread(second, false);
}

int CEffectBuilder::BuildTwoFileSequence(CLayer& layer, const CInstance& subject, InstanceList* pieces) {
    const int sum0 = CountTransformFrames(0);
    // Taken between the two counts, this is where the lengths of file 1 begin. If file 0 has 3
    // sections, section 0 of file 1 uses entry 3.
    const int count0 = int(m_segmentFrames.size());
    const int sum1 = CountTransformFrames(1);
    AdjustLastSegment(int(std::min<int64_t>(int64_t(sum0) + sum1, INT32_MAX)));
    const bool staggered = pieces && !pieces->empty();
    std::unique_ptr<CInstance> base = staggered ? PieceBase(*pieces->front()) : subject.Clone();
    InstanceList states;
    RunTransformFile(states, *base, 0, 0);
    // File 1 starts from the same base as file 0, not from the state file 0 ended on. Its states
    // simply follow in the list.
    RunTransformFile(states, *base, 1, count0);
    if (!staggered)
        return LayFrames(layer, states);
    for (auto& state : states)
        SubtractInstanceTransform(*state, *base);
    return LayStaggeredFrames(layer, *pieces, states);
}

// The ellipse is centred on the origin, and a radius of 100 gives a half height of 35 when
// elliptic. The bounds use absolute values, so a negative radius cannot swap minimum and maximum.
std::unique_ptr<CShapeElement> CEffectBuilder::OrbitPath(bool elliptic) const {
    const double r = m_overrideRadius ? *m_overrideRadius : m_fileRadius;
    const double ry = elliptic ? 0.35 * r : r;
    const ShapeBounds bounds{-std::abs(r), -std::abs(ry), std::abs(r), std::abs(ry)};
    return MakeEllipseShape(-r, -ry, r, ry, 0, 0, bounds, 0, 0, elliptic ? 12 : 0);
}

int CEffectBuilder::BuildOrbit(CLayer& layer, const CInstance& subject, InstanceList* pieces, bool elliptic) {
    AdjustLastSegment(CountTransformFrames(0));
    m_pathShape = OrbitPath(elliptic);
    // m_path only points into m_pathShape; BuildTransformSegment hands it to the tween, so it must
    // be set before the file is run.
    m_path = m_pathShape.get();
    const int frames = BuildFromTransformFile(layer, subject, pieces, 0);
    // Cleared before the shape is released, so that it never points to a deleted shape and later
    // recipes tween without a path.
    m_path = nullptr;
    m_pathShape.reset();
    return frames;
}

// Sets positions along the ellipse itself instead of setting m_path, so the tween supplies the
// other changes and the path alone decides where things stand.
int CEffectBuilder::BuildCarousel(CLayer& layer, const CInstance& subject, InstanceList* pieces) {
    AdjustLastSegment(CountTransformFrames(0));
    const std::unique_ptr<CShapeElement> path = OrbitPath(true);
    InstanceList states;
    RunTransformFile(states, subject, 0, 0);
    if (states.empty())
        return 0;
    if (!pieces || pieces->empty()) {
        // State j takes position j; a file that yields fewer states holds its last one.
        const std::vector<CPoint2D> positions = DistributeAlongPath(*path, subject, m_frames);
        for (int j = 0; j < m_frames; ++j) {
            std::unique_ptr<CInstance> state = states[std::min(size_t(j), states.size() - 1)]->Clone();
            // Replaces the position instead of adding to it, so a move in the file has no effect
            // here.
            state->m_positionX = positions[size_t(j)].x;
            state->m_positionY = positions[size_t(j)].y;
            PlaceInstance(*NewEffectFrame(layer), std::move(state));
        }
        return m_frames;
    }
    const int64_t n = int64_t(pieces->size());
    const int frames = int(std::min<int64_t>(m_frames + (n - 1) * int64_t(m_interval), 2 * int64_t(kMaxEffectFrames)));
    const std::vector<CPoint2D> positions = DistributeAlongPath(*path, subject, frames);
    for (auto& state : states)
        SubtractInstanceTransform(*state, subject);
    // Each piece runs through the states and round the path offset by its start; one state or one frame
    // leaves nothing to offset.
    const int64_t w = int64_t(states.size()) - 1, x = int64_t(frames) - 1;
    for (int64_t p = 0; p < frames; ++p) {
        CFrame* frame = NewEffectFrame(layer);
        for (int64_t j = 0; j < n; ++j) {
            // The cycle length is added before the offset is taken off, which keeps the remainder
            // from going negative. With w = 9 and an offset of 3, frame 0 takes state 6, frame 3
            // state 0 and frame 8 state 5. For w above 0 the results run from 0 to w - 1.
            const int64_t offset = j * m_interval;
            const int64_t delta = w > 0 ? (w + p - offset % w) % w : 0;
            const int64_t position = x > 0 ? (x + p - offset % x) % x : 0;
            std::unique_ptr<CInstance> copy = (*pieces)[size_t(j)]->Clone();
            AddInstanceTransform(*copy, *states[size_t(delta)]);
            copy->m_positionX = positions[size_t(position)].x;
            copy->m_positionY = positions[size_t(position)].y;
            PlaceInstance(*frame, std::move(copy));
        }
    }
    return frames;
}
