/*
 * Moves bytes between an archive's window, from m_cursor to m_limit, and its backend: a vector, a
 * sink or a file. Values are copied straight through the window while they fit; otherwise
 * WriteSlow or ReadSlow checks the mode, then flushes or refills. Loading from memory has no
 * backend, as the window is the whole input. Position() is worked out from m_flushed and the
 * window, so code that moves bytes must keep both in step. After storing, Close() has to be called
 * to learn of a failed last write.
 */
#include "platform/archive.h"

#include "platform/text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarnel {

namespace {

constexpr size_t kBufferSize = 256 * 1024;

const char* CauseText(ArchiveError::Cause cause) {
    switch (cause) {
    case ArchiveError::None:
        return "no error";
    case ArchiveError::Generic:
        return "archive error";
    case ArchiveError::ReadOnly:
        return "tried to store into an archive that loads";
    case ArchiveError::EndOfFile:
        return "unexpected end of file";
    case ArchiveError::WriteOnly:
        return "tried to load from an archive that stores";
    case ArchiveError::BadIndex:
        return "unknown file format";
    case ArchiveError::BadClass:
        return "unknown object class";
    case ArchiveError::BadSchema:
        return "unsupported file version";
    }
    return "archive error";
}

// The error number is passed in, so a caller can save errno before a cleanup call changes it.
[[noreturn]] void ThrowFileError(const std::filesystem::path& path, int error, const std::string& action) {
    throw FileError("Cannot " + action + " \"" + path.string() + "\": " + std::strerror(error), path, error);
}

// Serves storing only. Bytes go behind whatever the vector already held, while Position() still
// counts from 0.
class VectorBackend : public Archive::Backend {
public:
    explicit VectorBackend(std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    void Put(const uint8_t* data, size_t n) override { m_bytes.insert(m_bytes.end(), data, data + n); }
    size_t Get(uint8_t*, size_t) override { return 0; }
    uint64_t Size() const override { return m_bytes.size(); }

private:
    std::vector<uint8_t>& m_bytes;
};

class SinkBackend : public Archive::Backend {
public:
    explicit SinkBackend(ByteSink sink) : m_sink(std::move(sink)) {}
    void Put(const uint8_t* data, size_t n) override { m_sink(data, n); }
    size_t Get(uint8_t*, size_t) override { return 0; }
    uint64_t Size() const override { return 0; }

private:
    ByteSink m_sink;
};

class FileBackend : public Archive::Backend {
public:
    FileBackend(const std::filesystem::path& path, Archive::Mode mode) : m_path(path) {
        int flags = mode == Archive::Mode::Store ? (O_WRONLY | O_CREAT | O_TRUNC) : O_RDONLY;
        // O_CLOEXEC keeps the descriptor from leaking into programs the process starts; the umask
        // narrows the 0666.
        m_fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
        if (m_fd < 0)
            ThrowFileError(path, errno, "open");
        if (mode == Archive::Mode::Load) {
            struct stat st {};
            if (::fstat(m_fd, &st) != 0) {
                // Saved first because close() may overwrite errno. The close is needed here, since
                // the destructor does not run for an object whose constructor throws.
                int error = errno;
                ::close(m_fd);
                ThrowFileError(path, error, "read");
            }
            // Taken once, at opening: Remaining() measures against this size even if the file
            // changes later.
            m_size = static_cast<uint64_t>(st.st_size);
        }
    }

