/*
 * Creates, renames, groups, converts and breaks apart symbols of the current movie. A symbol is a
 * pair: a library item, whose first reference holds an element id, and the timeline with that id,
 * so the two are created, linked and named together. MakeSymbolFromElements copies stage elements
 * into a new timeline around a common centre, and GroupSelection feeds it from the selection.
 * Breaking apart goes the other way: the pieces of a group or text each get a new layer through
 * PlaceOnNewLayers, which reports the layer, frame and instance ids to the caller.
 */
#include "editor/stage/operations/symbol_ops.h"

#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/item_factory.h"
#include "editor/stage/operations/layer_ops.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/shape_factory.h"
#include "editor/stage/operations/stage_strings.h"
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "platform/message_sink.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Positions of grouped copies this close count as equal.
constexpr double kSamePosition = 0.000001;

// True for the kinds that have a timeline of their own; the functions here use it before they look
// for or create one.
bool IsSymbolKind(int32_t kindIndex) {
    return IndexToTimelineKind(kindIndex) != kNoTimelineKind;
}

// The symbol becomes the edited timeline after the path's head, and every view shows it.
void OpenSymbol(const CTimeline& symbol) {
    // The path is changed before the redraws, since these show whichever timeline is being edited
    // at that moment.
    OpenTimelineInPath(symbol.m_id, false, false);
    RedrawLayerList();
    RedrawTimeline();
    RedrawStageFull(true);
}

std::unique_ptr<CInstance> NewLibraryItem(int32_t kindIndex, const std::string& name) {
    auto item = std::make_unique<CInstance>();
    // The element id starts at 0 because the timeline may not exist yet. The caller fills it in
    // once the timeline has its id.
    item->m_refs.emplace_back(kindIndex, 0);
    item->m_libraryName = name;
    return item;
}

// Every frame position of two timelines holds equal instances at equal places.
bool SameGroup(const CTimeline& a, const CTimeline& b) {
    // Sizes are compared before contents at each level, so the shared index below stays in range
    // for both sides. The comparison goes by position: the same instances in another order do not
    // count as equal.
    if (!a.SameSettings(b) || a.m_layers.size() != b.m_layers.size())
        return false;
    for (size_t l = 0; l < a.m_layers.size(); ++l) {
        const CLayer& la = *a.m_layers[l];
        const CLayer& lb = *b.m_layers[l];
        if (!la.SameSettings(lb) || la.m_frames.size() != lb.m_frames.size())
            return false;
        for (size_t f = 0; f < la.m_frames.size(); ++f) {
            const CFrame& fa = *la.m_frames[f];
            const CFrame& fb = *lb.m_frames[f];
            if (!fa.SameContents(fb) || fa.m_instances.size() != fb.m_instances.size())
                return false;
            for (size_t i = 0; i < fa.m_instances.size(); ++i) {
                const CInstance& ia = *fa.m_instances[i];
                const CInstance& ib = *fb.m_instances[i];
                // The places may differ by less than kSamePosition on each axis: x values 10.0 and
                // 10.0000005 match, 10.0 and 10.00001 do not.
                if (!ia.IsSameElement(ib) || !ia.CompareTo(ib) ||
                    std::fabs(ia.m_positionX - ib.m_positionX) >= kSamePosition ||
                    std::fabs(ia.m_positionY - ib.m_positionY) >= kSamePosition)
                    return false;
            }
        }
    }
    return true;
}

// The item of a group of the movie equal to the new one; 0 when there is none.
int32_t FindEqualGroupItem(const CMovieModel& movie, const CTimeline& group) {
    for (const auto& other : movie.m_groups) {
        int32_t itemId = 0;
        // The new group may already be in m_groups, so it must not be matched with itself. An
        // equal group without a library item is passed over and the search goes on.
        if (other.get() != &group && SameGroup(*other, group) &&
            movie.GetLibraryItemId(ElementKind::Group, other->m_id, itemId))
            return itemId;
    }
    return 0;
}

