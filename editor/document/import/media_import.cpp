// Pictures, sounds and buttons from a parsed SWF movie.
#include "editor/document/import/swf_importer.h"

#include "editor/document/swf_mapping/button_mapping.h"
#include "model/model_strings.h"
#include "model/movie_model.h"
#include "swf/bitmap_pixels.h"
#include "swf/model/button.h"
#include "swf/model/picture.h"
#include "swf/model/sound.h"

#include <algorithm>

namespace {

// The pattern must hold a "%s": without one, find gives npos and replace throws std::out_of_range.
// Only the first one is filled in.
std::string WithText(std::string_view pattern, const std::string& text) {
    std::string out(pattern);
    out.replace(out.find("%s"), 2, text);
    return out;
}

// Four keyframes, up, over, down and hit, carrying the layer's id.
void MakeStateFrames(CLayer& layer) {
    // Frames the layer already has are kept; frame 1 is made only for a layer without frames, and
    // missing ones of 2 to 4 are added after it.
    if (layer.m_frames.empty())
        layer.InsertKeyframe(1, 1);
    for (int n = 2; n <= 4; ++n)
        if (!layer.GetFrame(n))
            layer.InsertKeyframe(n, 0);
    // Copies the layer's id into each frame, so m_id has to be set before this call; BuildButton
    // reads it back from the frame for each instance it places.
    for (auto& frame : layer.m_frames) {
        frame->m_keyWord = 1;
        frame->m_layerId = layer.m_id;
    }
}

} // namespace

// Turns a picture into a library bitmap under the SWF's own character id, the id by which bitmap
// fills look it up through FindImage. A picture without pixels, or with inconsistent ones, adds
// nothing, but the job position still moves on by step.
void CSwfImporter::BuildImage(const SWFMovieData::CPicture& picture, int32_t id, int step) {
    if (picture.m_image && swfpixels::IsConsistent(*picture.m_image)) {
        const quarnel::Image image = swfpixels::ToImage(*picture.m_image);
        std::optional<quarnel::ImageFormat> encoder;
        if (picture.m_hasAlpha)
            encoder = quarnel::ImageFormat::Png;
        // Without an encoder the element keeps the pixels losslessly; a JPEG source is published as JPEG
        // again with the quality of its own data.
        if (auto element = NewBitmapElementFromImage(image, encoder)) {
            if (picture.m_compression == SWFMovieData::CPicture::kJpeg) {
                element->m_compression.m_mode = CBitmapCompression::Jpeg;
                element->m_compression.m_useDefaultQuality = 0;
                // A parsed quality outside 0 to 100 is pulled to the nearer end, so 130 is stored
                // as 100.
                element->m_compression.m_quality = std::clamp(picture.m_jpegQuality, 0, 100);
            } else {
                element->m_compression.SetLossless();
            }
            element->m_name = "Image " + std::to_string(id);
            element->m_path.clear();
            // The element moves into the movie on the next line, so the raw pointer is kept for
            // the settings that follow.
            CBitmapElement* raw = element.get();
            m_movie.AddImage(std::move(element));
            SetJobText(WithText(SwfImportStrings::kBuildImage, raw->m_name));
            raw->m_id = id;
            raw->MakeArgbBuffer();
            raw->m_linkage.ParseFrom(picture.m_exportName);
        }
    }
    StepTo(JobPosition() + step);
}

void CSwfImporter::BuildSound(SWFMovieData::CSound& sound, int32_t id, int step) {
    auto element = std::make_unique<CSoundElement>();
    CSoundElement* raw = element.get();
    m_movie.AddSound(std::move(element));
    raw->m_name = "Sound " + std::to_string(id);
    raw->m_id = id;
    raw->SetFormat(SoundFormat{44100, 96, 2});
    // A sound exported for scripts (Sound.attachSound) keeps its identifier.
    raw->m_linkage.ParseFrom(sound.m_exportName);
    // The parsed sound object itself passes to the element once the whole movie is built, since the
    // frames that play it still look it up in the parsed movie.
    m_soundIds.push_back(id);
    SetJobText(WithText(SwfImportStrings::kBuildSound, raw->m_name));
    StepTo(JobPosition() + step);
}

