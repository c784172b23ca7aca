/*
 * Keeps one layer of a timeline: an ordered list of owned frames, where frame n sits at index n −
 * 1 and a keyframe governs the frames up to the next keyframe. An edit changes the list and marks
 * the affected keyframe as changed; after that the frames have to be renumbered and the changed
 * spans refilled, in that order. Refilling copies the keyframe's content over its span and then
 * computes the tween towards the next keyframe, along a guide path if the instances are attached
 * to one. Content tests, usage searches and the timeline bar's range read the same list, and the
 * searches visit keyframes alone because span frames repeat them. Layers find their neighbours
 * through the owning timeline, and the archive code reads and writes the fields in one fixed
 * order.
 */
#include "model/layer.h"

#include "model/bitmap_element.h"
#include "model/current_movie.h"
#include "model/geometry.h"
#include "model/model_strings.h"
#include "model/movie_model.h"
#include "model/timeline.h"
#include "platform/message_sink.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <numbers>

// ---- Copies and settings ----

std::unique_ptr<CLayer> CLayer::Clone() const {
    // The ids are copied too, so the copy is the same layer to anything that looks layers up by
    // id. The owner and the displayed frame are not carried over: the first belongs to the
    // timeline holding the original, the second points into the original's frames. A field added
    // to the class has to be added here by hand.
    auto copy = std::make_unique<CLayer>();
    copy->m_id = m_id;
    copy->m_timelineId = m_timelineId;
    copy->m_position = m_position;
    copy->m_name = m_name;
    copy->m_flags = m_flags;
    copy->m_extraWord = m_extraWord;
    copy->m_kind = m_kind;
    copy->m_excluded = m_excluded;
    copy->m_maskId = m_maskId;
    copy->m_guideId = m_guideId;
    copy->m_folderId = m_folderId;
    copy->m_groupWord = m_groupWord;
    copy->m_collapsed = m_collapsed;
    copy->m_contentKind = m_contentKind;
    copy->m_ownerId = m_ownerId;
    copy->m_spareByte = m_spareByte;
    copy->m_hiddenByOwner = m_hiddenByOwner;
    copy->m_nextFrameNumber = m_nextFrameNumber;
    copy->m_swfDepth = m_swfDepth;
    copy->m_scriptsLast = m_scriptsLast;
    copy->m_frames.reserve(m_frames.size());
    for (const auto& f : m_frames)
        copy->m_frames.push_back(f->Clone());
    return copy;
}

// Name, flags, folder and frames are left out, so two layers that differ just in these still
// compare as equal.
bool CLayer::SameSettings(const CLayer& o) const {
    return m_position == o.m_position && m_kind == o.m_kind && m_excluded == o.m_excluded && m_maskId == o.m_maskId &&
           m_guideId == o.m_guideId && m_nextFrameNumber == o.m_nextFrameNumber;
}

// ---- Content tests and queries ----

namespace {

// What the frames of a layer hold between them; one frame is enough to set a flag.
struct FrameContent {
    bool instances = false;
    bool scripts = false;
    bool sounds = false;
};

// The flags are or-ed over the whole list, so an empty list gives three times false, and a layer
// without frames counts as empty.
FrameContent ScanFrames(const std::vector<std::unique_ptr<CFrame>>& frames) {
    FrameContent c;
    for (const auto& f : frames) {
        c.instances |= !f->HasNoInstances();
        c.scripts |= f->HasScript();
        c.sounds |= f->HasSound();
    }
    return c;
}

} // namespace

// An effect layer is neither empty nor a sound or action layer, whatever its frames hold: what it
// shows comes from an effect of its owner's first instance, as GetBarRange reads it.
bool CLayer::IsEmpty() const {
    if (m_kind == LayerKind::Effect)
        return false;
    FrameContent c = ScanFrames(m_frames);
    return !c.instances && !c.scripts && !c.sounds;
}

// True guarantees that GetFirstSoundFrame finds a frame, since both use HasSound. Several callers
// rely on this and use its result without a null test.
bool CLayer::IsSoundLayer() const {
    if (m_kind == LayerKind::Effect)
        return false;
    FrameContent c = ScanFrames(m_frames);
    return !c.instances && !c.scripts && c.sounds;
}

// A layer with both scripts and sounds is neither an action layer nor a sound layer, and it is not
// empty either.
bool CLayer::IsActionLayer() const {
    if (m_kind == LayerKind::Effect)
        return false;
    FrameContent c = ScanFrames(m_frames);
    return !c.instances && !c.sounds && c.scripts;
}

// Takes the 1-based frame number: 1 gives index 0. Zero, negative numbers and numbers past the end
// give null.
CFrame* CLayer::GetFrame(int n) const {
    if (n < 1 || n > GetFrameCount())
        return nullptr;
    return m_frames[static_cast<size_t>(n - 1)].get();
}

// Frames that hold just a script or a sound are passed over; null when no frame has an instance.
CFrame* CLayer::GetFirstFilledFrame() const {
    for (const auto& f : m_frames)
        if (!f->HasNoInstances())
            return f.get();
    return nullptr;
}

CInstance* CLayer::GetFirstElement() const {
    CFrame* f = GetFirstFilledFrame();
    return f ? f->FirstInstance() : nullptr;
}

CFrame* CLayer::GetFirstSoundFrame() const {
    for (const auto& f : m_frames)
        if (f->HasSound())
            return f.get();
    return nullptr;
}

// Null without a movie or without a frame that has a sound. The sound belongs to the movie; the
// frame stores its id.
CSoundElement* CLayer::GetSound(const CMovieModel* movie) const {
    CFrame* f = GetFirstSoundFrame();
    return f && movie ? movie->FindSound(f->m_sound.m_soundId) : nullptr;
}

// A sound layer answers for itself, an empty layer for the unbroken run of sound layers right
// after it, and other layers give 0. For an empty layer followed by sounds at frames 12 and 5,
// first goes 0, 12, 5. Zero can mark "none yet" because frame numbers start at 1.
int CLayer::GetSoundStartFrame() const {
    if (IsSoundLayer())
        return GetFirstSoundFrame()->m_frameNumber;
    if (!IsEmpty())
        return 0;
    int first = 0;
    for (CLayer* next = NextLayer(); next && next->IsSoundLayer(); next = next->NextLayer()) {
        int f = next->GetFirstSoundFrame()->m_frameNumber;
        if (first == 0 || f < first)
            first = f;
    }
    return first;
}

// The run ends at the first layer that is not a pure sound layer; sound layers beyond that one are
// not counted.
int CLayer::CountFollowingSoundLayers() const {
    if (!IsEmpty())
        return 0;
    int n = 0;
    for (CLayer* next = NextLayer(); next && next->IsSoundLayer(); next = next->NextLayer())
        ++n;
    return n;
}

int CLayer::GetEffectCount() const {
    CInstance* first = GetFirstElement();
    return first ? static_cast<int>(first->m_effects.size()) : 0;
}

