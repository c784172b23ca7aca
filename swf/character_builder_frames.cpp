// The frame writer of CCharacterBuilder: the frames of a scene or sprite as display-list, label, sound,
// action and ShowFrame tags, with the definitions each frame needs written in front of first use.
#include "swf/character_builder.h"

#include "platform/progress_job.h"
#include "swf/model/movie.h"
#include "swf/model/sound.h"
#include "swf/model/video.h"
#include "swf/sound/stream_sound_mixer.h"
#include "swf/swf_texts.h"
#include "swf/tags/action_tags.h"
#include "swf/tags/buf_manager.h"
#include "swf/tags/control_tags.h"
#include "swf/tags/place_object_tags.h"
#include "swf/tags/sound_tags.h"
#include "swf/tags/sprite_tags.h"
#include "swf/tags/video_tags.h"
#include "swf/transform_tests.h"

#include <algorithm>
#include <vector>

using namespace SWFMovieData;

namespace {

// ShowFrame and End have fixed records (short headers of empty bodies); they are appended by reference.
constexpr uint8_t kShowFrameRecord[2] = {uint8_t(TagShowFrame::kCode << 6), uint8_t(TagShowFrame::kCode >> 2)};
// A short tag header is a little-endian 16-bit word, code << 6 | body length, so an empty body
// leaves the low six bits clear. ShowFrame, code 1, comes out as 0x40 0x00, and End, code 0, as
// two zero bytes.
constexpr uint8_t kEndRecord[2] = {uint8_t(TagEnd::kCode << 6), uint8_t(TagEnd::kCode >> 2)};

// Returns the bytes added, which the writers sum into their own results. A tag whose Build left no
// buffer adds nothing and counts as 0.
uint64_t AppendTag(TagBase& tag, BufManager& out) {
    const uint64_t size = tag.GetBuffer() ? tag.GetTotalSize() : 0;
    if (size)
        out.Append(tag);
    return size;
}

// The array has to outlive the buffer that refers to it, which the constants above do.
uint64_t AppendFixed(const uint8_t (&record)[2], BufManager& out) {
    out.Append(record, 2);
    return 2;
}

// The mask flag counts only together with the group flag; a layer without the group flag is
// neither a mask nor masked.
bool IsMaskLayer(const LayerRecord& layer) {
    return (layer.flags & LayerRecord::kMaskGroup) && (layer.flags & LayerRecord::kMask);
}

bool IsMaskedMember(const LayerRecord& layer) {
    return (layer.flags & LayerRecord::kMaskGroup) && !(layer.flags & LayerRecord::kMask);
}

// A video without data counts as 0 frames, which its users turn into ratio 0 and no VideoFrame
// tag.
int32_t VideoFrameCount(const CVideo& video) {
    return video.m_videoData ? video.m_videoData->params.frameCount : 0;
}

// The ratio a video placement carries: its frame within the span, modulo the video's frame count - 1.
uint16_t VideoRatio(const CVideo& video, int32_t frameInSpan) {
    const int32_t count = VideoFrameCount(video);
    // The guard also keeps the modulus from being 0 for a one-frame video. With 5 frames, frame 6
    // of the span gives 6 % 4 = 2.
    return count > 1 ? uint16_t(frameInSpan % (count - 1)) : 0;
}

// The span may be longer than the video, so the frame number wraps: with 5 frames, frame 7 of the
// span writes video frame 2. A Build that reports an error writes nothing and returns 0.
uint64_t WriteVideoFrame(CVideo& video, int32_t frameInSpan, BufManager& out) {
    const int32_t count = VideoFrameCount(video);
    if (count <= 0)
        return 0;
    TagVideoFrame tag;
    if (tag.Build(video, frameInSpan % count) != 0)
        return 0;
    return AppendTag(tag, out);
}

// A frame record two behind the current one of its layer: its placements and actions are written.
// Its frame, kind and sound stay, for the searches that walk the layer.
void ReleaseWritten(FrameRecord& record) {
    // Swapping with an empty temporary gives the memory back at once; clear() would keep the
    // vector's capacity.
    decltype(record.placements)().swap(record.placements);
    record.actions.Clear();
}

} // namespace

