// Building what a frame shows: the outline sets of the frames' instances, each layer's display record, and
// the timeline's display list with its masks.
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "model/shared_work.h"
#include "model/timeline.h"

#include "model/geometry.h"
#include "model/stage_corner.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

// The stage corners of a text's own box: the selection box's corners without its margin (half the stroke
// width plus a tenth of a pixel on every side), so that the frame lies on the pixels where the movie
// draws the text's border.
void TextFrameCorners(const CContourSet& set, double xs[4], double ys[4]) {
    // For a stroke width of 2 and bounds 97.8 wide, half is 1.1, width 100 and a 0.011, so on an
    // upright box from 0 to 100 the text's corners lie at 1.1 and 98.9.
    const double* v = set.m_values;
    const double half = v[CContourSet::kStrokeWidth] / 2.0 + 0.1;
    const double width = v[CContourSet::kBoundsMaxX] - v[CContourSet::kBoundsMinX] + 2 * half;
    const double height = v[CContourSet::kBoundsMaxY] - v[CContourSet::kBoundsMinY] + 2 * half;
    // An extent that is not positive gets a share of 0, which leaves the corners on the selection
    // box and avoids a division by zero.
    const double a = width > 0 ? half / width : 0.0, b = height > 0 ? half / height : 0.0;
    // The selection box is an affine image of the local box: the text's corners lie the margin's share
    // of each side inwards.
    const double us[4] = {a, 1 - a, 1 - a, a}, ws[4] = {b, b, 1 - b, 1 - b};
    // Corners 0, 1 and 3 are enough: 0 is the origin, 1 minus 0 the width direction and 3 minus 0
    // the height direction, so a rotated or skewed box needs no case of its own.
    const double* bx = v + CContourSet::kBoxX;
    const double* by = v + CContourSet::kBoxY;
    for (int k = 0; k < 4; ++k) {
        const double x = bx[0] + us[k] * (bx[1] - bx[0]) + ws[k] * (bx[3] - bx[0]);
        const double y = by[0] + us[k] * (by[1] - by[0]) + ws[k] * (by[3] - by[0]);
        // To a millionth of a pixel, so that the sums' rounding never decides the pixel the frame takes.
        xs[k] = std::round(x * 1e6) / 1e6;
        ys[k] = std::round(y * 1e6) / 1e6;
    }
}

} // namespace

// ---- Frames ----

CContourSet* CFrame::BuildDisplay(const ViewTransform& view, CMovieModel* movie,
                                  std::vector<std::shared_ptr<CContourSet>>& sets) {
    // Runs are appended below, so those of an earlier build have to go first or a rebuild would
    // show them twice.
    m_displayRuns.Reset();
    CContourSet* first = nullptr;
    CContourSet* previous = nullptr;
    for (const auto& instance : m_instances) {
        // An instance that gives no set is left out of the chain, the runs and `sets` alike, so
        // positions in `sets` need not match those in m_instances.
        std::shared_ptr<CContourSet> set = instance->GetContours(view, false, movie);
        if (!set)
            continue;
        // The chain is made of plain pointers that own nothing; `sets` keeps its members alive for
        // the caller.
        if (previous) {
            previous->m_nextSet = set.get();
            set->m_previousSet = previous;
        } else {
            first = set.get();
        }
        previous = set.get();
        if (set->m_elementKind == ElementKind::Text) {
            // The text's frame on its own box, not on the selection box around it.
            double xs[4], ys[4];
            TextFrameCorners(*set, xs, ys);
            for (const auto& c : set->Contours()) {
                std::copy_n(xs, 4, c->m_textBoxX.begin());
                std::copy_n(ys, 4, c->m_textBoxY.begin());
            }
        }
        // A run refers to the outline's own contours and carries the set as their owner. Nested
        // records are cloned, since a run holds its own and the outline needs its records again
        // for the next build.
        for (const OutlineRecord& record : instance->m_outline->m_outlineRecords) {
            DisplayRun run;
            run.m_first = record.m_first;
            run.m_last = record.m_last;
            run.m_itemsOwner = set;
            for (const auto& nested : record.m_nested)
                run.m_nested.push_back(CloneDisplayRecord(*nested));
            m_displayRuns.Edit().push_back(std::move(run));
        }
        // Moving the shared pointer leaves the set itself in place, so `previous` and the links
        // made above stay valid.
        sets.push_back(std::move(set));
    }
    // The first set's back link leads to the last one, so the end of the chain is one step from
    // its head; a lone set links back to itself.
    if (first)
        first->m_previousSet = previous;
    return first;
}

