// Where the movie's library items are used: instances, keyframe sounds, image fills, frame labels.
#include "model/movie_model.h"

// Stops at the first timeline that reports a use, so the instance found depends on the order of
// the lists and of the timelines within each.
bool CMovieModel::FindFirstInstance(int32_t kindIndex, int32_t id, CElementLocation* location) {
    for (const auto* list : AllTimelineLists())
        for (const auto& timeline : *list)
            if (timeline->FindInstanceUse(kindIndex, id, location)) {
                if (location)
                    location->SetMovie(this);
                return true;
            }
    return false;
}

int CMovieModel::CollectInstances(int32_t kindIndex, int32_t id, std::vector<CElementLocation>& list) {
    int added = 0;
    for (const auto* timelines : AllTimelineLists())
        for (const auto& timeline : *timelines)
            added += timeline->CollectInstanceLocations(kindIndex, id, list);
    // Runs over the whole list, so locations the caller already had in it get this movie too,
    // while the result counts only what the timelines reported.
    for (CElementLocation& location : list)
        location.SetMovie(this);
    return added;
}

bool CMovieModel::FindFirstSoundKeyframe(int32_t soundId, CElementLocation* location) {
    for (const auto* list : AllTimelineLists())
        for (const auto& timeline : *list)
            if (timeline->FindSoundUse(soundId, location)) {
                if (location)
                    location->SetMovie(this);
                return true;
            }
    return false;
}

int CMovieModel::CollectSoundKeyframes(int32_t soundId, std::vector<CElementLocation>& list) {
    int added = 0;
    for (const auto* timelines : AllTimelineLists())
        for (const auto& timeline : *timelines)
            added += timeline->CollectSoundLocations(soundId, list);
    for (CElementLocation& location : list)
        location.SetMovie(this);
    return added;
}

bool CMovieModel::FindGraphicUsingImage(const CBitmapElement* image, int32_t& graphicId) const {
    for (const auto& graphic : m_graphics)
        if (graphic->FindImageFillUse(image, this)) {
            graphicId = graphic->m_id;
            return true;
        }
    return false;
}

// Asks each graphic only whether it uses the image, so its id goes in once per call however many
// of its fills do.
int CMovieModel::CollectGraphicsUsingImage(const CBitmapElement* image, std::vector<int32_t>& ids) const {
    int added = 0;
    for (const auto& graphic : m_graphics)
        if (graphic->FindImageFillUse(image, this)) {
            ids.push_back(graphic->m_id);
            ++added;
        }
    return added;
}

// The result is a flag, 1 or 0, not a count, and shapeId is left untouched on 0. Shapes are
// matched by the image's id, hence the early exit for null.
int CMovieModel::FindShapeUsingImage(const CBitmapElement* image, int32_t* shapeId) const {
    if (!image)
        return 0;
    for (const auto& shape : m_shapes)
        if (shape->UsesBitmap(image->m_id, this)) {
            if (shapeId)
                *shapeId = shape->m_id;
            return 1;
        }
    return 0;
}

// Scenes count from 1: scene 1 is m_scenes[0], and in a movie of three scenes both 0 and 4 give
// -1.
int32_t CMovieModel::FindLabelInScene(int sceneNumber, const std::string& label) const {
    if (sceneNumber < 1 || static_cast<size_t>(sceneNumber) > m_scenes.size())
        return -1;
    const int32_t frame = m_scenes[static_cast<size_t>(sceneNumber - 1)]->FindFrameLabel(label);
    // Any result that is not a positive frame becomes -1, so callers have one value to test for.
    return frame > 0 ? frame : -1;
}