// The state of one BuildFrames call, handed to the writers by reference. The depths are settled
// before the first frame and then only read, while the mixer and its flags change as stream sounds
// turn up.
struct CCharacterBuilder::Timeline {
    explicit Timeline(CMovieClip& c) : clip(c) {}

    CMovieClip& clip;
    CProgressJob* job = nullptr;
    int32_t frameCount = 0;
    // depths[i]: the first depth of layer i; the last entry is where the band of the last layer ends.
    std::vector<int32_t> depths;
    // Stays null until a keyframe starts a stream sound; the stream sounds of all layers share it.
    std::unique_ptr<CStreamSoundMixer> mixer;
    // Set at the first attempt, successful or not, so that a mixer that would not start is not
    // created again for each later sound.
    bool mixerTried = false;
    bool headWritten = false;
};

// A clip that is not among the movie's scenes, such as a sprite, counts as last. BuildFrames
// relies on this to choose between closing the timeline with End and clearing the stage for the
// scene that follows.
bool CCharacterBuilder::IsLastScene(const CMovieClip& clip) const {
    if (!m_movie || m_movie->m_scenes.empty())
        return true;
    const auto& scenes = m_movie->m_scenes;
    const bool isScene = std::any_of(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == &clip; });
    return !isScene || scenes.back().get() == &clip;
}

// Writes a clip's control tags without a leading id or frame count, by one of two ways: a sprite
// whose ids are kept and whose stored DefineSprite is at hand has that body reused, and everything
// else goes through BuildFrames. The result counts the definitions written along the way too.
uint64_t CCharacterBuilder::BuildTimeline(CMovieClip& clip, BufManager& out, CProgressJob* job, int budget) {
    auto* stored = m_mode == kKeepIds && clip.m_isSprite ? clip.GetDefinition() : nullptr;
    if (stored && stored->GetCode() == TagDefineSprite::kCode && stored->GetLength() >= 4) {
        uint64_t bytes = 0;
        // The loop runs over a copy, so it does not depend on the clip's own list staying
        // unchanged while DefineCharacter works.
        const std::vector<int32_t> dependencies = clip.m_dependencies;
        for (int32_t id : dependencies) {
            const int32_t position = FindSymbolIndex(id);
            // FindSymbolIndex counts from 0 and is negative for an unknown id, while
            // DefineCharacter counts from 1, hence the + 1. An unknown id is passed over.
            if (position >= 0)
                bytes += DefineCharacter(size_t(position) + 1, out);
        }
        // A DefineSprite body opens with a 16-bit id and a 16-bit frame count. Skipping these 4
        // bytes leaves the tags, End included, in the same form BuildFrames gives for a sprite
        // here.
        out.Append(stored->GetBody() + 4, stored->GetLength() - 4);
        return bytes + stored->GetLength() - 4;
    }
    // The scene's pieces join the file's as they are: nothing is copied until the body is assembled.
    BufManager frames;
    const uint64_t bytes = BuildFrames(clip, true, frames, job, budget);
    out.TakeAll(frames);
    return bytes;
}

