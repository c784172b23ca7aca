#pragma once

#include "platform/ini_file.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// One effect ini file (a category file or a transform file), read the way the private-profile functions
// read: every read sees the file as it is now; a missing file, section or key reads as 0, 0.0 or empty.
class EffectIniFile {
public:
    EffectIniFile() = default; // reads nothing: every value 0 or empty
    explicit EffectIniFile(const std::filesystem::path& path);

    // Decimal, optionally negative; 0 when absent.
    int Int(std::string_view section, std::string_view key) const;
    // The longest leading number of the text, kept within ±10^7; 0.0 when absent, and for a value that is
    // not finite.
    double Real(std::string_view section, std::string_view key) const;
    // At most 259 bytes; empty when absent.
    std::string String(std::string_view section, std::string_view key) const;
    // The key followed by "Flag" is non-zero.
    bool Flag(std::string_view section, std::string_view key) const;

private:
    std::optional<quarnel::IniFile> m_file;
};

// The folder of the effect library's own file, found once per process: the category files, the transform
// files and the script files lie there.
const std::filesystem::path& EffectModuleFolder();

// A file named by an effect file, inside the effect folder; empty when the name is empty or would leave the
// folder (an absolute path or a ".." part).
std::filesystem::path EffectFilePath(const std::filesystem::path& folder, std::string_view name);

// The category's parameter file ("Entrance.ini", "Showing.ini", "Export.ini") in the folder; empty for
// other categories.
std::filesystem::path CategoryFilePath(const std::filesystem::path& folder, int category);
