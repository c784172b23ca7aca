/*
 * Answers 0 as the symbol id, whatever the arguments.
 */
#include "editor/document/build/movie_builder.h"

int CMovieBuilder::SymbolIdForShape(int32_t, bool, CSymbolBundle*) { return 0; }
