#pragma once

#include "compiler/semantics/resolution.h"
#include "compiler/syntax/diagnostic.h"
#include "compiler/syntax/syntax_tree.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

// Turns a parsed script into AVM1 bytes. One generator serves one compile call; it keeps no state
// between calls and shares nothing with other generators.
namespace scriptloom {

struct CodegenOptions {
    int swfVersion = 7; // the player version the actions are for, 1 to 7
    bool testBuild = false;
    bool omitTrace = false;
    // The 1-based scene of the main timeline the script belongs to; 0 or less when it is not on the main
    // timeline (frame numbers then stay as written).
    int sceneNumber = 0;
    _CODE_TYPE codeType = CODE_FRAME_ACTIONS;
    bool checkOnly = false; // a syntax check: the movie is not known, so unknown scenes are not reported
    // The movie's scenes and labels; each answers -1 for "not found".
    std::function<int(const std::string&)> sceneByName;             // 1-based start frame
    std::function<int(int)> sceneByIndex;                           // 0-based index -> 1-based start frame
    std::function<int(int, const std::string&)> labelInScene;       // 1-based scene -> frame in the scene
    // What the type check found: short class names, casts, a class's inherited members. Null: nothing.
    const Resolution* resolution = nullptr;
};

class CodeGenerator {
public:
    CodeGenerator(const CodegenOptions& options, Diagnostics& diagnostics);
    ~CodeGenerator();
    CodeGenerator(const CodeGenerator&) = delete;
    CodeGenerator& operator=(const CodeGenerator&) = delete;

    // The bytes for the script's code type: frame actions (records ending with 0x00), a complete
    // CLIPACTIONS record, or a complete BUTTONCONDACTION list. A class file gives the code that defines
    // its class. False when an error was reported; out then holds nothing.
    bool Generate(const Script& script, std::vector<uint8_t>& out);

    // The action records (ending with 0x00) that define a class or interface under _global.
    bool GenerateClass(const ClassDecl& decl, std::vector<uint8_t>& out);

private:
    const CodegenOptions& m_options;
    Diagnostics& m_diagnostics;
};

class Emitter;

// The frame actions of a script given a top-level statement at a time, the same bytes as Generate: each
// statement may be gone once Add returns. Statements come in the order the block runs them: the
// script's function statements first, in source order, then the others in source order.
class FrameScriptWriter {
public:
    // functionNames: of the whole script's function statements (see CollectFunctionNames); aliasMisses:
    // where short names that the resolution did not know when they were written go, when given.
    FrameScriptWriter(const CodegenOptions& options, Diagnostics& diagnostics,
                      std::unordered_set<std::string> functionNames, std::unordered_set<std::string>* aliasMisses);
    ~FrameScriptWriter();
    FrameScriptWriter(const FrameScriptWriter&) = delete;
    FrameScriptWriter& operator=(const FrameScriptWriter&) = delete;

    void Add(const Stmt& s);
    // As Generate: false when an error was reported; out then holds nothing.
    bool Finish(std::vector<uint8_t>& out);

private:
    std::unique_ptr<Emitter> m_emitter;
};

} // namespace scriptloom
