/*
 * Holds the table of subcommands and dispatches to them. Commands enter the table through static
 * initialisers, before main starts. Then main looks up the first argument, hands the remaining
 * ones to the matching command and returns its exit code. A std::exception that escapes a command
 * becomes a message and exit code 1, while a missing or unknown command prints the list of
 * commands and gives 2.
 */
#include "tools/quarnel_tool/tool_command.h"

#include "editor/document/class_path.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>

namespace quarnel::tool {

// A function-local static is built on the first call, so a registration from another file's static
// initialiser finds a live vector whatever the order of initialisation.
static std::vector<Command>& Registry() {
    static std::vector<Command> commands;
    return commands;
}

bool RegisterCommand(const Command& command) {
    Registry().push_back(command);
    return true;
}

const std::vector<Command>& Commands() { return Registry(); }

int Fail(const char* name, const std::string& message) {
    std::fprintf(stderr, "quarnel-tool %s: %s\n", name, message.c_str());
    return 1;
}

std::vector<std::string> ClassPathEntries(bool userSettings) {
    return userSettings ? ReadClassPathSetting() : SplitClassPathSetting(kClassPathDefault);
}

// Removes the first match only; a repeated flag stays in args.
bool TakeFlag(std::vector<std::string>& args, const std::string& flag) {
    const auto at = std::find(args.begin(), args.end(), flag);
    if (at == args.end())
        return false;
    args.erase(at);
    return true;
}

// A name that is not registered prints nothing but still returns 1.
int FailUsage(const char* name) {
    for (const Command& c : Registry())
        if (std::strcmp(c.name, name) == 0)
            std::fprintf(stderr, "usage: quarnel-tool %s %s\n", c.name, c.usage);
    return 1;
}

} // namespace quarnel::tool

static int Usage() {
    std::fprintf(stderr, "usage: quarnel-tool COMMAND [ARGS...]\ncommands:\n");
    for (const auto& c : quarnel::tool::Commands()) std::fprintf(stderr, "  %s %s\n", c.name, c.usage);
    return 2;
}

int main(int argc, char** argv) {
    // A file size limit (ulimit -f) makes a write fail with EFBIG, which the writers report and clean up
    // after, instead of killing the tool with a temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc < 2) return Usage();
    for (const auto& c : quarnel::tool::Commands()) {
        if (std::strcmp(c.name, argv[1]) != 0) continue;
        std::vector<std::string> args(argv + 2, argv + argc);
        try {
            return c.run(args);
        } catch (const std::bad_alloc&) {
            // std::bad_alloc derives from std::exception, so its handler has to come first to give
            // this wording.
            return quarnel::tool::Fail(c.name, "there is not enough memory");
        } catch (const std::exception& e) {
            return quarnel::tool::Fail(c.name, e.what());
        }
    }
    std::fprintf(stderr, "quarnel-tool: unknown command '%s'\n", argv[1]);
    return Usage();
}
