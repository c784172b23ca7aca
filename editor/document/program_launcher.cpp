#include "editor/document/program_launcher.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

ProgramLauncher& Installed() {
    static ProgramLauncher launcher;
    return launcher;
}

bool Spawn(const std::vector<std::string>& argv) {
    if (argv.empty() || argv.front().empty())
        return false;
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return false;
    // Reaped in the background so that no zombie stays behind; nothing waits for the program.
    std::thread([pid] {
        int status;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace

bool LaunchProgram(const std::vector<std::string>& argv) {
    return Installed() ? Installed()(argv) : Spawn(argv);
}

ProgramLauncher SetProgramLauncher(ProgramLauncher launcher) {
    ProgramLauncher previous = std::move(Installed());
    Installed() = std::move(launcher);
    return previous;
}
