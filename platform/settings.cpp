/*
 * Passes reads and writes on to an INI file object and turns a failed write into a false result, a
 * stored message and at most one notice to the user. Each writing method hands its work to Report
 * as a lambda. The mutex here guards only the stored message, not the file object.
 */
#include "platform/settings.h"

#include "platform/file_io.h"
#include "platform/message_sink.h"
#include "platform/paths.h"

namespace quarnel {

Settings::Settings() : Settings(DefaultFile()) {}

Settings::Settings(std::filesystem::path file) : m_file(std::move(file)) {}

std::filesystem::path Settings::DefaultFile() {
    return ConfigFolder() / kSettingsFileName;
}

int Settings::GetProfileInt(std::string_view section, std::string_view key, int def) const {
    return m_file.GetInt(section, key, def);
}

std::string Settings::GetProfileString(std::string_view section, std::string_view key, std::string_view def) const {
    return m_file.GetString(section, key, def);
}

std::vector<std::string> Settings::Keys(std::string_view section) const {
    return m_file.Keys(section);
}

std::vector<std::string> Settings::Sections() const {
    return m_file.Sections();
}

// Catches FileError alone; any other exception passes through to the caller.
template <class Write> bool Settings::Report(Write&& write) {
    try {
        write();
    } catch (const FileError& e) {
        bool first;
        {
            std::lock_guard lock(m_mutex);
            // Must be read before the new text is stored: an empty text means that no failure is
            // pending.
            first = m_lastError.empty();
            m_lastError = e.what();
        }
        // Shown after the lock is released, so code reached from the message can call LastError
        // without deadlock.
        if (first)
            ShowMessage("The settings could not be saved. " + std::string(e.what()), MessageKind::Error);
        return false;
    }
    std::lock_guard lock(m_mutex);
    m_lastError.clear();
    return true;
}

bool Settings::WriteProfileInt(std::string_view section, std::string_view key, int value) {
    return Report([&] { m_file.WriteInt(section, key, value); });
}

bool Settings::WriteProfileString(std::string_view section, std::string_view key, std::string_view value) {
    return Report([&] { m_file.WriteString(section, key, value); });
}

// False also when the file object reports nothing removed; LastError is then empty, as the write
// itself succeeded.
bool Settings::RemoveKey(std::string_view section, std::string_view key) {
    bool removed = false;
    return Report([&] { removed = m_file.RemoveKey(section, key); }) && removed;
}

bool Settings::RemoveSection(std::string_view section) {
    bool removed = false;
    return Report([&] { removed = m_file.RemoveSection(section); }) && removed;
}

std::string Settings::LastError() const {
    std::lock_guard lock(m_mutex);
    return m_lastError;
}

} // namespace quarnel
