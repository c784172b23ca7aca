#pragma once

#include <string>
#include <string_view>
#include <vector>

// The ActionScript class path: the folders the compiler searches for class files. The user's entries are
// the setting "Class Path" of section "Option" (default "."); the program's own class folder always comes
// first.

inline constexpr char kClassPathKey[] = "Class Path";
inline constexpr char kClassPathDefault[] = ".";
// Under the program folder.
inline constexpr char kProgramClassFolder[] = "Classes/FP7";

// The stored value's entries: each piece before a ';' is one entry (empty pieces too), and a non-empty
// rest after the last ';' is one more.
std::vector<std::string> SplitClassPathSetting(std::string_view stored);
// The stored form: every entry followed by ';' ("a;b;"; an empty list gives "").
std::string JoinClassPathSetting(const std::vector<std::string>& entries);

// Rebuilds the process-wide list: the program folder's "Classes/FP7", then the stored entries in order.
// Safe to call from any thread.
void BuildClassPath();
// A copy of the process-wide list as it is now.
std::vector<std::string> GetClassPath();
