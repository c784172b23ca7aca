#pragma once

#include <vector>

class CMovieModel;
class IUndoHistory;

// The model library is one for the editor and every plug-in, and so is its process-wide state: whatever a
// call into a plug-in changes of the current movie, the undo history or the list of registered movies is
// put back when the guard goes (a movie the plug-in registered is its own and is only unregistered).
class PluginCallGuard {
public:
    PluginCallGuard();
    ~PluginCallGuard();
    PluginCallGuard(const PluginCallGuard&) = delete;
    PluginCallGuard& operator=(const PluginCallGuard&) = delete;

private:
    CMovieModel* m_movie;
    IUndoHistory* m_history;
    std::vector<CMovieModel*> m_movies;
};
