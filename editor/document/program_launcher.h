#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Starts an outside program (the desktop's opener, the mail composer) with an argument vector, never
// through a shell, and without waiting for it; the first element is the program, looked up on PATH.
// True when it started.
bool LaunchProgram(const std::vector<std::string>& argv);

// Runs a program with an argument vector (no shell) and waits for it: its standard output, or none when it
// could not start or did not exit with 0. Used for quick questions to the desktop (xdg-mime).
std::optional<std::string> RunProgramForOutput(const std::vector<std::string>& argv);

// Replaces the launcher (tests record the vectors instead of starting anything); an empty function puts
// the real one back. Returns the previous one (empty for the real one).
using ProgramLauncher = std::function<bool(const std::vector<std::string>&)>;
ProgramLauncher SetProgramLauncher(ProgramLauncher launcher);
