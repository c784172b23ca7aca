/*
 * Manages a timeline's layers, current layer and frame, selection and guide lines, and copies,
 * searches and archives them. The layers are owned by m_layers; m_currentLayer is a bare pointer
 * into that list with m_currentLayerId beside it, so code that adds or removes layers has to mind
 * both. CreateLayer does the whole job of naming, inheriting from a neighbour, renumbering and
 * selecting the grid row, while InsertNewLayer and InsertLayerAt leave numbering and current layer
 * alone. Usage searches ask the layers in list order, and UsesElement follows nested symbols too.
 * Serialize restores the pointers that the archive does not hold.
 */
#include "model/timeline.h"

#include "model/current_movie.h"
#include "model/model_strings.h"
#include "model/movie_model.h"
#include "platform/message_sink.h"
#include "platform/text.h"

#include <algorithm>
#include <unordered_set>

// ---- Selection entries ----

CInstance* CSelectionItem::GetInstance() const {
    // The entry holds ids, not pointers, and is looked up afresh in the current timeline on each
    // call. An entry whose layer, frame or instance no longer exists gives null.
    CTimeline* timeline = GetCurrentTimeline();
    CLayer* layer = timeline ? timeline->FindLayer(m_layerId) : nullptr;
    CFrame* frame = layer ? layer->GetFrame(m_frameNumber) : nullptr;
    return frame ? frame->FindInstance(m_instanceId) : nullptr;
}

void CSelectionItem::Serialize(CArchive& ar, int) {
    ar.Field(m_layerId);
    ar.Field(m_frameNumber);
    ar.Field(m_instanceId);
    ar.Field(m_primary);
}

// ---- Copies ----

std::unique_ptr<CTimeline> CTimeline::Clone() const {
    auto copy = std::make_unique<CTimeline>();
    copy->m_id = m_id;
    copy->m_kind = m_kind;
    copy->m_name = m_name;
    copy->m_nextLayerId = m_nextLayerId;
    // Only the id is copied, because m_currentLayer points into the source's list.
    // SetCurrentLayerById with this id sets the copy's own pointer.
    copy->m_currentLayerId = m_currentLayerId;
    copy->m_currentFrame = m_currentFrame;
    copy->m_displayedFrame = m_displayedFrame;
    copy->m_viewSet = m_viewSet;
    copy->m_originX = m_originX;
    copy->m_originY = m_originY;
    copy->m_scrollX = m_scrollX;
    copy->m_scrollY = m_scrollY;
    copy->m_zoom = m_zoom;
    copy->m_border = m_border;
    copy->m_registrationX = m_registrationX;
    copy->m_registrationY = m_registrationY;
    copy->m_timelineScript = m_timelineScript;
    copy->m_actionTarget = m_actionTarget;
    // Stored with the timeline, so a copy keeps it: a clone must save the same bytes as its source.
    copy->m_layerNameOffset = m_layerNameOffset;
    copy->m_grid = m_grid;
    copy->m_selection = m_selection;
    for (CSelectionItem& entry : copy->m_selection)
        entry.m_resolved.reset(); // the source's outlines, not the copy's
    copy->m_guideLines = m_guideLines;
    // Inserting at the end keeps the order, and InsertLayerAt makes the copy the owner of each
    // cloned layer.
    for (const auto& layer : m_layers)
        copy->InsertLayerAt(copy->m_layers.size(), layer->Clone());
    return copy;
}

void CTimeline::InitAsNew(bool single) {
    // The layer has to exist before SetDisplayedFrame, which passes the frame number on to the
    // layers present. The empty name asks CreateLayer for a generated one.
    CreateLayer("", 1, single);
    m_viewSet = false;
    SetDisplayedFrame(1);
    m_currentFrame = 1;
    m_grid.AttachTimeline(this);
    if (m_kind == TimelineKind::Button)
        m_grid.m_cellWidth = 48;
}

// Returns the previous number so that a caller can put it back. Unlike SetDisplayedFrame it tells
// the layers nothing, and it does not check the range.
int32_t CTimeline::SetCurrentFrame(int32_t n) {
    int32_t previous = m_currentFrame;
    m_currentFrame = n;
    return previous;
}

