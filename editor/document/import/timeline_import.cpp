// Timelines, layers, frames and placed instances from a parsed SWF movie.
#include "editor/document/import/swf_importer.h"

#include "editor/document/swf_mapping/instance_mapping.h"
#include "model/current_movie.h"
#include "model/model_strings.h"
#include "model/movie_model.h"
#include "swf/model/button.h"
#include "swf/model/sound.h"

#include <algorithm>

namespace {

constexpr uint32_t kLockedLayerFlags = CLayer::kNewLayerFlags & ~CLayer::kEditable; // 0x101

// The sample rate of a sound: the analysed one, else the one its SWF rate code names.
uint32_t SoundRate(const SWFMovieData::CSound& sound) {
    if (sound.m_rate > 0)
        return static_cast<uint32_t>(sound.m_rate);
    static constexpr uint32_t kRates[4] = {5512, 11025, 22050, 44100};
    return kRates[sound.m_rateCode & 3];
}

enum class RecordKind { Normal, Masked, Mask };

RecordKind KindOf(const SWFMovieData::LayerRecord& record) {
    if (record.flags & SWFMovieData::LayerRecord::kMask)
        return RecordKind::Mask;
    if (record.flags & SWFMovieData::LayerRecord::kMaskGroup)
        return RecordKind::Masked;
    return RecordKind::Normal;
}

void GiveTimelineId(CTimeline& timeline, int32_t id) {
    timeline.m_id = id;
    for (auto& layer : timeline.m_layers)
        layer->m_timelineId = id;
}

// The number of the layer's last keyframe when it is empty (no object, label, script or sound) and not
// frame 1: how the reader marks the removal of the layer's object. 0 otherwise.
int TrailingRemoval(const CLayer& layer) {
    for (int n = layer.GetFrameCount(); n > 1; --n) {
        const CFrame* frame = layer.GetFrame(n);
        if (!frame->IsKeyframe())
            continue;
        return frame->m_instances.empty() && frame->m_label.empty() && frame->m_script.empty() && !frame->HasSound()
                   ? n
                   : 0;
    }
    return 0;
}

// Whether most of the record's frame scripts came after their frames' placements in the file.
bool ScriptsLast(const SWFMovieData::LayerRecord& record) {
    int last = 0, scripts = 0;
    for (const auto& frame : record.frames)
        if (!frame->actionScript.empty()) {
            ++scripts;
            last += frame->actionsLast ? 1 : 0;
        }
    return 2 * last > scripts;
}

size_t IndexOfLayer(const CTimeline& timeline, const CLayer* layer) {
    for (size_t k = 0; k < timeline.m_layers.size(); ++k)
        if (timeline.m_layers[k].get() == layer)
            return k;
    return timeline.m_layers.size();
}

} // namespace

void CSwfImporter::BuildScenes() {
    if (m_movie.m_scenes.empty()) {
        // The limit on new scenes counts timeline ids, which the symbols have taken from the characters and
        // elements; the movie's one scene is never refused for them (the scene takes its id below).
        m_movie.m_timelineIdCounter = 0;
        m_movie.CreateScene("");
    }
    CTimeline* scene = m_movie.m_scenes.front().get();
    scene->m_currentFrame = 1;
    m_movie.SetCurrentTimelineRef(scene);
    m_insideSymbol = false;

    GiveTimelineId(*scene, m_elementCount + 1);
    m_movie.m_currentTimelineId = scene->m_id;

    const int step = JobMaximum() - JobPosition();
    int n = 0;
    if (m_swfMovie && !m_swfMovie->m_scenes.empty())
        n = BuildLayers(*m_swfMovie->m_scenes.front(), step);
    // Without layers of its own the scene keeps its first layer, whose id stays taken.
    if (n > 0)
        scene->m_nextLayerId = n + 1;
    if (m_swfMovie && !m_swfMovie->m_scenes.empty())
        KeepFrameCount(*scene, m_swfMovie->m_scenes.front()->m_framesRead);
    StepTo(JobPosition() + step);
}

