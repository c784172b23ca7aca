/*
 * Turns model objects into ids and ids back into objects. The setters read the ids out of the
 * objects and keep no pointer but the movie's; the getters form a chain in which the instance is
 * looked up in its frame, the frame in its layer, the layer in its timeline and the timeline in
 * the movie. A null at one step therefore makes the later ones null. Nothing is cached, so a
 * result fits the movie as it stands at the call.
 */
#include "model/element_location.h"

#include "model/movie_model.h"
#include "model/timeline.h"

CElementLocation::CElementLocation(CMovieModel* movie, const CTimeline* timeline, const CLayer* layer,
                                   const CFrame* frame, const CInstance* instance) {
    // Named in full because an override in a derived class cannot run while this base is being
    // built.
    CElementLocation::Set(movie, timeline, layer, frame, instance);
}

void CElementLocation::Set(CMovieModel* movie, const CTimeline* timeline, const CLayer* layer, const CFrame* frame,
                           const CInstance* instance) {
    m_movie = movie;
    SetTimeline(timeline);
    SetLayer(layer);
    SetFrame(frame);
    SetInstance(instance);
}

void CElementLocation::SetTimeline(const CTimeline* timeline) {
    if (!timeline)
        return;
    m_timelineId = timeline->m_id;
    m_timelineKind = static_cast<int32_t>(timeline->m_kind);
}

void CElementLocation::SetLayer(const CLayer* layer) {
    m_layerId = layer ? layer->m_id : 0;
}

void CElementLocation::SetFrame(const CFrame* frame) {
    m_frameNumber = frame ? frame->m_frameNumber : 0;
}

void CElementLocation::SetInstance(const CInstance* instance) {
    m_instanceId = instance ? instance->m_instanceId : 0;
}

CTimeline* CElementLocation::GetTimeline() const {
    if (!m_movie || m_timelineId <= 0)
        return nullptr;
    // Kind and id go together in this lookup, which is why SetTimeline writes both or neither.
    return m_movie->FindTimelineOfKind(static_cast<TimelineKind>(m_timelineKind), m_timelineId);
}

CLayer* CElementLocation::GetLayer() const {
    CTimeline* timeline = GetTimeline();
    return timeline && m_layerId > 0 ? timeline->FindLayer(m_layerId) : nullptr;
}

CFrame* CElementLocation::GetFrame() const {
    CLayer* layer = GetLayer();
    return layer && m_frameNumber > 0 ? layer->GetFrame(m_frameNumber) : nullptr;
}

CInstance* CElementLocation::GetInstance() const {
    CFrame* frame = GetFrame();
    return frame && m_instanceId > 0 ? frame->FindInstance(m_instanceId) : nullptr;
}
