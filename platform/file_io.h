#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

// Whole-file reads and safe whole-file writes, shared by the INI and XML layers and by anything that
// saves a file a user must not lose.
namespace quarnel {

// A file that cannot be read or written; the message names the file and the system's reason.
class FileError : public std::runtime_error {
public:
    FileError(const std::string& message, std::filesystem::path path, int error);
    const std::filesystem::path& Path() const { return m_path; }
    int Error() const { return m_error; } // errno, 0 when there is none

private:
    std::filesystem::path m_path;
    int m_error;
};

// The whole file as bytes; throws FileError (also when the path is a folder).
std::string ReadWholeFile(const std::filesystem::path& path);

// Writes the bytes to a temporary file beside the target, flushes it to disk and renames it over the
// target, so that a failed write (disk full, no permission) leaves the old file as it was. Missing
// parent folders are created; a symbolic link is followed and its target replaced; an existing file
// keeps its permissions. A target that is there but no regular file (a folder, device, FIFO or socket)
// is refused: a rename would put a file in its place. The temporary files that earlier writes of the target
// left behind when they were killed before their rename are removed first. Throws FileError.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Takes the bytes of a file as they are made, one block after another.
using ByteSink = std::function<void(const void* data, size_t n)>;
// The same safe write, with the bytes handed to the sink by `produce` as they are made, so that a large
// file never has to be whole in memory. Whatever `produce` throws leaves the target as it was and goes on
// to the caller.
void WriteFileAtomically(const std::filesystem::path& path, const std::function<void(const ByteSink&)>& produce);

// Why no file may be renamed over the path (links followed): "it is not a regular file" for a folder,
// device, FIFO or socket; empty when nothing is there or a regular file is.
std::string ReplaceProblem(const std::filesystem::path& path);

} // namespace quarnel
