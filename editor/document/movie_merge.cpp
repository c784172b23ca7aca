// Merging a movie's scenes into one movie-clip symbol, and the copy of a movie without its scenes that
// the merge starts from.
#include "editor/document/movie_merge.h"

#include "model/movie_model.h"

#include <algorithm>
#include <type_traits>

namespace {

// Where the content of a symbol is centred, and the symbol's view values.
constexpr double kSymbolCentre = 2000.0;
constexpr double kNoBound = 1000000.0;

struct Bounds {
    double minX = kNoBound, minY = kNoBound;
    double maxX = -kNoBound, maxY = -kNoBound;

    void Extend(const CInstance& instance) {
        const auto [loX, hiX] =
            std::minmax_element(std::begin(instance.m_box->m_cornerX), std::end(instance.m_box->m_cornerX));
        const auto [loY, hiY] =
            std::minmax_element(std::begin(instance.m_box->m_cornerY), std::end(instance.m_box->m_cornerY));
        minX = std::min(minX, instance.m_positionX + *loX);
        maxX = std::max(maxX, instance.m_positionX + *hiX);
        minY = std::min(minY, instance.m_positionY + *loY);
        maxY = std::max(maxY, instance.m_positionY + *hiY);
    }
};

template <typename T> void CloneInto(const std::vector<std::unique_ptr<T>>& from, std::vector<std::unique_ptr<T>>& to) {
    to.clear();
    for (const auto& item : from)
        to.push_back(item->Clone());
}

// The folder tree below the root, each folder appended under the copy of its parent.
void CopyFolders(const CMovieModel& from, CMovieModel& to) {
    std::vector<std::pair<const CLibraryFolder*, CLibraryFolder*>> made{{&from.m_folderRoot, &to.m_folderRoot}};
    for (const CLibraryFolder* f = from.NextFolderNode(nullptr); f; f = from.NextFolderNode(f)) {
        CLibraryFolder* parent = &to.m_folderRoot;
        for (const auto& [source, copy] : made)
            if (source == f->GetParent())
                parent = copy;
        made.emplace_back(f, parent->AppendChild(f->Clone()));
    }
}

// A copy of the layer's settings under the symbol, with a new id, name and position, and no frames.
std::unique_ptr<CLayer> NewSymbolLayer(CTimeline& symbol, const CLayer& old, int position) {
    auto layer = std::make_unique<CLayer>();
    layer->m_name = symbol.MakeLayerName(0);
    layer->m_id = symbol.m_nextLayerId;
    NextId(symbol.m_nextLayerId);
    layer->m_position = position;
    layer->m_timelineId = symbol.m_id;
    layer->m_kind = old.m_kind;
    layer->m_guideId = old.m_guideId;
    return layer;
}

// The old layer's frames, shifted by the offset behind as many empty frames, with their instances.
void CopyFrames(const CLayer& old, CLayer& layer, int offset, Bounds& bounds) {
    if (offset > 0)
        layer.AddFrame(offset);
    bool counted = false;
    for (const auto& oldFrame : old.m_frames) {
        auto frame = oldFrame->Clone();
        frame->m_frameNumber = oldFrame->m_frameNumber + offset;
        frame->m_layerId = layer.m_id;
        for (auto& instance : frame->m_instances) {
            instance->m_layerId = layer.m_id;
            instance->m_frameNumber = frame->m_frameNumber;
            instance->m_originX = instance->m_positionX;
            instance->m_originY = instance->m_positionY;
            instance->m_sourceInstanceId = 0;
        }
        // Only the layer's first instance counts for the content's bounds.
        if (!counted && !frame->m_instances.empty()) {
            bounds.Extend(*frame->m_instances.front());
            counted = true;
        }
        layer.m_frames.push_back(std::move(frame));
    }
}

// Everything of the movie except its scenes into the target. From a const movie the symbols, library items
// and elements are copied; from any other they are taken, leaving the movie without them (the merge, whose
// movie goes afterwards, so that a large movie is never in memory twice).
template <typename From> void GiveSettings(From& from, CMovieModel& target) {
    constexpr bool copy = std::is_const_v<From>;
    const auto give = [](auto& source, auto& to) {
        if constexpr (copy) {
            CloneInto(source, to);
        } else {
            to = std::move(source);
            source.clear();
        }
    };
    target.m_name = from.m_name;
    target.m_actionScriptVersion = from.m_actionScriptVersion;
    target.m_swfVersion = from.m_swfVersion;
    target.m_soundSampleRate = from.m_soundSampleRate;
    target.m_soundBitRate = from.m_soundBitRate;
    target.m_soundStereo = from.m_soundStereo;
    target.m_jpegQuality = from.m_jpegQuality;
    target.m_compress = from.m_compress;
    target.m_stageWidth = from.m_stageWidth;
    target.m_stageHeight = from.m_stageHeight;
    target.m_frameRate = from.m_frameRate;
    target.m_background = from.m_background;
    // The movie's flags: the tools panel's lock, the timeline display options, the canvas border.
    target.m_lockCurrentTool = from.m_lockCurrentTool;
    target.m_showEffectAndSoundNames = from.m_showEffectAndSoundNames;
    target.m_showTips = from.m_showTips;
    target.m_showAllElements = from.m_showAllElements;
    target.m_canvasBorder = from.m_canvasBorder;

    give(from.m_groups, target.m_groups);
    give(from.m_buttons, target.m_buttons);
    give(from.m_movieClips, target.m_movieClips);
    give(from.m_graphics, target.m_graphics);
    target.AdoptTimelines();
    give(from.m_libraryItems, target.m_libraryItems);
    give(from.m_shapes, target.m_shapes);
    give(from.m_texts, target.m_texts);
    give(from.m_images, target.m_images);
    give(from.m_sounds, target.m_sounds);
    // New elements may sit where the old ones were freed: the indexes cannot tell the lists apart.
    target.ForgetIndexes();
    if constexpr (!copy)
        from.ForgetIndexes();
    CopyFolders(from, target);
    target.m_fillStyles.CopyFrom(from.m_fillStyles);
    target.m_lineStyles.CopyFrom(from.m_lineStyles);

    // The copied items keep their ids, so the counters go with them: a new symbol, item or instance must
    // never take an id that a copied one has. The scene-name counter stays, the scenes are not copied.
    target.m_timelineIdCounter = from.m_timelineIdCounter;
    target.m_symbolCounter = from.m_symbolCounter;
    target.m_shapeIdCounter = from.m_shapeIdCounter;
    target.m_textIdCounter = from.m_textIdCounter;
    target.m_imageIdCounter = from.m_imageIdCounter;
    target.m_soundIdCounter = from.m_soundIdCounter;
    target.m_folderIdCounter = from.m_folderIdCounter;
    target.m_objectIdCounter = from.m_objectIdCounter;
}

} // namespace

