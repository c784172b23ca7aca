#pragma once

#include <string>
#include <vector>

namespace scriptloom {

// A message of the front end, before it becomes a CompilationInf.
struct Diagnostic {
    enum class Severity : unsigned char { Error, Warning };
    Severity severity = Severity::Error;
    std::string file;  // the path of the file it is about; empty: the file `fileIndex` of the compile
    int fileIndex = 0; // 0 the script itself, others its included files (SourcePos::file)
    int line = 0;      // 1-based; 0 for the whole file
    int column = 0;    // 1-based characters; 0 when unknown
    std::string message;
};

using Diagnostics = std::vector<Diagnostic>;

struct SourcePos;
// Adds a message about the place (its file, line and column).
void AddDiagnostic(Diagnostics& list, const SourcePos& pos, std::string message,
                   Diagnostic::Severity severity = Diagnostic::Severity::Error);

inline bool HasErrors(const Diagnostics& list) {
    for (const auto& d : list)
        if (d.severity == Diagnostic::Severity::Error)
            return true;
    return false;
}

} // namespace scriptloom
