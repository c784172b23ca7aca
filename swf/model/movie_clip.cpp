#include "swf/model/movie_clip.h"

#include <algorithm>

namespace SWFMovieData {

void CMovieClip::SetInitAction(std::unique_ptr<TagDoInitAction> tag) {
    m_initActionTag = std::move(tag);
    m_initAction.Clear();
    if (m_initActionTag && m_initActionTag->GetLength() > 2)
        m_initAction.Refer(m_initActionTag->GetBody() + 2, m_initActionTag->GetLength() - 2);
}

int32_t CMovieClip::FrameCount() const {
    int32_t count = 0;
    for (const auto& layer : m_layers)
        count = std::max(count, layer->frameCount);
    return count;
}

} // namespace SWFMovieData