// Works in three stages: it gives each layer a band of depths, writes the frames one by one, then
// ends the timeline. Within a frame the order is opening scripts, layers from the first up,
// closing scripts, stream sound block, ShowFrame. With m_release set it empties records as it
// goes, so the clip cannot be written from them a second time.
uint64_t CCharacterBuilder::BuildFrames(CMovieClip& clip, bool sceneForm, BufManager& out, CProgressJob* job,
                                        int budget) {
    Timeline t(clip);
    t.job = job;
    t.frameCount = clip.FrameCount();
    // Depth 0 is not used: the first band starts at 1. The extra entry lets depths[i + 1] be read
    // for the last layer as well.
    t.depths.assign(clip.m_layers.size() + 1, 1);
    for (size_t i = 0; i < clip.m_layers.size(); ++i) {
        // A band is as wide as the fullest record of its layer. Layers with at most 3 and 2
        // objects and no usable depth of their own get depths 1 and 4, and the last entry is 6.
        // This has to be measured before the frame loop, which may empty records.
        size_t widest = 0;
        for (const auto& record : clip.m_layers[i]->frames)
            widest = std::max(widest, record->placements.size());
        const int32_t width = int32_t(std::min<size_t>(widest, 0x10000));
        // A layer that names its depth keeps it where that stays above the layers below it (scripts ask
        // objects for their depths); the others follow the band below them.
        const int32_t wanted = clip.m_layers[i]->depth;
        // If the band below ends at 4, a wanted depth of 10 is taken and leaves a gap, while a
        // wanted 2 would overlap and is ignored. The upper limit keeps the band within the 16 bits
        // a depth has in the tags.
        if (wanted >= t.depths[i] && wanted + width <= 0x10000)
            t.depths[i] = wanted;
        t.depths[i + 1] = t.depths[i] + width;
    }
    uint64_t bytes = 0;
    // The other form starts with the frame count, low byte first: 300 frames give 0x2C 0x01.
    if (!sceneForm) {
        StreamBuffer count = AllocStreamBuffer(2);
        count[0] = uint8_t(t.frameCount);
        count[1] = uint8_t(t.frameCount >> 8);
        out.Append(std::move(count), 2);
        bytes += 2;
    }
    const int32_t frames = t.frameCount;
    // The budget is spread without losing the remainder: 10 over 4 frames gives share 2 and extra
    // 2, so the frames advance the progress by 3, 3, 2 and 2.
    const int share = frames > 0 ? budget / frames : 0;
    const int extra = frames > 0 ? budget % frames : 0;
    // Each layer's current record only moves forwards as the frames do, so the search goes on from where it
    // stopped a frame before.
    std::vector<size_t> current(clip.m_layers.size(), 0);
    for (int32_t k = 0; k < frames; ++k) {
        if (job)
            job->SetText(kTextStartFrame);
        bytes += WriteFrameActions(t, out, current, k, false);
        for (size_t i = 0; i < clip.m_layers.size(); ++i) {
            const LayerRecord& layer = *clip.m_layers[i];
            // startFrame counts from 1 and k from 0. A layer of 5 frames is drawn for k 0 to 4,
            // still passes this test at k = 5 so that its objects can be removed below, and is
            // skipped from k = 6 on.
            if ((layer.flags & LayerRecord::kNotWritten) || layer.frames.empty() ||
                layer.frames.front()->startFrame - 1 > k || layer.frameCount < k)
                continue;
            // R: the last record that has started; P before it, N after it.
            size_t& r = current[i];
            while (r + 1 < layer.frames.size() && layer.frames[r + 1]->startFrame - 1 <= k) {
                ++r;
                // Only the current record and the one before it are read from here on.
                if (m_release && r >= 2)
                    ReleaseWritten(*layer.frames[r - 2]);
            }
            const FrameRecord& record = *layer.frames[r];
            const FrameRecord* previous = r > 0 ? layer.frames[r - 1].get() : nullptr;
            const FrameRecord* next = r + 1 < layer.frames.size() ? layer.frames[r + 1].get() : nullptr;
            // The first frame past the layer's end takes its objects off the stage. A layer that
            // lasts as long as the clip does not get here, because k stops one short.
            if (k == layer.frameCount) {
                for (size_t l = 0; l < record.placements.size(); ++l)
                    bytes += WriteRemove(t, out, l, i);
                continue;
            }
            // True only in the frame where the record begins; the later frames of its span take
            // the branches below.
            if (record.startFrame == k + 1) {
                if (record.tweenKind == FrameRecord::kKeyframe || record.tweenKind == FrameRecord::kShapeTween) {
                    bytes += WriteKeyframe(t, out, record, previous, k, i);
                } else if (record.tweenKind == FrameRecord::kMotionTween && !previous) {
                    // A tween's first record (as a file read back gives it) places its objects.
                    bytes += WriteKeyframe(t, out, record, nullptr, k, i);
                } else if (record.tweenKind == FrameRecord::kMotionTween) {
                    // A mask layer shows only its first object. An index that the previous record
                    // also has is stepped from its old state, and one beyond it has nothing on the
                    // stage to move and is placed as new.
                    const size_t count =
                        IsMaskLayer(layer) ? std::min<size_t>(1, record.placements.size()) : record.placements.size();
                    for (size_t l = 0; l < count; ++l)
                        bytes += l < previous->placements.size() ? WriteMotionStep(t, out, *previous, record, l, k, i)
                                                                 : WritePlacement(t, out, record, previous, l, k, i);
                } else {
                    bytes += WriteVideoAdvance(t, out, record, record.startFrame, k, i);
                }
            } else if (record.tweenKind == FrameRecord::kShapeTween && next) {
                bytes += WriteShapeTweenStep(t, out, record, *next, k, i);
            } else {
                bytes += WriteVideoAdvance(t, out, record, record.startFrame, k, i);
            }
        }
        // This pass takes the scripts with actionsLast set and the one at the top of the frame
        // takes the others, so each script is written once.
        bytes += WriteFrameActions(t, out, current, k, true);
        // The block has to precede ShowFrame to belong to this frame, and it comes after the
        // layers because their keyframes may have just added sounds to the mixer.
        if (t.mixer && t.mixer->DropFinished(k))
            bytes += WriteStreamBlock(t, out);
        bytes += AppendFixed(kShowFrameRecord, out);
        if (job) {
            if (job->IsCancelled()) {
                // The mixer is released before Cancel is called, so no stream block follows even
                // if the loop goes on; mixerTried stays set and keeps a new one from being made.
                t.mixer.reset();
                job->Cancel();
            }
            job->SetStatus(job->GetPos() + share + (k < extra ? 1 : 0), kTextFrameDone);
        }
    }
    // A scene with another one after it gets no End, since the tags of the next scene continue the
    // same timeline. Its remaining objects are removed instead.
    if (sceneForm && !clip.m_isSprite && !IsLastScene(clip)) {
        // The next scene starts on an empty stage.
        for (size_t i = 0; i < clip.m_layers.size(); ++i) {
            const LayerRecord& layer = *clip.m_layers[i];
            // Layers that ended earlier had their objects removed in the frame loop, so only those
            // that last to the final frame are left to clear.
            if ((layer.flags & LayerRecord::kNotWritten) || layer.frames.empty() || layer.frameCount != frames ||
                layer.frames.front()->startFrame - 1 > frames)
                continue;
            for (size_t l = 0; l < layer.frames.back()->placements.size(); ++l)
                bytes += WriteRemove(t, out, l, i);
        }
    } else {
        bytes += AppendFixed(kEndRecord, out);
    }
    return bytes;
}