// ---- Layers ----

CLayer* CTimeline::FindLayer(int32_t id) const {
    for (const auto& layer : m_layers)
        if (layer->m_id == id)
            return layer.get();
    return nullptr;
}

// Positions count from 1 at the front of the list, so the layer at index 0 has position 1.
void CTimeline::RenumberLayers() {
    int32_t position = 1;
    for (auto& layer : m_layers)
        layer->m_position = position++;
}

// Returns the layer that was current before. An unknown id makes the front layer current, or none
// with id -1 when there are no layers, and returns null; null can also mean that the id was found
// but nothing was current before.
CLayer* CTimeline::SetCurrentLayerById(int32_t id) {
    CLayer* previous = m_currentLayer;
    if (CLayer* layer = FindLayer(id)) {
        m_currentLayer = layer;
        m_currentLayerId = id;
        return previous;
    }
    if (m_layers.empty()) {
        m_currentLayer = nullptr;
        m_currentLayerId = -1;
    } else {
        m_currentLayer = m_layers.front().get();
        m_currentLayerId = m_currentLayer->m_id;
    }
    return nullptr;
}

CLayer* CTimeline::InsertLayerAt(size_t index, std::unique_ptr<CLayer> layer) {
    layer->m_owner = this;
    CLayer* raw = layer.get();
    // An index past the end appends. The returned pointer stays valid when the vector grows, since
    // only the owning pointers move, not the layers.
    m_layers.insert(m_layers.begin() + static_cast<long>(std::min(index, m_layers.size())), std::move(layer));
    return raw;
}

std::string CTimeline::MakeLayerName(int number) const {
    // Zero or a negative number, as the difference of id and offset can be, falls back to the next
    // layer id.
    if (number <= 0)
        number = m_nextLayerId;
    auto taken = [&](const std::string& name) {
        // Ignores case, whereas CreateLayer compares a name given by the caller exactly.
        return std::any_of(m_layers.begin(), m_layers.end(),
                           [&](const auto& l) { return quarnel::EqualsNoCase(l->m_name, name); });
    };
    std::string name = ModelStrings::FormatPattern(ModelStrings::kLayerPattern, number);
    if (!taken(name))
        return name;
    // The name that is taken, with the suffix appended, becomes a pattern of its own, tried with
    // 1, 2, 3 and so on until no layer has the result.
    std::string pattern = name + std::string(ModelStrings::kNameRetrySuffix);
    for (int64_t k = 1;; ++k) {
        std::string candidate = ModelStrings::FormatPattern(pattern, k);
        if (!taken(candidate))
            return candidate;
    }
}

