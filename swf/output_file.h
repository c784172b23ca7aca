#pragma once

#include <cstdio>
#include <filesystem>

// A file written beside its target under a temporary name and renamed over the target once complete,
// so that a failed or cancelled write leaves the target as it was. The temporary file is removed
// unless Commit succeeded.
class COutputFile {
public:
    COutputFile() = default;
    ~COutputFile();
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;

    // False when the temporary file cannot be made (the target's folder missing or not writable).
    // The file gets the target's permissions when it exists, else the usual ones for a new file.
    bool Open(const std::filesystem::path& target);
    std::FILE* File() const { return m_file; }
    // Flushes, syncs, closes and renames over the target; false (the target untouched) when any step
    // failed or a write failed before.
    bool Commit();
    // Closes and removes the temporary file.
    void Discard();

    const std::filesystem::path& TemporaryPath() const { return m_temp; }

private:
    std::FILE* m_file = nullptr;
    std::filesystem::path m_target;
    std::filesystem::path m_temp;
};