// A frame's scripts open the frame, ahead of its definitions and placements, or (those marked to run last)
// close it, the last layer's first either way: a player queues actions in the order it meets them, so a
// frame's own actions run before or after those of the clips the frame places.
uint64_t CCharacterBuilder::WriteFrameActions(Timeline& t, BufManager& out, const std::vector<size_t>& current,
                                              int32_t k, bool last) {
    uint64_t bytes = 0;
    // Counting down with i-- > 0 visits index 0 and stops without the unsigned index wrapping
    // round.
    for (size_t i = t.clip.m_layers.size(); i-- > 0;) {
        const LayerRecord& layer = *t.clip.m_layers[i];
        if ((layer.flags & LayerRecord::kNotWritten) || layer.frames.empty() ||
            layer.frames.front()->startFrame - 1 > k || layer.frameCount <= k)
            continue;
        // The record that starts here, if any, lies at or after the layer's current one.
        size_t r = current[i];
        // In the opening pass the layer loop has not yet moved current on to this frame, so the
        // search may have to step ahead. It moves a local copy: advancing current here would make
        // the layer loop pass over records without releasing them.
        while (r + 1 < layer.frames.size() && layer.frames[r + 1]->startFrame - 1 <= k)
            ++r;
        const FrameRecord& record = *layer.frames[r];
        // A script runs once, in the frame its record begins, and only records of the two keyframe
        // kinds give one; actions on a motion tween record are not written.
        if (record.startFrame != k + 1 || record.actions.Length() == 0 || record.actionsLast != last ||
            (record.tweenKind != FrameRecord::kKeyframe && record.tweenKind != FrameRecord::kShapeTween))
            continue;
        TagDoAction action;
        action.Build(record.actions.Data(), record.actions.Length());
        bytes += AppendTag(action, out);
    }
    return bytes;
}

