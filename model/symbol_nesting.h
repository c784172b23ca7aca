#pragma once

#include <functional>
#include <string>
#include <vector>

class CInstance;
class CMovieModel;
class CTimeline;

// The symbol timeline an instance shows, or null (no symbol, or none of that id).
using SymbolOfInstance = std::function<const CTimeline*(const CInstance&)>;

// The first symbol of the list that starts a chain of symbols placed inside symbols longer than
// kMaxSymbolNesting (itself counted), or null when there is none. Every layer and frame counts. A symbol met
// again inside itself (only a damaged file holds one) ends its chain there: the walks cut such cycles
// themselves. A walk with its own stack, so that long chains cannot exhaust the thread's.
const CTimeline* FindSymbolNestedTooDeeply(const std::vector<const CTimeline*>& symbols,
                                           const SymbolOfInstance& symbolOf);
// The same over a movie's symbols, instances resolved in the movie.
const CTimeline* FindSymbolNestedTooDeeply(const CMovieModel& movie);

// The report of a movie refused for such a chain, naming its outermost symbol as the library does.
std::string NestedTooDeeplyMessage(const CMovieModel& movie, const CTimeline& symbol);
