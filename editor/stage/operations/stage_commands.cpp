/*
 * Runs the stage's edit commands on the current movie and timeline: clipboard, deletion,
 * selection, arranging, grouping, effect rows and saving to component files. Execute turns a
 * command number into a method call; the editing methods change the model through free functions,
 * bring the views and panels in line, and record an undo step last. The selection is the shared
 * input. Its entries hold ids, which EntryInstance resolves to the keyframe's instance. Order
 * matters: replacements are placed before the selected originals are deleted, and the new
 * selection is set after that, because deletion works from the selection and clears it.
 */
#include "editor/stage/operations/stage_commands.h"

#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/add_effect_with_wizard.h"
#include "editor/stage/operations/arrange_ops.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/editing_seams.h"
#include "editor/stage/operations/layer_ops.h"
#include "editor/stage/operations/library_ops.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/selection_moves.h"
#include "editor/stage/operations/selection_ops.h"
#include "editor/stage/operations/stage_strings.h"
#include "editor/stage/operations/symbol_ops.h"
#include "editor/stage/operations/tools.h"
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/item_transfer.h"
#include "model/model_strings.h"
#include "model/movie_model.h"
#include "model/sound_element.h"
#include "model/timeline.h"
#include "platform/message_sink.h"
#include "swf/sound/sound_impl.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;

// The instance a selection entry names in the keyframe that governs its frame: by instance id, or else the
// one that shows the entry's element (a span frame's copy names the keyframe's instance by its source).
CInstance* EntryInstance(CFrame* keyframe, const CFrame* frame, const CSelectionItem& entry) {
    // No governing keyframe gives null, so a caller that gets an instance back knows that its
    // keyframe pointer is valid too.
    if (!keyframe)
        return nullptr;
    if (CInstance* direct = keyframe->FindInstance(entry.m_instanceId))
        return direct;
    // The id is not in the keyframe, so it may belong to a span frame's copy. Suppose the entry
    // names 12 and that copy has source id 7: the lookup of 12 fails in the keyframe, succeeds in
    // the frame, and the loop below returns the keyframe's instance 7.
    const CInstance* shown = frame ? frame->FindInstance(entry.m_instanceId) : nullptr;
    if (!shown)
        return nullptr;
    for (const auto& instance : keyframe->m_instances)
        if (instance->m_instanceId == shown->m_sourceInstanceId || instance->IsSameElement(*shown))
            return instance.get();
    return nullptr;
}

// Unlinks the instance from the keyframe's chain and frees it.
void RemoveInstance(CFrame& keyframe, const CInstance* instance) {
    // Matching is by address, so an instance that is not in this chain changes nothing. After a
    // match the caller's pointer is dangling and must not be used.
    auto& chain = keyframe.m_instances;
    chain.erase(std::remove_if(chain.begin(), chain.end(), [&](const auto& p) { return p.get() == instance; }),
                chain.end());
}

// The current layer becomes none, and so do the grid's layer and frame selections.
void ClearCurrentLayer(CTimeline& timeline) {
    // The pointer and the id describe the same layer and must change together; a null pointer goes
    // with id 0.
    timeline.m_currentLayer = nullptr;
    timeline.m_currentLayerId = 0;
    timeline.m_grid.ClearSelectedRows(true);
    timeline.m_grid.ClearCopiedRows();
}

// The layer becomes current and the only selected row of the layer list.
void MakeLayerCurrent(CTimeline& timeline, CLayer* layer) {
    timeline.m_currentLayer = layer;
    // Both fields are set before the list view is called, since that call carries no layer of its
    // own. Without a layer view the change stays in the model.
    timeline.m_currentLayerId = layer ? layer->m_id : 0;
    if (ILayerView* layers = GetActiveViews().layers)
        layers->SelectCurrentLayer();
}

// A selection of several layers leaves no current layer; one layer becomes current.
void CurrentLayerForSelection(CTimeline& timeline, const std::vector<int32_t>& layerIds) {
    // Several elements may lie on one layer, so repeated ids are folded first: 5, 5, 5 makes layer
    // 5 current, 5, 7 leaves none, and an empty list keeps the current layer as it was.
    const std::set<int32_t> distinct(layerIds.begin(), layerIds.end());
    if (distinct.size() == 1)
        MakeLayerCurrent(timeline, timeline.FindLayer(*distinct.begin()));
    else if (distinct.size() > 1)
        ClearCurrentLayer(timeline);
}

void UpdatePanels() {
    GetEditingSeams().UpdatePanelsForSelection(GetSelectionEntries(), 3);
}

bool HasSelection() {
    return GetSelection() != nullptr;
}

bool IsOneElement() {
    // GetElementLayers needs both output pointers, but here just its yes or no counts.
    CLayer *layer = nullptr, *beside = nullptr;
    return GetElementLayers(GetSelectionEntries(), layer, beside);
}

