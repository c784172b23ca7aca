#pragma once

#include "compiler/infs_mgr.h"

#include <filesystem>
#include <string>
#include <vector>

// The class path of the commands that compile: the compiler's look-ups carry no context, so it is the
// process's. A folder that is relative counts from the folder of the file being compiled.
namespace quarnel::tool {

void SetClassPath(std::vector<std::filesystem::path> folders);

// "a.b.C" is a/b/C.as in the first class-path folder that has it.
bool FindClassFile(const char* className, char* out, const char* currentFile, int outLen);
// An included file: an absolute path as it is; a relative one from the including file's folder, else the
// folder of the default file.
bool FindIncludeFile(const char* path, const char* includingFile, char* out, const char* defaultFile, int outLen);

// Each message as "FILE:LINE: error|warning: TEXT" on standard error; messages about the file compiled
// show shownPath, those about other files (includes, classes) their own path.
void PrintMessages(const InfsMgr& infs, const std::string& shownPath);

} // namespace quarnel::tool
