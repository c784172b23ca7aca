/*
 * Flattens a source position and a message into one Diagnostic, leaving its file path empty so
 * that fileIndex alone names the file.
 */
#include "compiler/syntax/diagnostic.h"

#include "compiler/syntax/syntax_tree.h"

namespace scriptloom {

void AddDiagnostic(Diagnostics& list, const SourcePos& pos, std::string message, Diagnostic::Severity severity) {
    Diagnostic d;
    d.severity = severity;
    d.fileIndex = pos.file;
    d.line = pos.line;
    d.column = pos.column;
    d.message = std::move(message);
    list.push_back(std::move(d));
}

} // namespace scriptloom
