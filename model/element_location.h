#pragma once

#include <cstdint>

class CMovieModel;
class CTimeline;
class CLayer;
class CFrame;
class CInstance;

// The address of a place in a movie by ids (timeline, layer, frame, instance); it survives edits and is
// resolved again each time it is used. An id of 0 or less is not given.
class CElementLocation {
public:
    CElementLocation() = default;
    CElementLocation(CMovieModel* movie, const CTimeline* timeline, const CLayer* layer, const CFrame* frame,
                     const CInstance* instance);
    CElementLocation(const CElementLocation&) = default;
    CElementLocation& operator=(const CElementLocation&) = default;
    virtual ~CElementLocation() = default;

    // The movie; the timeline's id and kind when one is given (else they stay); the other ids from the
    // objects, 0 for each one missing.
    virtual void Set(CMovieModel* movie, const CTimeline* timeline, const CLayer* layer, const CFrame* frame,
                     const CInstance* instance);
    // Makes the place current in the editor; nothing here (the script editor's locations do it).
    virtual void Activate() {}

    void SetMovie(CMovieModel* movie) { m_movie = movie; }
    void SetTimeline(const CTimeline* timeline);
    void SetLayer(const CLayer* layer);
    void SetFrame(const CFrame* frame);
    void SetInstance(const CInstance* instance);

    CTimeline* GetTimeline() const;
    CLayer* GetLayer() const;
    CFrame* GetFrame() const;
    CInstance* GetInstance() const;

    CMovieModel* m_movie = nullptr;
    int32_t m_timelineId = 0;
    int32_t m_timelineKind = 0;
    int32_t m_layerId = 0;
    int32_t m_frameNumber = 0;
    int32_t m_instanceId = 0;
};
