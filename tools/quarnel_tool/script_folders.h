#pragma once

#include <filesystem>
#include <string>
#include <vector>

// What the commands that compile one script file look up for it.
namespace quarnel::tool {

// The name of the class a class file defines, or empty for a plain script (or a file that does not read):
// from the file's tokens, without parsing it, which the compiler does.
std::string ClassOfFile(const std::string& path);

// The class path of a script (as MakeClassPath makes it): the program's Classes/FP7 first, then the folders
// given, then the script's folder ("."), and for a class file (className, as ClassOfFile gives it) the
// folder that holds its package. Throws std::runtime_error when the program folder cannot be found.
std::vector<std::string> ScriptClassPath(const std::string& script, const std::string& className,
                                         const std::vector<std::filesystem::path>& given);

} // namespace quarnel::tool
