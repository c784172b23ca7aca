#include "swf/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

COutputFile::~COutputFile() {
    Discard();
}

bool COutputFile::Open(const std::filesystem::path& target) {
    Discard();
    std::error_code ec;
    std::filesystem::path resolved = target;
    if (std::filesystem::is_symlink(target, ec)) {
        resolved = std::filesystem::weakly_canonical(target, ec);
        if (ec)
            return false;
    }
    if (std::filesystem::is_directory(resolved, ec))
        return false;
    const std::filesystem::path folder = resolved.has_parent_path() ? resolved.parent_path() : ".";
    std::string pattern = (folder / ("." + resolved.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return false;
    struct stat old {};
    mode_t mode = 0644;
    if (::stat(resolved.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(022);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    m_file = ::fdopen(fd, "wb");
    if (!m_file) {
        ::close(fd);
        ::unlink(pattern.c_str());
        return false;
    }
    m_target = resolved;
    m_temp = pattern;
    return true;
}

bool COutputFile::Commit() {
    if (!m_file)
        return false;
    bool ok = std::fflush(m_file) == 0 && !std::ferror(m_file);
    ok = ok && ::fsync(::fileno(m_file)) == 0;
    ok = (std::fclose(m_file) == 0) && ok;
    m_file = nullptr;
    ok = ok && ::rename(m_temp.c_str(), m_target.c_str()) == 0;
    if (!ok) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
        return false;
    }
    m_temp.clear();
    return true;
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
