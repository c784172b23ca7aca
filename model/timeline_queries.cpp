// Timeline services that other parts of the model and the library ask for: names and labels, the usage
// collectors, the comparison of settings, and teardown.
#include "model/timeline.h"
#include "platform/text.h"

#include <algorithm>

// Members go in reverse order: the display list first (its runs keep the outlines they show alive), then
// the grid, the guide lines, the selection and the layers.
CTimeline::~CTimeline() = default;

bool CTimeline::HasLayerNamed(const std::string& name) const {
    return std::any_of(m_layers.begin(), m_layers.end(),
                       [&](const auto& layer) { return quarnel::EqualsNoCase(layer->m_name, name); });
}

int32_t CTimeline::FindFrameLabel(const std::string& label) const {
    for (const auto& layer : m_layers)
        for (const auto& frame : layer->m_frames)
            if (frame->m_label == label)
                return frame->m_frameNumber;
    return 0;
}

namespace {

bool Searched(const CLayer& layer) {
    return layer.m_kind != LayerKind::Folder && !layer.m_excluded;
}

} // namespace

int CTimeline::CollectInstanceLocations(int32_t kindIndex, int32_t id, std::vector<CElementLocation>& list) const {
    const size_t before = list.size();
    for (const auto& layer : m_layers) {
        if (!Searched(*layer))
            continue;
        std::vector<CElementLocation> found;
        layer->CollectInstanceUses(kindIndex, id, found);
        for (CElementLocation& location : found) {
            location.SetTimeline(this);
            location.SetLayer(layer.get());
        }
        AppendLocations(list, found);
    }
    return static_cast<int>(list.size() - before);
}

int CTimeline::CollectSoundLocations(int32_t soundId, std::vector<CElementLocation>& list) const {
    const size_t before = list.size();
    for (const auto& layer : m_layers) {
        if (!Searched(*layer))
            continue;
        std::vector<CElementLocation> found;
        layer->CollectSoundUses(soundId, found);
        for (CElementLocation& location : found)
            location.SetTimeline(this);
        AppendLocations(list, found);
    }
    return static_cast<int>(list.size() - before);
}

bool CTimeline::SameSettings(const CTimeline& o) const {
    return m_kind == o.m_kind && m_viewSet == o.m_viewSet && m_originX == o.m_originX && m_originY == o.m_originY &&
           m_scrollX == o.m_scrollX && m_scrollY == o.m_scrollY && m_zoom == o.m_zoom &&
           m_registrationX == o.m_registrationX && m_timelineScript == o.m_timelineScript &&
           m_layers.size() == o.m_layers.size();
}

void AppendLocations(std::vector<CElementLocation>& target, const std::vector<CElementLocation>& source) {
    target.insert(target.end(), source.begin(), source.end());
}