    ~FileBackend() override {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    void Put(const uint8_t* data, size_t n) override {
        while (n > 0) {
            // write() may take only part of the block: if 100000 of 262144 bytes go out, the loop
            // comes round for the other 162144.
            ssize_t done = ::write(m_fd, data, n);
            if (done < 0) {
                if (errno == EINTR)
                    continue;
                ThrowFileError(m_path, errno, "write");
            }
            data += done;
            n -= static_cast<size_t>(done);
        }
    }

    // Loops over short reads, so a result below n means the end of the file and not just a slow
    // source.
    size_t Get(uint8_t* data, size_t n) override {
        size_t total = 0;
        while (total < n) {
            ssize_t done = ::read(m_fd, data + total, n - total);
            if (done < 0) {
                if (errno == EINTR)
                    continue;
                ThrowFileError(m_path, errno, "read");
            }
            if (done == 0)
                break;
            total += static_cast<size_t>(done);
        }
        return total;
    }

    uint64_t Size() const override { return m_size; }

    void Close() override {
        int fd = m_fd;
        // Cleared before closing, so that when close() fails the destructor does not close the
        // same number again, which may by then belong to another file.
        m_fd = -1;
        if (fd >= 0 && ::close(fd) != 0)
            ThrowFileError(m_path, errno, "write");
    }

private:
    std::filesystem::path m_path;
    int m_fd = -1;
    uint64_t m_size = 0;
};

} // namespace

ArchiveError::ArchiveError(Cause cause, const std::string& detail)
    : std::runtime_error(detail.empty() ? CauseText(cause) : std::string(CauseText(cause)) + ": " + detail),
      m_cause(cause) {}

Archive::Archive(Mode mode, std::vector<uint8_t>& bytes) : m_mode(mode) {
    if (mode == Mode::Store) {
        m_backend = std::make_unique<VectorBackend>(bytes);
        m_buffer.resize(kBufferSize);
        m_cursor = m_buffer.data();
        m_limit = m_cursor + m_buffer.size();
    } else {
        // Loading reads the vector in place; nothing is copied.
        m_cursor = bytes.data();
        m_limit = m_cursor + bytes.size();
        // The whole input counts as already taken, so Position() starts at size − size = 0 and
        // grows as the window shrinks.
        m_size = m_flushed = bytes.size();
    }
}

Archive::Archive(std::span<const uint8_t> bytes) : m_mode(Mode::Load) {
    // The cursor is never written through while loading.
    m_cursor = const_cast<uint8_t*>(bytes.data());
    m_limit = m_cursor + bytes.size();
    m_size = m_flushed = bytes.size();
}

Archive::Archive(Mode mode, const std::filesystem::path& path) : m_mode(mode) {
    m_backend = std::make_unique<FileBackend>(path, mode);
    m_buffer.resize(kBufferSize);
    m_cursor = m_buffer.data();
    // A loading archive starts with an empty window, so the first value goes through ReadSlow() to
    // Refill().
    m_limit = mode == Mode::Store ? m_cursor + m_buffer.size() : m_cursor;
    if (mode == Mode::Load)
        m_size = m_backend->Size();
}

Archive::Archive(ByteSink sink) : m_mode(Mode::Store) {
    m_backend = std::make_unique<SinkBackend>(std::move(sink));
    m_buffer.resize(kBufferSize);
    m_cursor = m_buffer.data();
    m_limit = m_cursor + m_buffer.size();
}

Archive::~Archive() {
    if (m_closed || m_mode != Mode::Store)
        return;
    try {
        Flush();
    } catch (...) {
        // A destructor cannot report; callers that need to know call Close().
    }
}

void Archive::Flush() {
    if (m_mode != Mode::Store || !m_backend)
        return;
    size_t n = static_cast<size_t>(m_cursor - m_buffer.data());
    // Reset first: a backend that throws leaves the archive empty rather than writing the block twice.
    m_cursor = m_buffer.data();
    if (n > 0) {
        m_backend->Put(m_buffer.data(), n);
        // Counted only once Put() has returned, so a block the backend refused is not part of
        // Position().
        m_flushed += n;
    }
}

void Archive::Close() {
    if (m_closed)
        return;
    // If this throws, m_closed stays false and the destructor flushes again, but by then the
    // buffer is empty and nothing is written twice.
    Flush();
    m_closed = true;
    if (m_backend)
        m_backend->Close();
    if (m_mode == Mode::Load) {
        // Drops what was unread: a value read after closing finds an empty window, Refill() brings
        // nothing, and the read ends in EndOfFile.
        m_cursor = m_limit;
    } else {
        // Nothing may be stored after closing: the next value takes the slow path and is refused.
        m_cursor = m_limit = m_buffer.data();
    }
}

// Storing, 262144 bytes handed on and 10 waiting give 262154. Loading, 262144 bytes taken and
// 262140 of them unread give 4.
uint64_t Archive::Position() const {
    if (m_mode == Mode::Store)
        return m_flushed + static_cast<uint64_t>(m_cursor - m_buffer.data());
    return m_flushed - static_cast<uint64_t>(m_limit - m_cursor);
}

uint64_t Archive::Remaining() const {
    if (m_mode == Mode::Store)
        return 0;
    return m_size - Position();
}

void Archive::CheckStoring() const {
    if (m_mode != Mode::Store)
        throw ArchiveError(ArchiveError::ReadOnly);
    if (m_closed)
        throw ArchiveError(ArchiveError::Generic, "the archive is closed");
}

void Archive::CheckLoading() const {
    if (m_mode != Mode::Load)
        throw ArchiveError(ArchiveError::WriteOnly);
}

// Splits data over block borders: with 2 bytes of room, a 4-byte value puts 2 bytes in this block,
// flushes, and puts the other 2 in the next.
void Archive::WriteSlow(const void* data, size_t n) {
    CheckStoring();
    const uint8_t* p = static_cast<const uint8_t*>(data);
    while (n > 0) {
        size_t room = static_cast<size_t>(m_limit - m_cursor);
        if (room == 0) {
            // Flushing comes before the direct write below, or the large block would overtake
            // bytes stored earlier. With 100 bytes of room, a 300000-byte block first fills those
            // 100, then sends the other 299900 directly.
            Flush();
            // Large blocks go to the backend directly instead of through the buffer.
            if (n >= m_buffer.size()) {
                m_backend->Put(p, n);
                m_flushed += n;
                return;
            }
            continue;
        }
        size_t k = std::min(room, n);
        std::memcpy(m_cursor, p, k);
        m_cursor += k;
        p += k;
        n -= k;
    }
}

// Call only with an empty window, since the buffer is overwritten. A window still empty afterwards
// tells ReadSlow() that no more bytes can be had.
void Archive::Refill() {
    if (!m_backend || m_closed)
        return;
    size_t got = m_backend->Get(m_buffer.data(), m_buffer.size());
    m_cursor = m_buffer.data();
    m_limit = m_cursor + got;
    m_flushed += got;
}

void Archive::ReadSlow(void* data, size_t n) {
    CheckLoading();
    // Checked before anything is copied, so asking for 8 bytes with 5 left throws and leaves the
    // position where it was.
    if (n > Remaining())
        throw ArchiveError(ArchiveError::EndOfFile);
    uint8_t* p = static_cast<uint8_t*>(data);
    while (n > 0) {
        size_t have = static_cast<size_t>(m_limit - m_cursor);
        if (have == 0) {
            // The window is empty here, so reading past the buffer keeps the bytes in order, and
            // raising m_flushed alone keeps Position() right.
            if (m_backend && n >= m_buffer.size()) {
                size_t got = m_backend->Get(p, n);
                m_flushed += got;
                if (got < n)
                    throw ArchiveError(ArchiveError::EndOfFile); // the file shrank under us
                return;
            }
            Refill();
            if (m_limit == m_cursor)
                throw ArchiveError(ArchiveError::EndOfFile);
            continue;
        }
        size_t k = std::min(have, n);
        std::memcpy(p, m_cursor, k);
        m_cursor += k;
        p += k;
        n -= k;
    }
}

void Archive::WriteBytes(const void* data, size_t n) {
    if (m_mode == Mode::Store && static_cast<size_t>(m_limit - m_cursor) >= n) {
        // An empty block may come with a null pointer, which memcpy must not be given even for 0
        // bytes.
        if (n > 0)
            std::memcpy(m_cursor, data, n);
        m_cursor += n;
        return;
    }
    WriteSlow(data, n);
}

void Archive::ReadBytes(void* data, size_t n) {
    if (m_mode == Mode::Load && static_cast<size_t>(m_limit - m_cursor) >= n) {
        if (n > 0)
            std::memcpy(data, m_cursor, n);
        m_cursor += n;
        return;
    }
    ReadSlow(data, n);
}

// string: length L, then L bytes.
//   L < 255                one byte L
//   L < 65534              0xFF, uint16 L
//   L < 0xFFFFFFFF         0xFF, uint16 0xFFFF, uint32 L
//   otherwise              0xFF, uint16 0xFFFF, uint32 0xFFFFFFFF, uint64 L
// The wide form, only read: 0xFF, uint16 0xFFFE, then the length again in the form above, counting
// UTF-16 code units (little-endian).
void Archive::WriteString(std::string_view s) {
    uint64_t n = s.size();
    if (n < 0xFF) {
        WriteByte(static_cast<uint8_t>(n));
    } else if (n < 0xFFFE) {
        // Length 300 becomes FF 2C 01. Length 65534 is kept out of this form, because 0xFFFE in
        // the 16-bit place would be read back as the wide marker.
        WriteByte(0xFF);
        WriteUInt16(static_cast<uint16_t>(n));
    } else {
        WriteByte(0xFF);
        WriteUInt16(0xFFFF);
        if (n < 0xFFFFFFFFu) {
            WriteUInt32(static_cast<uint32_t>(n));
        } else {
            WriteUInt32(0xFFFFFFFFu);
            WriteUInt64(n);
        }
    }
    WriteBytes(s.data(), s.size());
}

// Each all-ones value leads on to the next larger size. FF FE FF 05 sets `wide` and returns 5;
// after the marker, a second 0xFFFE is a plain length of 65534.
uint64_t Archive::ReadStringLength(bool& wide) {
    wide = false;
    uint8_t b = ReadByte();
    if (b < 0xFF)
        return b;
    uint16_t w = ReadUInt16();
    if (w == 0xFFFE) {
        wide = true;
        b = ReadByte();
        if (b < 0xFF)
            return b;
        w = ReadUInt16();
    }
    if (w < 0xFFFF)
        return w;
    uint32_t d = ReadUInt32();
    if (d < 0xFFFFFFFFu)
        return d;
    return ReadUInt64();
}

std::string Archive::ReadString() {
    CheckLoading();
    bool wide = false;
    uint64_t n = ReadStringLength(wide);
    // Doubling may wrap: n = 2^63 gives 0 bytes, which is why the next test also looks at n
    // itself. Both tests come before the string is allocated, so a damaged length cannot ask for a
    // huge block.
    uint64_t bytes = wide ? n * 2 : n;
    if ((wide && n > UINT64_MAX / 2) || bytes > Remaining())
        throw ArchiveError(ArchiveError::EndOfFile);
    if (!wide) {
        std::string s(static_cast<size_t>(n), '\0');
        ReadBytes(s.data(), s.size());
        return s;
    }
    std::u16string units(static_cast<size_t>(n), u'\0');
    // Read unit by unit instead of as one block, so that ReadUInt16() puts the little-endian bytes
    // right on any host.
    for (auto& u : units)
        u = ReadUInt16();
    return Utf16ToUtf8(units);
}

void StoreFileAtomically(const std::filesystem::path& path, const std::function<void(Archive&)>& store) {
    WriteFileAtomically(path, [&store](const ByteSink& put) {
        // If `store` throws, this archive's destructor still flushes into the sink, swallowing any
        // error there, before the exception reaches WriteFileAtomically().
        Archive ar(put);
        store(ar);
        // Sends the last partly filled buffer while a failure can still be thrown; left to the
        // destructor, it would go unnoticed.
        ar.Close();
    });
}

} // namespace quarnel
