// quarnel-tool decompile: prints the ActionScript of every action block of a movie, each under a header
// line naming its timeline, frame and owner.
#include "swf/action_block_walker.h"
#include "decompiler/scriptlens.h"
#include "tools/quarnel_tool/tool_command.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

// Opens the whole movie in a CActionBlockWalker, turns its blocks into text one at a time with
// ReadAS, and prints each as it is made. The text goes to stdout and problems go to stderr, so
// redirected output holds only script text and its header lines.
int RunDecompile(const std::vector<std::string>& args) {
    uint32_t mode = kActionTextFormatted;
    std::string path;
    // When both --listing and --raw are given, the later one wins.
    for (const auto& a : args) {
        if (a == "--listing")
            mode = kActionTextListing;
        else if (a == "--raw")
            mode = kActionTextRaw;
        else if (path.empty() && !a.starts_with("--"))
            path = a;
        else
            return quarnel::tool::Fail("decompile", "unexpected argument '" + a + "'");
    }
    if (path.empty())
        return quarnel::tool::Fail("decompile", "no movie given");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return quarnel::tool::Fail("decompile", "cannot open '" + path + "'");
    // The extra parentheses around the first iterator matter: without them this line would declare
    // a function instead of a vector.
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    scriptlens::CActionBlockWalker walker;
    if (!walker.Open(file))
        return quarnel::tool::Fail("decompile", "'" + path + "': " + walker.Error());
    for (const auto& block : walker.Blocks()) {
        std::printf("// %s, frame %u, %s\n", block.timeline.c_str(), block.frame, block.owner.c_str());
        // The buffer belongs to this loop and has to go back through FreeAS. A null result ends
        // the command, though earlier blocks are already printed.
        char* text = ReadAS(walker.Bytes(block), block.length, block.kind, walker.Version(), mode);
        if (!text)
            return quarnel::tool::Fail("decompile", "out of memory");
        std::fputs(text, stdout);
        std::fputs("\n", stdout);
        FreeAS(text);
    }
    // Skipped blocks are reported last and leave the exit code at 0.
    for (const auto& skipped : walker.Skipped())
        std::fprintf(stderr, "quarnel-tool decompile: the actions of %s cannot be read\n", skipped.c_str());
    return 0;
}

} // namespace

QUARNEL_TOOL_COMMAND(decompile, "decompile", "[--listing|--raw] IN.swf", RunDecompile);
