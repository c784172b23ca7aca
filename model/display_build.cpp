// Building what a frame shows: the outline sets of the frames' instances, each layer's display record, and
// the timeline's display list with its masks.
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "model/timeline.h"

#include <algorithm>
#include <map>

// ---- Frames ----

CContourSet* CFrame::BuildDisplay(const ViewTransform& view, CMovieModel* movie,
                                  std::vector<std::shared_ptr<CContourSet>>& sets) {
    m_displayRuns.clear();
    CContourSet* first = nullptr;
    CContourSet* previous = nullptr;
    for (const auto& instance : m_instances) {
        std::shared_ptr<CContourSet> set = instance->GetContours(view, false, movie);
        if (!set)
            continue;
        if (previous) {
            previous->m_nextSet = set.get();
            set->m_previousSet = previous;
        } else {
            first = set.get();
        }
        previous = set.get();
        if (set->m_elementKind == ElementKind::Text)
            for (const auto& c : set->Contours()) {
                std::copy_n(set->m_values + CContourSet::kBoxX, 4, c->m_textBoxX.begin());
                std::copy_n(set->m_values + CContourSet::kBoxY, 4, c->m_textBoxY.begin());
            }
        for (const OutlineRecord& record : instance->m_outlineRecords) {
            DisplayRun run;
            run.m_first = record.m_first;
            run.m_last = record.m_last;
            run.m_itemsOwner = set;
            for (const auto& nested : record.m_nested)
                run.m_nested.push_back(CloneDisplayRecord(*nested));
            m_displayRuns.push_back(std::move(run));
        }
        sets.push_back(std::move(set));
    }
    if (first)
        first->m_previousSet = previous;
    return first;
}

// ---- Layers ----

namespace {

// The layer that a timeline's selection resolves to: the one entry's layer, or for an entry on an effect
// layer and one on its owner, the owner.
const CLayer* SelectedLayer(const CTimeline& timeline) {
    const std::vector<CSelectionItem>& selection = timeline.m_selection;
    if (selection.size() == 1)
        return timeline.FindLayer(selection.front().m_layerId);
    if (selection.size() != 2)
        return nullptr;
    const CLayer* a = timeline.FindLayer(selection[0].m_layerId);
    const CLayer* b = timeline.FindLayer(selection[1].m_layerId);
    if (!a || !b)
        return nullptr;
    auto owns = [](const CLayer* owner, const CLayer* effect) {
        return effect->m_kind == LayerKind::Effect && owner->m_kind != LayerKind::Effect &&
               effect->m_ownerId == owner->m_id;
    };
    return owns(a, b) ? a : owns(b, a) ? b : nullptr;
}

} // namespace

CContourSet* CLayer::BuildDisplay(int n, const ViewTransform& view, bool forOutput, CMovieModel* movie,
                                  bool useFrameN) {
    if (forOutput && (m_kind == LayerKind::Folder || m_excluded))
        return nullptr;
    m_displayRecord.reset();
    m_displayResult.clear();
    const CTimeline* shown = movie ? movie->FindTimeline(movie->m_currentTimelineId) : GetCurrentTimeline();
    bool makeRecord = true;
    if (m_kind == LayerKind::Effect) {
        const CLayer* selected = shown ? SelectedLayer(*shown) : nullptr;
        makeRecord = shown && shown->m_currentLayer ? selected == this : selected != nullptr;
    }
    if (makeRecord) {
        m_displayRecord = std::make_unique<LayerDisplayRecord>();
        m_displayRecord->m_flags = m_flags;
        m_displayRecord->m_layerKind = static_cast<uint8_t>(m_kind);
        m_displayRecord->m_built = forOutput ? 1 : 0;
    }
    CFrame* frame = nullptr;
    if (!forOutput)
        frame = m_frames.empty() ? nullptr : m_frames.front().get();
    else if (useFrameN || movie)
        frame = GetFrame(n);
    else
        frame = GetFirstFilledFrame();
    if (!frame)
        return nullptr;
    CContourSet* first = frame->BuildDisplay(view, movie, m_displayResult);
    if (m_displayRecord) {
        LayerDisplayRecord& record = *m_displayRecord;
        record.m_runs = CloneDisplayRunList(frame->m_displayRuns);
        for (DisplayRun& run : record.m_runs) {
            if (run.HasNested())
                for (auto& nested : run.m_nested)
                    nested->m_parent = &record;
            else
                run.ForEachItem([&](CContour* item) { item->m_layerRecord = &record; });
        }
    }
    for (const auto& set : m_displayResult) {
        set->m_layerId = m_id;
        for (const auto& c : set->Contours()) {
            c->m_isMask = m_kind == LayerKind::Mask ? 1 : 0;
            c->m_maskedBy = m_kind == LayerKind::Masked ? m_id : -1;
        }
    }
    return first;
}

