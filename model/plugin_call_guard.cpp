/*
 * Remembers the current movie, undo history and registered movies, and on destruction unregisters
 * the movies that were not there before.
 */
#include "model/plugin_call_guard.h"

#include "model/editor_state.h"
#include "model/undo_history.h"

#include <algorithm>

PluginCallGuard::PluginCallGuard()
    : m_movie(GetEditorState().GetMovie()), m_history(GetUndoHistory()),
      m_movies(GetEditorState().GetRegisteredMovies()) {}

PluginCallGuard::~PluginCallGuard() {
    CEditorState& state = GetEditorState();
    for (CMovieModel* movie : state.GetRegisteredMovies())
        if (std::find(m_movies.begin(), m_movies.end(), movie) == m_movies.end())
            state.UnregisterMovie(movie);
    // Set after the unregistering, so the remembered movie is what ends up current.
    state.SetMovie(m_movie);
    SetUndoHistory(m_history);
}
