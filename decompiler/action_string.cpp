/*
 * Turns the raw bytes of action strings into UTF-8 and escapes text for a quoted literal. Decode
 * returns ASCII unchanged and otherwise picks SanitizeUtf8 or FromLegacy by file version;
 * FromLegacy keeps its iconv descriptor open across calls until the destructor closes it. Escaping
 * is a separate step that Decode does not perform, so text meant for a literal still has to go
 * through EscapeActionString.
 */
#include "decompiler/action_string.h"

#include <cerrno>
#include <iconv.h>

namespace scriptlens {

namespace {

bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

// Length of the well-formed UTF-8 sequence at s[i], or 0.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    size_t n;
    uint32_t cp;
    if (c < 0x80)
        return 1;
    // C0 and C1 could only start overlong two-byte forms. Leaving them out here is why the
    // overlong test below covers just three and four bytes.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size())
        return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Well-placed continuation bytes are not enough: E0 80 AF gives cp 0x2F, which fits in one
    // byte, and ED A0 80 gives 0xD800, a lone surrogate half.
    const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

} // namespace

CActionStringDecoder::~CActionStringDecoder() {
    if (m_converter)
        iconv_close(static_cast<iconv_t>(m_converter));
}

std::string CActionStringDecoder::Decode(std::string_view raw, uint32_t swfVersion) {
    if (IsAscii(raw))
        return std::string(raw);
    return swfVersion > 5 ? SanitizeUtf8(raw) : FromLegacy(raw);
}

std::string CActionStringDecoder::FromLegacy(std::string_view raw) {
    // A failed open is remembered, so later strings go straight to the fallback instead of trying
    // again.
    if (!m_converter && !m_bOpenFailed) {
        const iconv_t cd = iconv_open("UTF-8", kLegacyCodePage);
        if (cd == reinterpret_cast<iconv_t>(-1))
            m_bOpenFailed = true;
        else
            m_converter = cd;
    }
    std::string out;
    if (!m_converter) {
        // Without the converter the legacy bytes cannot be read; mark them rather than pass on bytes that
        // are not UTF-8.
        for (unsigned char c : raw)
            out += c < 0x80 ? static_cast<char>(c) : '?';
        return out;
    }
    const auto cd = static_cast<iconv_t>(m_converter);
    // The descriptor outlives the call, so its conversion state is reset before each new string.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(raw.data());
    size_t inLeft = raw.size();
    char chunk[256];
    while (inLeft > 0) {
        char* dst = chunk;
        size_t dstLeft = sizeof chunk;
        const size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        // Append before checking the result: iconv may have converted part of the input before it
        // stopped. After E2BIG, in and inLeft have already moved on, and the next round reuses
        // chunk.
        out.append(chunk, static_cast<size_t>(dst - chunk));
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // A byte the code page leaves undefined (or a cut sequence): mark it and go on.
            out += '?';
            // iconv stops with in at the offending byte; without this step the loop would meet the
            // same byte again.
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

std::string EscapeActionString(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    // Going byte by byte cannot break a UTF-8 character, because all bytes of a multi-byte
    // sequence are 0x80 or above and reach the default case.
    for (char c : text) {
        switch (c) {
        case '\b':
            out += "\\b";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\r':
            out += "\\r";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\'':
            out += "\\'";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\x01': // the decompiler's own marks (NoSourceForm)
            out += "\\x01";
            break;
        case '\x02':
            out += "\\x02";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

namespace {

// A character beyond the first plane written as its two UTF-16 halves, three bytes each (ED A0-AF xx,
// then ED B0-BF xx), as some compilers write it: the character, or 0 when the bytes at i are not such a
// pair.
uint32_t SurrogatePairAt(std::string_view s, size_t i) {
    if (i + 6 > s.size())
        return 0;
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    if (b(0) != 0xED || (b(1) & 0xF0) != 0xA0 || (b(2) & 0xC0) != 0x80 || b(3) != 0xED || (b(4) & 0xF0) != 0xB0 ||
        (b(5) & 0xC0) != 0x80)
        return 0;
    // For ED A0 BD ED B8 80 the halves are 0xD83D and 0xDE00, which give 0x1F600; SanitizeUtf8
    // then writes it as F0 9F 98 80.
    const uint32_t high = 0xD000 | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    const uint32_t low = 0xD000 | ((b(4) & 0x3F) << 6) | (b(5) & 0x3F);
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

} // namespace

std::string SanitizeUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t n = Utf8SequenceLength(text, i);
        // A real pair is at least 0x10000, so 0 can stand for "no pair".
        if (const uint32_t cp = n == 0 ? SurrogatePairAt(text, i) : 0) {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
            i += 6;
        } else if (n == 0) {
            out += '?';
            ++i;
        } else {
            out.append(text, i, n);
            i += n;
        }
    }
    return out;
}

} // namespace scriptlens
