/*
 * Answers false for an instance and leaves the place record untouched.
 */
#include "editor/document/build/movie_builder.h"

bool CMovieBuilder::BuildEffectInstance(SWFMovieData::PlaceRecord&, CInstance*) { return false; }