// Needs a mixer, which BuildFrames checks first. The head describes the stream and has to come
// before its first block, so it is written with that block, and a timeline without stream sound
// gets neither.
uint64_t CCharacterBuilder::WriteStreamBlock(Timeline& t, BufManager& out) {
    uint64_t bytes = 0;
    if (!t.headWritten) {
        TagSoundStreamHead head;
        head.Build(*t.mixer);
        bytes += AppendTag(head, out);
        t.headWritten = true;
    }
    TagSoundStreamBlock block;
    block.Build(*t.mixer);
    return bytes + AppendTag(block, out);
}

// Writes the label, then the sound, then brings the layer's depths from the previous record's
// objects to this one's. A null previous means the layer has nothing on the stage, so every object
// is new.
uint64_t CCharacterBuilder::WriteKeyframe(Timeline& t, BufManager& out, const FrameRecord& record,
                                          const FrameRecord* previous, int32_t frame, size_t layerIndex) {
    const LayerRecord& layer = *t.clip.m_layers[layerIndex];
    uint64_t bytes = 0;
    if (!record.label.empty()) {
        TagFrameLabel label;
        label.Build(record.label, Version());
        bytes += AppendTag(label, out);
    }
    if (record.sound && record.sound->soundIndex) {
        const SoundInfo& info = *record.sound;
        // A stream sound writes no tag here: it is handed to the mixer, whose blocks BuildFrames
        // adds frame by frame. Any other sound is defined and then started by a StartSound tag.
        if (info.sync & SoundInfo::kStream) {
            CSymbol* symbol = SymbolAt(info.soundIndex);
            if (symbol && symbol->GetKind() == kSound) {
                // The sound lasts until the layer's next plain keyframe, or its end if there is
                // none. Started at frame 5 with tween records at 8 and 12 and a keyframe at 20, it
                // gets 20 as its end.
                int32_t end = layer.frameCount;
                const auto self = std::find_if(layer.frames.begin(), layer.frames.end(),
                                               [&](const auto& f) { return f.get() == &record; });
                for (auto it = self == layer.frames.end() ? self : self + 1; it != layer.frames.end(); ++it)
                    if ((*it)->tweenKind == FrameRecord::kKeyframe) {
                        end = (*it)->startFrame;
                        break;
                    }
                if (!t.mixerTried) {
                    t.mixerTried = true;
                    bool started = false;
                    t.mixer = std::make_unique<CStreamSoundMixer>(*m_movie->m_property, t.frameCount, started);
                    if (!started)
                        t.mixer.reset();
                    else
                        t.mixer->SetProgress(t.job);
                }
                if (t.mixer)
                    t.mixer->AddSound(static_cast<const CSound&>(*symbol), &info, end);
            }
        } else {
            // The definition goes first, since StartSound refers to the sound by its character id.
            bytes += DefineCharacter(info.soundIndex, out);
            TagStartSound start;
            start.Build(info, CharacterIdOf(info.soundIndex));
            bytes += AppendTag(start, out);
        }
    }
    const bool mask = IsMaskLayer(layer);
    const size_t count = record.placements.size();
    const size_t before = previous ? previous->placements.size() : 0;
    size_t l = 0;
    // Objects are matched by index, which is also their depth in the band. Going from 4 objects to
    // 2 compares 0 and 1 and removes 2 and 3; going from 2 to 4 compares 0 and 1 and places 2 and
    // 3 as new.
    for (; l < std::min(before, count); ++l) {
        if (mask && l >= 1)
            break;
        bytes += WritePlacement(t, out, record, previous, l, frame, layerIndex);
    }
    for (size_t removed = l; removed < before; ++removed)
        bytes += WriteRemove(t, out, removed, layerIndex);
    // Starting from the larger of the two keeps indexes that were just compared or removed from
    // being placed here.
    for (l = std::max(l, before); l < count; ++l) {
        if (mask && l >= 1)
            break;
        bytes += WritePlacement(t, out, record, previous, l, frame, layerIndex);
    }
    return bytes;
}