// The first frame that has an instance or a sound decides, and an instance goes before a sound in
// the same frame. Frames with neither are skipped, and if none decides, the layer's own frame
// count is the answer.
int32_t CLayer::GetNeededLength(const CMovieModel* movie) const {
    if (m_kind == LayerKind::Effect)
        return 0;
    for (size_t k = 0; k < m_frames.size(); ++k) {
        const CFrame& frame = *m_frames[k];
        if (const CInstance* first = frame.FirstInstance()) {
            uint32_t start = 0, end = 0;
            if (first->m_effects.empty())
                return 1;
            // Only the end of the range matters here. It is unsigned, so it is capped before the
            // conversion, as a larger value would turn negative.
            first->GetEffectFrameRange(start, end);
            return static_cast<int32_t>(std::min<uint32_t>(end, INT32_MAX));
        }
        if (frame.HasSound()) {
            if (!movie || !movie->FindSound(frame.m_sound.m_soundId))
                return 0;
            // k frames lie before the sound, so k plus its length is the last frame it reaches: a
            // sound of 10 frames in frame 3 (k = 2) needs 12. The sum is made in 64 bits so that
            // the cap acts before anything can overflow.
            return static_cast<int32_t>(std::min<int64_t>(int64_t(k) + frame.GetSoundLength(movie, true), INT32_MAX));
        }
    }
    return GetFrameCount();
}

namespace {

// The first of the two unless it is unset (0 or less) or larger.
int32_t EarlierStart(int32_t current, int32_t start) {
    // With a start of 7, a current value of 0 gives 7, 5 stays 5, and 9 gives 7. A loop can
    // therefore begin at 0 and end with the smallest start.
    return current > 0 && current < start ? current : start;
}

int32_t SoundEnd(const CFrame& frame, const CMovieModel* movie) {
    return static_cast<int32_t>(
        std::min<int64_t>(int64_t{frame.m_frameNumber} + frame.GetSoundLength(movie), INT32_MAX));
}

} // namespace

// The cases are tested in a fixed order: effect layer, effects on the first instance, empty layer
// heading a run of sound layers, sound layer, nothing to draw. False means there is no current
// timeline or the effect layer has no matching effect. The last case returns true with kBarNone
// and leaves first and last as the caller passed them.
bool CLayer::GetBarRange(const CMovieModel* movie, int32_t& first, int32_t& last, int32_t& barKind) const {
    if (!GetCurrentTimeline())
        return false;
    if (m_kind == LayerKind::Effect) {
        int index = 0;
        // An effect layer holds no range of its own. The index selects the effect in the owner's
        // first instance, and it is checked against the list before use.
        const CLayer* owner = CTimelineGrid::FindOwnerOf(this, index);
        const CInstance* instance = owner ? owner->GetFirstElement() : nullptr;
        if (!instance || index < 0 || static_cast<size_t>(index) >= instance->m_effects.size())
            return false;
        first = instance->m_effects[static_cast<size_t>(index)].m_startFrame;
        last = instance->m_effects[static_cast<size_t>(index)].m_endFrame;
        barKind = kBarEffect;
        return true;
    }
    const CInstance* instance = GetFirstElement();
    if (instance && !instance->m_effects.empty()) {
        // The incoming first and last take part in the comparison, so the caller has to pass them
        // as 0. From 0 and 0, effects over frames 5 to 20 and 3 to 10 give 3 and 20.
        for (const EffectEntry& effect : instance->m_effects) {
            first = EarlierStart(first, effect.m_startFrame);
            last = std::max(last, effect.m_endFrame);
        }
        barKind = kBarEffects;
        return true;
    }
    // An empty layer in front of sound layers stands for the group, so its bar spans from the
    // earliest start to the latest end among them.
    if (IsEmpty() && CountFollowingSoundLayers() > 0) {
        first = last = 0;
        for (const CLayer* next = NextLayer(); next && next->IsSoundLayer(); next = next->NextLayer()) {
            const CFrame* frame = next->GetFirstSoundFrame();
            first = EarlierStart(first, frame->m_frameNumber);
            last = std::max(last, SoundEnd(*frame, movie));
        }
        barKind = kBarSoundGroup;
        return true;
    }
    if (IsSoundLayer()) {
        const CFrame* frame = GetFirstSoundFrame();
        first = frame->m_frameNumber;
        last = SoundEnd(*frame, movie);
        barKind = kBarSound;
        return true;
    }
    barKind = kBarNone;
    return true;
}

// Goes by the stored numbers, not by the length of the list. The two agree after RenumberFrames; 0
// without frames.
int32_t CLayer::LastFrameNumber() const {
    int32_t last = 0;
    for (const auto& frame : m_frames)
        last = std::max(last, frame->m_frameNumber);
    return last;
}

// Not const, because a kind found in the frames is also stored.
uint8_t CLayer::GetContentKind() {
    // Read from the content each time: what a layer holds changes (a shape converted to a symbol keeps its
    // layer), and the stored byte would go on naming what it held first. Without content the stored kind
    // stands.
    for (const auto& f : m_frames) {
        const CInstance* first = f->FirstInstance();
        if (!first)
            continue;
        uint8_t kind = kContentUnknown;
        switch (first->FirstKind()) {
        case ElementKind::Shape:
            kind = kContentShape;
            break;
        case ElementKind::Button:
            kind = kContentButton;
            break;
        case ElementKind::MovieClip:
            kind = kContentMovieClip;
            break;
        case ElementKind::Text:
            kind = kContentText;
            break;
        case ElementKind::Group:
            kind = kContentGroup;
            break;
        case ElementKind::Graphic:
            kind = kContentGraphic;
            break;
        case ElementKind::Sound:
            kind = kContentSound;
            break;
        // A kind without a content byte leaves the result unknown, and the search goes on with the
        // next frame.
        default:
            break;
        }
        if (kind != kContentUnknown) {
            // Kept so that the layer still has a kind once its last instance is gone.
            m_contentKind = kind;
            return kind;
        }
    }
    // A stored byte outside the known range is reported as unknown instead of being passed on.
    return m_contentKind >= kContentShape && m_contentKind <= kContentSound ? m_contentKind : uint8_t(kContentUnknown);
}

// Searches the owner's list for this layer on each call, so a walk over many layers costs the
// square of their number. Null without an owner, for the last layer, and for a layer that is not
// in the list.
CLayer* CLayer::NextLayer() const {
    if (!m_owner)
        return nullptr;
    const auto& layers = m_owner->m_layers;
    // The bound is written as k + 1 < size because size − 1 would wrap around for an empty list.
    for (size_t k = 0; k + 1 < layers.size(); ++k)
        if (layers[k].get() == this)
            return layers[k + 1].get();
    return nullptr;
}

// The result can still be null, when the layer has no owner and no timeline is current, so callers
// test it.
CTimeline* CLayer::EditTimeline() const {
    return m_owner ? m_owner : GetCurrentTimeline();
}

// Counts the given layer and those after it, not the ones before; null gives 0.
int CountLayers(const CLayer* layer) {
    int n = 0;
    for (; layer; layer = layer->NextLayer())
        ++n;
    return n;
}

// ---- Flags ----

void CLayer::SetFlagBit(uint32_t bit, bool on) {
    // Setting leaves the other bits alone. Clearing keeps just those bits of 0x111 that differ
    // from the given one: clearing 0x010 in 0x1111 leaves 0x101, so bits outside the mask go as
    // well.
    if (on)
        m_flags |= bit;
    else
        m_flags &= (0x111u & ~bit);
}

