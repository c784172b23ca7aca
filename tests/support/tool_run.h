#pragma once
// Runs the built quarnel-tool with arguments (already quoted for the shell) and captures what it prints on
// both streams, for the tests of its subcommands.
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace quarnel::test {

struct ToolRun {
    int exitCode = -1;
    std::string output;
};

inline ToolRun RunTool(const std::string& arguments) {
    const std::string command = std::string(QUARNEL_PROGRAM_DIR) + "/quarnel-tool " + arguments + " 2>&1";
    ToolRun run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A path as one shell word.
inline std::string Quoted(const std::filesystem::path& path) {
    std::string q = "'";
    for (char c : path.string())
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

} // namespace quarnel::test
