/*
 * Answers 0 as a text's symbol id and null as its field.
 */
#include "editor/document/build/movie_builder.h"

int CMovieBuilder::SymbolIdForText(int32_t, bool) { return 0; }

std::unique_ptr<SWFMovieData::CTextField> CMovieBuilder::BuildTextField(CTextElement*) { return nullptr; }
