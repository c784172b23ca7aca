#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

// A file written beside its target under a temporary name and renamed over the target once complete,
// so that a failed or cancelled write leaves the target as it was. The temporary file is removed
// unless Commit succeeded.
class COutputFile {
public:
    COutputFile() = default;
    ~COutputFile();
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;

    // False when the temporary file cannot be made (the target's folder missing or not writable) or the
    // target is there but no regular file (a folder, device, FIFO or socket, which a rename would
    // replace). The file gets the target's permissions when it exists, else the usual ones for a new file.
    bool Open(const std::filesystem::path& target);
    std::FILE* File() const { return m_file; }
    // Flushes, syncs, closes and renames over the target; false (the target untouched) when any step
    // failed or a write failed before.
    bool Commit();
    // Closes and removes the temporary file.
    void Discard();
    // A write into File() failed with the error (errno): the temporary file is discarded and the error
    // becomes the problem.
    void Fail(int error);

    const std::filesystem::path& TemporaryPath() const { return m_temp; }

private:
    std::FILE* m_file = nullptr;
    std::filesystem::path m_target;
    std::filesystem::path m_temp;
};

// Why the last output file of this thread was not written: the system's reason ("No space left on
// device", "File too large") or "it is not a regular file"; empty after one was committed. The writers
// that return -1 (BuildSWF, BuildScene) leave it for their callers to say why.
std::string LastOutputFileProblem();