CLayer* CTimeline::CreateLayer(const std::string& name, int position, bool single) {
    if (position < 0)
        position = 0;
    // At position 0 the current layer serves as the neighbour whose kind and folder are inherited,
    // so the front layer is made current if none is.
    if (position == 0 && !m_layers.empty() && !m_currentLayer) {
        m_currentLayer = m_layers.front().get();
        m_currentLayerId = m_currentLayer->m_id;
    }
    std::string layerName = name;
    if (!layerName.empty()) {
        bool exists = std::any_of(m_layers.begin(), m_layers.end(), [&](const auto& l) { return l->m_name == name; });
        if (exists) {
            quarnel::ShowMessage(std::string(ModelStrings::kLayerNameExists), quarnel::MessageKind::Error);
            return nullptr;
        }
    } else {
        // The visible number is the id less the offset: with next id 7 and offset 2 the name is
        // numbered 5 while the layer's id is 7.
        layerName = MakeLayerName(WrappingDifference(m_nextLayerId, m_layerNameOffset));
        if (m_nextLayerId >= 0x3FFFFFFF) {
            quarnel::ShowMessage(std::string(ModelStrings::kTooManyLayers), quarnel::MessageKind::Error);
            return nullptr;
        }
    }
    auto layer = std::make_unique<CLayer>();
    layer->m_name = layerName;
    layer->m_id = m_nextLayerId;
    NextId(m_nextLayerId);
    layer->m_timelineId = m_id;
    layer->m_position = position;
    layer->m_flags = CLayer::kNewLayerFlags;

    // For a positive position the neighbour is the layer now in that grid row, looked up before
    // the insertion shifts the rows.
    const CLayer* neighbour = position > 0 ? FindLayer(m_grid.GetRowLayerId(position)) : m_currentLayer;
    if (neighbour) {
        // Beside a guided, masked or effect layer the new one joins the same guide, mask or owner,
        // so that it does not split the group. Any other kind gives a normal layer: inserting at a
        // mask does not make a second mask. Folder and group word are inherited in every case.
        switch (neighbour->m_kind) {
        case LayerKind::Guided:
            layer->m_kind = LayerKind::Guided;
            layer->m_guideId = neighbour->m_guideId;
            break;
        case LayerKind::Masked:
            layer->m_kind = LayerKind::Masked;
            layer->m_maskId = neighbour->m_maskId;
            break;
        case LayerKind::Effect:
            layer->m_kind = LayerKind::Effect;
            layer->m_ownerId = neighbour->m_ownerId;
            break;
        default:
            layer->m_kind = LayerKind::Normal;
            break;
        }
        layer->m_folderId = neighbour->m_folderId;
        layer->m_groupWord = neighbour->m_groupWord;
    }

    // The frames follow this timeline's length; the layer is not in the list yet, so it does not count.
    layer->m_owner = this;
    layer->InitFrames(single);

    // Position 1 is the front, 0 the second place, and a larger p index p - 1, before the layer
    // now there: 3 gives index 2. InsertLayerAt limits an index beyond the end.
    size_t index;
    if (m_layers.empty() || position == 1)
        index = 0;
    else if (position == 0)
        index = 1;
    else
        index = static_cast<size_t>(position - 1);
    CLayer* added = InsertLayerAt(index, std::move(layer));
    // Replaces the requested position, which may have been 0, with the real one; the grid rows
    // below are set from it and so must come after.
    RenumberLayers();
    m_currentLayer = added;
    m_currentLayerId = added->m_id;

    // Rows copied or selected earlier refer to the numbering before the insertion, so they are
    // dropped, and the new layer's row becomes the selected, current and anchor row.
    m_grid.ClearCopiedRows();
    m_grid.ClearSelectedRows(true);
    CSelectedRow row;
    row.m_position = added->m_position;
    row.m_wholeRow = 0;
    m_grid.m_selectedRows.insert(m_grid.m_selectedRows.begin(), row);
    m_grid.m_currentRow = added->m_position;
    m_grid.m_anchorRow = added->m_position;
    return added;
}

// A bare insertion: no frames are set up, the position stays 0, and neither the current layer nor
// the grid changes, all of which is left to the caller. With `after` at index 2 the layer goes to
// index 3; a null or unknown `after` puts it in front.
CLayer* CTimeline::InsertNewLayer(CLayer* after) {
    auto layer = std::make_unique<CLayer>();
    layer->m_name = MakeLayerName(WrappingDifference(m_nextLayerId, m_layerNameOffset));
    layer->m_id = m_nextLayerId;
    NextId(m_nextLayerId);
    layer->m_timelineId = m_id;
    layer->m_position = 0;
    layer->m_flags = CLayer::kNewLayerFlags;
    size_t index = 0;
    for (size_t k = 0; after && k < m_layers.size(); ++k)
        if (m_layers[k].get() == after)
            index = k + 1;
    return InsertLayerAt(index, std::move(layer));
}

void CTimeline::RemoveLayer(int32_t id) {
    // Selection entries name layers by id, so the selection is emptied before a layer goes, and
    // also when the id turns out to be unknown.
    ClearSelection();
    auto it = std::find_if(m_layers.begin(), m_layers.end(), [&](const auto& l) { return l->m_id == id; });
    if (it == m_layers.end())
        return;
    bool wasMask = (*it)->m_kind == LayerKind::Mask;
    // The erase below destroys the layer, so the bare pointer to it has to go first.
    if (it->get() == m_currentLayer)
        m_currentLayer = nullptr;
    it = m_layers.erase(it);
    if (!wasMask)
        return;
    // The erase returned the layer behind the removed mask, so only those that follow are looked
    // at. The ones bound to this mask become normal layers instead of pointing to an id that is
    // gone.
    for (; it != m_layers.end(); ++it)
        if ((*it)->m_kind == LayerKind::Masked && (*it)->m_maskId == id) {
            (*it)->m_kind = LayerKind::Normal;
            (*it)->m_maskId = 0;
        }
}

