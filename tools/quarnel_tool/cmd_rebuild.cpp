// quarnel-tool rebuild: imports a SWF or projector file into a new movie, as opening it in the editor
// does, and builds that movie into a SWF file again.
#include "editor/document/import/swf_rebuild.h"
#include "tools/quarnel_tool/tool_command.h"

namespace {

int Rebuild(const std::vector<std::string>& args) {
    const char* name = "rebuild";
    if (args.size() != 2)
        return quarnel::tool::Fail(name, "give the input movie and the output file");
    std::string problem;
    if (RebuildSwfFile(args[0], args[1], problem) != 1)
        return quarnel::tool::Fail(name, args[0] + ": " + problem);
    return 0;
}

} // namespace

QUARNEL_TOOL_COMMAND(rebuild, "rebuild", "IN.swf OUT.swf", Rebuild);
