#pragma once

#include <memory>

class CMovieModel;

// Merging a movie's scenes into one movie-clip symbol, and the copy of a movie without its scenes that the
// merge starts from.

// Copies into the target everything of the movie except its scenes: the settings and flags, the symbols, the
// library items and elements, the folders, the style tables and the id counters.
void CopyMovieSettings(const CMovieModel& from, CMovieModel& target);
// A new movie whose single scene shows one new movie clip that holds every layer of the movie's scenes, one
// scene after the other (guide and folder layers left out; guided layers of the movie become normal ones).
// The new movie takes the movie's symbols, library items and elements instead of copying them: what is left
// of the movie (its scenes) is only to be deleted.
std::unique_ptr<CMovieModel> MergeScenesIntoSymbol(CMovieModel& movie);
