/*
 * Prints compiler messages on standard error: PrintBuildMessages works out a script's place in the
 * movie and passes it to PrintCompilerMessages, which chooses for each message between that name
 * and the message's own file.
 */
#include "tools/quarnel_tool/compiler_messages.h"

#include "editor/script/build_messages.h"

#include <cstdio>

namespace quarnel::tool {

void PrintCompilerMessages(const InfsMgr& messages, const std::string& shown, bool detailed) {
    for (const CompilationInf& m : messages) {
        const std::string& where = m.isIncludedFile() || shown.empty() ? m.file : shown;
        // Any kind other than a warning is printed as an error.
        const char* kind = m.kind == CompilationInf::KIND_WARNING ? "warning" : "error";
        if (detailed && m.column > 0)
            std::fprintf(stderr, "%s:%d:%d: %s: %s\n", where.c_str(), m.line, m.column, kind, m.description.c_str());
        else
            std::fprintf(stderr, "%s:%d: %s: %s\n", where.c_str(), m.line, kind, m.description.c_str());
        if (detailed && !m.source.empty())
            std::fprintf(stderr, "    %s\n", m.source.c_str());
    }
}

void PrintBuildMessages(const InfsMgr& messages) {
    const auto* build = dynamic_cast<const CBuildMessages*>(&messages);
    // Messages of another type leave the place empty, and each line then goes by its message's
    // file.
    std::string place = build ? build->m_placeText : std::string();
    // The place reads as the start of a sentence ("Scene = Scene 1, Layer = Layer 1, Frame = 3, ").
    while (!place.empty() && (place.back() == ' ' || place.back() == ','))
        place.pop_back();
    PrintCompilerMessages(messages, place);
}

} // namespace quarnel::tool
