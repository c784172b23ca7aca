#pragma once

#include "editor/document/builder/build_job.h"

#include <string>

// A SWF or projector file imported into a new movie as a document import does (its ActionScript classes
// written into a temporary folder that the build finds them in) and built again as Export Movie builds,
// with trace kept; the compiler's reports go to the context. 1 when the output was written; 0 with the
// reason in `problem` otherwise. The class folder is the build's own extra class folder, searched before
// the context's and the user's; the settings are never touched.
int RebuildSwfFile(const std::string& input, const std::string& output, std::string& problem,
                   const MovieBuildContext& context = {});