CContourSet* CLayer::TransformDisplay(const ViewTransform& view) {
    for (const auto& set : m_displayResult)
        set->ApplyView(view);
    return m_displayResult.empty() ? nullptr : m_displayResult.back().get();
}

CContourSet* CLayer::HitTestDisplay(double x, double y, int& part, int& orientation, bool testFill, bool testOutline,
                                    uint8_t& kindBits) const {
    for (const auto& set : m_displayResult) {
        if (!set->HitTest(x, y, part, orientation, testFill, testOutline))
            continue;
        const CTimeline* timeline = GetCurrentTimeline();
        const CFrame* frame = timeline ? GetFrame(timeline->m_displayedFrame) : nullptr;
        kindBits = frame ? frame->ContentBits(set->m_instanceId) : 0;
        return set.get();
    }
    return nullptr;
}

// ---- Timelines ----

ViewTransform CTimeline::GetViewTransform() const {
    return {m_originX, m_originY, m_scrollX, m_scrollY, m_zoom, m_border};
}

void CTimeline::SetView(double originX, double originY, double scrollX, double scrollY, double zoom, int32_t border) {
    SetView(ViewTransform{originX, originY, scrollX, scrollY, zoom, border});
}

void CTimeline::SetView(const ViewTransform& view) {
    m_originX = view.originX;
    m_originY = view.originY;
    m_scrollX = view.scrollX;
    m_scrollY = view.scrollY;
    m_zoom = view.zoom;
    m_border = view.border;
    m_viewSet = true;
    for (auto& layer : m_layers)
        layer->TransformDisplay(view);
}

int32_t CTimeline::BuildDisplay(int32_t n, bool forOutput, CMovieModel* movie, bool useFrameN) {
    ClearDisplays();
    BuildLayerDisplays(n, forOutput, movie, useFrameN);
    return n;
}

void CTimeline::BuildLayerDisplays(int32_t n, bool forOutput, CMovieModel* movie, bool useFrameN) {
    const ViewTransform view = GetViewTransform();
    for (auto& layer : m_layers)
        layer->BuildDisplay(n, view, forOutput, movie, useFrameN);
}

void CTimeline::ClearDisplays() {
    for (auto& layer : m_layers)
        layer->ClearDisplay();
}

const DisplayList& CTimeline::MakeDisplayList() {
    m_displayList = MakeMaskTree(*this);
    LinkDisplayList(m_displayList);
    ComputeMaskStatesList(m_displayList);
    return m_displayList;
}

CContourSet* CTimeline::HitTestDisplay(double x, double y) const {
    int part = 0, orientation = 0;
    uint8_t bits = 0;
    for (const auto& layer : m_layers)
        if (layer->IsShownAndEditable())
            if (CContourSet* set = layer->HitTestDisplay(x, y, part, orientation, true, true, bits))
                return set;
    return nullptr;
}

