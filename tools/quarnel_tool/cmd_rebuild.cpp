// quarnel-tool rebuild: imports a SWF or projector file into a new movie, as opening it in the editor
// does, and builds that movie into a SWF file again.
#include "editor/document/import/swf_rebuild.h"
#include "editor/stage/text/text_engine_layout.h"
#include "tools/quarnel_tool/compiler_messages.h"
#include "tools/quarnel_tool/tool_command.h"

#include <memory>
#include <mutex>

namespace {

const char* const kName = "rebuild";

int Rebuild(const std::vector<std::string>& arguments) {
    std::vector<std::string> args = arguments;
    const bool userSettings = quarnel::tool::TakeFlag(args, "--user-settings");
    if (args.size() != 2)
        return quarnel::tool::FailUsage(kName);
    std::mutex mutex;
    bool errors = false;
    MovieBuildContext context;
    context.reportTarget = [&](int result, std::shared_ptr<InfsMgr> messages) {
        std::lock_guard lock(mutex);
        errors = errors || result < 0;
        quarnel::tool::PrintBuildMessages(*messages);
    };
    context.classPathEntries = quarnel::tool::ClassPathEntries(userSettings);
    // A movie lacking a script that did not compile is no movie rebuilt: an earlier output stays.
    context.writeOnlyWithoutErrors = true;
    // The editor's text engine lays the imported texts out, as in the editor.
    const CTextEngineInstaller textEngine;
    std::string problem;
    const int rebuilt = RebuildSwfFile(args[0], args[1], problem, context);
    if (errors)
        return quarnel::tool::Fail(kName, "the compiler reported errors; nothing was written to '" + args[1] + "'");
    if (rebuilt != 1)
        return quarnel::tool::Fail(kName, args[0] + ": " + problem);
    return 0;
}

} // namespace

QUARNEL_TOOL_COMMAND(rebuild, "rebuild",
                     "[--user-settings] IN.swf OUT.swf  (the user's class path with --user-settings)", Rebuild);