// A folder passes the state on to the layers that follow it directly and carry its id. The walk
// stops at the first layer with another folder id, so it depends on a folder's layers being stored
// right behind the folder.
void CLayer::SetShown(bool on) {
    SetFlagBit(kShown, on);
    if (m_kind != LayerKind::Folder)
        return;
    for (CLayer* next = NextLayer(); next && next->m_folderId == m_id; next = next->NextLayer()) {
        if (next->m_kind == LayerKind::Folder) {
            next->SetShown(on);
            return; // the next layer belongs to the nested folder, so the walk ends here
        }
        next->SetFlagBit(kShown, on);
    }
}

// The same walk as in SetShown with the other flag; a change to how folders hold their layers
// concerns both methods.
void CLayer::SetEditable(bool on) {
    SetFlagBit(kEditable, on);
    if (m_kind != LayerKind::Folder)
        return;
    for (CLayer* next = NextLayer(); next && next->m_folderId == m_id; next = next->NextLayer()) {
        if (next->m_kind == LayerKind::Folder) {
            next->SetEditable(on);
            return;
        }
        next->SetFlagBit(kEditable, on);
    }
}

// ---- Usage searches ----

template <typename Visit> bool CLayer::ForEachKeyframe(Visit visit) const {
    // Visits the keyframes in order and stops as soon as the visitor returns true. The frames
    // between them can be skipped because FillSpanAt gives them copies of their keyframe's script
    // and instances. A visitor that wants to see every keyframe returns false throughout.
    for (int k = FirstKeyframeIndex(); k >= 0; k = NextKeyframeIndex(k))
        if (visit(*m_frames[static_cast<size_t>(k)]))
            return true;
    return false;
}

// The location may be null when the caller just wants a yes or no. It is written on a hit and left
// untouched otherwise.
bool CLayer::FindInstanceUse(int32_t kindIndex, int32_t id, CElementLocation* location) const {
    return ForEachKeyframe([&](const CFrame& f) {
        for (const auto& inst : f.m_instances) {
            if (inst->ShowsElement(kindIndex, id)) {
                if (location) {
                    location->SetFrame(&f);
                    location->SetInstance(inst.get());
                }
                return true;
            }
        }
        return false;
    });
}

// A sound belongs to a frame and not to an instance, so the location gets the layer and the frame.
bool CLayer::FindSoundUse(int32_t soundId, CElementLocation* location) const {
    return ForEachKeyframe([&](const CFrame& f) {
        if (!f.UsesSound(soundId))
            return false;
        if (location) {
            location->SetLayer(this);
            location->SetFrame(&f);
        }
        return true;
    });
}

bool CLayer::FindImageFillUse(const CBitmapElement* image, const CMovieModel* movie) const {
    if (!image || !movie)
        return false;
    return ForEachKeyframe([&](const CFrame& f) {
        for (const auto& inst : f.m_instances)
            if (inst->ShowsShape()) {
                // The instance holds just the id of its shape. An id that the movie does not
                // resolve counts as not using the image.
                const CShapeElement* shape = movie->FindShape(inst->FirstElementId());
                if (shape && shape->UsesBitmap(image->m_id, movie))
                    return true;
            }
        return false;
    });
}

// Looks one level deep. The timelines of symbols met on the way are appended for the caller to
// search next; a symbol placed twice is appended twice, so the caller has to guard against repeats
// and cycles. On true the list may already hold some entries.
bool CLayer::FindNestedUse(int32_t kindIndex, int32_t id, const CMovieModel* movie,
                           std::vector<const CTimeline*>& nested) const {
    return ForEachKeyframe([&](const CFrame& f) {
        for (const auto& inst : f.m_instances) {
            if (inst->ShowsElement(kindIndex, id))
                return true;
            // The refs are tested first, so that FirstKind is not asked of an instance that refers
            // to nothing.
            const TimelineKind kind = inst->m_refs.empty() ? kNoTimelineKind : IndexToTimelineKind(inst->FirstKind());
            if (const CTimeline* symbol = movie && kind != kNoTimelineKind
                                              ? movie->FindTimelineOfKind(kind, inst->FirstElementId())
                                              : nullptr)
                nested.push_back(symbol);
        }
        return false;
    });
}

// Adds one entry per matching instance, so two in the same keyframe give two entries. The list is
// appended to, not cleared, and the result counts just the entries added by this call.
int CLayer::CollectInstanceUses(int32_t kindIndex, int32_t id, std::vector<CElementLocation>& list) const {
    int added = 0;
    ForEachKeyframe([&](const CFrame& f) {
        for (const auto& inst : f.m_instances)
            if (inst->ShowsElement(kindIndex, id)) {
                CElementLocation location;
                location.SetFrame(&f);
                location.SetInstance(inst.get());
                list.push_back(location);
                ++added;
            }
        return false;
    });
    return added;
}

int CLayer::CollectSoundUses(int32_t soundId, std::vector<CElementLocation>& list) const {
    int added = 0;
    ForEachKeyframe([&](const CFrame& f) {
        if (f.UsesSound(soundId)) {
            CElementLocation location;
            location.SetLayer(this);
            location.SetFrame(&f);
            list.push_back(location);
            ++added;
        }
        // False even after a hit, so that the walk reaches the remaining keyframes.
        return false;
    });
    return added;
}

// ---- Frame list ----

int CLayer::IndexOf(const CFrame* frame) const {
    // Compares addresses, not frame numbers, so it also works while the numbers are out of date.
    // −1 for a frame of another layer.
    for (size_t k = 0; k < m_frames.size(); ++k)
        if (m_frames[k].get() == frame)
            return static_cast<int>(k);
    return -1;
}

// The number is provisional: it comes from the layer's running counter and is replaced by the
// position in the list when the frames are renumbered. The caller owns the frame until it is put
// into the list.
std::unique_ptr<CFrame> CLayer::NewFrame() {
    auto f = std::make_unique<CFrame>();
    f->m_frameNumber = m_nextFrameNumber;
    NextId(m_nextFrameNumber);
    f->m_layerId = m_id;
    return f;
}

// Looks strictly after the index, so the keyframe at the index itself is not returned.
int CLayer::NextKeyframeIndex(int index) const {
    for (int k = index + 1; k < GetFrameCount(); ++k)
        if (m_frames[static_cast<size_t>(k)]->IsKeyframe())
            return k;
    return -1;
}

// Looks strictly before the index. An index past the end is allowed: with 3 frames, 9 starts the
// search at index 2.
int CLayer::LastKeyframeBefore(int index) const {
    for (int k = std::min(index, GetFrameCount()) - 1; k >= 0; --k)
        if (m_frames[static_cast<size_t>(k)]->IsKeyframe())
            return k;
    return -1;
}

int CLayer::FirstKeyframeIndex() const {
    for (size_t k = 0; k < m_frames.size(); ++k)
        if (m_frames[k]->IsKeyframe())
            return static_cast<int>(k);
    return -1;
}

CFrame* CLayer::FirstKeyframe() const {
    int k = FirstKeyframeIndex();
    return k < 0 ? nullptr : m_frames[static_cast<size_t>(k)].get();
}