CTimeline* CSwfImporter::BuildMovieClip(SWFMovieData::CMovieClip& clip, int32_t id, int step) {
    CTimeline* timeline = m_movie.CreateTimeline(TimelineKind::MovieClip, "");
    if (!timeline)
        return nullptr;
    GiveTimelineId(*timeline, id);
    timeline->m_name = ModelStrings::FormatPattern(ModelStrings::kSymbolPattern, id);
    timeline->m_originX = timeline->m_originY = 2000.0;
    timeline->m_currentFrame = 1;
    timeline->m_timelineScript = clip.m_initActionScript;

    CTimeline* scene = m_movie.m_scenes.empty() ? nullptr : m_movie.m_scenes.front().get();
    m_movie.SetCurrentTimelineRef(timeline);
    m_insideSymbol = true;
    const int n = BuildLayers(clip, step);
    if (n > 0)
        timeline->m_nextLayerId = n + 1;
    KeepFrameCount(*timeline, clip.m_framesRead);
    if (scene)
        m_movie.SetCurrentTimelineRef(scene);
    timeline->m_actionTarget = 0;
    StepTo(JobPosition() + step);
    m_insideSymbol = false;
    return timeline;
}

int CSwfImporter::BuildLayers(SWFMovieData::CMovieClip& clip, int step) {
    const int count = static_cast<int>(clip.m_layers.size());
    CTimeline* timeline = m_movie.GetCurrentTimelineRef();
    if (count == 0 || !timeline)
        return 0;
    const int per = step / count;

    // The masked layers met since the last mask: their group lies under `groupParent` (null: the group
    // starts at the top of the list).
    bool groupOpen = false;
    CLayer* groupParent = nullptr;

    auto setUp = [&](CLayer& layer, int32_t id, RecordKind kind) {
        layer.m_id = id;
        layer.m_timelineId = timeline->m_id;
        if (kind == RecordKind::Masked) {
            layer.m_kind = LayerKind::Masked;
            layer.m_flags = kLockedLayerFlags;
        } else if (kind == RecordKind::Mask) {
            layer.m_kind = LayerKind::Mask;
            layer.m_flags = kLockedLayerFlags;
        }
    };

    for (int i = count - 1; i >= 0; --i) {
        SWFMovieData::LayerRecord& record = *clip.m_layers[static_cast<size_t>(i)];
        const int32_t id = i + 1;
        const RecordKind kind = KindOf(record);
        CLayer* layer = nullptr;
        if (i == count - 1 && !timeline->m_layers.empty()) {
            layer = timeline->m_layers.front().get();
            setUp(*layer, id, kind);
            layer->m_name = ModelStrings::FormatPattern(ModelStrings::kLayerPattern, id);
            if (kind == RecordKind::Masked) {
                groupOpen = true;
                groupParent = nullptr;
            }
        } else {
            SetJobText(ModelStrings::FormatPattern(SwfImportStrings::kBuildLayer, id));
            auto fresh = std::make_unique<CLayer>();
            setUp(*fresh, id, kind);
            if (kind == RecordKind::Mask) {
                fresh->m_name = ModelStrings::FormatPattern("Mask Layer %d", id);
                size_t at = timeline->m_layers.size();
                if (groupOpen)
                    at = groupParent ? IndexOfLayer(*timeline, groupParent) + 1 : 0;
                layer = timeline->InsertLayerAt(at, std::move(fresh));
                if (groupOpen) {
                    for (size_t k = at + 1; k < timeline->m_layers.size(); ++k) {
                        CLayer& member = *timeline->m_layers[k];
                        if (member.m_kind != LayerKind::Masked)
                            break;
                        member.m_name = "Masked Layer " + std::to_string(member.m_id) + "-" + std::to_string(id);
                        member.m_maskId = id;
                    }
                }
                groupOpen = false;
            } else {
                if (kind == RecordKind::Masked && !groupOpen) {
                    groupOpen = true;
                    groupParent = timeline->m_layers.empty() ? nullptr : timeline->m_layers.back().get();
                }
                if (kind == RecordKind::Normal)
                    fresh->m_name = ModelStrings::FormatPattern(ModelStrings::kLayerPattern, id);
                layer = timeline->InsertLayerAt(timeline->m_layers.size(), std::move(fresh));
            }
        }
        layer->m_swfDepth = record.depth;
        layer->m_scriptsLast = ScriptsLast(record);
        BuildFrames(*layer, record, id, per);
        // Nothing reads a layer's frame records once its frames are made, so the parsed movie does not keep
        // them beside the movie built from them. The record itself stays: whether a clip has layers tells
        // class clips apart.
        std::vector<std::unique_ptr<SWFMovieData::FrameRecord>>().swap(record.frames);
        layer->m_currentFrame = layer->m_frames.empty() ? nullptr : layer->m_frames.front().get();
    }
    // The empty keyframes that mark removals go, each taking one frame off its layer, unless the timeline
    // would end early without it: a removal in the clip's last frame is what makes that frame.
    const int length = timeline->GetFrameCount();
    for (auto& layer : timeline->m_layers) {
        const int removal = TrailingRemoval(*layer);
        if (removal == 0)
            continue;
        const bool keepsLength = std::any_of(timeline->m_layers.begin(), timeline->m_layers.end(),
                                             [&](const auto& other) {
                                                 return other.get() != layer.get() && other->GetFrameCount() >= length;
                                             });
        if (keepsLength)
            layer->RemoveFrame(removal);
    }
    timeline->RenumberLayers();
    timeline->m_currentLayerId = count;
    timeline->m_currentLayer = timeline->FindLayer(count);
    StepTo(JobPosition() + step);
    return count;
}

