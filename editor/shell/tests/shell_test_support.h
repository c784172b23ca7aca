/*
 * Gives a test a private folder tree and points the process at it through three environment
 * variables, which last as long as the object. StoredOptions takes no folder, so it relies on the
 * variables set when it is called.
 */
#pragma once

#include "platform/file_io.h"
#include "platform/settings.h"
#include "platform/tests/temp_folder.h"

#include <filesystem>
#include <map>
#include <string>

// One test's own settings, program and temporary folders.
class ShellTestFolders {
public:
    ShellTestFolders()
        : m_config("XDG_CONFIG_HOME", (m_root.Path() / "config").string()),
          m_program("QUARNEL_PROGRAM_DIR", (m_root.Path() / "program").string()),
          m_tmp("TMPDIR", (m_root.Path() / "tmp").string()) {
        std::filesystem::create_directories(m_root.Path() / "program");
        std::filesystem::create_directories(m_root.Path() / "tmp");
    }
    const std::filesystem::path& Root() const { return m_root.Path(); }
    std::filesystem::path Program() const { return m_root.Path() / "program"; }
    std::filesystem::path SettingsFile() const {
        return m_root.Path() / "config" / "Dornwick" / "Quarnel" / "settings.ini";
    }
    std::string SettingsText() const {
        // The error_code overload does not throw on failure, so a settings file not yet written
        // reads as an empty string.
        std::error_code ec;
        return std::filesystem::exists(SettingsFile(), ec) ? quarnel::ReadWholeFile(SettingsFile()) : std::string();
    }
    // A file under the program folder with that text.
    void WriteProgramFile(const std::string& relative, const std::string& text) const {
        quarnel::WriteFileAtomically(Program() / relative, text);
    }

private:
    // Must stay the first member: the ScopedEnv initialisers call m_root.Path(). Members are
    // destroyed in reverse order, so the variables are given up before the folder object.
    TempFolderForTest m_root;
    ScopedEnv m_config;
    ScopedEnv m_program;
    ScopedEnv m_tmp;
};

// Section "Option" as the settings file holds it.
inline std::map<std::string, std::string> StoredOptions() {
    quarnel::Settings settings;
    std::map<std::string, std::string> values;
    for (const std::string& key : settings.Keys(quarnel::kOptionSection))
        values[key] = settings.GetProfileString(quarnel::kOptionSection, key);
    return values;
}
