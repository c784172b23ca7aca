#include "editor/stage/operations/movie_settings.h"

#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/redraw.h"
#include "model/current_movie.h"
#include "model/movie_model.h"

bool SetMovieProperties(const std::string& name, int32_t width, int32_t height, float frameRate,
                        int32_t background) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return false;
    const bool changed = movie->SetProperties(name, width, height, frameRate, background);
    if (GetActiveViews().stage)
        RedrawStageFull(true);
    if (!changed)
        return false;
    // Without a stage too: a change without its step would be lost by the next undo.
    AddUndoStep(kMovieSettingsUndoStep);
    return true;
}