// Every keyframe instance showing the element takes the name; the changed layers refill their spans.
void RenameInstancesOf(CMovieModel& movie, int32_t kindIndex, int32_t elementId, const std::string& name) {
    for (const auto* list : movie.AllTimelineLists())
        for (const auto& timeline : *list)
            for (const auto& layer : timeline->m_layers) {
                bool changed = false;
                for (const auto& frame : layer->m_frames) {
                    // Only keyframes are edited; the frames between them get the new name when
                    // RefreshSpans refills them from their keyframes.
                    if (!frame->IsKeyframe())
                        continue;
                    for (const auto& instance : frame->m_instances)
                        if (instance->ShowsElement(kindIndex, elementId)) {
                            instance->m_libraryName = name;
                            frame->m_changed = 1;
                            changed = true;
                        }
                }
                // Done once per layer after all its keyframes are renamed, and skipped for layers
                // that do not show the element.
                if (changed)
                    layer->RefreshSpans();
            }
}

void AfterRename() {
    RefreshLibraryPanel();
    RefreshMovieExplorer();
    // Callers set the new name before coming here, so the undo step is added after the change.
    AddUndoStep(kRenameItemUndoStep);
}

// A new layer right after the layer (at the head for none), in the mask that layer belongs to, with its
// frames.
CLayer* InsertLayerInMask(CTimeline& timeline, CLayer* after) {
    // A null layer means insertion at the head, and the new layer then keeps the kind it was
    // created with.
    CLayer* layer = timeline.InsertNewLayer(after);
    if (!layer)
        return nullptr;
    // Directly below a mask the new layer becomes masked by it; below a masked layer it joins the
    // same mask. Without this, a layer inserted among masked ones would fall outside their mask.
    if (after && after->m_kind == LayerKind::Mask) {
        layer->m_kind = LayerKind::Masked;
        layer->m_maskId = after->m_id;
    } else if (after && after->m_kind == LayerKind::Masked) {
        layer->m_kind = LayerKind::Masked;
        layer->m_maskId = after->m_maskId;
    }
    timeline.RenumberLayers();
    layer->InitFrames(false);
    return layer;
}

// The selection's layers by position, top first; false when one is missing or there are none.
bool SortedSelectionLayers(std::vector<CLayer*>& layers) {
    // An empty list is a failure too, so after true the callers may use front() as the topmost
    // selected layer.
    if (!CollectSelectionLayers(false, layers) || layers.empty())
        return false;
    std::stable_sort(layers.begin(), layers.end(), LayerPositionLess);
    return true;
}

// One new layer per made instance above the reference layer, the first made ending on top.
template <typename Make>
int PlaceOnNewLayers(size_t count, CLayer* reference, std::vector<int32_t>& layerIds, std::vector<int32_t>& frames,
                     std::vector<int32_t>& instanceIds, Make make) {
    CTimeline* timeline = GetCurrentTimeline();
    CMovieModel* movie = GetCurrentMovie();
    if (!timeline || !movie || !reference)
        return 0;
    // Found once, before anything is inserted. Each new layer goes right after this same one and
    // pushes the earlier ones down.
    CLayer* previous = FindPreviousLayer(reference);
    // Runs backwards so that the first instance ends on top. With count 3, instances 2, 1 and 0
    // are inserted in turn and the layers read 0, 1, 2 from the top. The id vectors are filled in
    // insertion order, so they get 2, 1, 0.
    for (size_t k = count; k-- > 0;) {
        std::unique_ptr<CInstance> instance = make(k);
        // An instance that could not be made is skipped before a layer is inserted, so it leaves
        // no empty layer behind.
        if (!instance)
            continue;
        CLayer* layer = InsertLayerInMask(*timeline, previous);
        CFrame* frame = layer ? layer->GetFrame(1) : nullptr;
        if (!frame)
            return 0;
        // Ownership passes to the frame here, so the instance id is read from the returned pointer
        // and not from the moved one.
        const CInstance* placed = frame->AddInstance(std::move(instance), *movie);
        layer->RefreshSpans();
        layerIds.push_back(layer->m_id);
        frames.push_back(1);
        instanceIds.push_back(placed->m_instanceId);
    }
    return 1;
}

} // namespace

