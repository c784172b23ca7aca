/*
 * The script steps of the build, which do no work here: the compile calls leave their output
 * records as passed, and AddCompiledClasses answers 0, so no bytecode comes from them.
 */
#include "editor/document/build/movie_builder.h"

#include "compiler/swf_compiler.h"

void CMovieBuilder::CreateCompiler() {}

void CMovieBuilder::InitCompilerCallbacks(SWFCompiler&, CMovieModel*) {}

void CMovieBuilder::CompileFrameScript(CFrame*, SWFMovieData::FrameRecord&) {}

void CMovieBuilder::CompileClipActions(CInstance*, SWFMovieData::ActionBytes&) {}

void CMovieBuilder::CompileButtonHandlers(CInstance*, SWFMovieData::ActionBytes&) {}

void CMovieBuilder::CompileInitScript(CTimeline*, const std::string&, SWFMovieData::ActionBytes&) {}

void CMovieBuilder::LoadClass(const std::string&) {}

int CMovieBuilder::AddCompiledClasses() { return 0; }