CFrame* CLayer::NextKeyframe(const CFrame* frame) const {
    int index = IndexOf(frame);
    int k = index < 0 ? -1 : NextKeyframeIndex(index);
    return k < 0 ? nullptr : m_frames[static_cast<size_t>(k)].get();
}

// Removes the half-open range from first up to but not including last. Erasing destroys the
// frames, so a displayed frame among them is forgotten first; otherwise m_currentFrame would point
// at freed memory.
void CLayer::EraseFrames(size_t first, size_t last) {
    last = std::min(last, m_frames.size());
    if (first >= last)
        return;
    for (size_t k = first; k < last && k < m_frames.size(); ++k)
        if (m_frames[k].get() == m_currentFrame)
            m_currentFrame = nullptr;
    m_frames.erase(m_frames.begin() + static_cast<long>(first), m_frames.begin() + static_cast<long>(last));
}

// A new or removed span frame shows up in its keyframe's span just when that keyframe is marked,
// because RefreshSpans skips unmarked ones. The list must not be empty here.
void CLayer::MarkOwningKeyframe(int newIndex) {
    int k = LastKeyframeBefore(newIndex);
    if (k < 0)
        k = 0; // the new frame is the first one
    m_frames[static_cast<size_t>(k)]->m_changed = 1;
}

// One new frame when n is 1 or the layer already reaches n (after frame n, with its tween mark; the first
// frame of an empty layer is a keyframe); otherwise frames appended up to n.
CFrame* CLayer::InsertFrame(int n) {
    // Numbers and spans are out of date on return, so the caller has to run RenumberFrames and
    // then RefreshSpans. The pointer returned stays good when the list grows, since the list moves
    // owning pointers and not the frames.
    n = std::max(n, 1);
    int c = GetFrameCount();
    int newIndex;
    // With 5 frames, n = 3 puts one new frame at index 3, where it becomes frame 4. With 2 frames,
    // n = 5 goes to the other branch and appends frames 3, 4 and 5.
    if (n == 1 || c >= n) {
        auto f = NewFrame();
        if (c == 0) {
            f->m_keyWord = 1;
            m_frames.push_back(std::move(f));
            newIndex = 0;
        } else {
            int after = n - 1; // frame n, or frame 1 for n = 1
            f->m_tweenMark = m_frames[static_cast<size_t>(after)]->m_tweenMark;
            m_frames.insert(m_frames.begin() + after + 1, std::move(f));
            newIndex = after + 1;
        }
    } else {
        bool wasEmpty = c == 0;
        for (int k = c; k < n; ++k)
            m_frames.push_back(NewFrame());
        // A layer has to start with a keyframe, or the frames before the first one would belong to
        // no span and not be refilled.
        if (wasEmpty)
            m_frames.front()->m_keyWord = 1;
        newIndex = n - 1;
    }
    MarkOwningKeyframe(newIndex);
    return m_frames[static_cast<size_t>(newIndex)].get();
}

CFrame* CLayer::AddFrame(int n) {
    CFrame* f = InsertFrame(n);
    RenumberFrames();
    RefreshSpans();
    return f;
}

// Meant for a layer without frames, which gets one frame, or as many as the timeline has but at
// least one. On a layer that already reaches the count, InsertFrame would add a single frame
// instead.
void CLayer::InitFrames(bool single) {
    int count = 1;
    if (!single) {
        CTimeline* timeline = EditTimeline();
        count = timeline ? timeline->GetFrameCount() : 0;
        if (count < 1)
            count = 1;
    }
    InsertFrame(count);
    RenumberFrames();
    RefreshSpans();
}

namespace {

// A blank keyframe: no instances, changed, and a non-zero tween mark replaced by the given one.
void MakeBlankKeyframe(CFrame& f, uint8_t mark) {
    f.m_keyWord = 1;
    f.m_instances.clear();
    if (f.m_tweenMark != 0)
        f.m_tweenMark = mark;
    f.m_changed = 1;
}

// For a keyframe whose span now ends earlier: the content stays, an existing tween falls back to
// mark 1, and the changed byte has the span refilled.
void RemarkKeyframe(CFrame& f) {
    if (f.m_tweenMark != 0)
        f.m_tweenMark = 1;
    f.m_changed = 1;
}

} // namespace

void CLayer::InsertKeyframe(int n, int mode) {
    if (mode != 0 && mode != 1)
        return;
    InsertKeyframeUnrefreshed(n, mode);
    RenumberFrames();
    RefreshSpans();
}

// Mode 0 adds a blank keyframe, behind frame n if that is a keyframe already; mode 1 blanks frame
// n in place. Numbers and spans stay out of date, so a direct caller has to refresh them itself.
void CLayer::InsertKeyframeUnrefreshed(int n, int mode) {
    if (mode != 0 && mode != 1)
        return;
    CFrame* f = GetFrame(n);
    if (!f) {
        // Frames are appended up to n, and InsertFrame has marked the keyframe before them, so its
        // span will be filled up to the new keyframe.
        InsertFrame(n)->m_keyWord = 1;
    } else if (mode == 0 && f->IsKeyframe()) {
        int index = n - 1;
        // Three ways to get a blank keyframe behind keyframe n: append one if n is the last frame,
        // insert one if another keyframe follows at once, else turn the next span frame into it.
        // The last way keeps the layer's length, and the span of n shrinks to nothing.
        if (index == GetFrameCount() - 1) {
            MakeBlankKeyframe(*InsertFrame(n + 1), 1);
        } else if (m_frames[static_cast<size_t>(index + 1)]->IsKeyframe()) {
            MakeBlankKeyframe(*InsertFrame(n), 1);
        } else {
            MakeBlankKeyframe(*m_frames[static_cast<size_t>(index + 1)], 1);
            RemarkKeyframe(*f);
        }
    } else {
        MakeBlankKeyframe(*f, mode == 0 ? 1 : 2);
        // The keyframe that owned the span, looked for among frames 1 to n − 2.
        if (n > 2) {
            int k = LastKeyframeBefore(n - 2);
            if (k >= 0)
                RemarkKeyframe(*m_frames[static_cast<size_t>(k)]);
        }
    }
}

void CLayer::RemoveFrame(int n) {
    // The selection is dropped before a frame is destroyed, and also when n turns out to be out of
    // range.
    if (CTimeline* timeline = EditTimeline())
        timeline->ClearSelection();
    if (n < 1 || GetFrameCount() < n)
        return;
    if (n == 1) {
        EraseFrames(0, 1);
        // The new first frame has to lead the rest of the span. It already holds a copy of the
        // removed keyframe's content, so the key word is enough to make it stand alone.
        if (!m_frames.empty() && m_frames.front()->m_keyWord == 0) {
            m_frames.front()->m_keyWord = 1;
            m_frames.front()->m_changed = 1;
        }
    } else {
        size_t index = static_cast<size_t>(n - 1);
        CFrame* f = m_frames[index].get();
        // With a keyframe at 4 and a span up to 8, removing frame 4 erases frame 5 instead, and
        // renumbering makes the span 4 to 7.
        if (f->m_keyWord == 1 && index + 1 < m_frames.size() && !m_frames[index + 1]->IsKeyframe()) {
            // The keyframe keeps its place and content; its span gets shorter.
            EraseFrames(index + 1, index + 2);
            f->m_changed = 1;
        } else if (f->m_keyWord == 0 || f->m_keyWord == 1) {
            EraseFrames(index, index + 1);
            int k = LastKeyframeBefore(static_cast<int>(index));
            if (k >= 0)
                m_frames[static_cast<size_t>(k)]->m_changed = 1;
        }
    }
    RenumberFrames();
    RefreshSpans();
}