// Compares the object with the one at the same index of the previous record and picks one of four
// outcomes: leave it alone, move it, swap its character in place, or place it afresh. The index
// has to be valid in record, but may lie beyond previous.
uint64_t CCharacterBuilder::WritePlacement(Timeline& t, BufManager& out, const FrameRecord& record,
                                           const FrameRecord* previous, size_t index, int32_t frame,
                                           size_t layerIndex) {
    const PlaceRecord& r = *record.placements[index];
    const PlaceRecord* s =
        previous && index < previous->placements.size() ? previous->placements[index].get() : nullptr;
    const uint16_t depth = uint16_t(t.depths[layerIndex] + int32_t(index));
    CSymbol* symbol = SymbolAt(r.symbolIndex);
    const int32_t kind = symbol ? symbol->GetKind() : kPlainSymbol;
    const bool sameSymbol = s && s->symbolIndex == r.symbolIndex;
    uint64_t bytes = 0;
    bool isNew = !s;
    if (s) {
        const CSymbol* before = SymbolAt(s->symbolIndex);
        const int32_t beforeKind = before ? before->GetKind() : kPlainSymbol;
        // A movie clip stays the same running instance only if its symbol is unchanged, it is not
        // marked placedAnew and it gets no new name. Otherwise it is removed first and starts
        // over. A button is replaced at every keyframe, while a shape is never removed here and at
        // most moved or swapped.
        const bool changed = !sameSymbol || kind != kMovieClip || r.placedAnew ||
                             (!r.instanceName.empty() && r.instanceName != s->instanceName);
        const auto isInstance = [](int32_t k) { return k == kMovieClip || k == kButton; };
        if (changed && (isInstance(kind) || isInstance(beforeKind))) {
            bytes += WriteRemove(t, out, index, layerIndex);
            isNew = true;
        }
    }
    // The definition has to reach the file before the tag that places it. A negative index becomes
    // 0, the index that stands for no symbol.
    bytes += DefineCharacter(size_t(std::max(r.symbolIndex, 0)), out);

    TagPlaceObject2 tag;
    tag.Reset();
    if (!r.instanceName.empty()) {
        tag.m_hasName = true;
        tag.m_name = r.instanceName;
    }
    if (r.clipActions.Data() && r.clipActions.Length()) {
        tag.m_hasClipActions = true;
        tag.m_clipActions = r.clipActions.Data();
        tag.m_clipActionLength = r.clipActions.Length();
    }
    const MatrixRecord* matrix = r.matrix ? &*r.matrix : nullptr;
    const MatrixRecord* matrixBefore = s && s->matrix ? &*s->matrix : nullptr;
    const ColorTransformRecord* color = r.colorTransform ? &*r.colorTransform : nullptr;
    const ColorTransformRecord* colorBefore = s && s->colorTransform ? &*s->colorTransform : nullptr;
    // In PlaceObject2 the move flag alone changes the object at a depth, the character flag alone
    // places a new one, and both together swap the character there. That is why a different symbol
    // sets both, and an object with no difference sets neither.
    if (!isNew) {
        if (!sameSymbol || MatricesDiffer(matrixBefore, matrix) || ColorTransformsDiffer(colorBefore, color)) {
            tag.m_move = true;
            if (!sameSymbol) {
                isNew = true;
                tag.m_hasCharacter = true;
            }
        }
    } else {
        tag.m_hasCharacter = true;
    }
    if (tag.m_hasCharacter)
        tag.m_characterId = CharacterIdOf(size_t(r.symbolIndex));
    // The ratio records the 0-based frame of the placement: a clip that first appears in frame 12
    // carries 11.
    if (frame != 0 && !sameSymbol && (kind == kMovieClip || kind == kButton)) {
        tag.m_hasRatio = true;
        tag.m_ratio = uint16_t(record.startFrame - 1);
    }
    if (matrix) {
        tag.m_hasMatrix = true;
        tag.m_matrix = *matrix;
    } else if (matrixBefore && tag.m_move) {
        // A placement that drops its transform goes back to the identity.
        tag.m_hasMatrix = true;
        tag.m_matrix = MatrixRecord{};
    }
    if (color) {
        tag.m_hasColorTransform = true;
        tag.m_colorTransform = *color;
    } else if (colorBefore) {
        tag.m_hasColorTransform = true;
        tag.m_colorTransform = ColorTransformRecord{};
    }
    tag.m_depth = depth;
    const LayerRecord& layer = *t.clip.m_layers[layerIndex];
    if (IsMaskLayer(layer)) {
        // A mask clips everything above it up to its clip depth. With the mask at depth 1, masked
        // layers at 2 and 5 and the next layer at 9, j stops at that layer and the clip depth is
        // 8. If the masked layers are the topmost, j reaches the extra last entry of depths.
        size_t j = layerIndex + 1;
        while (j < t.clip.m_layers.size() && IsMaskedMember(*t.clip.m_layers[j]))
            ++j;
        tag.m_hasClipDepth = true;
        tag.m_clipDepth = uint16_t(t.depths[j] - 1);
    }
    CVideo* video = kind == kVideo ? static_cast<CVideo*>(symbol) : nullptr;
    const int32_t frameInSpan = frame - record.startFrame + 1;
    if (video) {
        tag.m_hasRatio = true;
        tag.m_ratio = VideoRatio(*video, frameInSpan);
    }
    // An unchanged object stays on the display list as it is: a PlaceObject2 that neither places nor
    // moves would be invalid.
    if (tag.m_move || tag.m_hasCharacter) {
        tag.Build(Version());
        bytes += AppendTag(tag, out);
    }
    if (video)
        bytes += WriteVideoFrame(*video, frameInSpan, out);
    return bytes;
}