void CopyMovieSettings(const CMovieModel& from, CMovieModel& target) {
    GiveSettings(from, target);
}

std::unique_ptr<CMovieModel> MergeScenesIntoSymbol(CMovieModel& movie) {
    auto merged = std::make_unique<CMovieModel>();
    GiveSettings(movie, *merged);
    CTimeline* scene = merged->CreateScene("");

    auto made = std::make_unique<CTimeline>();
    made->m_kind = TimelineKind::MovieClip;
    made->m_originX = made->m_originY = kSymbolCentre;
    made->m_registrationX = made->m_registrationY = kSymbolCentre;
    CTimeline* symbol = merged->AttachTimeline(made);

    auto item = std::make_unique<CInstance>();
    item->m_refs.emplace_back(ElementKind::MovieClip, symbol->m_id);
    const int32_t itemId = merged->AssignSymbolName(std::move(item));
    symbol->m_name = merged->FindLibraryItem(itemId)->m_libraryName;

    auto placed = std::make_unique<CInstance>();
    placed->m_refs.emplace_back(ElementKind::MovieClip, symbol->m_id);
    placed->m_positionX = placed->m_positionY = kSymbolCentre;
    CFrame* sceneFrame = scene && !scene->m_layers.empty() ? scene->m_layers.front()->GetFrame(1) : nullptr;
    if (sceneFrame)
        sceneFrame->AddInstance(std::move(placed), *merged);

    Bounds bounds;
    int offset = 0;
    int position = 0;
    for (const auto& oldScene : movie.m_scenes) {
        for (const auto& oldLayer : oldScene->m_layers) {
            if (oldLayer->m_kind == LayerKind::Guide || oldLayer->m_kind == LayerKind::Folder)
                continue;
            if (oldLayer->m_kind == LayerKind::Guided)
                oldLayer->m_kind = LayerKind::Normal;
            auto layer = NewSymbolLayer(*symbol, *oldLayer, ++position);
            CopyFrames(*oldLayer, *layer, offset, bounds);
            symbol->InsertLayerAt(symbol->m_layers.size(), std::move(layer));
        }
        offset += oldScene->GetFrameCount();
    }

    if (!symbol->m_layers.empty()) {
        CLayer* first = symbol->m_layers.front().get();
        symbol->m_currentLayerId = first->m_id;
        symbol->m_currentLayer = first;
        first->m_currentFrame = first->GetFrame(1);
        symbol->m_currentFrame = first->m_currentFrame ? first->m_currentFrame->m_frameNumber : 1;
        symbol->m_displayedFrame = 1;
    }
    symbol->GetGrid().AttachTimeline(symbol);

    const double centreX = (bounds.minX + bounds.maxX) * 0.5;
    const double centreY = (bounds.minY + bounds.maxY) * 0.5;
    if (scene && !scene->m_layers.empty()) {
        CLayer* first = scene->m_layers.front().get();
        scene->m_currentLayerId = first->m_id;
        scene->m_currentLayer = first;
        scene->m_currentFrame = 1;
        first->m_currentFrame = first->GetFrame(1);
        if (CInstance* shown = first->m_currentFrame ? first->m_currentFrame->FirstInstance() : nullptr) {
            shown->m_positionX = centreX;
            shown->m_positionY = centreY;
        }
    }
    for (const auto& layer : symbol->m_layers)
        for (const auto& frame : layer->m_frames)
            for (const auto& instance : frame->m_instances) {
                instance->m_positionX += kSymbolCentre - centreX;
                instance->m_positionY += kSymbolCentre - centreY;
                instance->m_originX += kSymbolCentre - centreX;
                instance->m_originY += kSymbolCentre - centreY;
            }

    if (scene)
        merged->SetCurrentTimelineRef(scene);
    return merged;
}