// Builds a button timeline in which each depth is a layer and the button states are frames 1 to 4.
// A record puts a separate instance on each state frame it shows in, so one flagged for up and
// over gives two instances, on frames 1 and 2. Button sounds go onto an extra layer at the end of
// the list.
void CSwfImporter::BuildButton(const SWFMovieData::CBtn& button, int32_t id, int step) {
    SetJobText(ModelStrings::FormatPattern(SwfImportStrings::kBuildButton, id));
    CTimeline* timeline = m_movie.CreateTimeline(TimelineKind::Button, "");
    if (!timeline) {
        StepTo(JobMinimum() + step);
        return;
    }
    // Set only after the early return above and cleared at the end, so a new return in between
    // must clear it as well.
    m_insideSymbol = true;
    timeline->m_id = id;
    for (auto& layer : timeline->m_layers)
        layer->m_timelineId = id;
    timeline->m_name = ModelStrings::FormatPattern("symbol %d", id);
    timeline->m_originX = timeline->m_originY = 2000.0;
    timeline->m_timelineScript = button.m_actionScript;
    // When the timeline has no layer, the id of 1 makes this the layer that a record at depth 1
    // finds.
    if (timeline->m_layers.empty())
        timeline->InsertLayerAt(0, std::make_unique<CLayer>())->m_id = 1;
    MakeStateFrames(*timeline->m_layers.front());

    for (const SWFMovieData::ButtonRecord& record : button.m_records) {
        const int32_t depth = record.depth;
        CLayer* layer = timeline->FindLayer(depth);
        if (!layer) {
            // Ids fall from the top of the list to the bottom.
            size_t at = 0;
            // Depth 4 among layers 5, 3 and 1 stops at index 1, between 5 and 3.
            while (at < timeline->m_layers.size() && timeline->m_layers[at]->m_id > depth)
                ++at;
            auto fresh = std::make_unique<CLayer>();
            fresh->m_id = depth;
            fresh->m_timelineId = id;
            fresh->m_name = ModelStrings::FormatPattern(ModelStrings::kLayerPattern, depth);
            layer = timeline->InsertLayerAt(at, std::move(fresh));
            MakeStateFrames(*layer);
        }
        const SWFMovieData::CSymbol* symbol = SymbolAt(record.characterId);
        if (!symbol)
            continue;
        const int32_t kindIndex = PlacedKindOf(*symbol, record.characterId);
        std::string script;
        if (kindIndex == ElementKind::Button)
            script = static_cast<const SWFMovieData::CBtn&>(*symbol).m_actionScript;
        // A character of kind 0 is not placed, but the layer made for its depth stays.
        if (kindIndex == 0)
            continue;
        for (int32_t n = 1; n <= 4; ++n) {
            if (!FromSwfButtonShowsFrame(record.stateFlags, n))
                continue;
            CFrame* frame = layer->GetFrame(n);
            if (!frame)
                continue;
            frame->m_keyWord = 1;
            auto instance = std::make_unique<CInstance>();
            instance->m_frameNumber = n;
            instance->m_layerId = frame->m_layerId;
            instance->m_refs.emplace_back(kindIndex, record.characterId);
            instance->m_instanceId = record.characterId;
            instance->m_libraryName = ModelStrings::FormatPattern(ModelStrings::kSymbolPattern, record.characterId);
            if (!script.empty())
                instance->m_instanceScript = script;
            ApplyMatrix(*instance, &record.matrix);
            if (kindIndex == ElementKind::Text)
                AddTextOffset(*instance, record.characterId);
            ApplyColorTransform(*instance, record.colorTransform);
            // One instance per layer and state: of two records with the same depth and a shared
            // state, the later one replaces the earlier.
            frame->m_instances.clear();
            frame->m_instances.push_back(std::move(instance));
        }
    }
    timeline->RenumberLayers();

    bool hasSound = false;
    for (const SWFMovieData::SoundInfo& sound : button.m_sounds)
        hasSound = hasSound || sound.soundIndex != 0;
    if (hasSound) {
        auto fresh = std::make_unique<CLayer>();
        fresh->m_timelineId = id;
        fresh->m_name = "Sound Layer";
        // Taken before the insert, so with 3 layers in place the new one gets position 4 at index
        // 3. RenumberLayers has already run and does not set it.
        fresh->m_position = static_cast<int32_t>(timeline->m_layers.size()) + 1;
        CLayer* layer = timeline->InsertLayerAt(timeline->m_layers.size(), std::move(fresh));
        MakeStateFrames(*layer);
        for (int entry = 0; entry < 4; ++entry) {
            // Four entries are read, so m_sounds must hold at least four; entry 1 lands on frame
            // 2, the over state.
            const SWFMovieData::SoundInfo& sound = button.m_sounds[static_cast<size_t>(entry)];
            if (sound.soundIndex == 0)
                continue;
            if (CFrame* frame = layer->GetFrame(entry + 1))
                frame->m_sound.Set(sound.soundIndex, FromSwfNoMultiple(sound.noMultiple), sound.loopCount, 0);
        }
    }
    // One above the highest id in use: layers 5, 3 and 1 give 6.
    int32_t nextId = 1;
    for (const auto& layer : timeline->m_layers)
        nextId = std::max(nextId, layer->m_id + 1);
    timeline->m_nextLayerId = nextId;
    timeline->m_currentFrame = 1;
    m_insideSymbol = false;
    StepTo(JobMinimum() + step);
}