void CTimeline::RemoveEmptyLayers() {
    // The ids are collected first, because RemoveLayer erases from m_layers and would shift the
    // indexes of this walk.
    std::vector<int32_t> ids;
    for (size_t k = 0; k < m_layers.size(); ++k) {
        const CLayer& layer = *m_layers[k];
        // An empty layer directly in front of a sound layer is kept.
        bool soundFollows = k + 1 < m_layers.size() && m_layers[k + 1]->IsSoundLayer();
        if (!layer.IsEmpty() || soundFollows)
            continue;
        ids.push_back(layer.m_id);
        if (layer.m_kind == LayerKind::Effect)
            continue;
        // The effect layers that directly follow a removed layer and belong to it go with it. An
        // empty one among them is listed a second time when the outer loop reaches it; RemoveLayer
        // then finds no such id and changes no layer.
        for (size_t e = k + 1;
             e < m_layers.size() && m_layers[e]->m_kind == LayerKind::Effect && m_layers[e]->m_ownerId == layer.m_id;
             ++e)
            ids.push_back(m_layers[e]->m_id);
    }
    if (ids.empty())
        return;
    for (int32_t id : ids)
        RemoveLayer(id);
    // The current layer is reset even if it survived, so the caller has to choose one again.
    m_currentLayer = nullptr;
    m_currentLayerId = 0;
    m_grid.ClearCopiedRows();
    m_grid.ClearSelectedRows(true);
}

// Null and layers of other kinds come back unchanged. For an effect layer the owner must itself be
// of another kind, so the result is never an effect layer; null means that no such owner exists.
CLayer* CTimeline::ResolveOwner(CLayer* layer) const {
    if (!layer || layer->m_kind != LayerKind::Effect)
        return layer;
    for (const auto& l : m_layers)
        if (l->m_id == layer->m_ownerId && l->m_kind != LayerKind::Effect)
            return l.get();
    return nullptr;
}

// Applies only while the front layer is empty; otherwise, or without layers, the answer is null.
// The scan runs to the end, so the last of several sound layers wins.
CLayer* CTimeline::LastSoundLayerAfterEmptyHead() const {
    if (m_layers.empty() || !m_layers.front()->IsEmpty())
        return nullptr;
    CLayer* last = nullptr;
    for (size_t k = 1; k < m_layers.size(); ++k)
        if (m_layers[k]->IsSoundLayer())
            last = m_layers[k].get();
    return last;
}

// The longest layer decides; 0 without layers.
int CTimeline::GetFrameCount() const {
    int n = 0;
    for (const auto& layer : m_layers)
        n = std::max(n, layer->GetFrameCount());
    return n;
}

int CTimeline::GetNeededLength(const CMovieModel* movie) const {
    int n = 0;
    for (const auto& layer : m_layers)
        n = std::max(n, layer->GetNeededLength(movie));
    return n;
}

void CTimeline::InvalidateContours() {
    for (auto& layer : m_layers)
        layer->InvalidateContours();
}

bool CTimeline::ContainsElementOf(const CInstance& instance) const {
    // Without references there is no first kind and id to look for.
    if (instance.m_refs.empty())
        return false;
    // Only the instance's first reference is sought, but it is compared with every reference of
    // every instance here, since an element may stand at any place in the list.
    int32_t kind = instance.FirstKind(), id = instance.FirstElementId();
    for (const auto& layer : m_layers)
        for (const auto& frame : layer->m_frames)
            for (const auto& inst : frame->m_instances)
                for (const auto& ref : inst->m_refs)
                    if (ref.m_kindIndex == kind && ref.m_elementId == id)
                        return true;
    return false;
}

// ---- Display state ----

