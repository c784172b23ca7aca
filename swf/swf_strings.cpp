/*
 * Converts text between UTF-8 in memory and the zero-terminated strings of a SWF file. The version
 * picks the encoding: UTF-8 from 6 on, below that one code page shared by the whole process under
 * a mutex. Reading and writing on a stream both go through the decode and encode functions here.
 */
#include "swf/swf_strings.h"

#include "platform/text.h"

#include <cstring>
#include <mutex>

namespace {

std::mutex g_codePageMutex;
std::string g_codePage = "WINDOWS-1252";

// A zero inside the text would end the string early for a reader, which would then take the
// remaining bytes for the next field.
std::string_view CutAtZero(std::string_view text) {
    const size_t zero = text.find('\0');
    return zero == std::string_view::npos ? text : text.substr(0, zero);
}

// Malformed UTF-8 is made well-formed (U+FFFD), so that a file never carries broken sequences.
std::string WellFormed(std::string_view utf8) {
    if (quarnel::IsValidUtf8(utf8))
        return std::string(utf8);
    return quarnel::Utf16ToUtf8(quarnel::Utf8ToUtf16(utf8));
}

} // namespace

void SetLegacyCodePage(std::string iconvName) {
    std::lock_guard lock(g_codePageMutex);
    g_codePage = std::move(iconvName);
}

// Returns a copy, so the conversion runs after the lock is released.
std::string LegacyCodePage() {
    std::lock_guard lock(g_codePageMutex);
    return g_codePage;
}

std::string DecodeSwfString(std::string_view bytes, int version) {
    if (version >= 6)
        return WellFormed(bytes);
    return quarnel::CodePageToUtf8(bytes, LegacyCodePage());
}

std::string EncodeSwfString(std::string_view text, int version) {
    text = CutAtZero(text);
    if (version >= 6)
        return WellFormed(text);
    return quarnel::Utf8ToCodePage(text, LegacyCodePage());
}

// Counts the terminator: "abc" gives 4, an empty text 1.
uint32_t Utf8Length(std::string_view text) {
    return uint32_t(EncodeSwfString(text, 6).size() + 1);
}

// The destination needs Utf8Length(text) bytes; the result points just past the terminator.
uint8_t* WriteUtf8String(std::string_view text, uint8_t* destination) {
    const std::string bytes = EncodeSwfString(text, 6);
    std::memcpy(destination, bytes.data(), bytes.size());
    destination[bytes.size()] = 0;
    return destination + bytes.size() + 1;
}

// Without a terminator in the bytes left, `out` keeps its old value.
bool ReadSwfString(BitStream& stream, int version, std::string& out) {
    stream.AlignRead();
    const uint8_t* start = stream.ReadPosition();
    const size_t left = stream.BytesLeft();
    const void* zero = start ? std::memchr(start, 0, left) : nullptr;
    if (!zero) {
        stream.SkipBytes(left + 1); // marks the stream failed
        return false;
    }
    const size_t n = size_t(static_cast<const uint8_t*>(zero) - start);
    out = DecodeSwfString(std::string_view(reinterpret_cast<const char*>(start), n), version);
    // Steps over the terminator too: for "AB" n is 2 and 3 bytes are skipped.
    stream.SkipBytes(n + 1);
    return true;
}

void WriteSwfString(BitStream& stream, std::string_view text, int version) {
    const std::string bytes = EncodeSwfString(text, version);
    stream.WriteBytes(bytes.data(), bytes.size());
    stream.WriteUI8(0);
}