// A selection entry lies on the layer.
bool SelectionTouches(const CLayer* layer) {
    const std::vector<CSelectionItem>* entries = GetSelectionEntries();
    if (!entries || !layer)
        return false;
    // Layer ids alone are compared; an entry's frame and instance play no part.
    return std::any_of(entries->begin(), entries->end(),
                       [&](const CSelectionItem& e) { return e.m_layerId == layer->m_id; });
}

// The element of the single selected object's layer (the first frame that holds elements).
const CInstance* SingleElementShown() {
    CLayer* layer = nullptr;
    CInstance* instance = nullptr;
    return GetSingleElement(layer, instance) ? instance : nullptr;
}

bool SelectAllEnabled() {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return false;
    // The count is compared with the number of all layers, including those that are hidden or
    // locked. A count of 3 against 5 layers therefore leaves the decision to the test below.
    if (CountSelectionItems(GetSelectionEntries()) == static_cast<int32_t>(timeline->m_layers.size()))
        return false;
    return std::any_of(timeline->m_layers.begin(), timeline->m_layers.end(),
                       [](const auto& layer) { return layer->IsShownAndEditable() && layer->GetFirstElement(); });
}

std::string LowerCase(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

// ---- Clipboard ----

void CopySelectionToClipboard() {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return;
    CEditorState& state = GetEditorState();
    // The old contents go before anything is collected, and the new record is stored at the very
    // end. A return in between therefore leaves an empty clipboard, not a stale or partial one.
    state.ClearStageClipboard();
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    auto record = std::make_unique<CStageClipboard>();
    CItemTransfer transfer(movie);
    // Clones with their layer's position; a stable sort keeps the frame's order within one layer.
    struct Copied {
        // The sort key, taken from the layer while copying so that the sort needs no layer
        // lookups.
        int32_t position;
        std::unique_ptr<CInstance> clone;
    };
    std::vector<Copied> copies;
    for (const CSelectionItem& entry : timeline->m_selection) {
        // Effect rows are passed over here just as in DeleteSelectedElements, so a cut copies from
        // the same kinds of layer it deletes from.
        CLayer* layer = timeline->FindLayer(entry.m_layerId);
        if (!layer || layer->m_kind == LayerKind::Effect)
            continue;
        CFrame* frame = layer->GetFrame(entry.m_frameNumber);
        CInstance* instance = EntryInstance(FindGoverningKeyframe(layer, frame), frame, entry);
        // One entry without an instance abandons the whole copy; the clones made so far are freed
        // with the list.
        if (!instance)
            return;
        // The clipboard gets a clone, so deleting the original in a cut does not touch it. The
        // transfer notes the element which that instance shows.
        copies.push_back({layer->m_position, instance->Clone()});
        transfer.AddInstanceElement(*instance);
    }
    // The bundle travels with the clones: PasteClipboard gives it to its own transfer as the
    // source of the elements the clones refer to.
    record->m_bundle = std::make_unique<CIdCollector>();
    transfer.HandOver(*record->m_bundle);
    // PasteClipboard places instances in this order, so layer position and not the order of
    // selecting decides who goes first: positions 3, 1, 2 are stored as 1, 2, 3.
    std::stable_sort(copies.begin(), copies.end(),
                     [](const Copied& a, const Copied& b) { return a.position < b.position; });
    for (Copied& copy : copies)
        record->m_instances.push_back(std::move(copy.clone));
    state.SetStageClipboard(std::move(record));
}

// Works in two passes, first removing the instances, then refreshing the touched layers and
// whatever they guide, and cleans up afterwards. The result is 0 without a movie or timeline and
// otherwise 1, even when no entry could be resolved.
int DeleteSelectedElements() {
    CMovieModel* movie = GetCurrentMovie();
    CTimeline* timeline = GetCurrentTimeline();
    if (!movie || !timeline)
        return 0;
    // An entry whose layer, frame or instance is gone is passed over: stopping there would leave the rest
    // undeleted and the selection naming deleted instances.
    std::vector<int32_t> layerIds;
    // The loop runs over a copy of the list, so a call in the body that altered m_selection could
    // not invalidate the iteration.
    for (const CSelectionItem& entry : std::vector<CSelectionItem>(timeline->m_selection)) {
        CLayer* layer = timeline->FindLayer(entry.m_layerId);
        if (!layer || layer->m_kind == LayerKind::Effect)
            continue;
        CFrame* frame = layer->GetFrame(entry.m_frameNumber);
        CFrame* keyframe = frame ? FindGoverningKeyframe(layer, frame) : nullptr;
        CInstance* instance = EntryInstance(keyframe, frame, entry);
        if (!instance)
            continue;
        // Dereferencing the keyframe is sound here: EntryInstance returns null for a null
        // keyframe, and that case has just been skipped.
        RemoveInstance(*keyframe, instance);
        keyframe->m_changed = 1;
        layer->RefreshSpans();
        layerIds.push_back(layer->m_id);
    }
    // Layers are looked up again by id. An id can occur twice when two elements of one layer were
    // deleted, which just repeats the refresh.
    for (int32_t id : layerIds) {
        CLayer* layer = timeline->FindLayer(id);
        if (!layer)
            continue;
        layer->RefreshSpans();
        // A guide layer affects other layers as well. If guide 4 lost an element, the keyframes of
        // the layers whose m_guideId is 4 are marked changed and their spans refreshed, although
        // their own instances are untouched.
        if (layer->m_kind != LayerKind::Guide)
            continue;
        for (const auto& guided : timeline->m_layers) {
            if (guided->m_guideId != layer->m_id)
                continue;
            for (const auto& frame : guided->m_frames)
                if (frame->IsKeyframe())
                    frame->m_changed = 1;
            guided->RefreshSpans();
        }
    }
    // The selection is cleared while its layers still exist, so no entry outlives the layer it
    // names. Empty layers can be recognised once the instances are gone, and shapes become unused
    // for the same reason, so both clean-ups come after the removal.
    timeline->ClearSelection();
    timeline->ClearDisplays();
    timeline->RemoveEmptyLayers();
    DeleteUnusedShapes();
    RefreshTimelineScroll();
    RedrawLayerList();
    RedrawTimeline();
    return 1;
}

// Returns how many instances were placed, which may be fewer than the clipboard holds. With
// inPlace they keep their stored positions; otherwise the whole set is centred on the stage by one
// common offset, so the distances between them stay the same.
int PasteClipboard(bool inPlace) {
    CMovieModel* movie = GetCurrentMovie();
    CTimeline* timeline = GetCurrentTimeline();
    const CStageClipboard* clip = GetEditorState().GetStageClipboard();
    if (!movie || !timeline || !clip || clip->m_instances.empty())
        return 0;
    timeline->ClearSelection();
    double dx = 0.0, dy = 0.0;
    if (!inPlace) {
        double minX = std::numeric_limits<double>::max(), minY = minX;
        // lowest() is the most negative double. min() would be the smallest positive one and would
        // keep the maximum above zero for objects lying wholly at negative coordinates.
        double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
        for (const auto& instance : clip->m_instances) {
            for (int k = 0; k < 4; ++k) {
                // Box corners are relative to the instance, so its position is added to get stage
                // coordinates.
                minX = std::min(minX, instance->m_box->m_cornerX[k] + instance->m_positionX);
                maxX = std::max(maxX, instance->m_box->m_cornerX[k] + instance->m_positionX);
                minY = std::min(minY, instance->m_box->m_cornerY[k] + instance->m_positionY);
                maxY = std::max(maxY, instance->m_box->m_cornerY[k] + instance->m_positionY);
            }
            // The position itself also counts, even when the box does not enclose it. Corners from
            // 10 to 50 at position 100 span 110 to 150, and this widens the range to 100 to 150,
            // moving the centre from 130 to 125.
            minX = std::min(minX, instance->m_positionX), maxX = std::max(maxX, instance->m_positionX);
            minY = std::min(minY, instance->m_positionY), maxY = std::max(maxY, instance->m_positionY);
        }
        const ViewTransform view = timeline->GetViewTransform();
        // The offset takes the middle of the bounds to the middle of the stage as shifted by the
        // view's origin. With origin 0, a stage 550 wide and bounds from 100 to 200, dx is 0 + 275
        // - 150 = 125.
        dx = view.originX + movie->m_stageWidth / 2.0 - (minX + maxX) / 2.0;
        dy = view.originY + movie->m_stageHeight / 2.0 - (minY + maxY) / 2.0;
    }
    CPasteTransfer transfer(movie, clip->m_bundle.get());
    std::vector<int32_t> layers, frames, ids;
    for (const auto& instance : clip->m_instances) {
        // Another clone is made for the stage, so the clipboard's instance is not moved and the
        // same contents can be pasted again.
        std::unique_ptr<CInstance> clone = instance->Clone();
        const int32_t elementId = transfer.CopyItem(*instance);
        // The bundle lacks the element: a clone pointing at nothing would show nothing and break the file.
        if (elementId == 0 || clone->m_refs.empty())
            continue;
        // The clone still carries the element id it had when copied; its first reference is
        // pointed at the id the transfer returned for this movie.
        clone->m_refs.front().m_elementId = elementId;
        clone->m_positionX += dx;
        clone->m_positionY += dy;
        // Contours are dropped after the move, since the position they belonged to has changed.
        clone->InvalidateContours();
        int32_t frame = 0, id = 0;
        // Ownership of the clone passes on here, so the frame and the instance id come back
        // through the arguments. Layer 0 means it was not placed.
        const int32_t layer = PlacePastedInstance(std::move(clone), frame, id);
        if (layer == 0)
            continue;
        // The three lists run in parallel: the same index in each describes one pasted instance,
        // as SelectElements expects.
        layers.push_back(layer);
        frames.push_back(frame);
        ids.push_back(id);
    }
    InvalidateCurrentContours();
    CurrentLayerForSelection(*timeline, layers);
    SelectElements(layers, frames, ids);
    return static_cast<int>(ids.size());
}

void CutSelectionToClipboard() {
    // Copying comes first because the deletion frees the instances the clones are made from.
    CopySelectionToClipboard();
    DeleteSelectedElements();
}

// ---- Effects ----

void ExtendLayerToEffect(CLayer* layer, CInstance* instance) {
    uint32_t first = 0, last = 0;
    if (!layer || !instance || !instance->GetEffectFrameRange(first, last))
        return;
    // The layer grows when the effect ends beyond it: with 20 frames and an effect ending at 40,
    // AddFrame gets 40. The second condition keeps the cast to int in range; a larger end is
    // ignored.
    if (last > static_cast<uint32_t>(layer->GetFrameCount()) && last <= static_cast<uint32_t>(INT32_MAX))
        layer->AddFrame(static_cast<int>(last));
}

// Adds a row of kind Effect owned by the given layer and returns it, or null when an argument or
// the timeline is missing or the insertion fails. Select moves the selection to the new row.
CLayer* InsertLayerForEffect(CLayer* layer, bool select, CInstance* instance) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline || !layer || !instance)
        return nullptr;
    // The row goes after the last layer of the folder if there is one, and otherwise after the
    // layer itself.
    CLayer* last = LastLayerOfFolder(layer);
    CLayer* row = timeline->InsertNewLayer(last ? last : layer);
    if (!row)
        return nullptr;
    timeline->RenumberLayers();
    row->m_kind = LayerKind::Effect;
    row->m_ownerId = layer->m_id;
    // Just the shown bit is taken over from the owner: it is cleared in the row and then set again
    // if the owner has it. The row's other flags stay.
    row->m_flags = (row->m_flags & ~CLayer::kShown) | (layer->m_flags & CLayer::kShown);
    if (select) {
        const int32_t id = instance->m_instanceId;
        SetSelection(row->m_id, instance->m_frameNumber, &id, 1);
        RedrawStage(true);
    }
    // The row becomes current only when a layer list exists; otherwise the current layer is left
    // alone.
    if (GetActiveViews().layers) {
        MakeLayerCurrent(*timeline, row);
        if (ITimelineView* view = GetActiveViews().timeline)
            view->UpdateVScroll();
        RedrawLayerList();
        RedrawTimeline();
    }
    return row;
}