void EditSymbolByItem(int32_t itemId, int32_t kindIndex) {
    if (!IsSymbolKind(kindIndex))
        return;
    // The selection is dropped before the item is looked up, so it is gone even when no symbol
    // opens.
    ClearTimelineSelection();
    CMovieModel* movie = GetCurrentMovie();
    const CInstance* item = FindLibraryItem(itemId);
    const CTimeline* symbol = movie && item ? movie->FindTimeline(item->FirstElementId()) : nullptr;
    if (symbol)
        OpenSymbol(*symbol);
}

void CreateNewSymbol(const std::string& name, int32_t folderId, int32_t kindIndex) {
    ClearTimelineSelection();
    CMovieModel* movie = GetCurrentMovie();
    if (!movie || !IsSymbolKind(kindIndex))
        return;
    std::unique_ptr<CInstance> item = NewLibraryItem(kindIndex, name);
    item->m_optionWord = folderId;
    // Kept because the owning pointer is moved away next; the name and the element id are still
    // accessed through it afterwards.
    CInstance* added = item.get();
    const int32_t itemId = AddSymbolToMovie(std::move(item));
    // The timeline is named from the item after it was added, not from the argument, so both carry
    // the same name.
    const CTimeline* symbol = movie->CreateTimeline(IndexToTimelineKind(kindIndex), added->m_libraryName);
    if (!symbol) {
        // Without a timeline the item would refer to nothing, so it is taken out of the library
        // again.
        movie->RemoveLibraryItem(itemId);
        return;
    }
    // Links the item to its timeline; until now its element id was 0.
    added->m_refs.front().m_elementId = symbol->m_id;
    OpenSymbol(*symbol);
    if (IStageView* stage = GetActiveViews().stage)
        stage->ClearViewFitted();
    RefreshMovieExplorer();
    RefreshLibraryPanel();
}

int32_t AddSymbolToMovie(std::unique_ptr<CInstance> item) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie || !item)
        return -1;
    // The movie takes over the item and the result is its item id; -1 above means that nothing was
    // added.
    return movie->AssignSymbolName(std::move(item));
}

void RenameLibraryItem(int32_t itemId, int32_t kindIndex, const std::string& name) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return;
    if (IsSymbolKind(kindIndex) || kindIndex == ElementKind::Text) {
        CInstance* item = FindLibraryItem(itemId);
        if (!item)
            return;
        item->m_libraryName = name;
        // A symbol's name is kept in the item, its timeline and its instances, and all three
        // change together. A text has no timeline, so that step is left out for it.
        if (IsSymbolKind(kindIndex)) {
            CTimeline* symbol = movie->FindTimeline(item->FirstElementId());
            if (!symbol)
                return;
            symbol->m_name = name;
        }
        // Instances are matched by the item's own kind and element id, as they refer to the
        // element and not to the library item.
        RenameInstancesOf(*movie, item->FirstKind(), item->FirstElementId(), name);
        AfterRename();
    } else if (kindIndex == ElementKind::Sound) {
        // Sounds and images keep the name in the element itself, and itemId is used directly to
        // find that element.
        if (CSoundElement* sound = FindSoundById(itemId)) {
            sound->m_name = name;
            AfterRename();
        }
    } else if (kindIndex == ElementKind::Image) {
        if (CBitmapElement* image = FindMovieImage(itemId)) {
            image->m_name = name;
            AfterRename();
        }
    }
}