void CSwfImporter::KeepFrameCount(CTimeline& timeline, int32_t frames) {
    if (frames <= timeline.GetFrameCount())
        return;
    // The empty frames at the end go onto a layer that shows nothing by then, so that no object stays on
    // longer than it did; a new layer when none does.
    CLayer* open = nullptr;
    for (auto& layer : timeline.m_layers) {
        const CFrame* last = layer->m_frames.empty() ? nullptr : layer->m_frames.back().get();
        if (last && last->m_instances.empty() && !last->HasSound()) {
            open = layer.get();
            break;
        }
    }
    if (!open) {
        auto fresh = std::make_unique<CLayer>();
        fresh->m_id = timeline.m_nextLayerId++;
        fresh->m_timelineId = timeline.m_id;
        fresh->m_name = ModelStrings::FormatPattern(ModelStrings::kLayerPattern, fresh->m_id);
        open = timeline.InsertLayerAt(timeline.m_layers.size(), std::move(fresh));
        timeline.RenumberLayers();
    }
    open->InsertFrame(frames);
    open->RenumberFrames();
    for (auto& frame : open->m_frames)
        frame->m_layerId = open->m_id;
    open->RefreshSpans();
    open->m_currentFrame = open->m_frames.front().get();
}

void CSwfImporter::BuildFrames(CLayer& layer, const SWFMovieData::LayerRecord& record, int32_t layerId, int per) {
    int lastKeyframe = 0;
    // The object the record before placed: a record that moves it on shows the same object, one that
    // places the character anew a new one.
    int32_t shownCharacter = 0, shownObject = 0;
    for (const auto& framePtr : record.frames) {
        CheckCancel();
        const SWFMovieData::FrameRecord& frameRecord = *framePtr;
        const int n = std::max(frameRecord.startFrame, 1);
        CFrame* frame = layer.GetFrame(n);
        if (n == 1) {
            if (!frame) {
                layer.InsertKeyframeUnrefreshed(1, 1);
                frame = layer.GetFrame(1);
            }
        } else if (!frame || !frame->IsKeyframe()) {
            // A second record for a frame that is already a keyframe takes that keyframe again.
            layer.InsertKeyframeUnrefreshed(n, 0);
            frame = layer.GetFrame(n);
        }
        if (!frame)
            continue;
        frame->m_label = frameRecord.label;
        frame->m_script = frameRecord.actionScript;
        frame->m_keyWord = 1;
        frame->m_changed = 1;

        const SWFMovieData::SoundInfo* sound = frameRecord.sound.get();
        if (sound && sound->soundIndex != 0) {
            const SWFMovieData::CSymbol* symbol = SymbolAt(sound->soundIndex);
            if (symbol && symbol->GetKind() == SWFMovieData::kSound) {
                const auto& parsed = static_cast<const SWFMovieData::CSound&>(*symbol);
                frame->m_sound.FromSoundInfo(*sound, parsed.m_sampleCount, SoundRate(parsed));
            }
        }

        frame->m_instances.clear();
        if (auto instance = CreateInstance(frameRecord, layerId, n)) {
            const bool anew = frameRecord.placements.front()->placedAnew;
            if (!anew && shownObject != 0 && instance->FirstElementId() == shownCharacter)
                instance->m_sourceInstanceId = shownObject;
            shownCharacter = instance->FirstElementId();
            shownObject = instance->m_sourceInstanceId != 0 ? instance->m_sourceInstanceId : instance->m_instanceId;
            frame->m_instances.push_back(std::move(instance));
        } else {
            shownCharacter = shownObject = 0;
        }
        if (frameRecord.tweenKind == SWFMovieData::FrameRecord::kMotionTween)
            frame->m_tweenMark = 2;
        frame->m_layerId = layerId;
        lastKeyframe = std::max(lastKeyframe, n);
    }

    if (lastKeyframe > 0 && lastKeyframe < record.frameCount)
        layer.InsertFrame(record.frameCount);
    // Numbered and filled once, not after each keyframe.
    layer.RenumberFrames();
    // An empty keyframe at the end, how the reader marks the removal of the layer's object, is taken out
    // once all layers are there (BuildLayers), where the timeline keeps its length without it.
    // Every span is filled from its keyframe, tweens recomputed.
    for (auto& frame : layer.m_frames) {
        if (frame->IsKeyframe())
            frame->m_changed = 1;
        frame->m_layerId = layerId;
    }
    layer.RefreshSpans();
    StepTo(JobPosition() + per);
}

