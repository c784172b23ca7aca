#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_io.h"

// The byte archive through which every persistent object writes and reads itself. The byte stream is
// fixed and portable: little-endian values packed back to back, strings behind a length prefix of one,
// three, seven or fifteen bytes. An archive either stores or loads, over a byte vector, a memory block or
// a file; it buffers in blocks so that the per-value cost stays a bounds check and a copy.
namespace quarnel {

class ArchiveError : public std::runtime_error {
public:
    // The cause numbers are part of what callers test and report.
    enum Cause {
        None = 0,
        Generic = 1,
        ReadOnly = 2,  // storing into an archive that loads
        EndOfFile = 3, // reading past the end, or a string or block longer than what remains
        WriteOnly = 4, // loading from an archive that stores
        BadIndex = 5,  // a file whose header names no known format
        BadClass = 6,
        BadSchema = 7,
    };

    explicit ArchiveError(Cause cause, const std::string& detail = {});
    Cause GetCause() const { return m_cause; }

private:
    Cause m_cause;
};

class Archive {
public:
    enum class Mode { Store, Load };

    // Storing appends to the vector; loading reads it from its first byte. The vector must outlive the archive.
    Archive(Mode mode, std::vector<uint8_t>& bytes);
    // Loads from a memory block that outlives the archive.
    explicit Archive(std::span<const uint8_t> bytes);
    // Storing creates or truncates the file; loading opens it for reading. Throws FileError.
    Archive(Mode mode, const std::filesystem::path& path);
    // Stores into the sink, a buffer at a time; what the sink throws goes on to the caller.
    explicit Archive(ByteSink sink);
    // Pending bytes are flushed, but a failure can only be reported by Close(): call it after storing.
    ~Archive();

    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool IsLoading() const { return m_mode == Mode::Load; }
    bool IsStoring() const { return m_mode == Mode::Store; }

    // Hands buffered bytes to the vector or the file. Throws FileError when the file refuses them.
    void Flush();
    // Flushes and closes the file; the archive takes no more values afterwards.
    void Close();

    // Bytes stored or loaded so far.
    uint64_t Position() const;
    // Bytes left to load (0 for a storing archive).
    uint64_t Remaining() const;
    bool AtEnd() const { return Remaining() == 0; }

    void WriteInt32(int32_t v) { WriteValue(v); }
    void WriteUInt32(uint32_t v) { WriteValue(v); }
    void WriteInt16(int16_t v) { WriteValue(v); }
    void WriteUInt16(uint16_t v) { WriteValue(v); }
    void WriteByte(uint8_t v) { WriteValue(v); }
    void WriteBool(bool v) { WriteValue(static_cast<uint8_t>(v ? 1 : 0)); }
    void WriteFloat(float v) { WriteValue(std::bit_cast<uint32_t>(v)); }
    void WriteDouble(double v) { WriteValue(std::bit_cast<uint64_t>(v)); }
    void WriteUInt64(uint64_t v) { WriteValue(v); }
    void WriteString(std::string_view s);
    void WriteBytes(const void* data, size_t n);

    int32_t ReadInt32() { return ReadValue<int32_t>(); }
    uint32_t ReadUInt32() { return ReadValue<uint32_t>(); }
    int16_t ReadInt16() { return ReadValue<int16_t>(); }
    uint16_t ReadUInt16() { return ReadValue<uint16_t>(); }
    uint8_t ReadByte() { return ReadValue<uint8_t>(); }
    bool ReadBool() { return ReadValue<uint8_t>() != 0; }
    float ReadFloat() { return std::bit_cast<float>(ReadValue<uint32_t>()); }
    double ReadDouble() { return std::bit_cast<double>(ReadValue<uint64_t>()); }
    uint64_t ReadUInt64() { return ReadValue<uint64_t>(); }
    // Also accepts the wide form (marker 0xFF 0xFFFE), whose UTF-16 text is converted to UTF-8.
    std::string ReadString();
    void ReadBytes(void* data, size_t n);

