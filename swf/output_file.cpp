/*
 * Writes a file by way of a temporary sibling: Open creates it, the caller fills it through
 * File(), and Commit syncs it and renames it over the target. Without a successful Commit the
 * temporary file is closed and unlinked, at the latest by the destructor. The reason for a failure
 * is kept per thread, so it outlives the object that failed.
 */
#include "swf/output_file.h"

#include "platform/file_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

thread_local std::string t_problem;

bool Failed(int error) {
    t_problem = error ? std::strerror(error) : "the write failed";
    return false;
}

} // namespace

std::string LastOutputFileProblem() {
    return t_problem;
}

COutputFile::~COutputFile() {
    Discard();
}

bool COutputFile::Open(const std::filesystem::path& target) {
    Discard();
    t_problem.clear();
    std::error_code ec;
    std::filesystem::path resolved = target;
    // A rename over a symbolic link would replace the link itself, so the link is resolved and the
    // file behind it becomes the target.
    if (std::filesystem::is_symlink(target, ec)) {
        resolved = std::filesystem::weakly_canonical(target, ec);
        if (ec)
            return Failed(ec.value());
    }
    if (std::string problem = quarnel::ReplaceProblem(resolved); !problem.empty()) {
        t_problem = std::move(problem);
        return false;
    }
    const std::filesystem::path folder = resolved.has_parent_path() ? resolved.parent_path() : ".";
    std::string pattern = (folder / ("." + resolved.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return Failed(errno);
    struct stat old {};
    mode_t mode = 0644;
    if (::stat(resolved.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
        // a new file 0644.
        const mode_t mask = ::umask(022);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    m_file = ::fdopen(fd, "wb");
    if (!m_file) {
        const int error = errno;
        ::close(fd);
        ::unlink(pattern.c_str());
        return Failed(error);
    }
    m_target = resolved;
    m_temp = pattern;
    return true;
}

bool COutputFile::Commit() {
    if (!m_file)
        return false;
    int error = 0;
    const auto step = [&error](bool done) {
        if (!done && !error)
            error = errno ? errno : EIO;
        return done;
    };
    // Cleared so that step does not report a stale error: a stream error flag left by an earlier
    // write may come without an errno and then counts as EIO.
    errno = 0;
    bool ok = step(std::fflush(m_file) == 0 && !std::ferror(m_file));
    ok = ok && step(::fsync(::fileno(m_file)) == 0);
    // The stream is closed even after a failed step; the first error stays the one reported.
    ok = step(std::fclose(m_file) == 0) && ok;
    m_file = nullptr;
    ok = ok && step(::rename(m_temp.c_str(), m_target.c_str()) == 0);
    if (!ok) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
        return Failed(error);
    }
    m_temp.clear();
    t_problem.clear();
    return true;
}

void COutputFile::Fail(int error) {
    Discard();
    Failed(error);
}

void COutputFile::Discard() {
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
}
