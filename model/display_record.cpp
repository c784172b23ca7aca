/*
 * Clones and links the tree of display records that says what a frame draws, and derives mask
 * regions and clip paths from it. Layer records are cloned into a list in which masked layers hang
 * below their mask; parents and contour back links are then set, and mask states computed last,
 * since they depend on the children. A record owns its runs and child records, but clones share
 * the contours. As a contour has a single back link to a record, the record linked last is the one
 * it names.
 */
#include "model/display_record.h"

#include "model/timeline.h"

#include <cmath>

namespace {

// Cloning moves the back links of the shared contours to the new owner, so the source record's
// items no longer name the source afterwards.
void CloneRunInto(const DisplayRun& run, LayerDisplayRecord& owner, DisplayRun& copy) {
    copy = CloneDisplayRun(run);
    if (copy.HasNested()) {
        for (auto& nested : copy.m_nested)
            nested->m_parent = &owner;
    } else {
        copy.ForEachItem([&](CContour* item) { item->m_layerRecord = &owner; });
    }
}

// The last run without nested records whose first item passes the test.
template <typename Test> const DisplayRun* LastRunWhere(const LayerDisplayRecord& record, Test test) {
    // Searched from the back, so the last matching run wins. The first item alone stands for its
    // run; later items are not tested.
    for (auto it = record.m_runs.rbegin(); it != record.m_runs.rend(); ++it)
        if (!it->HasNested() && it->m_first && test(*it->m_first))
            return &*it;
    return nullptr;
}

} // namespace

// The copy's own m_parent is still the source's, so a caller that puts it under another record has
// to set it, as is done for the children below. Mask state and region are not carried over;
// ComputeMaskStates makes them.
std::unique_ptr<LayerDisplayRecord> CloneDisplayRecord(const LayerDisplayRecord& record) {
    auto copy = std::make_unique<LayerDisplayRecord>();
    copy->m_built = record.m_built;
    copy->m_layerKind = record.m_layerKind;
    copy->m_parent = record.m_parent;
    copy->m_drawable = record.m_drawable;
    copy->m_flags = record.m_flags;
    copy->m_runs.resize(record.m_runs.size());
    for (size_t k = 0; k < record.m_runs.size(); ++k)
        CloneRunInto(record.m_runs[k], *copy, copy->m_runs[k]);
    for (const auto& child : record.m_children) {
        auto childCopy = CloneDisplayRecord(*child);
        childCopy->m_parent = copy.get();
        copy->m_children.push_back(std::move(childCopy));
    }
    return copy;
}

// Nested records are cloned in depth, but their parent and the back links of the run's own items
// are left for the caller to set, since the new owner is not known here.
DisplayRun CloneDisplayRun(const DisplayRun& run) {
    DisplayRun copy;
    copy.m_first = run.m_first;
    copy.m_last = run.m_last;
    copy.m_itemsOwner = run.m_itemsOwner;
    for (const auto& nested : run.m_nested)
        copy.m_nested.push_back(CloneDisplayRecord(*nested));
    return copy;
}

std::vector<DisplayRun> CloneDisplayRunList(const std::vector<DisplayRun>& runs) {
    std::vector<DisplayRun> copies;
    copies.reserve(runs.size());
    for (const DisplayRun& run : runs)
        copies.push_back(CloneDisplayRun(run));
    return copies;
}

void DestroyNestedRecords(DisplayRun& run) {
    run.m_nested.clear();
}

// Keeps the timeline's layer order. A masked layer appears only as a child of the mask whose id it
// holds, so one whose mask is not in the list is not shown through it either.
DisplayList MakeMaskTree(const CTimeline& timeline) {
    DisplayList list;
    for (const auto& layer : timeline.m_layers) {
        if (layer->m_kind == LayerKind::Masked || layer->m_kind == LayerKind::Folder || layer->m_excluded ||
            !layer->m_displayRecord)
            continue;
        auto copy = CloneDisplayRecord(*layer->m_displayRecord);
        if (layer->m_kind == LayerKind::Mask)
            for (const auto& masked : timeline.m_layers)
                if (masked->m_kind == LayerKind::Masked && masked->m_maskId == layer->m_id && masked->m_displayRecord) {
                    auto child = CloneDisplayRecord(*masked->m_displayRecord);
                    child->m_parent = copy.get();
                    copy->m_children.push_back(std::move(child));
                }
        list.push_back(std::move(copy));
    }
    return list;
}

// Covers the whole subtree, so it can be run again after records were moved or cloned.
void LinkDisplayRecord(LayerDisplayRecord& record) {
    for (DisplayRun& run : record.m_runs) {
        if (run.HasNested()) {
            for (auto& nested : run.m_nested) {
                LinkDisplayRecord(*nested);
                nested->m_parent = &record;
            }
        } else {
            run.ForEachItem([&](CContour* item) { item->m_layerRecord = &record; });
        }
    }
    for (auto& child : record.m_children) {
        LinkDisplayRecord(*child);
        child->m_parent = &record;
    }
}

void LinkDisplayList(DisplayList& list) {
    for (auto& record : list)
        LinkDisplayRecord(*record);
}

