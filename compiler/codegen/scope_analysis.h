#pragma once

#include "compiler/syntax/syntax_tree.h"

#include <string>
#include <unordered_set>
#include <vector>

// What the code generator must know about a function body before it writes it: which names the function
// declares, which of them may live in registers, and which implicit values it uses.
namespace scriptloom {

struct ScopeInfo {
    std::vector<std::string> declared;             // parameters, then var, catch and function names in order
    std::unordered_set<std::string> declaredSet;
    std::unordered_set<std::string> functionNames; // function statements: named, never registers
    std::unordered_set<std::string> captured;      // names used inside nested functions, or deleted
    std::unordered_set<std::string> used;          // identifiers the body itself names
    bool usesThis = false;
    bool usesArguments = false;
    bool usesSuper = false;
    // with, eval(), set() or a dynamic delete: names are looked up at run time, so none may be a register
    bool dynamic = false;

    // A declared name that may live in a register.
    bool RegisterCandidate(const std::string& name) const {
        return !dynamic && !captured.count(name) && !functionNames.count(name) && name != "arguments" &&
               name != "this" && name != "super";
    }
};

ScopeInfo AnalyzeFunction(const Function& f);

// The names of the function statements among these statements (not inside nested functions).
void CollectFunctionNames(const StmtList& body, std::unordered_set<std::string>& names);
void CollectFunctionNames(const Stmt& s, std::unordered_set<std::string>& names);

} // namespace scriptloom