int32_t MakeSymbolFromElements(int32_t kindIndex, const std::string& name, const int32_t* layerIds,
                               const int32_t* frames, const int32_t* instanceIds, int count, double& centreX,
                               double& centreY, CMovieModel* movie) {
    if (!movie)
        movie = GetCurrentMovie();
    const TimelineKind kind = IndexToTimelineKind(kindIndex);
    // Checked before anything is created, so these failures leave the movie as it was.
    if (!movie || count <= 0 || kind == kNoTimelineKind || !layerIds || !frames || !instanceIds)
        return -1;
    CTimeline* source = movie->FindTimeline(movie->m_currentTimelineId);
    if (!source)
        return -1;
    std::unique_ptr<CInstance> item = NewLibraryItem(kindIndex, name);
    // The timeline is created first, while the item still belongs to this function. A later
    // failure has only the timeline to delete; the item goes away with its pointer.
    CTimeline* symbol = movie->CreateTimeline(kind, name);
    if (!symbol)
        return -1;
    item->m_refs.front().m_elementId = symbol->m_id;
    CLayer* firstLayer = symbol->m_layers.empty() ? nullptr : symbol->m_layers.front().get();
    CFrame* target = firstLayer ? firstLayer->GetFrame(1) : nullptr;
    if (!target) {
        movie->DeleteTimeline(symbol->m_id);
        return -1;
    }

    // A private copy, because matched ids are erased from it. Each round takes the first instance
    // in its frame whose id is still in the list, not necessarily the i-th id. With ids 5 and 9 on
    // one frame, the first round takes whichever stands first there and the second round takes the
    // other.
    std::vector<int32_t> ids(instanceIds, instanceIds + count);
    std::vector<std::unique_ptr<CInstance>> copies;
    // The bounds start inverted, at the largest and lowest doubles, so the first measured element
    // replaces all four.
    double left = std::numeric_limits<double>::max(), top = left;
    double right = std::numeric_limits<double>::lowest(), bottom = right;
    const ViewTransform view = source->GetViewTransform();
    for (int i = 0; i < count; ++i) {
        const CLayer* layer = source->FindLayer(layerIds[i]);
        const CFrame* frame = layer ? layer->GetFrame(frames[i]) : nullptr;
        if (!frame)
            continue;
        CInstance* instance = nullptr;
        for (const auto& candidate : frame->m_instances) {
            auto id = std::find(ids.begin(), ids.end(), candidate->m_instanceId);
            if (id != ids.end()) {
                ids.erase(id); // each id of the list is used once
                instance = candidate.get();
                break;
            }
        }
        if (!instance)
            continue;
        // A stale outline is built now; one that cannot be built leaves the element out rather than
        // measuring it by an outline of some earlier state.
        std::shared_ptr<CContourSet> outline = instance->m_outlineValid ? instance->m_outline->m_outlineCache : nullptr;
        if (!outline)
            outline = instance->GetContours(view, false, movie);
        if (!outline) {
            quarnel::ShowMessage(std::string(StageStrings::kSymbolDisplayListNotCreated), quarnel::MessageKind::Error);
            continue;
        }
        const double* v = outline->m_values;
        // The outline's corners are relative to the instance, so its position is added: a corner
        // at -20 on an instance at 100 gives a left edge of 80.
        left = std::min(left, v[CContourSet::kCornersMinX] + instance->m_positionX);
        right = std::max(right, v[CContourSet::kCornersMaxX] + instance->m_positionX);
        top = std::min(top, v[CContourSet::kCornersMinY] + instance->m_positionY);
        bottom = std::max(bottom, v[CContourSet::kCornersMaxY] + instance->m_positionY);
        std::unique_ptr<CInstance> copy = instance->Clone();
        copy->m_pivotX = copy->m_pivotY = 0.0; // the centre at the position
        copy->m_layerId = firstLayer->m_id;
        copy->m_frameNumber = target->m_frameNumber;
        // Inserting at the front reverses the order: elements listed as A, B, C are added to the
        // symbol as C, B, A.
        copies.insert(copies.begin(), std::move(copy));
    }
    // Reached when no listed element was found or could be measured. The bounds are still inverted
    // then, so no centre may be computed from them.
    if (copies.empty()) {
        movie->DeleteTimeline(symbol->m_id);
        return -1;
    }
    centreX = (left + right) / 2;
    centreY = (top + bottom) / 2;
    // Moves the middle of the bounds to kSymbolCentre. With edges at 80 and 160 the centre is 120,
    // so a copy at 100 lands at kSymbolCentre - 20. The caller gets the centre 120 and can place
    // the new symbol where the elements were.
    const double dx = centreX - kSymbolCentre, dy = centreY - kSymbolCentre;
    symbol->m_originX = symbol->m_originY = kSymbolCentre;
    for (auto& copy : copies) {
        copy->m_positionX -= dx;
        copy->m_positionY -= dy;
        copy->m_effects.clear(); // the effect shapes stay with the originals
        copy->InvalidateContours();
        target->AddInstance(std::move(copy), *movie);
    }
    firstLayer->RefreshSpans();

    // Only possible now that the group's contents and spans are complete. When an equal group
    // exists, the new timeline is deleted, the unregistered item is dropped and the existing item
    // id is returned; the centre is already set for the caller.
    if (kindIndex == ElementKind::Group)
        if (const int32_t existing = FindEqualGroupItem(*movie, *symbol)) {
            movie->DeleteTimeline(symbol->m_id);
            return existing;
        }
    CInstance* added = item.get();
    const int32_t itemId = movie->AssignSymbolName(std::move(item));
    // Read back from the registered item, so that the timeline and the library agree on the name.
    symbol->m_name = added->m_libraryName;
    return itemId;
}