// Starts from no mask and drawable, so a repeated run leaves nothing stale. With children, the
// record stays drawable only if it was built for output and it or one of its children is editable.
void ComputeMaskStates(LayerDisplayRecord& record) {
    record.m_maskState = MaskState::None;
    record.m_maskRegion.Clear();
    record.m_drawable = 1;
    if (!record.m_children.empty()) {
        bool editable = record.IsEditable();
        for (const auto& child : record.m_children)
            editable = editable || child->IsEditable();
        if (!editable || !record.m_built)
            record.m_drawable = 0;
        record.m_maskState = ComputeMaskRegion(record);
        for (auto& child : record.m_children)
            ComputeMaskStates(*child);
    }
    for (DisplayRun& run : record.m_runs)
        for (auto& nested : run.m_nested)
            ComputeMaskStates(*nested);
}

void ComputeMaskStatesList(DisplayList& list) {
    for (auto& record : list)
        ComputeMaskStates(*record);
}

// A mask without a usable run hides everything below it. Otherwise the last run that starts with a
// text or a filled item gives the region.
MaskState ComputeMaskRegion(LayerDisplayRecord& record) {
    MaskState result = MaskState::HideAll;
    const DisplayRun* run = LastRunWhere(record, [](const CContour& c) { return c.IsText() || c.HasRegion(); });
    if (run) {
        for (const CContour* item = run->m_first; item; item = item->m_next) {
            if (item->IsText()) {
                // A text's contours go into one path, from this item to the run's last. Under the
                // even-odd rule an inner contour, such as the one in an O, cuts a hole.
                quarnel::DrawPath path;
                for (const CContour* c = item; c; c = c->m_next) {
                    AddItemOutlineToPath(path, *c);
                    if (c == run->m_last)
                        break;
                }
                record.m_maskRegion = quarnel::Region::FromPath(path, quarnel::FillRule::EvenOdd);
                result = MaskState::Region;
                break;
            }
            if (item->HasRegion()) {
                record.m_maskRegion = item->FilledRegion();
                result = MaskState::Region;
                break;
            }
            if (item == run->m_last)
                break;
        }
    }
    if (result != MaskState::Region)
        record.m_maskRegion.Clear();
    return result;
}

// Searches depth first, nested records before children, and matches a run by its first item alone.
// Null is turned away at once, as RepointRuns can leave runs whose first item is null and these
// would match.
const DisplayRun* FindRunOfItem(const DisplayList& list, const CContour* item) {
    if (!item)
        return nullptr;
    for (const auto& record : list) {
        for (const DisplayRun& run : record->m_runs) {
            if (!run.HasNested() && run.m_first == item)
                return &run;
            if (const DisplayRun* found = FindRunOfItem(run.m_nested, item))
                return found;
        }
        if (const DisplayRun* found = FindRunOfItem(record->m_children, item))
            return found;
    }
    return nullptr;
}

void AddItemOutlineToPath(quarnel::DrawPath& path, const CContour& item) {
    StagePoint last;
    bool open = false;
    for (const CEdge& edge : item.m_edges) {
        const EdgePoints& e = edge.m_stage;
        // Coordinates are cut toward zero, 12.9 to 12 and -0.6 to 0, before edges are compared. An
        // edge ending at 10.2 and one starting at 10.8 thus join, while a real jump closes the
        // subpath and opens another.
        const StagePoint start{std::trunc(e.start.x), std::trunc(e.start.y)};
        if (!open || start != last) {
            if (open)
                path.Close();
            path.MoveTo(start.x, start.y);
            open = true;
        }
        last = {std::trunc(e.end.x), std::trunc(e.end.y)};
        if (edge.IsCurve())
            path.CubicTo(std::trunc(e.cubic1.x), std::trunc(e.cubic1.y), std::trunc(e.cubic2.x), std::trunc(e.cubic2.y),
                         last.x, last.y);
        else
            path.LineTo(last.x, last.y);
    }
    if (open)
        path.Close();
}

// Joins the closed and the text items from first to last, both included, into one path. Open items
// are skipped, and an empty path is not added.
void BuildClipPaths(const CContour* first, const CContour* last, bool clearFirst, ClipPathList& list) {
    if (clearFirst)
        FreeCachedPaths(list);
    quarnel::DrawPath path;
    for (const CContour* item = first; item; item = item->m_next) {
        if (item->HasEdges() && (item->IsText() || item->IsClosed()))
            AddItemOutlineToPath(path, *item);
        if (item == last)
            break;
    }
    if (!path.IsEmpty())
        list.push_back(std::move(path));
}

void BuildClipPathsForRecord(const LayerDisplayRecord& record, bool clearFirst, ClipPathList& list) {
    const DisplayRun* run = LastRunWhere(record, [](const CContour& c) { return c.IsText() || c.IsClosed(); });
    if (run)
        BuildClipPaths(run->m_first, run->m_last, clearFirst, list);
    else if (clearFirst)
        FreeCachedPaths(list);
}

void FreeCachedPaths(ClipPathList& list) {
    list.clear();
}