void CLayer::TruncateFrames(int n) {
    if (m_frames.empty())
        return;
    // n is the first frame to go: 5 keeps four frames and 1 keeps none. An n below 1 keeps the
    // first frame. The frames kept stay where they were, so their numbers remain right.
    size_t keep = static_cast<size_t>(std::max(n - 1, n < 1 ? 1 : 0));
    EraseFrames(keep, m_frames.size());
}

void CLayer::RenumberFrames() {
    // Guided instances follow their guide frame to its new number. The map is built first, so that an
    // instance is moved once even when an old number equals another frame's new one.
    std::map<int32_t, int32_t> moved;
    for (size_t k = 0; k < m_frames.size(); ++k) {
        int32_t count = static_cast<int32_t>(k + 1);
        CFrame& f = *m_frames[k];
        for (auto& inst : f.m_instances)
            inst->m_frameNumber = count;
        // Just the frames that moved are noted. emplace does not overwrite, so if two frames
        // carried the same old number, the first one in the list decides.
        if (f.m_frameNumber != count)
            moved.emplace(f.m_frameNumber, count);
        f.m_frameNumber = count;
    }
    // The notes matter to a guide layer alone. If a frame is inserted after its frame 3, old frame
    // 4 becomes 5, and guided instances attached to frame 4 of this layer are changed to 5.
    if (m_kind != LayerKind::Guide || moved.empty())
        return;
    CTimeline* timeline = EditTimeline();
    if (!timeline)
        return;
    for (auto& layer : timeline->m_layers) {
        if (layer->m_kind != LayerKind::Guided)
            continue;
        for (auto& f : layer->m_frames)
            for (auto& inst : f->m_instances) {
                if (inst->m_guide->m_guideLayerId != m_id)
                    continue;
                auto it = moved.find(inst->m_guide->m_guideFrame);
                if (it != moved.end())
                    inst->m_guide.Edit().m_guideFrame = it->second;
            }
    }
}

// The next index is taken before the span is filled and is −1 for the last span. Filling changes
// just the frames between two keyframes, so the index is still right afterwards.
void CLayer::RefreshSpans() {
    int k = FirstKeyframeIndex();
    while (k >= 0) {
        int next = NextKeyframeIndex(k);
        if (m_frames[static_cast<size_t>(k)]->m_changed)
            FillSpanAt(k, next);
        k = next;
    }
}

// A next that is null or not in this layer is treated as no next keyframe, and the span then runs
// to the end of the list.
void CLayer::FillSpan(CFrame* keyframe, CFrame* next) {
    int k = IndexOf(keyframe);
    if (k < 0)
        return;
    FillSpanAt(k, next ? IndexOf(next) : -1);
}

// Overwrites the script, marks and instances of the frames between index k and the next keyframe,
// so an edit made directly to a span frame is lost when its keyframe is refilled.
void CLayer::FillSpanAt(int k, int nextIndex) {
    int end = nextIndex >= 0 ? nextIndex : GetFrameCount();
    if (k == nextIndex || k + 1 >= end)
        return; // an empty span keeps its changed byte
    CFrame& key = *m_frames[static_cast<size_t>(k)];
    CFrame* next = nextIndex >= 0 ? m_frames[static_cast<size_t>(nextIndex)].get() : nullptr;
    key.m_changed = 0;
    // A tween needs instances at both ends. Without them the mark drops to 1, and the span frames
    // take over that mark.
    bool validEnd = next && next->IsKeyframe() && !next->HasNoInstances() && !key.HasNoInstances();
    if (key.m_tweenMark != 0 && !validEnd)
        key.m_tweenMark = 1;
    // m ends as the number of frames from the keyframe to the next one, both included: k = 3 and
    // nextIndex = 7 fill indexes 4, 5 and 6 and leave m at 5.
    int m = 2;
    for (int i = k + 1; i < end; ++i, ++m) {
        CFrame& f = *m_frames[static_cast<size_t>(i)];
        f.m_tweenMark = key.m_tweenMark;
        f.m_changed = 0;
        f.m_keyWord = 0;
        f.m_script = key.m_script;
        f.ReplaceInstances(key.m_instances, true, m_owner ? m_owner->m_movie : nullptr);
    }
    // Has to come after the copying, because the tween adjusts the copied instances and finds them
    // through their link to the keyframe's instances.
    if (key.m_tweenMark != 0 && next)
        ComputeTween(&key, next, m);
}

// Numbers outside the layer are brought to its nearest end: with 5 frames, 0 shows frame 1 and 9
// shows frame 5. Null for a layer without frames.
CFrame* CLayer::SetDisplayedFrame(int n) {
    if (m_frames.empty())
        m_currentFrame = nullptr;
    else if (n < 2)
        m_currentFrame = m_frames.front().get();
    else
        m_currentFrame = m_frames[static_cast<size_t>(std::min(n, GetFrameCount()) - 1)].get();
    return m_currentFrame;
}

// Moves the first sound by delta frames and makes its new frame the layer's last. A sound in frame
// 3 moved by 4 extends the layer to frame 7; moved by −1 it lands in frame 2, and the frames
// behind that are removed. False, with nothing changed, without a sound or when the target lies
// before frame 1.
bool CLayer::MoveSound(int delta) {
    int j = -1;
    for (size_t k = 0; k < m_frames.size(); ++k)
        if (m_frames[k]->HasSound()) {
            j = static_cast<int>(k);
            break;
        }
    if (j < 0)
        return false;
    long target = static_cast<long>(j) + delta;
    if (target < 0)
        return false;
    // Copied before the old place is reset, since with a delta of 0 the old and the new frame are
    // the same.
    CFrameSound sound = m_frames[static_cast<size_t>(j)]->m_sound;
    m_frames[static_cast<size_t>(j)]->m_sound = CFrameSound();
    m_frames[static_cast<size_t>(j)]->m_keyWord = 0;
    int32_t layerId = m_frames.front()->m_layerId;
    for (long k = 1; k <= target; ++k) {
        if (k >= static_cast<long>(m_frames.size()))
            m_frames.push_back(NewFrame());
        CFrame& f = *m_frames[static_cast<size_t>(k)];
        // Numbers are written by hand here because RenumberFrames is not run; this also replaces
        // the provisional number from NewFrame.
        f.m_frameNumber = static_cast<int32_t>(k + 1);
        f.m_keyWord = 0;
        f.m_layerId = layerId;
    }
    CFrame& holder = *m_frames[static_cast<size_t>(target)];
    holder.m_keyWord = 1;
    holder.m_sound = sound;
    EraseFrames(static_cast<size_t>(target) + 1, m_frames.size());
    return true;
}

