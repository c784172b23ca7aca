#pragma once

#include "compiler/code_type.h"
#include "compiler/syntax/diagnostic.h"
#include "compiler/syntax/syntax_tree.h"

#include <memory>
#include <string_view>

namespace scriptloom {

struct ParseOptions {
    _CODE_TYPE codeType = CODE_FRAME_ACTIONS;
    bool allowClasses = true; // ActionScript 2.0; with 1.0 a class file is refused
    int fileIndex = 0;        // stamped on every position (SourcePos::file) and message
};

struct ParseResult {
    std::unique_ptr<Script> script; // null when the script has a syntax error
    Diagnostics diagnostics;        // the first syntax error, if any
};

// Limits that keep every pass over the tree within the stack: how deeply the parser may recurse
// (parentheses, blocks, unary chains) and how deep the finished tree may be (long operator chains).
inline constexpr int kMaxNesting = 300;
inline constexpr int kMaxTreeDepth = 4000;

// Parses a whole script of the given kind. The text is UTF-8 without a byte-order mark. Parsing stops at
// the first syntax error, so each broken script gives one message, at the place where it went wrong.
//
// What each code type accepts at its top level:
//   frame actions    statements; no handlers and no classes
//   clip actions     on() and onClipEvent() handlers (and #include, import)
//   button actions   on() handlers (and #include, import)
//   script file      a class file (imports and one class or interface) when a class or interface stands at
//                    its top level; otherwise statements, as frame actions
ParseResult ParseScript(std::string_view text, const ParseOptions& options);

// Whether a script file is a class file: a class or interface stands at its top level (outside braces, not
// after a "."). Read from the tokens alone, one at a time, so that it costs no tree and keeps no tokens;
// `name` (may be null) receives the dotted name after the first such keyword, empty when none follows.
bool FindTopLevelClass(std::string_view text, std::string* name);

// Parses a frame script one top-level statement at a time, as ParseScript would, for a caller that is done
// with each statement before long: only the tokens of the statement being read are kept.
class ScriptReader {
public:
    ScriptReader(std::string_view text, const ParseOptions& options);
    ~ScriptReader();
    ScriptReader(const ScriptReader&) = delete;
    ScriptReader& operator=(const ScriptReader&) = delete;

    // The next statement, its nodes in `arena`; null at the end of the script and at a syntax error.
    StmtPtr Next(NodeArena& arena);
    bool Failed() const { return m_failed; }
    const Diagnostics& GetDiagnostics() const { return m_diagnostics; } // the syntax error, if any
    bool SawInclude() const; // an #include was read so far

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    bool m_failed = false;
    Diagnostics m_diagnostics;
};

} // namespace scriptloom
