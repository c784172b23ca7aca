#pragma once

#include <string>
#include <vector>

// A subcommand of quarnel-tool. Run gets the arguments after the subcommand's name and returns the exit
// code: 0 on success; on failure it has printed the reason to standard error.
namespace quarnel::tool {

using CommandFn = int (*)(const std::vector<std::string>& args);

struct Command {
    const char* name;
    const char* usage;
    CommandFn run;
};

bool RegisterCommand(const Command& command);
const std::vector<Command>& Commands();

// Prints "quarnel-tool NAME: MESSAGE" to standard error and returns 1, for `return Fail(...)`.
int Fail(const char* name, const std::string& message);
// Prints "usage: quarnel-tool NAME USAGE" (the registered usage) to standard error and returns 1.
int FailUsage(const char* name);

// The class-path entries of a command that builds movies: the user's "Class Path" setting with the flag
// --user-settings (which the caller has taken out of the arguments), else the setting's default, so that
// what the tool builds does not depend on who runs it.
std::vector<std::string> ClassPathEntries(bool userSettings);
// Takes the flag out of the arguments; whether it was there.
bool TakeFlag(std::vector<std::string>& args, const std::string& flag);

} // namespace quarnel::tool

#define QUARNEL_TOOL_COMMAND(ident, name, usage, fn) \
    static const bool ident##_registered = ::quarnel::tool::RegisterCommand({name, usage, fn})