int32_t GroupSelection(int32_t kindIndex, const std::string& name, double& centreX, double& centreY) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return -1;
    std::vector<CSelectionItem> entries;
    // Works on a copy, so sorting does not disturb the timeline's own selection. Entries on effect
    // layers are left out; an entry whose layer is not found is kept here and skipped by
    // MakeSymbolFromElements.
    for (const CSelectionItem& entry : timeline->m_selection) {
        const CLayer* layer = timeline->FindLayer(entry.m_layerId);
        if (!layer || layer->m_kind != LayerKind::Effect)
            entries.push_back(entry);
    }
    std::stable_sort(entries.begin(), entries.end(), SelectionItemLayerLess);
    std::vector<int32_t> layers, frames, ids;
    for (const CSelectionItem& entry : entries) {
        layers.push_back(entry.m_layerId);
        frames.push_back(entry.m_frameNumber);
        ids.push_back(entry.m_instanceId);
    }
    // The null movie selects the current one. With no entries left the count is 0 and the result
    // is -1.
    return MakeSymbolFromElements(kindIndex, name, layers.data(), frames.data(), ids.data(),
                                  static_cast<int>(entries.size()), centreX, centreY, nullptr);
}

CInstance* PlaceItemAboveSelection(int32_t itemId, double x, double y) {
    CTimeline* timeline = GetCurrentTimeline();
    CMovieModel* movie = GetCurrentMovie();
    std::vector<CLayer*> layers;
    if (!timeline || !movie || !SortedSelectionLayers(layers))
        return nullptr;
    // Made before the layer, so an item that cannot be instantiated adds no layer to the timeline.
    std::unique_ptr<CInstance> instance = NewInstanceFromItem(itemId, x, y, false);
    if (!instance)
        return nullptr;
    // Inserting after the layer that precedes the topmost selected one puts the new layer directly
    // above the selection.
    CLayer* layer = InsertLayerInMask(*timeline, FindPreviousLayer(layers.front()));
    CFrame* frame = layer ? layer->GetFrame(1) : nullptr;
    if (!frame)
        return nullptr;
    CInstance* placed = frame->AddInstance(std::move(instance), *movie);
    layer->RefreshSpans();
    return placed;
}