void CLayer::InvalidateContours() {
    for (auto& f : m_frames)
        f->InvalidateContours();
}

// ---- Tweens ----

namespace {

// Two instances of a tween's keyframes, or of a keyframe and its span, stand for the same object.
bool Pairs(const CInstance& s, const CInstance& t) {
    // Either one was copied from the other, or both come from the same source. In the last case 0
    // is excluded, because it means no source and would pair unrelated instances.
    return t.m_sourceInstanceId == s.m_instanceId || s.m_sourceInstanceId == t.m_instanceId ||
           (s.m_sourceInstanceId != 0 && s.m_sourceInstanceId == t.m_sourceInstanceId);
}

CInstance* FindPartner(const CFrame& frame, const CInstance& s) {
    for (const auto& t : frame.m_instances)
        if (Pairs(s, *t))
            return t.get();
    return nullptr;
}

// Where the origin offset moves the instance's position to: through the full matrix when the transform
// kind is set, else through the scale alone.
void OriginOffset(const CInstance& i, double& dx, double& dy) {
    if (i.m_transformKind != 0) {
        dx = i.MatrixA() * i.m_originX + i.MatrixC() * i.m_originY;
        dy = i.MatrixB() * i.m_originX + i.MatrixD() * i.m_originY;
    } else {
        dx = i.m_scaleX * i.m_originX;
        dy = i.m_scaleY * i.m_originY;
    }
}

// Sizes are the lengths of the columns (A, B) and (C, D); angles are in radians.
struct Decomposed {
    double xSize, ySize, xAngle, yAngle;
};

// Sizes and angles of the matrix columns. A zero size has angle 0 instead of a division by zero.
Decomposed Decompose(const CInstance& i) {
    double A = i.MatrixA(), B = i.MatrixB(), C = i.MatrixC(), D = i.MatrixD();
    Decomposed r{std::sqrt(A * A + B * B), std::sqrt(C * C + D * D), 0.0, 0.0};
    // acos yields 0 to π, so the sign is taken from B and C. A = 0 and B = −2 give size 2 and
    // angle −π/2. The clamp keeps a ratio that rounding pushed past 1 from giving NaN. For a plain
    // rotation B and C have opposite signs, and so do the two angles.
    if (r.xSize > 0.0)
        r.xAngle = std::acos(std::clamp(A / r.xSize, -1.0, 1.0));
    if (B < -1e-6)
        r.xAngle = -r.xAngle;
    if (r.ySize > 0.0)
        r.yAngle = std::acos(std::clamp(D / r.ySize, -1.0, 1.0));
    if (C < -1e-6)
        r.yAngle = -r.yAngle;
    return r;
}

// Sets angles, scale and, off a guided layer, position for step i of m. Angles and scale follow
// their own eases, so they can run at different speeds.
void TweenTransform(const CInstance& s, const CInstance& t, CInstance& g, int i, int m,
                    const CFrame::TweenSettings& settings,
                    bool onGuidedLayer) {
    double rs = TweenEase(i, m, settings.m_scaleEase * 0.01);
    double rr = TweenEase(i, m, settings.m_rotateEase * 0.01);
    Decomposed ds = Decompose(s), dt = Decompose(t);
    double xAngle = ds.xAngle, yAngle = ds.yAngle;
    if (settings.m_rotate != CFrame::None) {
        // The two angles of a plain rotation have opposite signs, so whole turns are added to one
        // and taken from the other. Clockwise from 0 to π/2 with one turn aims at 2.5π, and half
        // way the angle is 1.25π. Without rotation the angles of s stay in force.
        double turns = 2.0 * std::numbers::pi * settings.m_turns;
        double tx = dt.xAngle, ty = dt.yAngle;
        if (settings.m_rotate == CFrame::Clockwise) {
            tx += turns;
            ty -= turns;
        } else if (settings.m_rotate == CFrame::CounterClockwise) {
            tx -= turns;
            ty += turns;
        }
        xAngle = ds.xAngle + rr * (tx - ds.xAngle);
        yAngle = ds.yAngle + rr * (ty - ds.yAngle);
        g.m_b = std::tan(xAngle);
        g.m_c = -std::tan(yAngle);
    }
    if (settings.m_scale == CFrame::None) {
        // The scale is size times cosine; multiplied by the tangent stored above it gives size
        // times sine, the other entry of the column. It therefore has to be worked out again when
        // just the angle changes.
        g.m_scaleX = ds.xSize * std::cos(xAngle);
        g.m_scaleY = ds.ySize * std::cos(yAngle);
    } else {
        g.m_scaleX = std::cos(xAngle) * (ds.xSize + rs * (dt.xSize - ds.xSize));
        g.m_scaleY = std::cos(yAngle) * (ds.ySize + rs * (dt.ySize - ds.ySize));
    }
    g.m_transformKind = 1;
    // On a guided layer the position set by ComputeTween stands.
    if (onGuidedLayer)
        return;
    bool hasOrigin = std::fabs(s.m_originX) > 1e-6 || std::fabs(s.m_originY) > 1e-6;
    // With a shared origin it is the origin's place on the stage that is interpolated, so the
    // object turns about it instead of drifting.
    if (hasOrigin && s.m_originX == t.m_originX && s.m_originY == t.m_originY) {
        double r = TweenEase(i, m, settings.m_moveEase * 0.01);
        double ox = s.m_originX, oy = s.m_originY;
        double px = s.MatrixA() * ox + s.MatrixC() * oy + s.m_positionX;
        double py = s.MatrixB() * ox + s.MatrixD() * oy + s.m_positionY;
        if (settings.m_move != CFrame::None) {
            double qx = t.MatrixA() * ox + t.MatrixC() * oy + t.m_positionX;
            double qy = t.MatrixB() * ox + t.MatrixD() * oy + t.m_positionY;
            px = r * qx + (1.0 - r) * px;
            py = r * qy + (1.0 - r) * py;
        }
        // Reads the matrix of g, so the scale and angles above have to be set first. Taking off
        // the origin's offset puts the origin exactly on the interpolated point.
        g.m_positionX = px - (ox * g.MatrixA() + oy * g.MatrixC());
        g.m_positionY = py - (ox * g.MatrixB() + oy * g.MatrixD());
    } else if (settings.m_move == CFrame::None) {
        g.m_positionX = s.m_positionX;
    }
}

// A guide path as one polyline in model coordinates: its first contour, then the following ones; straight
// segments from their start to their end, curves by their flattened points.
struct GuidePath {
    // Grows together with lengths through Add, one length per point in rising order, which the
    // binary search in PointAt depends on.
    std::vector<StagePoint> points;
    std::vector<double> lengths; // path length at each point
    bool closed = false;

    double Total() const { return lengths.empty() ? 0.0 : lengths.back(); }

    // A point equal to the last one is dropped, so the joint between two edges is not stored
    // twice. A gap between contours becomes a straight segment and counts towards the length.
    void Add(StagePoint p) {
        if (!points.empty() && points.back() == p)
            return;
        lengths.push_back(points.empty() ? 0.0
                                         : lengths.back() + std::hypot(p.x - points.back().x, p.y - points.back().y));
        points.push_back(p);
    }