    // One call for both directions, so that a class lists its fields once, in archive order: stores the
    // value when storing, loads into it when loading. bool travels as one byte 1 or 0.
    void Field(int32_t& v) { IsStoring() ? WriteValue(v) : void(v = ReadValue<int32_t>()); }
    void Field(uint32_t& v) { IsStoring() ? WriteValue(v) : void(v = ReadValue<uint32_t>()); }
    void Field(int16_t& v) { IsStoring() ? WriteValue(v) : void(v = ReadValue<int16_t>()); }
    void Field(uint16_t& v) { IsStoring() ? WriteValue(v) : void(v = ReadValue<uint16_t>()); }
    void Field(uint8_t& v) { IsStoring() ? WriteValue(v) : void(v = ReadValue<uint8_t>()); }
    void Field(bool& v) { IsStoring() ? WriteBool(v) : void(v = ReadBool()); }
    void Field(float& v) { IsStoring() ? WriteFloat(v) : void(v = ReadFloat()); }
    void Field(double& v) { IsStoring() ? WriteDouble(v) : void(v = ReadDouble()); }
    void Field(uint64_t& v) { IsStoring() ? WriteValue(v) : void(v = ReadValue<uint64_t>()); }
    void Field(std::string& s) { IsStoring() ? WriteString(s) : void(s = ReadString()); }

    // The backend behind a storing or loading archive; called once per buffer, never per value.
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual void Put(const uint8_t* data, size_t n) = 0; // storing
        virtual size_t Get(uint8_t* data, size_t n) = 0;     // loading: 0 at the end
        virtual uint64_t Size() const = 0;                   // loading: total bytes
        virtual void Close() {}
    };

private:
    template <typename T> void WriteValue(T v) {
        if constexpr (std::endian::native != std::endian::little)
            v = ByteSwap(v);
        if (m_mode != Mode::Store || static_cast<size_t>(m_limit - m_cursor) < sizeof(T)) {
            WriteSlow(&v, sizeof(T));
            return;
        }
        std::memcpy(m_cursor, &v, sizeof(T));
        m_cursor += sizeof(T);
    }

    template <typename T> T ReadValue() {
        T v;
        if (m_mode == Mode::Load && static_cast<size_t>(m_limit - m_cursor) >= sizeof(T)) {
            std::memcpy(&v, m_cursor, sizeof(T));
            m_cursor += sizeof(T);
        } else {
            ReadSlow(&v, sizeof(T));
        }
        if constexpr (std::endian::native != std::endian::little)
            v = ByteSwap(v);
        return v;
    }

    template <typename T> static T ByteSwap(T v) {
        auto bytes = std::bit_cast<std::array<uint8_t, sizeof(T)>>(v);
        std::reverse(bytes.begin(), bytes.end());
        return std::bit_cast<T>(bytes);
    }

    void WriteSlow(const void* data, size_t n);
    void ReadSlow(void* data, size_t n);
    void CheckStoring() const;
    void CheckLoading() const;
    uint64_t ReadStringLength(bool& wide);
    void Refill();

    Mode m_mode;
    bool m_closed = false;
    std::unique_ptr<Backend> m_backend;
    std::vector<uint8_t> m_buffer;
    // Storing: [m_buffer.data(), m_cursor) waits for the backend. Loading: [m_cursor, m_limit) is unread.
    uint8_t* m_cursor = nullptr;
    uint8_t* m_limit = nullptr;
    uint64_t m_flushed = 0; // storing: bytes handed on; loading: bytes taken from the backend
    uint64_t m_size = 0;    // loading: total bytes
};

// Stores a file by WriteFileAtomically, with the archive's bytes streamed to it as `store` writes them; the
// archive is closed after `store` returns. Whatever `store` throws leaves the file as it was.
void StoreFileAtomically(const std::filesystem::path& path, const std::function<void(Archive&)>& store);

} // namespace quarnel
