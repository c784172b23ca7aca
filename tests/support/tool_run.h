#pragma once
// Runs the built quarnel-tool with arguments (already quoted for the shell) and captures what it prints on
// both streams, for the tests of its subcommands.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A run of the tool that tells what it took: its peak resident memory, and the signal that ended it (0
// when it exited). The child is held to `cpuSeconds` of processor time, so that a run out of all
// proportion ends (SIGXCPU) rather than holding up the test, to files of `fileBytes` (ulimit -f) and to
// `addressBytes` of address space (ulimit -v; not in the sanitizer build, whose shadow memory needs more).
struct MeasuredRun : ToolRun {
    long peakKiB = 0;
    int signal = 0;
};

struct ToolLimits {
    int cpuSeconds = 60;
    rlim_t fileBytes = RLIM_INFINITY;
    rlim_t addressBytes = RLIM_INFINITY;
};

inline MeasuredRun RunToolMeasured(const std::vector<std::string>& arguments, ToolLimits limits = {}) {
    MeasuredRun run;
    int out[2];
    if (::pipe(out) != 0)
        return run;
    const std::string program = std::string(QUARNEL_PROGRAM_DIR) + "/quarnel-tool";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit cpu{rlim_t(limits.cpuSeconds), rlim_t(limits.cpuSeconds)};
        ::setrlimit(RLIMIT_CPU, &cpu);
        const rlimit files{limits.fileBytes, limits.fileBytes};
        ::setrlimit(RLIMIT_FSIZE, &files);
        const rlimit address{limits.addressBytes, limits.addressBytes};
        ::setrlimit(RLIMIT_AS, &address);
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::close(out[0]);
        ::close(out[1]);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, size_t(n));
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    if (child > 0 && ::wait4(child, &status, 0, &usage) == child) {
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        run.peakKiB = usage.ru_maxrss;
    }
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
