#pragma once

#include "compiler/syntax/syntax_tree.h"

#include <string>

namespace scriptloom {

// The tree as one line of nested lists, for tests and for looking at what the parser made:
// "(var (x : Number = (+ 1 (* 2 3))))". Operators are spelled as in scripts.
std::string DumpExpr(const Expr& e);
std::string DumpStmt(const Stmt& s);
std::string DumpScript(const Script& script);

} // namespace scriptloom
