/*
 * Copies, fills, measures, compares and stores one frame of a layer. The frame owns its instances
 * through a head-first list: AddInstance puts a new one at the front, while ReplaceInstances
 * appends copies at the back. Both stamp the frame's current number and layer id on what they take
 * in, so those two fields must be right beforehand.
 */
#include "model/frame.h"

#include "model/current_movie.h"
#include "model/movie_model.h"

#include <algorithm>
#include <cmath>

// The display runs are not taken over, so a clone starts without any.
std::unique_ptr<CFrame> CFrame::Clone() const {
    auto copy = std::make_unique<CFrame>();
    copy->m_frameNumber = m_frameNumber;
    copy->m_keyWord = m_keyWord;
    copy->m_tweenMark = m_tweenMark;
    copy->m_layerId = m_layerId;
    copy->m_changed = m_changed;
    copy->m_label = m_label;
    copy->m_script = m_script;
    copy->m_tweenSettings = m_tweenSettings;
    copy->m_sound = m_sound;
    copy->m_instances.reserve(m_instances.size());
    for (const auto& inst : m_instances)
        copy->m_instances.push_back(inst->Clone());
    return copy;
}

int32_t CFrame::GetSoundLength(const CMovieModel* movie, bool rounded) const {
    const CSoundElement* sound = movie && HasSound() ? movie->FindSound(m_sound.m_soundId) : nullptr;
    const CSoundImpl* impl = sound ? sound->GetSound() : nullptr;
    if (!impl || impl->m_rate <= 0)
        return 0;
    // Multiplying as double keeps large sample counts from overflowing. At 12 frames a second,
    // 65000 samples at rate 44100 give 17.69 frames: 17 truncated, 18 when rounded.
    double frames = double(movie->m_frameRate) * impl->m_sampleCount / impl->m_rate;
    if (rounded)
        frames += 0.5;
    // Clamping comes before the cast because converting a double outside the int32 range is
    // undefined.
    return static_cast<int32_t>(std::clamp(std::trunc(frames), 0.0, double(INT32_MAX)));
}

int CountFrames(const std::vector<std::unique_ptr<CFrame>>& frames, const CFrame* frame) {
    auto it = std::find_if(frames.begin(), frames.end(), [&](const auto& f) { return f.get() == frame; });
    // The count includes the frame itself: index 3 in a list of 10 gives 7. The null test keeps a
    // null argument from matching a null entry.
    return frame && it != frames.end() ? static_cast<int>(frames.end() - it) : 0;
}

CInstance* CFrame::FindInstance(int32_t instanceId) const {
    for (const auto& inst : m_instances)
        if (inst->m_instanceId == instanceId)
            return inst.get();
    return nullptr;
}

CInstance* CFrame::AddInstance(std::unique_ptr<CInstance> instance, CMovieModel& movie) {
    instance->m_instanceId = NewObjectId(&movie);
    int32_t kind = instance->FirstKind();
    if (kind == ElementKind::Shape || kind == ElementKind::EffectShape) {
        // If the lookup below finds no item, the instance keeps the library name it came with.
        instance->m_libraryName.clear();
    } else if (const CInstance* item = FindLibraryItemOfInstance(instance.get(), &movie)) {
        instance->m_libraryName = item->m_libraryName;
    }
    instance->m_frameNumber = m_frameNumber;
    instance->m_layerId = m_layerId;
    // Taken before the move, which leaves the unique_ptr null.
    CInstance* added = instance.get();
    m_instances.insert(m_instances.begin(), std::move(instance));
    m_changed = 1;
    return added;
}

void CFrame::ReplaceInstances(const std::vector<std::unique_ptr<CInstance>>& chain, bool clearFirst,
                              CMovieModel* movie) {
    // The chain must not be this frame's own list: clearing would empty it before the copy, and
    // appending could reallocate it under the loop.
    if (clearFirst)
        m_instances.clear();
    for (const auto& source : chain) {
        auto copy = source->Clone();
        copy->m_instanceId = NewObjectId(movie);
        copy->m_layerId = m_layerId;
        copy->m_frameNumber = m_frameNumber;
        // Copies of copies keep pointing at the first original: id 7 with source 0 gives source 7,
        // and copying that copy gives 7 again.
        copy->m_sourceInstanceId = source->m_sourceInstanceId != 0 ? source->m_sourceInstanceId : source->m_instanceId;
        m_instances.push_back(std::move(copy));
    }
}

uint8_t ContentBitsOfKind(int32_t kindIndex) {
    switch (kindIndex) {
    case ElementKind::Shape:
        return 0x01;
    case ElementKind::Group:
        return 0x10;
    case ElementKind::Button:
        return 0x20;
    case ElementKind::MovieClip:
        return 0x40;
    case ElementKind::Graphic:
        return 0x80;
    default:
        return 0;
    }
}

uint8_t CFrame::ContentBits(int32_t instanceId) const {
    const CInstance* inst = FindInstance(instanceId);
    // An unknown id gives 0, the same as a kind without a bit.
    return inst ? ContentBitsOfKind(inst->FirstKind()) : 0;
}

bool CFrame::SameContents(const CFrame& o) const {
    if (IsKeyframe()) {
        if (!o.IsKeyframe() || m_tweenMark != o.m_tweenMark || m_label != o.m_label || m_script != o.m_script ||
            !(*m_tweenSettings == *o.m_tweenSettings))
            return false;
    }
    return m_instances.size() == o.m_instances.size();
}

void CFrame::InvalidateContours() {
    for (auto& inst : m_instances)
        inst->InvalidateContours();
}

void CFrame::Serialize(CArchive& ar, int schema) {
    ar.Field(m_frameNumber);
    ar.Field(m_keyWord);
    ar.Field(m_tweenMark);
    ar.Field(m_layerId);
    ar.Field(m_changed);
    ar.Field(m_label);
    ar.Field(m_script);
    m_tweenSettings.Serialize(
        ar,
        [](CArchive& a, TweenSettings& t) {
            // The order of this list is the stored order, so rearranging it changes the format.
            for (int32_t* v : {&t.m_move, &t.m_moveEase, &t.m_rotate, &t.m_rotateEase, &t.m_turns, &t.m_scale,
                               &t.m_scaleEase, &t.m_colour, &t.m_colourEase})
                a.Field(*v);
        },
        [](const TweenSettings& t) { return t.StoresDefaults(); });
    m_sound.Serialize(ar, schema);
    if (ar.IsLoading())
        m_instances.clear();
    SerializeChain(ar, schema, m_instances);
}
