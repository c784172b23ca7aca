#pragma once

#include "editor/document/builder/build_job.h"

#include <string>

// A SWF or projector file imported into a new movie as a document import does, its ActionScript classes
// written into the class folder, and built again as Export Movie builds, with trace kept; the compiler's
// reports go to the context. The class folder is searched before the context's extra folders and the
// user's entries; without one given the rebuild makes a temporary folder of its own. 1 when the output was
// written; 0 with the reason in `problem` otherwise. Nothing process-wide is touched: not the settings, not
// the folder prompt, not the current movie.
int RebuildSwfFile(const std::string& input, const std::string& output, const std::string& classFolder,
                   std::string& problem, const MovieBuildContext& context = {});
int RebuildSwfFile(const std::string& input, const std::string& output, std::string& problem,
                   const MovieBuildContext& context = {});
