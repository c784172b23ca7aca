/*
 * Releases a clip's timelines and answers questions about its init actions and length. Long
 * timelines are freed from the back, with prefetches running ahead of the deletions so that the
 * scattered records are already in cache when their destructors read them.
 */
#include "swf/model/movie_clip.h"

#include <algorithm>

namespace SWFMovieData {

namespace {

// As ReleaseLastFirst does, each step further ahead fetching what the one nearer finds: a record, the
// list of its placements, the placement.
void ReleaseFrames(std::vector<std::unique_ptr<FrameRecord>>& frames) {
    // Each distance is counted in frames ahead of the one being freed. With 30 frames, freeing
    // index 29 fetches record 5, the placement list of record 13 and the last placement of record
    // 21; a later stage reads what an earlier one brought in.
    constexpr size_t kRecord = 24, kList = 16, kPlacement = 8;
    for (size_t n = frames.size(); n > 0; --n) {
        if (n > kRecord)
            if (const FrameRecord* record = frames[n - 1 - kRecord].get())
                PrefetchRecord(record, 2);
        if (n > kList)
            if (const FrameRecord* record = frames[n - 1 - kList].get(); record && !record->placements.empty())
                PrefetchRecord(record->placements.data(), 1);
        if (n > kPlacement)
            if (const FrameRecord* record = frames[n - 1 - kPlacement].get(); record && !record->placements.empty())
                PrefetchRecord(record->placements.back().get(), 2);
        frames.pop_back();
    }
}

// The same for the frames' tag contexts: a context, its list of display-list tags, the first of them.
void ReleaseContexts(std::vector<std::unique_ptr<CFrameTagContext>>& contexts) {
    constexpr size_t kContext = 24, kList = 16, kTags = 8, kTagsFetched = 4;
    for (size_t n = contexts.size(); n > 0; --n) {
        if (n > kContext)
            if (const CFrameTagContext* context = contexts[n - 1 - kContext].get())
                PrefetchRecord(context, 1);
        if (n > kList)
            if (const CFrameTagContext* context = contexts[n - 1 - kList].get();
                context && !context->m_displayListTags.empty())
                PrefetchRecord(context->m_displayListTags.data(), 1);
        if (n > kTags)
            if (const CFrameTagContext* context = contexts[n - 1 - kTags].get()) {
                const auto& tags = context->m_displayListTags;
                // Takes the last four tags, the first to be freed: of 10 tags, indexes 9 down to
                // 6.
                for (size_t i = tags.size(); i > 0 && i + kTagsFetched > tags.size(); --i)
                    if (tags[i - 1])
                        PrefetchRecord(tags[i - 1].get(), 2);
            }
        contexts.pop_back();
    }
}

} // namespace

CMovieClip::~CMovieClip() {
    m_initActionTag.reset();
    ReleaseContexts(m_frameTagContexts);
    for (auto& layer : m_layers)
        if (layer)
            ReleaseFrames(layer->frames);
    ReleaseLastFirst(m_layers, 1);
}

// The init actions are a view into the tag's body, so the clip keeps the tag. A body of 12 bytes
// gives 10 action bytes from offset 2; a null tag or a body of 2 bytes or fewer leaves them empty.
void CMovieClip::SetInitAction(std::unique_ptr<TagDoInitAction> tag) {
    m_initActionTag = std::move(tag);
    m_initAction.Clear();
    if (m_initActionTag && m_initActionTag->GetLength() > 2)
        m_initAction.Refer(m_initActionTag->GetBody() + 2, m_initActionTag->GetLength() - 2);
}

// A clip without layers has 0 frames.
int32_t CMovieClip::FrameCount() const {
    int32_t count = 0;
    for (const auto& layer : m_layers)
        count = std::max(count, layer->frameCount);
    return count;
}

} // namespace SWFMovieData
