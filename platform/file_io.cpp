/*
 * Reads whole files and replaces files through a temporary one in the same folder. A write
 * resolves links, refuses targets that aren't regular files, clears leftovers, then creates,
 * locks, fills, syncs and closes the temporary file before renaming it over the target. The order
 * matters: until the rename the old file is untouched, and an exception on the way lets TempFile
 * remove the new one. System failures become FileError carrying the errno value.
 */
#include "platform/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarnel {

namespace {

std::string Describe(const char* what, const std::filesystem::path& path, int error) {
    std::string text = std::string(what) + " '" + path.string() + "'";
    if (error != 0)
        text += ": " + std::string(std::strerror(error));
    return text + ".";
}

[[noreturn]] void Fail(const char* what, const std::filesystem::path& path, int error) {
    throw FileError(Describe(what, path, error), path, error);
}

// Closes the descriptor and removes the temporary file unless the write got through.
class TempFile {
public:
    TempFile(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
    ~TempFile() {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_kept)
            ::unlink(m_path.c_str());
    }
    int Fd() const { return m_fd; }
    const std::string& Path() const { return m_path; }
    int Close() {
        int r = ::close(m_fd);
        // Forgotten even when close fails, so that the destructor can't close a descriptor number
        // that has since been reused.
        m_fd = -1;
        return r;
    }
    void Keep() { m_kept = true; }

private:
    int m_fd;
    std::string m_path;
    bool m_kept = false;
};

// The temporary files of earlier writes of the target that ended before their rename (a killed save):
// ".<name>." and six more characters, regular files of this user that no write holds locked any more.
void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& name) {
    const std::string prefix = "." + name + ".";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        // For "a.ini" the prefix is ".a.ini." with 7 characters, so just names of 13 characters
        // that start with it qualify.
        if (entry.size() != prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0)
            continue;
        // O_NOFOLLOW makes a symbolic link fail to open, and O_NONBLOCK keeps a FIFO without a
        // writer from blocking the save.
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        // A write still in progress holds the lock, so the non-blocking flock fails and its file
        // stays.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(it->path().c_str());
        ::close(fd);
    }
}

} // namespace

FileError::FileError(const std::string& message, std::filesystem::path path, int error)
    : std::runtime_error(message), m_path(std::move(path)), m_error(error) {}

std::string ReadWholeFile(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        Fail("Cannot open the file", path, errno);
    std::string data;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Saved first, since close may change errno.
            int error = errno;
            ::close(fd);
            Fail("Cannot read the file", path, error);
        }
        if (n == 0)
            break;
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
}

std::string ReplaceProblem(const std::filesystem::path& path) {
    struct stat st {};
    // A failed stat also counts as no problem here; if it has a cause other than absence, the
    // later steps of a save run into it.
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode))
        return {};
    return "it is not a regular file";
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    WriteFileAtomically(path, [bytes](const ByteSink& put) { put(bytes.data(), bytes.size()); });
}

void WriteFileAtomically(const std::filesystem::path& path, const std::function<void(const ByteSink&)>& produce) {
    std::error_code ec;
    std::filesystem::path target = path;
    // Renaming over the link itself would replace the link and leave the file it points to
    // unchanged.
    if (std::filesystem::is_symlink(path, ec)) {
        target = std::filesystem::weakly_canonical(path, ec);
        if (ec)
            Fail("Cannot follow the link", path, ec.value());
    }
    if (const std::string problem = ReplaceProblem(target); !problem.empty())
        throw FileError("Cannot save '" + target.string() + "': " + problem + ".", target, 0);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::filesystem::create_directories(folder, ec);
    if (ec)
        Fail("Cannot create the folder", folder, ec.value());

    // Runs before mkstemp, so this write's own file, not yet locked at its creation, is never
    // among the candidates.
    RemoveStaleTemporaries(folder, target.filename().string());
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    // mkstemp writes the chosen name into the pattern, which TempFile then takes over. The file
    // sits in the target's folder because a rename can't cross file systems.
    int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        Fail("Cannot save", target, errno);
    TempFile temp(fd, pattern);
    // Held while the write goes on, so that a later write tells this file from one a killed write left.
    ::flock(temp.Fd(), LOCK_EX);

    struct stat old {};
    // mkstemp creates files for the owner alone, so the mode is set explicitly: the old file's
    // bits, or 0644 for a new file.
    mode_t mode = (::stat(target.c_str(), &old) == 0) ? (old.st_mode & 07777) : 0644;
    if (::fchmod(temp.Fd(), mode) != 0)
        Fail("Cannot save", target, errno);

    produce([&temp, &target](const void* data, size_t left) {
        const char* p = static_cast<const char*>(data);
        // write may take fewer bytes than asked, so the rest is offered again until nothing is
        // left.
        while (left > 0) {
            ssize_t n = ::write(temp.Fd(), p, left);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                Fail("Cannot save", target, errno);
            }
            p += n;
            left -= static_cast<size_t>(n);
        }
    });
    // The data must be on disk before the rename, or a crash could leave the target's name on an
    // incomplete file.
    if (::fsync(temp.Fd()) != 0)
        Fail("Cannot save", target, errno);
    if (temp.Close() != 0)
        Fail("Cannot save", target, errno);
    if (::rename(temp.Path().c_str(), target.c_str()) != 0)
        Fail("Cannot save", target, errno);
    // After the rename the temporary name is gone, so the destructor has nothing to unlink.
    temp.Keep();
    // The rename itself reaches the disk with the folder; a failure here no longer risks the data.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace quarnel
