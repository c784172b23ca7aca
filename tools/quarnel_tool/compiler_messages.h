#pragma once

#include "compiler/compiler_messages.h"

#include <string>

// The one way quarnel-tool prints the compiler's messages, on standard error:
//     WHERE:LINE: error|warning: TEXT
// WHERE is the message's own file for a message about another file (an include, a class), else `shown`
// (the name the compiled text goes by), else the message's file. With `detailed` the column follows the
// line when it is known, and the source line follows the message, indented.
namespace quarnel::tool {

void PrintCompilerMessages(const InfsMgr& messages, const std::string& shown, bool detailed = false);
// One report of a build: a script's messages go by its place in the movie ("Scene = Scene 1, Layer =
// Layer 1, Frame = 3"), a class's by their files.
void PrintBuildMessages(const InfsMgr& messages);

} // namespace quarnel::tool