    // The path length at the point of the path nearest to p.
    double DistanceAt(StagePoint p) const {
        // On the path (0,0), (10,0), (10,10), the point (12,4) is nearest to (10,4) on the second
        // segment, which gives 10 + 4 = 14. On a tie the earlier segment wins.
        double best = INFINITY, at = 0.0;
        for (size_t k = 1; k < points.size(); ++k) {
            double fx, fy;
            const StagePoint a = points[k - 1], b = points[k];
            const double d = PointSegmentDistance(a.x, a.y, b.x, b.y, p.x, p.y, fx, fy);
            if (d < best) {
                best = d;
                at = lengths[k - 1] + std::hypot(fx - a.x, fy - a.y);
            }
        }
        return at;
    }

    // The point at a path length, wrapping around a closed path.
    StagePoint PointAt(double d) const {
        // Needs at least one point. On a closed path of length 40, −5 becomes 35 and 45 becomes 5;
        // on an open path the distance stops at the ends.
        const double total = Total();
        if (closed && total > 0.0) {
            d = std::fmod(d, total);
            if (d < 0.0)
                d += total;
        }
        d = std::clamp(d, 0.0, total);
        // Finds the first point beyond d. With lengths 0, 10, 20 and d = 14, k is 2 and the result
        // lies 0.4 of the way from point 1 to point 2. At the full length there is no such point,
        // and the last one is returned.
        const size_t k = size_t(std::upper_bound(lengths.begin(), lengths.end(), d) - lengths.begin());
        if (k == 0)
            return points.front();
        if (k >= points.size())
            return points.back();
        const double span = lengths[k] - lengths[k - 1];
        const double t = span > 0.0 ? (d - lengths[k - 1]) / span : 0.0;
        return {points[k - 1].x + t * (points[k].x - points[k - 1].x),
                points[k - 1].y + t * (points[k].y - points[k - 1].y)};
    }
};

// The m positions of a guided tween from s to t along the path instance both are attached to. Guide
// points are stage points at zoom 1 (border + model − scroll); the path is walked in model coordinates,
// so the positions do not depend on the zoom. False when the guide layer, its frames, the path instances
// or their outline are missing, and the tween then moves in a straight line.
bool ComputeGuidePath(const CInstance& s, const CInstance& t, int m, std::vector<double>& xs, std::vector<double>& ys) {
    // m below 2 is refused because the steps are spaced by m − 1. The caller's vectors must hold
    // at least m entries.
    if (!s.m_guide->m_guideAttached || !t.m_guide->m_guideAttached || s.m_guide->m_guideLayerId != t.m_guide->m_guideLayerId ||
        s.m_guide->m_guideFrame == t.m_guide->m_guideFrame || m < 2)
        return false;
    CTimeline* timeline = GetCurrentTimeline();
    CLayer* guide = timeline ? timeline->FindLayer(s.m_guide->m_guideLayerId) : nullptr;
    CFrame* fs = guide ? guide->GetFrame(s.m_guide->m_guideFrame) : nullptr;
    CFrame* ft = guide ? guide->GetFrame(t.m_guide->m_guideFrame) : nullptr;
    CInstance* ps = fs ? fs->FindInstance(s.m_guide->m_guideInstanceId) : nullptr;
    const CInstance* pt = ft ? ft->FindInstance(t.m_guide->m_guideInstanceId) : nullptr;
    // The two guide frames have to show the same path object, but the outline is taken from the
    // one at the start.
    if (!ps || !pt || !Pairs(*ps, *pt))
        return false;
    const ViewTransform view = timeline->GetViewTransform();
    std::shared_ptr<CContourSet> outline = ps->GetContours(view);
    if (!outline || !outline->FirstContour())
        return false;
    GuidePath path;
    path.closed = outline->FirstContour()->IsClosed();
    for (const auto& contour : outline->Contours())
        for (const CEdge& edge : contour->m_edges) {
            if (edge.IsCurve() && !edge.m_model.polyline.empty()) {
                for (const StagePoint& p : edge.m_model.polyline)
                    path.Add(p);
            } else {
                path.Add(edge.m_model.start);
                path.Add(edge.m_model.end);
            }
        }
    if (path.points.size() < 2)
        return false;
    // Adds the closing segment, so that the length covers the whole loop; Add ignores it if the
    // path already ends where it began.
    if (path.closed)
        path.Add(path.points.front());
    auto toModel = [&](double gx, double gy) {
        return StagePoint{gx - view.border + view.scrollX, gy - view.border + view.scrollY};
    };
    const double d1 = path.DistanceAt(toModel(s.m_guide->m_guidePointX, s.m_guide->m_guidePointY));
    const double d2 = path.DistanceAt(toModel(t.m_guide->m_guidePointX, t.m_guide->m_guidePointY));
    const double total = path.Total();
    double start = d1, length = 0.0;
    bool reverse = false;
    // On an open path the walk goes from the smaller distance to the larger: d1 = 70 and d2 = 20
    // start at 20, cover 50 and are reversed below.
    if (!path.closed) {
        start = std::min(d1, d2);
        length = std::fabs(d1 - d2);
        reverse = d1 > d2;
    } else if (d1 != d2) {
        // On a loop the shorter way is taken. With length 100, d1 = 10 and d2 = 90, forward is 80,
        // so the walk starts at 90, covers 20 through the seam to 10, and is reversed to run from
        // s to t. Equal distances keep a length of 0, and the object stays in place.
        const double forward = std::fabs(d2 - d1);
        const bool shortWay = forward < total - forward;
        // Walk from the guide point that is earlier along the way taken; through the seam the long way.
        const bool fromS = (d1 < d2) == shortWay;
        start = fromS ? d1 : d2;
        length = shortWay ? forward : total - forward;
        reverse = !fromS;
    }
    for (int k = 0; k < m; ++k) {
        const StagePoint p = path.PointAt(start + length * k / (m - 1));
        // The origin is taken off so that the instance's origin, not its position, lies on the
        // path.
        xs[size_t(k)] = p.x - s.m_originX;
        ys[size_t(k)] = p.y - s.m_originY;
    }
    // Index 0 has to belong to s and index m − 1 to t, whichever way the path was walked.
    if (reverse) {
        std::reverse(xs.begin(), xs.begin() + m);
        std::reverse(ys.begin(), ys.begin() + m);
    }
    return true;
}

// Works in double so that the difference of two int32 values cannot overflow, and cuts towards
// zero: half way from 0 to 255 is 127, and to −255 it is −127.
int32_t Interpolate(int32_t from, int32_t to, double r) {
    double v = std::trunc(from + r * (static_cast<double>(to) - from));
    return static_cast<int32_t>(std::clamp(v, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

} // namespace

// m counts both keyframes, so below 3 there is nothing in between. The span must already hold the
// copies of the keyframe's instances, since they are adjusted in place.
void CLayer::ComputeTween(CFrame* keyframe, CFrame* next, int m) {
    int k = IndexOf(keyframe);
    if (k < 0 || !next || m < 3)
        return;
    std::vector<double> xs, ys;
    try {
        xs.resize(static_cast<size_t>(m));
        ys.resize(static_cast<size_t>(m));
    } catch (const std::bad_alloc&) {
        // Without memory for the positions the span keeps plain copies of its keyframe.
        quarnel::ShowMessage(std::string(ModelStrings::kNotEnoughMemory), quarnel::MessageKind::Error);
        return;
    }
    auto& starts = keyframe->m_instances;
    auto& ends = next->m_instances;
    for (size_t i = 0; i < std::min(starts.size(), ends.size()); ++i) {
        // Instances are linked by their place in the list for as long as both keyframes show the
        // same elements: 4, 7, 9 against 4, 7, 8 links the first two. This writes to the next
        // keyframe, and the partner search below depends on it.
        if (starts[i]->FirstElementId() != ends[i]->FirstElementId())
            break;
        ends[i]->m_sourceInstanceId = starts[i]->m_instanceId;
    }
    CTimeline* timeline = EditTimeline();
    for (const auto& sp : starts) {
        const CInstance& s = *sp;
        const CInstance* tp = FindPartner(*next, s);
        // An instance missing from the next keyframe stays still over the span, as copied.
        if (!tp)
            continue;
        const CInstance& t = *tp;
        // The two vectors are shared by all instances and refilled for each guided one, so their
        // values hold just for this pass.
        bool guided = s.m_guide->m_guideAttached != 0 && ComputeGuidePath(s, t, m, xs, ys);
        // Step 0 is the keyframe and step m − 1 the next one; neither is touched.
        for (int i = 1; i <= m - 2 && k + i < GetFrameCount(); ++i) {
            CInstance* gp = FindPartner(*m_frames[static_cast<size_t>(k + i)], s);
            if (!gp)
                continue;
            CInstance& g = *gp;
            g.SetBounds(s.m_box->m_boundsMin, s.m_box->m_boundsMax);
            g.m_originX = s.m_originX;
            g.m_originY = s.m_originY;
            g.m_modeWord = s.m_modeWord;
            if (keyframe->m_tweenSettings->m_move == CFrame::None) {
                g.m_positionX = s.m_positionX;
                g.m_positionY = s.m_positionY;
            } else if (guided) {
                g.m_positionX = xs[static_cast<size_t>(i)];
                g.m_positionY = ys[static_cast<size_t>(i)];
                // The reverse of the conversion in ComputeGuidePath. Adding the origin back gives
                // the path point itself, now in stage coordinates, so the stored guide point moves
                // along with the instance.
                if (timeline) {
                    g.m_guide.Edit().m_guidePointX = timeline->m_border + g.m_positionX - timeline->m_scrollX + g.m_originX;
                    g.m_guide.Edit().m_guidePointY = timeline->m_border + g.m_positionY - timeline->m_scrollY + g.m_originY;
                }
            } else {
                // The ease is stored in hundredths, so 50 is passed on as 0.5.
                double r = TweenEase(i, m, keyframe->m_tweenSettings->m_moveEase * 0.01);
                double sdx, sdy, tdx, tdy;
                OriginOffset(s, sdx, sdy);
                OriginOffset(t, tdx, tdy);
                double sx = s.m_positionX + sdx, sy = s.m_positionY + sdy;
                double ex = t.m_positionX + tdx, ey = t.m_positionY + tdy;
                // The origins' places are interpolated, and the start's offset is then taken off
                // to get back to a position.
                g.m_positionX = sx + r * (ex - sx) - sdx;
                g.m_positionY = sy + r * (ey - sy) - sdy;
            }
            // Comes after the position, because it may replace it when both ends share an origin.
            TweenTransform(s, t, g, i, m, *keyframe->m_tweenSettings, m_guideId != 0);
            // One end with colour settings is enough; the other end then contributes its stored
            // values. With neither, the copy's colour stays as it is.
            if (s.m_colourOn || t.m_colourOn) {
                double r = TweenEase(i, m, keyframe->m_tweenSettings->m_colourEase * 0.01);
                g.m_colour.Edit().m_redMultiply = Interpolate(s.m_colour->m_redMultiply, t.m_colour->m_redMultiply, r);
                g.m_colour.Edit().m_greenMultiply =
                    Interpolate(s.m_colour->m_greenMultiply, t.m_colour->m_greenMultiply, r);
                g.m_colour.Edit().m_blueMultiply =
                    Interpolate(s.m_colour->m_blueMultiply, t.m_colour->m_blueMultiply, r);
                g.m_colour.Edit().m_alphaMultiply =
                    Interpolate(s.m_colour->m_alphaMultiply, t.m_colour->m_alphaMultiply, r);
                g.m_colour.Edit().m_redAdd = Interpolate(s.m_colour->m_redAdd, t.m_colour->m_redAdd, r);
                g.m_colour.Edit().m_greenAdd = Interpolate(s.m_colour->m_greenAdd, t.m_colour->m_greenAdd, r);
                g.m_colour.Edit().m_blueAdd = Interpolate(s.m_colour->m_blueAdd, t.m_colour->m_blueAdd, r);
                g.m_colour.Edit().m_alphaAdd = Interpolate(s.m_colour->m_alphaAdd, t.m_colour->m_alphaAdd, r);
                g.m_colourOn = 1;
            }
        }
    }
}

// ---- Archive ----

// int32 id, timeline id, position; string name; int32 flags, kind, mask id, guide id, folder id, group word,
// next frame number, extra word; bool8 excluded, spare byte, hidden-by-owner; int32 frame count, the
// frames; byte content kind; int32 collapsed; int32 owner id; from schema 2 on: int32 SWF depth, bool8
// scripts last. Files of the older component formats end after the frames.
void CLayer::Serialize(CArchive& ar, int schema) {
    // Reading and writing share these calls, so their order is the file layout. Moving one breaks
    // existing files, and a new field has to go behind a schema test at the end, as the SWF depth
    // does.
    ar.Field(m_id);
    ar.Field(m_timelineId);
    ar.Field(m_position);
    ar.Field(m_name);
    ar.Field(m_flags);
    SerializeEnum(ar, m_kind);
    ar.Field(m_maskId);
    ar.Field(m_guideId);
    ar.Field(m_folderId);
    ar.Field(m_groupWord);
    ar.Field(m_nextFrameNumber);
    ar.Field(m_extraWord);
    ar.Field(m_excluded);
    ar.Field(m_spareByte);
    ar.Field(m_hiddenByOwner);
    if (ar.IsLoading())
        m_frames.clear();
    SerializeChain(ar, schema, m_frames);
    if (ar.IsLoading()) {
        // The displayed frame is not stored, and the old pointer referred to frames cleared above,
        // so it starts again at the first frame.
        m_currentFrame = m_frames.empty() ? nullptr : m_frames.front().get();
        // These files hold nothing more for the layer. Reading on would take the bytes of whatever
        // follows, so the fields get neutral values instead.
        if (GetOldFormatFlag()) {
            m_contentKind = kContentUnknown;
            m_collapsed = 0;
            m_ownerId = 0;
            return;
        }
    }
    ar.Field(m_contentKind);
    ar.Field(m_collapsed);
    ar.Field(m_ownerId);
    // With an older schema the two fields below keep the values they had before loading.
    if (schema < 2)
        return;
    ar.Field(m_swfDepth);
    ar.Field(m_scriptsLast);
}
