#pragma once

#include "platform/ini_file.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// The program's settings, where a Windows program keeps its registry values: the file
// $XDG_CONFIG_HOME/Dornwick/Quarnel/settings.ini, one INI section per registry section ("Option" holds
// the user's preferences). Values are read when a feature needs them and written at once.
namespace quarnel {

inline constexpr char kOptionSection[] = "Option";
inline constexpr char kSettingsFileName[] = "settings.ini";

class Settings {
public:
    // The program's settings file (DefaultFile(), resolved now).
    Settings();
    explicit Settings(std::filesystem::path file);

    static std::filesystem::path DefaultFile(); // ConfigFolder() / "settings.ini"
    const std::filesystem::path& Path() const { return m_file.Path(); }

    // A missing value gives the default.
    int GetProfileInt(std::string_view section, std::string_view key, int def) const;
    std::string GetProfileString(std::string_view section, std::string_view key, std::string_view def = {}) const;
    std::vector<std::string> Keys(std::string_view section) const;
    std::vector<std::string> Sections() const;

    // True when the value reached the file. A failed write is shown to the user once (through the
    // message sink) until a write succeeds again, so that a read-only or full disk is noticed without
    // a message for every value.
    bool WriteProfileInt(std::string_view section, std::string_view key, int value);
    bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value);
    bool RemoveKey(std::string_view section, std::string_view key);
    bool RemoveSection(std::string_view section);

    // The text of the last failed write, empty after a success.
    std::string LastError() const;

private:
    template <class Write> bool Report(Write&& write);

    IniFile m_file;
    mutable std::mutex m_mutex;
    std::string m_lastError;
};

} // namespace quarnel