void ConvertSelectionToSymbol(int32_t kindIndex, const std::string& name) {
    CTimeline* timeline = GetCurrentTimeline();
    CMovieModel* movie = GetCurrentMovie();
    // Only the first selection entry is converted.
    const CSelectionItem* entry = timeline && !timeline->m_selection.empty() ? &timeline->m_selection.front() : nullptr;
    CLayer* layer = entry ? timeline->FindLayer(entry->m_layerId) : nullptr;
    if (!layer)
        return;
    const CFrame* frame = layer->GetFrame(entry->m_frameNumber);
    // The selected frame may lie inside a span, while the edit has to be made in the keyframe that
    // the span is filled from.
    CFrame* keyframe = FindKeyframeAtOrBefore(&layer->m_frames, frame);
    if (!keyframe)
        return;
    const CInstance* shown = frame ? frame->FindInstance(entry->m_instanceId) : nullptr;
    const int32_t shownSource = shown ? shown->m_sourceInstanceId : 0;
    CInstance* instance = nullptr;
    // In a span frame the instance can have another id than in the keyframe, so the source id is
    // tried as well. A source id of 0 means none and must not match, or unrelated instances that
    // also have 0 would be taken.
    for (const auto& candidate : keyframe->m_instances)
        if (candidate->m_instanceId == entry->m_instanceId || (shownSource != 0 && candidate->m_instanceId == shownSource) ||
            (shownSource != 0 && candidate->m_sourceInstanceId == shownSource)) {
            instance = candidate.get();
            break;
        }
    if (!instance)
        return;
    const TimelineKind kind = IndexToTimelineKind(kindIndex);
    // Other kinds skip the copying, and the keyframe is just marked and its spans refilled.
    if (kind == TimelineKind::Button || kind == TimelineKind::MovieClip || kind == TimelineKind::Graphic) {
        // A shape or a text shows no library item: there is no symbol to copy.
        const CInstance* item = FindLibraryItemOfInstance(instance);
        const CTimeline* old = item ? movie->FindTimeline(instance->FirstElementId()) : nullptr;
        if (!old || !IsSymbolKind(instance->FirstKind()))
            return;
        // Item and timeline are both cloned, so the old symbol and its other instances keep their
        // contents. Only this instance is pointed to the copy.
        std::unique_ptr<CInstance> newItem = item->Clone();
        newItem->m_refs.front().m_kindIndex = kindIndex;
        newItem->m_libraryName = name;
        CInstance* added = newItem.get();
        movie->AssignSymbolName(std::move(newItem));
        std::unique_ptr<CTimeline> copy = old->Clone();
        copy->m_kind = kind;
        copy->m_name = added->m_libraryName;
        const CTimeline* attached = movie->AttachTimeline(copy);
        instance->m_refs.front().m_kindIndex = kindIndex;
        instance->m_refs.front().m_elementId = attached->m_id;
        instance->m_libraryName = added->m_libraryName;
        // The cloned item still held the old symbol's element id; it can be linked only now that
        // the attached timeline's id is known.
        added->m_refs.front().m_elementId = attached->m_id;
        instance->InvalidateContours();
    }
    keyframe->m_changed = 1;
    // Refills the frames after the keyframe, which would otherwise go on showing the old symbol.
    layer->RefreshSpans();
}

int BreakApartSelection(std::vector<int32_t>& layerIds, std::vector<int32_t>& frames,
                        std::vector<int32_t>& instanceIds) {
    std::vector<CLayer*> layers;
    if (!GetCurrentTimeline() || !SortedSelectionLayers(layers))
        return 0;
    // Every element's pieces go above this topmost selected layer. The pieces of a later element
    // are inserted directly above it, thus below the earlier pieces. For selected layers A and B,
    // from the top, the order becomes A's pieces, B's pieces, A, B.
    CLayer* reference = layers.front();
    for (CLayer* layer : layers) {
        CInstance* element = layer->GetFirstElement();
        if (!element)
            return 0;
        // Elements that are neither group nor text count as done and get no new layer. The first
        // failure stops the loop.
        int result = 1;
        if (element->FirstKind() == ElementKind::Group)
            result = BreakApartGroup(element, reference, layerIds, frames, instanceIds);
        else if (element->FirstKind() == ElementKind::Text)
            result = BreakApartText(element, reference, layerIds, frames, instanceIds);
        if (!result)
            return 0;
    }
    return 1;
}