bool GetSingleElement(CLayer*& layer, CInstance*& instance) {
    // Both outputs start as null. When the result is false the layer may still be set, for a layer
    // that holds no element, so callers must go by the result.
    layer = nullptr;
    instance = nullptr;
    CLayer* beside = nullptr;
    if (!GetElementLayers(GetSelectionEntries(), layer, beside) || !layer)
        return false;
    instance = layer->GetFirstElement();
    return instance != nullptr;
}

// ---- Components and resources ----

bool ExportInstanceAsComponent(CInstance* instance, const std::string& path) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie || !instance)
        return false;
    // A failed save is reported to the user, whereas a missing movie or instance returns false
    // without a message.
    if (movie->SaveInstanceAsComponent(path, instance, 1))
        return true;
    quarnel::ShowMessage(std::string(StageStrings::kFailedToExport), quarnel::MessageKind::Error);
    return false;
}

std::string ComponentExportPath(const std::string& chosen) {
    // The extension is looked for in the last path part, so a dot in a folder name does not count:
    // "my.files/logo" has none and gets one added. "logo.v2" has the extension "v2", which is not
    // the component one, so another is appended.
    const size_t slash = chosen.find_last_of('/');
    const std::string name = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    // The comparison ignores the case of the chosen extension, and the path is returned just as
    // the user typed it.
    if (LowerCase(extension) == kComponentExtension)
        return chosen;
    return chosen + "." + kComponentExtension;
}