// The caller makes sure that both records have this index. Only the parts that changed are
// written, because a move leaves the rest of the object as it was; the character is not compared,
// so a tween cannot change it.
uint64_t CCharacterBuilder::WriteMotionStep(Timeline& t, BufManager& out, const FrameRecord& previous,
                                            const FrameRecord& record, size_t index, int32_t frame, size_t layerIndex) {
    const PlaceRecord& r = *record.placements[index];
    const PlaceRecord& s = *previous.placements[index];
    const MatrixRecord* matrix = r.matrix ? &*r.matrix : nullptr;
    const MatrixRecord* matrixBefore = s.matrix ? &*s.matrix : nullptr;
    const ColorTransformRecord* color = r.colorTransform ? &*r.colorTransform : nullptr;
    const ColorTransformRecord* colorBefore = s.colorTransform ? &*s.colorTransform : nullptr;
    const bool matrixChanged = MatricesDiffer(matrixBefore, matrix) != 0;
    const bool colorChanged = ColorTransformsDiffer(colorBefore, color) != 0;
    CSymbol* symbol = SymbolAt(r.symbolIndex);
    CVideo* video = symbol && symbol->GetKind() == kVideo ? static_cast<CVideo*>(symbol) : nullptr;
    // An object at rest needs no tag, but a video does even then, as its ratio has to advance.
    if (!video && !matrixChanged && !colorChanged)
        return 0;

    TagPlaceObject2 tag;
    tag.Reset();
    tag.m_move = true;
    tag.m_depth = uint16_t(t.depths[layerIndex] + int32_t(index));
    if (matrixChanged) {
        tag.m_hasMatrix = true;
        // Leaving the matrix out would keep the old one, so a dropped transform is written as the
        // identity; the same goes for the colour transform below.
        tag.m_matrix = matrix ? *matrix : MatrixRecord{};
    }
    if (colorChanged) {
        tag.m_hasColorTransform = true;
        tag.m_colorTransform = color ? *color : ColorTransformRecord{};
    }
    if (video) {
        // The ratio counts from the keyframe the tween started at.
        const LayerRecord& layer = *t.clip.m_layers[layerIndex];
        const FrameRecord* keyframe = layer.frames.front().get();
        // Finds the last keyframe ahead of this record, or the layer's first record if there is
        // none. With that keyframe at startFrame 5 and frame 9, the ratio is taken from 9 - 5 + 1
        // = 5.
        for (const auto& f : layer.frames) {
            if (f.get() == &record)
                break;
            if (f->tweenKind == FrameRecord::kKeyframe)
                keyframe = f.get();
        }
        tag.m_hasRatio = true;
        tag.m_ratio = VideoRatio(*video, frame - keyframe->startFrame + 1);
    }
    tag.Build(Version());
    uint64_t bytes = AppendTag(tag, out);
    if (video)
        bytes += WriteVideoFrame(*video, frame - record.startFrame + 1, out);
    return bytes;
}