CContourSet* CTimeline::HitTestShown(double x, double y) const {
    int part = 0, orientation = 0;
    uint8_t bits = 0;
    for (const auto& layer : m_layers)
        if (layer->m_flags & CLayer::kShown)
            if (CContourSet* set = layer->HitTestDisplay(x, y, part, orientation, true, true, bits))
                return set;
    return nullptr;
}

namespace {

// The timelines whose outline is being copied on this thread: a symbol that (in a damaged file) contains
// itself would otherwise recurse without end. Such a cycle shows nothing.
thread_local std::vector<const CTimeline*> t_copying;

void RepointRuns(DisplayList& list, const std::map<const CContour*, CContour*>& copies) {
    for (auto& record : list) {
        for (DisplayRun& run : record->m_runs) {
            if (run.HasNested()) {
                RepointRuns(run.m_nested, copies);
                continue;
            }
            auto first = copies.find(run.m_first), last = copies.find(run.m_last);
            if (first == copies.end() || last == copies.end()) {
                // Nothing of it was copied: it must not reach the originals.
                run.m_first = run.m_last = nullptr;
                continue;
            }
            run.m_first = first->second;
            run.m_last = last->second;
            run.ForEachItem([&](CContour* item) { item->m_layerRecord = record.get(); });
        }
        RepointRuns(record->m_children, copies);
    }
}

} // namespace

CContour* CTimeline::CopyFrameOutlines(std::vector<std::unique_ptr<CContour>>& out, double bounds[4], int32_t& width,
                                       DisplayList& displayCopy, CMovieModel* movie, double registrationX,
                                       double registrationY) {
    if (std::find(t_copying.begin(), t_copying.end(), this) != t_copying.end())
        return nullptr;
    t_copying.push_back(this);
    struct Pop {
        ~Pop() { t_copying.pop_back(); }
    } pop;

    InvalidateContours();
    BuildDisplay(1, false, movie, false);
    displayCopy = MakeMaskTree(*this);

    const size_t firstIndex = out.size();
    std::map<const CContour*, CContour*> copies;
    bool copied = false;
    for (const auto& layer : m_layers) {
        if (layer->m_displayResult.empty() || layer->m_kind == LayerKind::Folder || layer->m_excluded)
            continue;
        for (const auto& set : layer->m_displayResult) {
            const double* v = set->m_values;
            const double box[4] = {v[CContourSet::kCornersMinX] + v[CContourSet::kPositionX],
                                   v[CContourSet::kCornersMinY] + v[CContourSet::kPositionY],
                                   v[CContourSet::kCornersMaxX] + v[CContourSet::kPositionX],
                                   v[CContourSet::kCornersMaxY] + v[CContourSet::kPositionY]};
            const int32_t setWidth = static_cast<int32_t>(v[CContourSet::kStrokeWidth]);
            if (!copied) {
                std::copy(box, box + 4, bounds);
                width = setWidth;
            } else {
                bool wider = false;
                for (int k = 0; k < 2; ++k)
                    if (box[k] < bounds[k]) {
                        bounds[k] = box[k];
                        wider = true;
                    }
                for (int k = 2; k < 4; ++k)
                    if (box[k] > bounds[k]) {
                        bounds[k] = box[k];
                        wider = true;
                    }
                if (wider)
                    width = setWidth;
            }
            for (const auto& contour : set->Contours()) {
                auto copy = std::make_unique<CContour>();
                copy->CopyFrom(*contour);
                copies[contour.get()] = copy.get();
                if (out.size() > firstIndex)
                    out.back()->m_next = copy.get();
                out.push_back(std::move(copy));
                copied = true;
            }
        }
    }
    RepointRuns(displayCopy, copies);
    if (!copied)
        return nullptr;
    for (size_t k = firstIndex; k < out.size(); ++k)
        out[k]->Translate(-registrationX, -registrationY);
    bounds[0] -= registrationX;
    bounds[1] -= registrationY;
    bounds[2] -= registrationX;
    bounds[3] -= registrationY;
    return out[firstIndex].get();
}
