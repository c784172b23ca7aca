/*
 * The button steps of the build, which yield nothing here: ids and state flags are 0, the button
 * is null, sounds are reported as false and the hit area's records stay as passed.
 */
#include "editor/document/build/movie_builder.h"

int CMovieBuilder::SymbolIdForButton(CInstance*, bool) { return 0; }

std::unique_ptr<SWFMovieData::CBtn> CMovieBuilder::BuildButton(CInstance*) { return nullptr; }

uint8_t CMovieBuilder::ButtonStateFlags(const CLayer&, const CFrame&, bool) { return 0; }

bool CMovieBuilder::AddButtonSounds(CTimeline*, SWFMovieData::CBtn&) { return false; }

void CMovieBuilder::FlattenHitArea(CInstance*, std::vector<SWFMovieData::ButtonRecord>&,
                                   const MatrixRecord&) {}

int CMovieBuilder::SymbolIdForInstance(CInstance*) { return 0; }