std::optional<std::string> PromptComponentPath(const std::function<std::optional<std::string>()>& choose) {
    for (;;) {
        const std::optional<std::string> chosen = choose();
        if (!chosen)
            return std::nullopt;
        // The question concerns the path with its extension added, because that is the file that
        // will be written. Answering No asks for a path again; a cancelled choice ends the loop
        // with nullopt.
        const std::string path = ComponentExportPath(*chosen);
        std::error_code ec;
        // The error_code form does not throw; when the check itself fails it yields false and the
        // path counts as free.
        if (!fs::exists(path, ec))
            return path;
        if (quarnel::ShowMessage(std::string(StageStrings::kReplaceExistingFile), quarnel::MessageKind::Question,
                                 quarnel::MessageButtons::YesNo) == quarnel::MessageAnswer::Yes)
            return path;
    }
}

bool IsSafeResourceName(const std::string& name) {
    // The name becomes one file name inside a folder. "." and ".." would name folders, a separator
    // of either kind would lead into another one, and a null character would cut the name short in
    // C-style file calls. "a.b" passes, "a/b" does not.
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

std::string UniqueResourcePath(const std::string& folder, const std::string& base, const std::string& extension) {
    std::error_code ec;
    fs::path path = fs::path(folder) / (base + extension);
    // The first try carries no number, and counting starts at 0: if "logo" is taken the next tries
    // are "logo0", "logo1" and so on, each before the extension. The file is not created here.
    for (int n = 0; fs::exists(path, ec); ++n)
        path = fs::path(folder) / (base + std::to_string(n) + extension);
    return path.string();
}

namespace {

// Writes the instance as a component file named after `name` (a number added while the name is taken) into
// the folder: the path written, or empty after a message.
std::string WriteComponentResource(CMovieModel& movie, const std::string& folder, const std::string& name,
                                   const CInstance& instance, const std::string& extension) {
    // The name is checked before the folder is made, so a refused name leaves nothing on disk.
    if (!IsSafeResourceName(name)) {
        quarnel::ShowMessage(StageStrings::FormatText(StageStrings::kUnsafeFileName, name), quarnel::MessageKind::Error);
        return {};
    }
    std::error_code ec;
    // The error code is not read; the result of the save below decides.
    fs::create_directories(folder, ec);
    const std::string path = UniqueResourcePath(folder, name, extension);
    if (!movie.SaveInstanceAsComponent(path, &instance, 1)) {
        quarnel::ShowMessage(std::string(StageStrings::kFailedToExport), quarnel::MessageKind::Error);
        return {};
    }
    return path;
}

std::string GalleryFolder(const IResourceGallery& gallery, const std::string& category) {
    return (fs::path(gallery.GetBaseFolder()) / gallery.GetRootFolder() / category).string();
}

} // namespace

std::string SaveItemAsResource(IResourceGallery* gallery, CInstance* item, const std::string& category,
                               const std::string& extension) {
    CMovieModel* movie = GetCurrentMovie();
    if (!gallery || !movie || !item || item->m_refs.empty())
        return {};
    const std::string folder = GalleryFolder(*gallery, category);
    // The item may be a library item or an instance showing one. A stage instance can carry the
    // same number as an unrelated library item, so the item found by id must also be the same
    // object before it is taken as such.
    CInstance* libraryItem = item->m_instanceId > 0 && movie->FindLibraryItem(item->m_instanceId) == item
                                 ? item
                                 : movie->FindLibraryItemOfInstance(item);
    std::string path;
    if (libraryItem && libraryItem->FirstKind() != ElementKind::Sound) {
        // An unnamed library item is given its pattern name in the movie itself, not just for the
        // file, so it keeps that name afterwards.
        if (libraryItem->m_libraryName.empty())
            libraryItem->m_libraryName = ModelStrings::FormatPattern(ModelStrings::kSymbolPattern, libraryItem->m_instanceId);
        path = WriteComponentResource(*movie, folder, libraryItem->m_libraryName, *libraryItem, extension);
        if (path.empty())
            return {};
    } else {
        // Without a library item only a sound can be saved; other kinds return empty without a
        // message.
        if (item->FirstKind() != ElementKind::Sound)
            return {};
        CSoundElement* sound = movie->FindSound(item->FirstElementId());
        CSoundImpl* data = sound ? sound->GetSound() : nullptr;
        if (!data)
            return {};
        if (!IsSafeResourceName(sound->m_name)) {
            quarnel::ShowMessage(StageStrings::FormatText(StageStrings::kUnsafeFileName, sound->m_name),
                                 quarnel::MessageKind::Error);
            return {};
        }
        std::error_code ec;
        fs::create_directories(folder, ec);
        // A sound's file type follows its format code, 2 giving .mp3 and the rest .wav; the
        // extension argument applies to components alone.
        path = UniqueResourcePath(folder, sound->m_name, data->m_formatCode == 2 ? ".mp3" : ".wav");
        if (data->SaveAs(path) != 1) {
            quarnel::ShowMessage(std::string(StageStrings::kFailedToExport), quarnel::MessageKind::Error);
            return {};
        }
    }
    // The gallery learns of the file after it has been written, so a failed save adds no entry.
    gallery->AddFile(path, category);
    return path;
}

std::string SaveElementToGallery(IResourceGallery* gallery, const CInstance& instance, const std::string& category,
                                 const std::string& extension) {
    CMovieModel* movie = GetCurrentMovie();
    if (!gallery || !movie || instance.m_refs.empty())
        return {};
    // Sounds and library items are saved as the library's Save As Resource saves them.
    if (instance.FirstKind() == ElementKind::Sound || movie->FindLibraryItemOfInstance(&instance))
        return SaveItemAsResource(gallery, const_cast<CInstance*>(&instance), category, extension);
    // Unlike in SaveItemAsResource, the pattern name serves the file alone and is not stored, and
    // its number is the element's id.
    const std::string name = !instance.m_libraryName.empty()
                                 ? instance.m_libraryName
                                 : ModelStrings::FormatPattern(ModelStrings::kSymbolPattern, instance.FirstElementId());
    const std::string path = WriteComponentResource(*movie, GalleryFolder(*gallery, category), name, instance, extension);
    if (!path.empty())
        gallery->AddFile(path, category);
    return path;
}

// ---- The commands ----

bool CStageCommands::Execute(int command) {
    namespace SC = StageCommand;
    // Category commands form a run of numbers as long as the stored list: with three categories
    // the offsets 0, 1 and 2 are valid. They index the list that BuildSaveAsResourceMenu last
    // stored. The length is known only at run time, hence a test ahead of the switch.
    if (command >= SC::kFirstCategory && command < SC::kFirstCategory + static_cast<int>(m_categories.size())) {
        SaveSelectionAsResource(static_cast<size_t>(command - SC::kFirstCategory));
        return true;
    }
    switch (command) {
    // Cut, copy and the centred paste do nothing unless the stage has the focus, yet still return
    // true, so the command counts as handled. False is kept for numbers not known here.
    case SC::kCut:
        if (StageHasFocus())
            Cut();
        return true;
    case SC::kCopy:
        if (StageHasFocus())
            CopySelection();
        return true;
    case SC::kPaste:
        if (StageHasFocus())
            Paste(false);
        return true;
    case SC::kPasteInPlace:
        Paste(true);
        return true;
    case SC::kDelete:
        Delete();
        return true;
    case SC::kSelectAll:
        SelectAll();
        return true;
    case SC::kDeselectAll:
        DeselectAll();
        return true;
    case SC::kAlignLeft:
        Align(::kAlignLeft);
        return true;
    case SC::kAlignTop:
        Align(::kAlignTop);
        return true;
    case SC::kAlignRight:
        Align(::kAlignRight);
        return true;
    case SC::kAlignBottom:
        Align(::kAlignBottom);
        return true;
    case SC::kAlignCenter:
        Align(kAlignHorizontalCentre);
        return true;
    case SC::kAlignMiddle:
        Align(kAlignVerticalCentre);
        return true;
    case SC::kBringForward:
        Restack(&BringSelectionForward, kBringForwardUndoStep);
        return true;
    case SC::kBringToFront:
        Restack(&BringSelectionToFront, kBringToFrontUndoStep);
        return true;
    case SC::kSendBackward:
        Restack(&SendSelectionBackward, kSendBackwardUndoStep);
        return true;
    case SC::kSendToBack:
        Restack(&SendSelectionToBack, kSendToBackUndoStep);
        return true;
    case SC::kGroup:
        Group();
        return true;
    case SC::kUngroup:
        Ungroup();
        return true;
    case SC::kBreakApart:
        BreakApart();
        return true;
    case SC::kExport:
        ExportComponent();
        return true;
    case SC::kAddEffect:
        AddEffect();
        return true;
    case SC::kSetSize:
        RunSetSymbolSize();
        return true;
    case SC::kConvertToSymbol:
        RunConvertToSymbol();
        UpdatePanels();
        return true;
    case SC::kSelectInLibrary:
        SelectLibraryItemOfSelection();
        return true;
    case SC::kStageUndo:
    case SC::kStageRedo:
        // While a text is edited they walk the editor's own change list.
        if (!HasTextEditor())
            SendFrameCommand(command == SC::kStageUndo ? SC::kFrameUndo : SC::kFrameRedo);
        else
            StepTextHistory(command == SC::kStageUndo ? -1 : 1);
        return true;
    case SC::kTextCopy:
        CopyTextSelection();
        return true;
    default:
        return false;
    }
}

// False means a known command that is unavailable now; nullopt means this class does not judge the
// command. Category commands and kTextCopy fall in the second group although Execute handles them.
std::optional<bool> CStageCommands::IsEnabled(int command) {
    namespace SC = StageCommand;
    switch (command) {
    case SC::kSelectAll:
        return SelectAllEnabled();
    case SC::kDeselectAll:
    case SC::kCopy:
    case SC::kDelete:
    case SC::kConvertToSymbol:
        return HasSelection();
    case SC::kCut:
        // Asking about Cut has a side effect: with a single element selected it also enables the
        // effect buttons of the timeline's button bar.
        if (IsOneElement())
            if (ITimelineButtonBar* bar = GetActiveViews().buttonBar)
                bar->EnableAddEffects();
        return HasSelection();
    case SC::kPaste:
    case SC::kPasteInPlace: {
        const CStageClipboard* clip = GetEditorState().GetStageClipboard();
        return clip && !clip->m_instances.empty();
    }
    case SC::kAlignLeft:
    case SC::kAlignTop:
    case SC::kAlignRight:
    case SC::kAlignBottom:
    case SC::kAlignCenter:
    case SC::kAlignMiddle:
    case SC::kGroup:
        // Aligning and grouping need something to relate to, so a single element is not enough.
        return HasSelection() && !IsOneElement();
    case SC::kBringToFront:
    case SC::kBringForward: {
        // The first layer with elements counts as the front. One selected object there is enough
        // to disable both commands, even if others in the selection lie further back.
        const CLayer* front = GetFirstLayerWithElements();
        return HasSelection() && front && !SelectionTouches(front);
    }
    case SC::kSendBackward:
    case SC::kSendToBack:
        return HasSelection() && !SelectionTouches(GetLastLayerWithElements());
    case SC::kUngroup: {
        const CInstance* element = SingleElementShown();
        return element && element->FirstKind() == ElementKind::Group;
    }
    case SC::kBreakApart: {
        const CInstance* element = SingleElementShown();
        return element && (element->FirstKind() == ElementKind::Group || element->FirstKind() == ElementKind::Text) &&
               element->FirstElementId() > 0;
    }
    case SC::kAddEffect:
    case SC::kExport:
    case SC::kSetSize:
        return IsOneElement();
    case SC::kSelectInLibrary: {
        const std::vector<CSelectionItem>* entries = GetSelectionEntries();
        // Exactly one entry is required, and plain shapes are ruled out.
        const CInstance* instance = entries && entries->size() == 1 ? entries->front().GetInstance() : nullptr;
        return instance && !instance->m_refs.empty() && instance->FirstKind() != ElementKind::Shape;
    }
    case SC::kStageUndo:
        return CanUndo();
    case SC::kStageRedo:
        return CanRedo();
    default:
        return std::nullopt;
    }
}

std::vector<std::string> CStageCommands::BuildSaveAsResourceMenu() {
    if (!IsOneElement())
        return {};
    IResourceGallery* gallery = Gallery();
    // The list is stored as well as returned, because Execute later turns a command number into an
    // index into it. The early return above leaves the stored list unchanged.
    m_categories = gallery ? gallery->ListFolderFiles() : std::vector<std::string>{};
    return m_categories;
}

void CStageCommands::Cut() {
    ::CutSelection();
    // The cut has emptied the selection, so the timeline and the panels are brought in line with
    // that before the step is recorded.
    SyncTimelineToSelection();
    UpdatePanels();
    AddUndoStep(kCutUndoStep);
}

// The centred paste records its step as the one in place does: without one the next undo would take the
// paste back together with the change before it.
void CStageCommands::Paste(bool inPlace) {
    ::PasteSelection(inPlace ? 1 : 0);
    RedrawLayerList();
    RedrawTimeline();
    SyncTimelineToSelection();
    UpdatePanels();
    AddUndoStep(kPasteUndoStep);
}

void CStageCommands::Delete() {
    ::DeleteSelection();
    RedrawLayerList();
    RedrawTimeline();
    SyncTimelineToSelection();
    UpdatePanels();
    // Deletion is recorded under the same undo step as a cut.
    AddUndoStep(kCutUndoStep);
}

void CStageCommands::SelectAll() {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    // Text editing ends before the selection is replaced.
    EndTextEditing();
    timeline->SelectAll();
    std::vector<int32_t> layers;
    for (const CSelectionItem& entry : timeline->m_selection)
        layers.push_back(entry.m_layerId);
    // Several entries leave no current layer and a single one makes its layer current; with none
    // the current layer stays. No undo step follows, as only the selection has changed.
    if (timeline->m_selection.size() > 1)
        ClearCurrentLayer(*timeline);
    else if (timeline->m_selection.size() == 1)
        MakeLayerCurrent(*timeline, timeline->FindLayer(layers.front()));
    RedrawLayerList();
    RedrawTimeline();
    RedrawStage(true);
    SyncTimelineToSelection();
    UpdatePanels();
}

void CStageCommands::DeselectAll() {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    timeline->ClearSelection();
    ClearCurrentLayer(*timeline);
    RedrawLayerList();
    RedrawTimeline();
    // Contours are dropped before the redraw, so that it does not use those from before the
    // selection was cleared.
    timeline->InvalidateContours();
    RedrawStage(true);
    SyncTimelineToSelection();
    UpdatePanels();
}

void CStageCommands::Align(int32_t code) {
    AlignSelection(code);
    InvalidateCurrentContours();
    RedrawStage(true);
    AddUndoStep(kArrangeUndoStep);
}

// The common frame of the four stacking commands: the given function does the reordering, and the
// layer list and timeline are redrawn along with the stage because the order of layers may have
// changed.
void CStageCommands::Restack(void (*operation)(), int undoStep) {
    operation();
    InvalidateCurrentContours();
    RedrawStage(true);
    RedrawLayerList();
    RedrawTimeline();
    AddUndoStep(undoStep);
}

void CStageCommands::Group() {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    double x = 0.0, y = 0.0;
    // GroupSelection returns the new item's id, negative on failure, and fills in where its
    // instance goes. If either this or the placing fails, the method returns with the originals
    // still in place.
    const int32_t item = GroupSelection(ElementKind::Group, std::string(), x, y);
    CInstance* placed = item >= 0 ? PlaceItemAboveSelection(item, x, y) : nullptr;
    if (!placed)
        return;
    // The ids are copied out before the deletion, which refreshes spans and removes empty layers;
    // the code after it does not depend on the placed pointer staying valid.
    const int32_t layerId = placed->m_layerId, frame = placed->m_frameNumber, id = placed->m_instanceId;
    DeleteSelectedElements();
    timeline->RenumberLayers();
    // The deletion has cleared the selection, so the group can be selected only now. Done earlier,
    // the group itself would have been deleted.
    SetSelection(layerId, frame, &id, 1);
    MakeLayerCurrent(*timeline, timeline->FindLayer(layerId));
    RedrawStage(true);
    RedrawLayerList();
    RedrawTimeline();
    // The group is a library item of its own.
    RefreshLibraryPanel();
    SyncTimelineToSelection();
    UpdatePanels();
    AddUndoStep(kGroupUndoStep);
}

// The common end of Ungroup and BreakApart, called when the parts are already placed while the
// selection still names the object they came from. The three lists are parallel and hold ids,
// which remain usable across the deletion.
void CStageCommands::FinishRelease(const std::vector<int32_t>& layers, const std::vector<int32_t>& frames,
                                   const std::vector<int32_t>& ids) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    timeline->RenumberLayers();
    ClearCurrentLayer(*timeline);
    // This must come before SelectElements: it deletes whatever is selected, which is still the
    // old object. The other way round the new parts would be lost.
    DeleteSelectedElements();
    SelectElements(layers, frames, ids);
    RedrawStage(true);
    RedrawLayerList();
    RedrawTimeline();
    // The parts may be new library items, and the group's item may have gone.
    RefreshLibraryPanel();
    UpdatePanels();
    SyncTimelineToSelection();
}

