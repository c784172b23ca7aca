#pragma once

#include "platform/ini_document.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// An INI file on disk, used the way the Windows private-profile functions are: every read sees the
// file as it is at that moment (a missing or unreadable file reads as empty, so every key gives its
// default), every write changes that one value in the file at once. The parsed text is kept only
// while the file stays unchanged on disk.
namespace quarnel {

class IniFile {
public:
    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& Path() const { return m_path; }

    std::string GetString(std::string_view section, std::string_view key, std::string_view def = {}) const;
    int GetInt(std::string_view section, std::string_view key, int def) const;
    double GetDouble(std::string_view section, std::string_view key, double def) const;
    bool HasSection(std::string_view section) const;
    bool HasKey(std::string_view section, std::string_view key) const;
    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(std::string_view section) const;
    // The whole file as it is now.
    IniDocument Load() const;

    // Each write reads the file, changes it and saves it through a temporary file and a rename
    // (WriteFileAtomically), creating the file and its folders when missing. A failure throws
    // FileError and leaves the file as it was. Invalid names throw std::invalid_argument.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInt(std::string_view section, std::string_view key, int value);
    bool RemoveKey(std::string_view section, std::string_view key);
    bool RemoveSection(std::string_view section);
    void Save(const IniDocument& document);

private:
    struct Stamp {
        bool exists = false;
        unsigned long long device = 0, inode = 0, size = 0;
        long long mtimeSec = 0, mtimeNsec = 0;
        bool operator==(const Stamp&) const = default;
    };

    Stamp CurrentStamp() const;
    // The cached document, read again when the file changed; shared so that reads copy nothing.
    std::shared_ptr<const IniDocument> Current() const;

    std::filesystem::path m_path;
    mutable std::mutex m_mutex;
    mutable Stamp m_stamp;
    mutable std::shared_ptr<const IniDocument> m_document;
};

} // namespace quarnel
