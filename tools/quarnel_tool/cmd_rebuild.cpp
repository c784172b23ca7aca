// quarnel-tool rebuild: imports a SWF or projector file into a new movie, as opening it in the editor
// does, and builds that movie into a SWF file again.
#include "compiler/infs_mgr.h"
#include "editor/document/import/swf_rebuild.h"
#include "editor/stage/text/text_engine_layout.h"
#include "tools/quarnel_tool/tool_command.h"

#include <cstdio>
#include <memory>
#include <mutex>

namespace {

int Rebuild(const std::vector<std::string>& args) {
    const char* name = "rebuild";
    if (args.size() != 2)
        return quarnel::tool::Fail(name, "give the input movie and the output file");
    std::mutex mutex;
    bool errors = false;
    MovieBuildContext context;
    context.reportTarget = [&](int result, std::shared_ptr<InfsMgr> messages) {
        std::lock_guard lock(mutex);
        errors = errors || result < 0;
        for (const CompilationInf& m : *messages)
            std::fprintf(stderr, "%s:%d: %s: %s\n", m.file.c_str(), m.line,
                         m.kind == CompilationInf::KIND_WARNING ? "warning" : "error", m.description.c_str());
    };
    // The editor's text engine lays the imported texts out, as in the editor.
    const CTextEngineInstaller textEngine;
    std::string problem;
    if (RebuildSwfFile(args[0], args[1], problem, context) != 1)
        return quarnel::tool::Fail(name, args[0] + ": " + problem);
    if (errors)
        return quarnel::tool::Fail(name, "the compiler reported errors");
    return 0;
}

} // namespace

QUARNEL_TOOL_COMMAND(rebuild, "rebuild", "IN.swf OUT.swf", Rebuild);