// ---- Layers ----

namespace {

// The layer that a timeline's selection resolves to: the one entry's layer, or for an entry on an effect
// layer and one on its owner, the owner.
const CLayer* SelectedLayer(const CTimeline& timeline) {
    // Two entries resolve in either order, as `owns` is tried both ways. An empty selection, three
    // or more entries, or two layers that are not effect and owner resolve to no layer.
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

// An output build shows frame n if useFrameN is set or a movie is given, and otherwise the first
// filled frame; a build that is not for output shows the layer's first frame, whatever n is. The
// sets go to m_displayResult and the runs to m_displayRecord, and the result is the head of the
// frame's chain, or null when there is nothing to show.
CContourSet* CLayer::BuildDisplay(int n, const ViewTransform& view, bool forOutput, CMovieModel* movie,
                                  bool useFrameN) {
    // This return comes before the reset, so an earlier display would stay; the timeline's builds
    // therefore run ClearDisplays first.
    if (forOutput && (m_kind == LayerKind::Folder || m_excluded))
        return nullptr;
    m_displayRecord.reset();
    m_displayResult.clear();
    const CTimeline* shown = movie ? movie->FindTimeline(movie->m_currentTimelineId) : GetCurrentTimeline();
    bool makeRecord = true;
    if (m_kind == LayerKind::Effect) {
        // With a current layer, an effect layer gets a record only if the selection resolves to
        // that very effect; without one it is enough that the selection resolves to some layer.
        // When the effect and its owner are both selected, the owner is the resolved layer, so the
        // first case gives the effect no record.
        const CLayer* selected = shown ? SelectedLayer(*shown) : nullptr;
        makeRecord = shown && shown->m_currentLayer ? selected == this : selected != nullptr;
    }
    if (makeRecord) {
        m_displayRecord = std::make_unique<LayerDisplayRecord>();
        m_displayRecord->m_flags = m_flags;
        m_displayRecord->m_layerKind = static_cast<uint8_t>(m_kind);
        // ComputeMaskStates reads this back: a record with masked children that was not built for
        // output is marked as not drawable.
        m_displayRecord->m_built = forOutput ? 1 : 0;
    }
    CFrame* frame = nullptr;
    if (!forOutput)
        frame = m_frames.empty() ? nullptr : m_frames.front().get();
    else if (useFrameN || movie)
        frame = GetFrame(n);
    else
        frame = GetFirstFilledFrame();
    // A layer without a frame to show keeps the record made above, with no runs in it, and an
    // empty result.
    if (!frame)
        return nullptr;
    // The result is empty until the frame is built: a selection resolved meanwhile (an effect shape asks
    // for it while its outline is made) then leaves this layer's entries standing.
    std::vector<std::shared_ptr<CContourSet>> built;
    CContourSet* first = frame->BuildDisplay(view, movie, built);
    m_displayResult = std::move(built);
    if (m_displayRecord) {
        LayerDisplayRecord& record = *m_displayRecord;
        // The frame keeps its own runs, so the record takes clones. Their nested records and
        // contours still have to be pointed at this record, which the loop does.
        record.m_runs = CloneDisplayRunList(*frame->m_displayRuns);
        for (DisplayRun& run : record.m_runs) {
            if (run.HasNested())
                for (auto& nested : run.m_nested)
                    nested->m_parent = &record;
            else
                run.ForEachItem([&](CContour* item) { item->m_layerRecord = &record; });
        }
    }
    for (const auto& set : m_displayResult) {
        // FindDisplayItem compares this id along with the frame number and the instance id, and a
        // new selection entry copies it, so it has to be set before the selection is resolved
        // against these sets.
        set->m_layerId = m_id;
        for (const auto& c : set->Contours()) {
            c->m_isMask = m_kind == LayerKind::Mask ? 1 : 0;
            c->m_maskedBy = m_kind == LayerKind::Masked ? m_id : -1;
        }
    }
    return first;
}

// Moves the sets already built to another view without building them again. The last set is
// returned, not the first as from BuildDisplay, and null for an empty result.
CContourSet* CLayer::TransformDisplay(const ViewTransform& view) {
    for (const auto& set : m_displayResult)
        set->ApplyView(view);
    return m_displayResult.empty() ? nullptr : m_displayResult.back().get();
}

// The sets are tried in the order they were built and the first one hit wins. On a miss kindBits
// keeps the caller's value.
CContourSet* CLayer::HitTestDisplay(double x, double y, int& part, int& orientation, bool testFill, bool testOutline,
                                    uint8_t& kindBits) const {
    for (const auto& set : m_displayResult) {
        if (!set->HitTest(x, y, part, orientation, testFill, testOutline))
            continue;
        // The content bits are read from the frame that the current timeline displays, not from
        // the set's own frame number; without a timeline or a frame they are 0.
        const CTimeline* timeline = GetCurrentTimeline();
        const CFrame* frame = timeline ? GetFrame(timeline->m_displayedFrame) : nullptr;
        kindBits = frame ? frame->ContentBits(set->m_instanceId) : 0;
        return set.get();
    }
    return nullptr;
}

// ---- Timelines ----

ViewTransform CTimeline::GetViewTransform() const {
    // The order has to match ViewTransform's members, the same order as SetView's arguments; two
    // swapped doubles would still compile.
    return {m_originX, m_originY, m_scrollX, m_scrollY, m_zoom, m_border};
}

// A timeline that is not a scene has its corner fixed at the registration point. A scene's corner
// follows the view's origin once SetView has run, and until then it is where the stage lies
// centred on the pasteboard.
CPoint2D StageCorner(const CTimeline& timeline, const CMovieModel& movie) {
    if (timeline.m_kind != TimelineKind::Scene)
        return {kSymbolRegistration, kSymbolRegistration};
    if (timeline.m_viewSet)
        return {timeline.m_originX, timeline.m_originY};
    return CentredStageCorner(movie);
}

CPoint2D CentredStageCorner(const CMovieModel& movie) {
    // As the stage view's first view puts it; a damaged file's size cannot overflow here.
    const int64_t side = kPasteboardSide;
    // The halving is done in whole numbers before the conversion, so a difference of 1201 gives
    // 600 and the corner stays on a whole pixel.
    return {double((side - movie.m_stageWidth) / 2), double((side - movie.m_stageHeight) / 2)};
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
    // From here on StageCorner answers with this origin instead of the centred corner.
    m_viewSet = true;
    // Every outline shown moves with the view; a large frame's outlines are moved on several threads.
    std::vector<CContourSet*> sets;
    for (auto& layer : m_layers)
        for (const auto& set : layer->m_displayResult)
            sets.push_back(set.get());
    // Below 1024 sets the calling code moves them itself, since there would not be two full shares
    // to hand out.
    constexpr size_t kSetsPerShare = 512;
    if (sets.size() < 2 * kSetsPerShare) {
        for (CContourSet* set : sets)
            set->ApplyView(view);
        return;
    }
    // A set listed twice moves once: no two threads ever touch one set.
    std::sort(sets.begin(), sets.end());
    sets.erase(std::unique(sets.begin(), sets.end()), sets.end());
    // Rounded up so that the remainder gets a share too: 1300 sets make (1300 + 511) / 512 = 3
    // shares, the last one covering indexes 1024 to 1299. The min below stops that share at the
    // end of the list.
    const size_t shares = (sets.size() + kSetsPerShare - 1) / kSetsPerShare;
    RunShared(shares, FrameDrawThreads(), [&](size_t share) {
        const size_t end = std::min(sets.size(), (share + 1) * kSetsPerShare);
        for (size_t k = share * kSetsPerShare; k < end; ++k)
            sets[k]->ApplyView(view);
    });
}

// The layers are cleared before the first one builds, because a folder or excluded layer skips an
// output build without clearing itself. The frame number comes back unchanged.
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

// Runs an output build for each distinct frame number that holds a filled keyframe. Layers with
// keyframes at 1 and 10 and at 1 and 5 lead to three passes, 1, 5 and 10, as the set drops the
// repeat. The layers' displays are a by-product and are cleared again at the end.
void CTimeline::PrebuildKeyframes() {
    std::set<int32_t> keyframes;
    for (const auto& layer : m_layers) {
        if (layer->m_kind == LayerKind::Folder || layer->m_excluded)
            continue;
        for (const auto& frame : layer->m_frames)
            if (frame->IsFilledKeyframe())
                keyframes.insert(frame->m_frameNumber);
    }
    // Each pass shows frame n itself: without it every pass would build each layer's first filled frame
    // again and the later keyframes would stay unbuilt.
    for (int32_t n : keyframes) {
        ClearDisplays();
        BuildLayerDisplays(n, true, nullptr, true);
    }
    ClearDisplays();
}

// Needs the layers' displays to be built, since a layer without a display record is left out. The
// tree comes first because a mask's region is computed only for a record that already has its
// masked children. The returned list is the member itself, which the next call replaces.
const DisplayList& CTimeline::MakeDisplayList() {
    m_displayList = MakeMaskTree(*this);
    LinkDisplayList(m_displayList);
    ComputeMaskStatesList(m_displayList);
    return m_displayList;
}

// Layers are tried in list order, so the first one with a hit hides those after it. Hidden and
// locked layers are passed over; HitTestShown differs in testing the shown flag alone.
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

// ---- The stage selection ----

namespace {

// Hit tests return plain pointers, while a selection entry holds its set through a shared one;
// this finds the owner in the layer's result, or null if the set is not there.
std::shared_ptr<CContourSet> SharedSet(const CLayer& layer, const CContourSet* set) {
    for (const auto& s : layer.m_displayResult)
        if (s.get() == set)
            return s;
    return nullptr;
}

uint8_t ContentBitsIn(const CFrame* frame, int32_t instanceId) {
    return frame ? frame->ContentBits(instanceId) : 0;
}

} // namespace

// Matches the entries again with the sets now displayed. An entry is dropped when its layer is
// gone or when the layer shows sets but none that the entry names.
std::vector<CSelectionItem>& CTimeline::ResolveSelection() {
    std::erase_if(m_selection, [&](CSelectionItem& entry) {
        const CLayer* layer = FindLayer(entry.m_layerId);
        if (!layer)
            return true;
        // An empty result may just mean that the layer is being built or was cleared, so the entry
        // stays, without a set, and can be resolved later.
        if (layer->m_displayResult.empty()) {
            entry.m_resolved.reset();
            return false;
        }
        for (const auto& set : layer->m_displayResult)
            if (entry.Names(*set)) {
                entry.m_resolved = set;
                return false;
            }
        return true;
    });
    return m_selection;
}

// An entry counts by its resolved set or by what it names, so a match does not depend on the entry
// having been resolved. Null is not selected.
bool CTimeline::IsDisplayItemSelected(const CContourSet* set) const {
    return set && std::any_of(m_selection.begin(), m_selection.end(), [&](const CSelectionItem& entry) {
               return entry.GetResolvedItem() == set || entry.Names(*set);
           });
}

// The pointer returned does not keep the set alive; the layer's result does, until it is rebuilt
// or cleared.
CContourSet* CTimeline::FindDisplayItem(int32_t layerId, int32_t frameNumber, int32_t instanceId) const {
    const CLayer* layer = FindLayer(layerId);
    if (!layer)
        return nullptr;
    for (const auto& set : layer->m_displayResult)
        if (set->m_layerId == layerId && set->m_frameNumber == frameNumber && set->m_instanceId == instanceId)
            return set.get();
    return nullptr;
}

// Entries go in at the front, so the newest is the head. The reference returned is good until the
// next change to m_selection, and the primary mark is left to the caller.
CSelectionItem& CTimeline::PushSelectionEntry(const std::shared_ptr<CContourSet>& set, uint8_t contentBits) {
    CSelectionItem entry;
    entry.m_layerId = set->m_layerId;
    entry.m_frameNumber = set->m_frameNumber;
    entry.m_instanceId = set->m_instanceId;
    entry.m_contentBits = contentBits;
    entry.m_resolved = set;
    m_selection.insert(m_selection.begin(), std::move(entry));
    return m_selection.front();
}

void CTimeline::MarkOnlyHeadPrimary() {
    for (CSelectionItem& entry : m_selection)
        entry.m_primary = false;
    if (!m_selection.empty())
        m_selection.front().m_primary = true;
}

// The first editable layer with a hit decides. A miss returns null and leaves the selection as it
// was, even with `replace`, because the clearing waits for a hit.
CSelectionItem* CTimeline::SelectAt(double x, double y, int& part, int& orientation, bool testFill, bool testOutline,
                                    bool replace) {
    for (const auto& layer : m_layers) {
        if (!layer->IsShownAndEditable())
            continue;
        uint8_t bits = 0;
        const CContourSet* hit = layer->HitTestDisplay(x, y, part, orientation, testFill, testOutline, bits);
        if (!hit)
            continue;
        std::shared_ptr<CContourSet> set = SharedSet(*layer, hit);
        if (replace)
            m_selection.clear();
        auto old = std::find_if(m_selection.begin(), m_selection.end(),
                                [&](const CSelectionItem& entry) { return entry.Names(*set); });
        // A set selected before is taken out first, so that it moves to the head instead of being
        // listed twice.
        if (old != m_selection.end())
            m_selection.erase(old);
        PushSelectionEntry(set, bits);
        MarkOnlyHeadPrimary();
        return &m_selection.front();
    }
    return nullptr;
}

// Adds to the selection what the rectangle touches. The result is the head of the whole selection,
// so it can be an entry from before when nothing new was met.
CSelectionItem* CTimeline::SelectInRect(double x1, double y1, double x2, double y2) {
    // The rectangle may be dragged in either direction: from (50, 80) to (10, 20) gives left 10,
    // right 50, top 20 and bottom 80.
    const double left = std::min(x1, x2), right = std::max(x1, x2);
    const double top = std::min(y1, y2), bottom = std::max(y1, y2);
    for (const auto& layer : m_layers) {
        if (!layer->IsShownAndEditable())
            continue;
        for (const auto& set : layer->m_displayResult) {
            const double* xs = set->m_values + CContourSet::kBoxX;
            const double* ys = set->m_values + CContourSet::kBoxY;
            // The test uses the upright extent of the four corners, so a rotated box can be taken
            // although the rectangle meets just an empty corner of that extent. Touching edges
            // count as a meeting.
            const double boxLeft = *std::min_element(xs, xs + 4), boxRight = *std::max_element(xs, xs + 4);
            const double boxTop = *std::min_element(ys, ys + 4), boxBottom = *std::max_element(ys, ys + 4);
            if (boxRight < left || boxLeft > right || boxBottom < top || boxTop > bottom)
                continue;
            if (IsDisplayItemSelected(set.get()))
                continue;
            const CFrame* frame = FindCurrentTimelineFrame(set->m_layerId, set->m_frameNumber);
            PushSelectionEntry(set, ContentBitsIn(frame, set->m_instanceId));
        }
    }
    MarkOnlyHeadPrimary();
    return m_selection.empty() ? nullptr : &m_selection.front();
}

CSelectionItem* CTimeline::SelectAll() {
    m_selection.clear();
    for (const auto& layer : m_layers) {
        if (!layer->IsShownAndEditable() || !layer->GetFirstElement())
            continue;
        for (const auto& set : layer->m_displayResult) {
            // Read before the push, after which the list is no longer empty. The entry marked is
            // the first one pushed, and later ones go in ahead of it.
            const bool first = m_selection.empty();
            PushSelectionEntry(set, 0).m_primary = first;
        }
    }
    return m_selection.empty() ? nullptr : &m_selection.front();
}

// The old selection is gone even when null is returned. The entries name the layer that
// ResolveOwner gives, and its frames supply the content bits.
CSelectionItem* CTimeline::SelectLayerItems(CLayer* layer) {
    m_selection.clear();
    if (!layer || layer->IsSoundLayer() || layer->IsEmpty())
        return nullptr;
    const CLayer* owner = ResolveOwner(layer);
    if (!owner || !owner->IsShownAndEditable())
        return nullptr;
    for (const auto& set : owner->m_displayResult)
        PushSelectionEntry(set, ContentBitsIn(owner->GetFrame(set->m_frameNumber), set->m_instanceId));
    MarkOnlyHeadPrimary();
    return m_selection.empty() ? nullptr : &m_selection.front();
}

namespace {

// The timelines whose outline is being copied on this thread: a symbol that (in a damaged file) contains
// itself would otherwise recurse without end, and a chain deeper than any movie may hold beyond the stack.
// Such a cycle, and what lies deeper than that, shows nothing.
thread_local std::vector<const CTimeline*> t_copying;

// Redirects cloned runs from the original contours to their copies, through nested records and
// masked children. The copies must already be linked by m_next, as the walk from first to last
// goes over them.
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

// Appends copies of the first frame's contours to `out`, relative to the registration point, and
// returns the first of them, or null if there were none. The timeline's own displays are rebuilt
// on the way. A cycle or too deep a nesting returns before anything is written.
CContour* CTimeline::CopyFrameOutlines(std::vector<std::unique_ptr<CContour>>& out, double bounds[4], int32_t& width,
                                       DisplayList& displayCopy, CMovieModel* movie, double registrationX,
                                       double registrationY) {
    if (t_copying.size() >= kMaxSymbolNesting || std::find(t_copying.begin(), t_copying.end(), this) != t_copying.end())
        return nullptr;
    t_copying.push_back(this);
    // Takes the timeline off the list on each way out, the early null return and exceptions
    // included; left on, it would pass for a cycle at its next use on this thread.
    struct Pop {
        ~Pop() { t_copying.pop_back(); }
    } pop;

    InvalidateContours();
    BuildDisplay(1, false, movie, false);
    // Until RepointRuns has run, these records still refer to the timeline's original contours.
    displayCopy = MakeMaskTree(*this);

    // The caller may pass a list that already holds contours; those are neither linked to the new
    // chain nor translated.
    const size_t firstIndex = out.size();
    std::map<const CContour*, CContour*> copies;
    bool copied = false;
    for (const auto& layer : m_layers) {
        // A build that is not for output fills folder and excluded layers too, so they are left
        // out here, as MakeMaskTree leaves them out.
        if (layer->m_displayResult.empty() || layer->m_kind == LayerKind::Folder || layer->m_excluded)
            continue;
        for (const auto& set : layer->m_displayResult) {
            const double* v = set->m_values;
            const double box[4] = {v[CContourSet::kCornersMinX] + v[CContourSet::kPositionX],
                                   v[CContourSet::kCornersMinY] + v[CContourSet::kPositionY],
                                   v[CContourSet::kCornersMaxX] + v[CContourSet::kPositionX],
                                   v[CContourSet::kCornersMaxY] + v[CContourSet::kPositionY]};
            const int32_t setWidth = static_cast<int32_t>(v[CContourSet::kStrokeWidth]);
            // `copied` turns true with the first contour, not the first set, so the box of a
            // leading set without contours is overwritten by the next set's.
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
                // The width is that of the last set that enlarged the bounds, not the largest:
                // after a box from 0 to 10 with width 1, one from 0 to 20 with width 3 gives 3,
                // and a set inside it changes nothing.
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
    // Done once the map is complete, and before the null return, so that displayCopy keeps no run
    // on the originals even when nothing was copied.
    RepointRuns(displayCopy, copies);
    if (!copied)
        return nullptr;
    for (size_t k = firstIndex; k < out.size(); ++k)
        out[k]->Translate(-registrationX, -registrationY);
    // The bounds shift with the contours: with a registration of 100, an extent from 120 to 150
    // becomes 20 to 50.
    bounds[0] -= registrationX;
    bounds[1] -= registrationY;
    bounds[2] -= registrationX;
    bounds[3] -= registrationY;
    return out[firstIndex].get();
}