// Moves the morph on by its ratio alone, and only for the object at the layer's first depth. The
// record's first frame is not written here but by WriteKeyframe.
uint64_t CCharacterBuilder::WriteShapeTweenStep(Timeline& t, BufManager& out, const FrameRecord& record,
                                                const FrameRecord& next, int32_t frame, size_t layerIndex) {
    const uint32_t span = uint32_t(next.startFrame - record.startFrame);
    // Covers records that share a start or run backwards, and keeps the division below from having
    // a zero span.
    if (next.startFrame <= record.startFrame)
        return 0;
    TagPlaceObject2 tag;
    tag.Reset();
    tag.m_move = true;
    tag.m_depth = uint16_t(t.depths[layerIndex]);
    tag.m_hasRatio = true;
    // The ratio runs from 0 towards 65536 over the span: from frame 1 to a record at frame 11, k =
    // 5 gives 5 * 65536 / 10 = 32768. The next record takes over before the quotient reaches
    // 65536, so it fits 16 bits, and the 64-bit product cannot overflow on long spans.
    tag.m_ratio = uint16_t(uint64_t(uint32_t(frame - record.startFrame + 1)) * 65536u / span);
    tag.Build(Version());
    return AppendTag(tag, out);
}

// Keeps videos running through frames in which nothing else changes. Other objects need no tag,
// because the display list carries over from frame to frame.
uint64_t CCharacterBuilder::WriteVideoAdvance(Timeline& t, BufManager& out, const FrameRecord& record,
                                              int32_t spanStart, int32_t frame, size_t layerIndex) {
    uint64_t bytes = 0;
    for (size_t l = 0; l < record.placements.size(); ++l) {
        CSymbol* symbol = SymbolAt(record.placements[l]->symbolIndex);
        if (!symbol || symbol->GetKind() != kVideo)
            continue;
        auto& video = static_cast<CVideo&>(*symbol);
        const int32_t frameInSpan = frame - spanStart + 1;
        TagPlaceObject2 tag;
        tag.Reset();
        tag.m_move = true;
        tag.m_hasRatio = true;
        tag.m_ratio = VideoRatio(video, frameInSpan);
        // The depth comes from the index among all placements, not among the videos, so it matches
        // the one WritePlacement used.
        tag.m_depth = uint16_t(t.depths[layerIndex] + int32_t(l));
        tag.Build(Version());
        bytes += AppendTag(tag, out);
        bytes += WriteVideoFrame(video, frameInSpan, out);
    }
    return bytes;
}

// RemoveObject2 names only a depth, so this sum has to stay the same as the one in WritePlacement,
// or another object would go.
uint64_t CCharacterBuilder::WriteRemove(Timeline& t, BufManager& out, size_t placement, size_t layerIndex) {
    TagRemoveObject2 tag;
    tag.Build(uint16_t(t.depths[layerIndex] + int32_t(placement)));
    return AppendTag(tag, out);
}