void CStageCommands::Ungroup() {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline || timeline->m_selection.size() != 1)
        return;
    CLayer* layer = timeline->FindLayer(timeline->m_selection.front().m_layerId);
    CInstance* element = layer ? layer->GetFirstElement() : nullptr;
    std::vector<int32_t> layers, frames, ids;
    // A refusal returns before FinishRelease, so the group is not deleted when no parts have been
    // made from it.
    if (!element || !BreakApartGroup(element, layer, layers, frames, ids))
        return;
    FinishRelease(layers, frames, ids);
    AddUndoStep(kUngroupUndoStep);
}

void CStageCommands::BreakApart() {
    std::vector<int32_t> layers, frames, ids;
    if (!GetCurrentTimeline() || !BreakApartSelection(layers, frames, ids))
        return;
    FinishRelease(layers, frames, ids);
    GetEditingSeams().ShowSelectionStyleInShapePane();
    // Breaking apart shares its undo step with Ungroup.
    AddUndoStep(kUngroupUndoStep);
}

void CStageCommands::ExportComponent() {
    CMovieModel* movie = GetCurrentMovie();
    const CSelectionItem* entry = GetSelection();
    CInstance* instance = entry ? entry->GetInstance() : nullptr;
    if (!movie || !instance || instance->m_refs.empty())
        return;
    const CInstance* item = FindLibraryItemOfInstance(instance);
    // The suggested file name is numbered after the library item if the instance has one, and
    // otherwise after the instance itself.
    const int32_t id = item ? item->m_instanceId : instance->m_instanceId;
    const std::optional<std::string> path = ChooseExportPath(ModelStrings::FormatPattern(ModelStrings::kSymbolPattern, id));
    if (path)
        ExportInstanceAsComponent(instance, *path);
}