int32_t CTimeline::SetDisplayedFrame(int32_t n) {
    int32_t previous = m_displayedFrame;
    m_displayedFrame = n;
    for (auto& layer : m_layers)
        layer->SetDisplayedFrame(n);
    return previous;
}

// Finds the entry by address, not by value, so of two equal entries the right one goes. The
// caller's pointer must not be used afterwards.
void CTimeline::RemoveSelectionEntry(const CSelectionItem* entry) {
    for (auto it = m_selection.begin(); it != m_selection.end(); ++it)
        if (&*it == entry) {
            m_selection.erase(it);
            return;
        }
}

// ---- Usage searches ----

namespace {

// The usage searches below skip folders and excluded layers, so an element that occurs only there
// counts as unused.
bool Searched(const CLayer& layer) {
    return layer.m_kind != LayerKind::Folder && !layer.m_excluded;
}

} // namespace

// The location may be null when only the answer matters. It is passed down to the layer's search
// first, and the timeline and layer are added on a hit.
bool CTimeline::FindInstanceUse(int32_t kindIndex, int32_t id, CElementLocation* location) const {
    for (const auto& layer : m_layers) {
        if (!Searched(*layer) || !layer->FindInstanceUse(kindIndex, id, location))
            continue;
        if (location) {
            location->SetTimeline(this);
            location->SetLayer(layer.get());
        }
        return true;
    }
    return false;
}

bool CTimeline::FindSoundUse(int32_t soundId, CElementLocation* location) const {
    for (const auto& layer : m_layers) {
        if (!Searched(*layer) || !layer->FindSoundUse(soundId, location))
            continue;
        if (location)
            location->SetTimeline(this);
        return true;
    }
    return false;
}

bool CTimeline::FindImageFillUse(const CBitmapElement* image, const CMovieModel* movie) const {
    return std::any_of(m_layers.begin(), m_layers.end(),
                       [&](const auto& l) { return Searched(*l) && l->FindImageFillUse(image, movie); });
}

// A search with its own stack, so that a long chain of nested symbols cannot exhaust the thread's; a symbol
// met again (inside itself, in a damaged file) is not searched twice.
bool CTimeline::UsesElement(int32_t kindIndex, int32_t id, const CMovieModel* movie) const {
    const TimelineKind kind = IndexToTimelineKind(kindIndex);
    std::vector<const CTimeline*> pending{this};
    std::unordered_set<const CTimeline*> seen{this};
    std::vector<const CTimeline*> nested;
    while (!pending.empty()) {
        const CTimeline* timeline = pending.back();
        pending.pop_back();
        // The timeline itself counts as a use when it is the element sought. Kind and id must both
        // match.
        if (timeline->m_kind == kind && timeline->m_id == id)
            return true;
        for (const auto& layer : timeline->m_layers) {
            if (!Searched(*layer))
                continue;
            // One buffer serves all layers, so it is emptied before each; FindNestedUse either
            // answers at once or leaves here the timelines still to be searched.
            nested.clear();
            if (layer->FindNestedUse(kindIndex, id, movie, nested))
                return true;
            for (const CTimeline* symbol : nested)
                if (seen.insert(symbol).second)
                    pending.push_back(symbol);
        }
    }
    return false;
}

// ---- Guide lines ----

bool CTimeline::GuideLineRefused(const CGuideLine& line) const {
    // A line with one coordinate 0 is refused when the other does not exceed the scroll value:
    // with m_scrollY at 40, {0, 40} is refused and {0, 41} accepted. With both coordinates nonzero
    // neither test applies.
    if (line.m_horizontal == 0 && line.m_vertical <= m_scrollY)
        return true;
    if (line.m_vertical == 0 && line.m_horizontal <= m_scrollX)
        return true;
    return false;
}

// A line that already exists is returned instead of being added twice; null means refused. The
// result points into m_guideLines, which keeps ownership.
const CGuideLine* CTimeline::AddGuideLine(int32_t horizontal, int32_t vertical) {
    CGuideLine line{horizontal, vertical};
    if (GuideLineRefused(line))
        return nullptr;
    for (const auto& existing : m_guideLines)
        if (existing == line)
            return &existing;
    m_guideLines.insert(m_guideLines.begin(), line);
    return &m_guideLines.front();
}