int BreakApartGroup(CInstance* element, CLayer* reference, std::vector<int32_t>& layerIds,
                    std::vector<int32_t>& frames, std::vector<int32_t>& instanceIds) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie || !element || element->FirstKind() != ElementKind::Group || element->FirstElementId() <= 0)
        return 0;
    const CTimeline* group = movie->FindTimelineOfKind(TimelineKind::Group, element->FirstElementId());
    const CLayer* first = group && !group->m_layers.empty() ? group->m_layers.front().get() : nullptr;
    const CFrame* frame = first ? first->GetFrame(1) : nullptr;
    if (!frame)
        return 0;
    // All inner instances are checked before the group is touched, so a refusal here changes
    // nothing.
    for (const auto& inner : frame->m_instances)
        if (inner->FirstElementId() <= 0)
            return 0;
    element->FlattenGroupTransform();
    // Collected after the flattening, so the clones are made from what it leaves in the frame.
    std::vector<CInstance*> instances;
    for (const auto& inner : frame->m_instances)
        instances.push_back(inner.get());
    return PlaceClonesOnNewLayers(instances, reference, layerIds, frames, instanceIds);
}

int BreakApartText(CInstance* element, CLayer* reference, std::vector<int32_t>& layerIds,
                   std::vector<int32_t>& frames, std::vector<int32_t>& instanceIds) {
    if (!element || element->FirstKind() != ElementKind::Text || element->FirstElementId() <= 0 ||
        !GetActiveViews().stage)
        return 0;
    CTextElement* text = FindTextElementById(element->FirstElementId());
    if (!text || text->m_runs.empty())
        return 0;
    // Owns the glyph instances until the end of the function. PlaceInstancesOnNewLayers gets plain
    // pointers and makes new instances from them, so the glyphs have to outlive that call.
    std::vector<std::unique_ptr<CInstance>> glyphs;
    for (const auto& run : text->m_runs) {
        // Glyph outlines are built on first need. A line break has no points by nature, so it is
        // not built.
        if (run->m_outlinePoints.empty() && !run->IsLineBreak())
            run->BuildGlyphs();
        if (auto glyph = CreateGlyphInstance(*run, *element, element->m_positionX, element->m_positionY))
            glyphs.push_back(std::move(glyph));
    }
    std::vector<CInstance*> instances;
    for (const auto& glyph : glyphs)
        instances.push_back(glyph.get());
    // Passing kSymbolCentre for both centre values makes the offset zero, so the glyphs stay where
    // they were created.
    return PlaceInstancesOnNewLayers(instances, kSymbolCentre, kSymbolCentre, reference, layerIds, frames,
                                     instanceIds);
}

int PlaceInstancesOnNewLayers(const std::vector<CInstance*>& instances, double centreX, double centreY,
                              CLayer* reference, std::vector<int32_t>& layerIds, std::vector<int32_t>& frames,
                              std::vector<int32_t>& instanceIds) {
    // The reverse of the shift in MakeSymbolFromElements: with the centre at kSymbolCentre + 50,
    // each instance moves by 50.
    const double dx = centreX - kSymbolCentre, dy = centreY - kSymbolCentre;
    return PlaceOnNewLayers(instances.size(), reference, layerIds, frames, instanceIds, [&](size_t k) {
        const CInstance& from = *instances[k];
        const double x = from.m_positionX + dx, y = from.m_positionY + dy;
        // New instances take over only kind, element id and place, and for shapes the origin too.
        // PlaceClonesOnNewLayers is the variant that keeps the remaining properties.
        return from.FirstKind() == ElementKind::Shape
                   ? NewShapeInstanceAt(from.FirstElementId(), x, y, from.m_originX, from.m_originY)
                   : NewElementInstance(from.FirstKind(), from.FirstElementId(), x, y);
    });
}

int PlaceClonesOnNewLayers(const std::vector<CInstance*>& instances, CLayer* reference,
                           std::vector<int32_t>& layerIds, std::vector<int32_t>& frames,
                           std::vector<int32_t>& instanceIds) {
    return PlaceOnNewLayers(instances.size(), reference, layerIds, frames, instanceIds, [&](size_t k) {
        // The group's own instances stay in its timeline, as other instances may show the same
        // group; the stage gets clones.
        std::unique_ptr<CInstance> copy = instances[k]->Clone();
        copy->m_effects.clear(); // the effect shapes belong to the group's contents
        copy->InvalidateContours();
        return copy;
    });
}