void CStageCommands::AddEffect() {
    CLayer* layer = nullptr;
    CInstance* instance = nullptr;
    // The conditions run in this order for a reason: GetSingleElement supplies the instance that
    // the wizard then works on. A wizard result of 0 or less adds no row and no undo step.
    if (GetCurrentTimeline() && GetSingleElement(layer, instance) && AddEffectWithWizard(instance) > 0) {
        ExtendLayerToEffect(layer, instance);
        // The selection stays on the element, as select is false; the new row still becomes the
        // current layer when there is a layer list.
        InsertLayerForEffect(layer, false, instance);
        AddUndoStep(kAddEffectUndoStep);
    }
    // The button is refreshed whether or not an effect was added.
    UpdateRemoveButton();
}

void CStageCommands::SaveSelectionAsResource(size_t category) {
    const CSelectionItem* entry = GetSelection();
    CInstance* instance = entry ? entry->GetInstance() : nullptr;
    // The extension is passed with its dot, because UniqueResourcePath joins name and extension
    // without adding one.
    if (instance && category < m_categories.size())
        ::SaveItemAsResource(Gallery(), instance, m_categories[category], std::string(".") + kComponentExtension);
}

void CStageCommands::SelectLibraryItemOfSelection() {
    const CInstance* instance = GetFirstSelectedInstance();
    const CInstance* item = FindLibraryItemOfInstance(instance);
    // The library is searched by the kind and element id of the library item, not by those of the
    // selected instance.
    if (item && !item->m_refs.empty())
        SelectInLibrary(item->FirstKind(), item->FirstElementId());
}
