/*
 * Starts outside programs from argument vectors. LaunchProgram uses the replaceable launcher, or
 * Spawn when that is empty, and does not wait for the program. RunProgramForOutput bypasses the
 * launcher, so it starts a real process even after SetProgramLauncher; it collects the output
 * through a pipe and blocks until the program ends.
 */
#include "editor/document/program_launcher.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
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
    // The pointers borrow argv's strings, which must outlive the spawn call; the closing null ends
    // the list.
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

std::optional<std::string> RunProgramForOutput(const std::vector<std::string>& argv) {
    if (argv.empty() || argv.front().empty())
        return std::nullopt;
    int pipeEnds[2];
    // With O_CLOEXEC the child keeps only the copy made by dup2 as its standard output, as that
    // copy does not inherit the flag.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    // The parent's write end is closed before reading: while it stays open, read never reports the
    // end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return std::nullopt;
    }
    std::string output;
    char buffer[4096];
    // Reading comes before waiting, since a child that fills the pipe would block and never exit.
    for (;;) {
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (n > 0)
            output.append(buffer, size_t(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A program ended by a signal counts as failed too, and the output gathered so far is dropped.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

ProgramLauncher SetProgramLauncher(ProgramLauncher launcher) {
    ProgramLauncher previous = std::move(Installed());
    Installed() = std::move(launcher);
    return previous;
}
