#pragma once

#include "compiler/syntax/diagnostic.h"
#include "compiler/syntax/parser.h"
#include "compiler/syntax/source_file.h"
#include "compiler/syntax/syntax_tree.h"

#include <functional>
#include <string>

// #include: the statements of the named file take the place of the directive, as if they had been written
// there. Each included file is parsed on its own, so a message about it names that file and its line.
namespace scriptloom {

// Finds an included file from the path as written and the file that includes it (empty for the script
// itself, whose temporary copy says nothing about where it belongs): true with the file's path.
using IncludeResolver =
    std::function<bool(const std::string& path, const std::string& includingFile, std::string& resolved)>;

struct IncludeOptions {
    ParseOptions parse; // how the script itself was parsed
    IncludeResolver resolve;
    // The including file given for the directives of file 0: empty for a temporary copy of a script, the
    // path of a class file.
    std::string mainFile;
};

// Includes nest at most this deep.
inline constexpr int kMaxIncludeDepth = 32;

// Replaces every #include in the script, at any depth, with the statements of its file, whose own includes
// are replaced in turn. The files are added to `files` (the script itself is file 0). A file that is not
// found, that would include itself again, or that has a syntax error gives a message and nothing in place
// of its directive.
void SpliceIncludes(Script& script, SourceFiles& files, const IncludeOptions& options, Diagnostics& diagnostics);

} // namespace scriptloom
