// Parses arbitrary bytes as every kind of script; the parser must answer with a tree or a message, never
// crash, overflow the stack or read out of bounds.
#include "compiler/syntax/parser.h"
#include "compiler/syntax/tree_dump.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (_CODE_TYPE type : {CODE_SCRIPT_FILE, CODE_CLIP_ACTIONS, CODE_BUTTON_ACTIONS, CODE_FRAME_ACTIONS}) {
        scriptloom::ParseOptions options;
        options.codeType = type;
        scriptloom::ParseResult r = scriptloom::ParseScript(text, options);
        if (r.script && r.diagnostics.empty())
            (void)scriptloom::DumpScript(*r.script); // walks the whole tree
        else if (r.script || r.diagnostics.size() != 1)
            __builtin_trap(); // a result is a tree or exactly one message
    }
    return 0;
}