std::unique_ptr<CInstance> CSwfImporter::CreateInstance(const SWFMovieData::FrameRecord& record, int32_t layerId,
                                                        int32_t frameNumber) {
    if (record.placements.empty() || !record.placements.front())
        return nullptr;
    const SWFMovieData::PlaceRecord& placement = *record.placements.front();
    const int32_t id = placement.symbolIndex;
    const SWFMovieData::CSymbol* symbol = SymbolAt(id);
    if (!symbol)
        return nullptr;

    const int32_t kindIndex = PlacedKindOf(*symbol, id);
    if (kindIndex == 0)
        return nullptr;
    std::string script;
    if (kindIndex == ElementKind::MovieClip)
        script = placement.clipActionScript;
    else if (kindIndex == ElementKind::Button)
        script = static_cast<const SWFMovieData::CBtn&>(*symbol).m_actionScript;

    auto instance = std::make_unique<CInstance>();
    instance->m_layerId = layerId;
    instance->m_frameNumber = frameNumber;
    if (kindIndex == ElementKind::Shape) {
        instance->m_refs.emplace_back(kindIndex, ShapeElementOf(id));
        instance->InvalidateContours();
    } else {
        instance->m_refs.emplace_back(kindIndex, id);
        instance->m_libraryName = ModelStrings::FormatPattern(ModelStrings::kSymbolPattern, id);
    }
    // Its own id, not the character's: one character may be placed many times, and which keyframes show
    // one object is told by the source ids (BuildFrames).
    instance->m_instanceId = NewObjectId(&m_movie);
    instance->SetInstanceName(placement.instanceName);
    if (!script.empty())
        instance->m_instanceScript = script;
    instance->m_originX = 2000.0 - m_movie.m_stageWidth / 2;
    instance->m_originY = 2000.0 - m_movie.m_stageHeight / 2;

    ApplyMatrix(*instance, placement.matrix ? &*placement.matrix : nullptr);
    if (kindIndex == ElementKind::Text)
        AddTextOffset(*instance, id);
    if (placement.colorTransform)
        ApplyColorTransform(*instance, *placement.colorTransform);
    return instance;
}

int32_t CSwfImporter::PlacedKindOf(const SWFMovieData::CSymbol& symbol, int32_t id) const {
    switch (symbol.GetKind()) {
    case SWFMovieData::kShape:
        if (ShapeElementOf(id))
            return ElementKind::Shape;
        return m_movie.FindTimelineOfKind(TimelineKind::Graphic, id) ? ElementKind::Graphic : 0;
    case SWFMovieData::kMovieClip:
        return ElementKind::MovieClip;
    case SWFMovieData::kButton:
        return ElementKind::Button;
    case SWFMovieData::kTextField:
        return ElementKind::Text;
    default:
        return 0;
    }
}

void CSwfImporter::AddTextOffset(CInstance& instance, int32_t id) const {
    if (const CTextElement* text = m_movie.FindLibraryObject(id)) {
        instance.m_positionX += text->m_left;
        instance.m_positionY += text->m_top;
    }
}

void CSwfImporter::ApplyMatrix(CInstance& instance, const MatrixRecord* matrix) {
    // No matrix is the identity: the object sits at the timeline's SWF origin.
    const MatrixRecord identity;
    if (m_insideSymbol) {
        FromSwfMatrix(matrix ? *matrix : identity, 2000.0, 2000.0, instance);
        instance.m_originX = instance.m_originY = 2000.0;
    } else {
        FromSwfMatrix(matrix ? *matrix : identity, m_originX, m_originY, instance);
        instance.m_originX = 2000.0 - m_movie.m_stageWidth / 2;
        instance.m_originY = 2000.0 - m_movie.m_stageHeight / 2;
    }
}

void CSwfImporter::ApplyColorTransform(CInstance& instance, const ColorTransformRecord& t) {
    FromSwfColorTransform(t, instance);
}
