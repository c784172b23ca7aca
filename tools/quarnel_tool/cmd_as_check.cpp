// quarnel-tool as-check: checks an ActionScript file with the compiler and prints its messages, or the
// syntax tree the parser made of it. The classes it names are found on the class path that as2swf uses
// (the program's Classes/FP7, each --classpath folder, the script's folder), its includes from its folder.
#include "compiler/swf_compiler.h"
#include "compiler/syntax/parser.h"
#include "compiler/syntax/source_file.h"
#include "compiler/syntax/tree_dump.h"
#include "editor/document/class_path.h"
#include "tools/quarnel_tool/compiler_messages.h"
#include "tools/quarnel_tool/script_folders.h"
#include "tools/quarnel_tool/tool_command.h"

#include <cstdio>
#include <filesystem>

namespace {

// Reads the arguments in one pass, then takes one of two separate paths. With --tree the file is
// read and parsed directly by scriptloom, and neither the class path nor a compiler is set up.
// Otherwise SetClassPath runs first, because the compiler is handed only callbacks and not the
// folders, and then CheckSyntax gathers its messages in infs, which are printed before the exit
// code is chosen.
int AsCheck(const std::vector<std::string>& args) {
    const char* name = "as-check";
    int type = CODE_FRAME_ACTIONS;
    int asVersion = 2;
    bool tree = false;
    std::string path;
    std::vector<std::filesystem::path> classPath;
    std::error_code error;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--classpath" && i + 1 < args.size()) {
            // The ++i consumes the folder, so the message below quotes the value and not the
            // option. A --classpath in last place has no value and ends up as an unexpected
            // argument.
            std::filesystem::path folder = std::filesystem::absolute(args[++i], error);
            if (error || !std::filesystem::is_directory(folder, error))
                return quarnel::tool::Fail(name, "--classpath takes a folder, not '" + args[i] + "'");
            classPath.push_back(folder);
        } else if (args[i] == "--type" && i + 1 < args.size()) {
            type = std::atoi(args[++i].c_str());
            // Both casts to _CODE_TYPE further down rely on this range.
            if (type < 0 || type > 3)
                return quarnel::tool::Fail(name, "--type takes 0 (script file), 1 (clip), 2 (button) or 3 (frame)");
        } else if (args[i] == "--as-version" && i + 1 < args.size()) {
            asVersion = std::atoi(args[++i].c_str());
        } else if (args[i] == "--tree") {
            tree = true;
        } else if (path.empty() && !args[i].empty() && args[i][0] != '-') {
            // Only the first plain argument becomes the path; a second one finds path filled and
            // is refused below, as is an empty argument.
            path = args[i];
        } else {
            return quarnel::tool::Fail(name, "unexpected argument '" + args[i] + "'");
        }
    }
    if (path.empty())
        return quarnel::tool::Fail(name, "no script file given");

    if (tree) {
        std::string bytes;
        if (!scriptloom::ReadScriptFile(path, bytes))
            return quarnel::tool::Fail(name, "cannot read '" + path + "'");
        scriptloom::ParseOptions options;
        options.codeType = static_cast<_CODE_TYPE>(type);
        // With --as-version 1 this is false; the default of 2 turns it on.
        options.allowClasses = asVersion >= 2;
        auto result = scriptloom::ParseScript(scriptloom::WithoutByteOrderMark(bytes), options);
        for (const auto& d : result.diagnostics)
            std::fprintf(stderr, "%s:%d:%d: error: %s\n", path.c_str(), d.line, d.column, d.message.c_str());
        // The exit code depends on the tree alone: diagnostics that still come with a script leave
        // it at 0, and the statements are printed.
        if (!result.script)
            return 1;
        for (const auto& s : result.script->statements)
            std::printf("%s\n", scriptloom::DumpStmt(*s).c_str());
        return 0;
    }

    // Made absolute so that the script's folder can be derived from a relative argument; the
    // messages below still show the path as it was typed.
    const std::string script = std::filesystem::absolute(path, error).string();
    try {
        SetClassPath(quarnel::tool::ScriptClassPath(script, quarnel::tool::ClassOfFile(script), classPath));
    } catch (const std::exception& e) {
        return quarnel::tool::Fail(name, std::string("cannot find the program folder: ") + e.what());
    }
    SWFCompiler compiler(7, asVersion, false, false, script.c_str());
    compiler.initialize(nullptr, nullptr, nullptr, ClassFileCallback, IncludeFileCallback,
                        nullptr);
    InfsMgr infs;
    int result = compiler.CheckSyntax(static_cast<_CODE_TYPE>(type), script.c_str(), infs, -1, nullptr);
    quarnel::tool::PrintCompilerMessages(infs, path, true);
    // Only RESULT_FAILED gives 1; messages printed with another result do not change the exit
    // code.
    return result == SWFCompiler::RESULT_FAILED ? 1 : 0;
}

} // namespace

QUARNEL_TOOL_COMMAND(as_check, "as-check", "[--type 0|1|2|3] [--as-version N] [--classpath DIR]... [--tree] FILE.as",
                     AsCheck);