const CGuideLine* CTimeline::MoveGuideLine(int32_t oldH, int32_t oldV, int32_t newH, int32_t newV) {
    CGuideLine old{oldH, oldV}, moved{newH, newV};
    auto it = std::find(m_guideLines.begin(), m_guideLines.end(), old);
    // If the old line is unknown, the move becomes an addition.
    if (it == m_guideLines.end())
        return AddGuideLine(newH, newV);
    *it = moved;
    // The line has already been overwritten, so it counts itself once and only a second match is a
    // duplicate; moving a line to its own place therefore keeps it. A line moved onto another or
    // to a refused place is removed, and null tells the caller so.
    bool duplicate = std::count(m_guideLines.begin(), m_guideLines.end(), moved) > 1;
    if (GuideLineRefused(moved) || duplicate) {
        m_guideLines.erase(it);
        return nullptr;
    }
    return &*it;
}

// ---- Archive ----

// string name; int32 id, next layer id, layer name offset, displayed frame, kind; bool8 view set;
// float64 origin x, origin y, scroll x, scroll y, zoom; int32 border; string timeline script;
// float64 registration x, y; int32 action target; int32 layer count, the layers;
// then, except in files of the older component formats (schemas 2 and 3 of those have them):
// int32 current layer id; int32 current frame; int32 selection count, the entries.
void CTimeline::Serialize(CArchive& ar, int schema) {
    ar.Field(m_name);
    ar.Field(m_id);
    ar.Field(m_nextLayerId);
    ar.Field(m_layerNameOffset);
    ar.Field(m_displayedFrame);
    SerializeEnum(ar, m_kind);
    ar.Field(m_viewSet);
    for (double* v : {&m_originX, &m_originY, &m_scrollX, &m_scrollY, &m_zoom})
        ar.Field(*v);
    ar.Field(m_border);
    ar.Field(m_timelineScript);
    ar.Field(m_registrationX);
    ar.Field(m_registrationY);
    ar.Field(m_actionTarget);
    if (ar.IsLoading())
        m_layers.clear();
    // The old layers are cleared above, so m_currentLayer must not be used until it is set again
    // at the end.
    SerializeChain(ar, schema, m_layers);
    // Storing always writes the state. Loading expects it unless the file is in an older component
    // format of a schema other than 2 or 3; reading it there would consume bytes of whatever comes
    // next.
    bool withState = !ar.IsLoading() || !GetOldFormatFlag() || schema == 2 || schema == 3;
    if (ar.IsLoading()) {
        // The owner is not part of the record, so each loaded layer is tied to this timeline here.
        for (auto& layer : m_layers)
            layer->m_owner = this;
        m_nextInEditPath = nullptr;
        m_selection.clear();
    }
    if (withState) {
        ar.Field(m_currentLayerId);
        ar.Field(m_currentFrame);
        SerializeChain(ar, schema, m_selection);
        // The archive holds only the id. An id that matches no layer leaves the pointer null.
        if (ar.IsLoading())
            m_currentLayer = FindLayer(m_currentLayerId);
    } else {
        // Without stored state the front layer and frame 1 become current; an empty timeline gets
        // a null pointer and id 0.
        m_currentLayer = m_layers.empty() ? nullptr : m_layers.front().get();
        m_currentLayerId = m_currentLayer ? m_currentLayer->m_id : 0;
        m_currentFrame = 1;
    }
}

// ---- Kind lists ----

int CountTimelines(const CTimeline* timeline, const CMovieModel* movie) {
    const auto* list = timeline && movie ? movie->TimelinesOfKind(timeline->m_kind) : nullptr;
    if (!list)
        return 0;
    auto it = std::find_if(list->begin(), list->end(), [&](const auto& t) { return t.get() == timeline; });
    // Counts from this timeline to the end of its kind's list, itself included: at index 1 of 5
    // the result is 4, for the last one 1. A null argument, or a timeline that is not in the list,
    // gives 0.
    return it == list->end() ? 0 : static_cast<int>(list->end() - it);
}
