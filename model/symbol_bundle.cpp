/*
 * Collects new symbols, shapes and styles, numbers them from counters and finds them again by id.
 * Movie clips and graphics have separate chains but draw on one counter. Clear frees the contents
 * and leaves the counters alone, so numbering goes on from where it was.
 */
#include "model/symbol_bundle.h"

namespace {

// Searches from the head, so where two items bear one id the newer is found.
template <typename T> T* FindIn(const std::vector<std::unique_ptr<T>>& list, int32_t id) {
    for (const auto& item : list)
        if (item->m_id == id)
            return item.get();
    return nullptr;
}

template <typename T>
int32_t PushHead(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> item, int32_t& counter) {
    // The item must not be null, as its id is written first. The insertion shifts only the owning
    // pointers, so addresses got from the Find methods stay valid.
    item->m_id = NextId(counter);
    list.insert(list.begin(), std::move(item));
    return counter;
}

} // namespace

CSymbolBundle::CSymbolBundle(std::unique_ptr<CTimeline> rootTimeline, std::unique_ptr<CShapeElement> firstShape)
    : m_rootTimeline(std::move(rootTimeline)) {
    // The first shape keeps the id it came with; the shape counter does not move.
    if (firstShape)
        m_shapes.push_back(std::move(firstShape));
}

void CSymbolBundle::Clear() {
    m_rootTimeline.reset();
    m_movieClips.clear();
    m_graphics.clear();
    m_shapes.clear();
    m_lineStyles.clear();
    m_fillStyles.clear();
}

int32_t CSymbolBundle::AddTimeline(std::unique_ptr<CTimeline>& timeline) {
    // A null timeline uses up no id. For a movie clip or graphic the caller's pointer is empty
    // afterwards.
    if (!timeline)
        return 0;
    if (timeline->m_kind == TimelineKind::MovieClip)
        return PushHead(m_movieClips, std::move(timeline), m_timelineIdCounter);
    if (timeline->m_kind == TimelineKind::Graphic)
        return PushHead(m_graphics, std::move(timeline), m_timelineIdCounter);
    timeline->m_id = NextId(m_timelineIdCounter);
    return m_timelineIdCounter;
}

int32_t CSymbolBundle::AddShape(std::unique_ptr<CShapeElement> shape) {
    return PushHead(m_shapes, std::move(shape), m_shapeIdCounter);
}

int32_t CSymbolBundle::AddLineStyle(std::unique_ptr<CLineStyle> style) {
    return PushHead(m_lineStyles, std::move(style), m_lineStyleIdCounter);
}

int32_t CSymbolBundle::AddFillStyle(std::unique_ptr<CFillStyle> style) {
    return PushHead(m_fillStyles, std::move(style), m_fillStyleIdCounter);
}

CTimeline* CSymbolBundle::FindTimeline(TimelineKind kind, int32_t id) const {
    if (kind == TimelineKind::MovieClip)
        return FindIn(m_movieClips, id);
    if (kind == TimelineKind::Graphic)
        return FindIn(m_graphics, id);
    return nullptr;
}

CShapeElement* CSymbolBundle::FindShape(int32_t id) const {
    return FindIn(m_shapes, id);
}

CLineStyle* CSymbolBundle::FindLineStyle(int32_t id) const {
    return FindIn(m_lineStyles, id);
}

CFillStyle* CSymbolBundle::FindFillStyle(int32_t id) const {
    return FindIn(m_fillStyles, id);
}
