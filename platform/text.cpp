/*
 * Converts text between UTF-8, UTF-16 and legacy code pages, and cuts, escapes and case-folds
 * UTF-8. The conversions and folding read UTF-8 through DecodeUtf8, which advances the caller's
 * index by at least one byte and returns U+FFFD for malformed input, so their loops end on bad
 * text too. Code pages go through iconv in Convert, with an ASCII-only fallback if no converter
 * opens. Case comparison folds both strings completely and then compares the resulting bytes.
 */
#include "platform/text.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <iterator>

namespace quarnel {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at s[i], advancing i. A malformed sequence yields one U+FFFD for its longest
// valid beginning (at least one byte), as Unicode recommends, so a cut-off character is one replacement.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
    // The caller guarantees i < s.size(); there is no check for the end here.
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int len = 0;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    // C0 and C1 are left out because they could only begin over-long forms of ASCII. The raised
    // lower bounds for E0 and F0 below rule out over-long forms in the same way.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0)
            lo = 0xA0;
        if (c == 0xED)
            hi = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0)
            lo = 0x90;
        if (c == 0xF4)
            hi = 0x8F; // nothing above U+10FFFF
    } else {
        ++i;
        return kReplacement;
    }
    // The shift keeps just the payload bits of the first byte: 0x1F, 0x0F or 0x07 for lengths 2, 3
    // and 4. For E4 B8 AD that gives 4, then 0x138, then 0x4E2D as each further byte adds six
    // bits.
    char32_t cp = c & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        if (i + k >= s.size()) {
            i += k;
            return kReplacement;
        }
        const unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if (cc < (k == 1 ? lo : 0x80) || cc > (k == 1 ? hi : 0xBF)) {
            // Skips the bytes accepted so far but not the offending one, which may start a
            // character of its own: E4 B8 'x' yields one replacement and then x.
            i += k;
            return kReplacement;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += len;
    return cp;
}

// Encodes without checking, so callers must have replaced surrogates and values above U+10FFFF
// beforehand. For example, 0xE9 becomes C3 A9: 0xC0 | 3, then 0x80 | 0x29.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

struct FoldPair {
    char32_t from;
    char32_t to;
};

// Must be sorted by ascending from, as FoldCodePoint finds entries by binary search.
constexpr FoldPair kFoldTable[] = {
#include "platform/case_fold_table.inc"
};

// The simple (one-to-one) Unicode case folding: mostly the lower-case letter.
char32_t FoldCodePoint(char32_t c) {
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    auto it = std::lower_bound(std::begin(kFoldTable), std::end(kFoldTable), c,
                               [](const FoldPair& p, char32_t v) { return p.from < v; });
    return (it != std::end(kFoldTable) && it->from == c) ? it->to : c;
}

// Tells whether a bad input position is skipped by whole character or by single byte. Only this
// exact spelling matches; it is the one Utf8ToCodePage passes as its source.
bool IsUtf8Name(const char* name) {
    return std::string_view(name) == "UTF-8";
}

// Without a converter for the code page (an unknown name in a setting) ASCII passes and every other
// byte becomes the replacement, so the result is still valid text in the target.
std::string ConvertWithoutConverter(std::string_view in, const char* from, const std::string& bad) {
    std::string out;
    for (size_t i = 0; i < in.size();) {
        if (static_cast<unsigned char>(in[i]) < 0x80) {
            out += in[i++];
            continue;
        }
        out += bad;
        if (IsUtf8Name(from))
            DecodeUtf8(in, i);
        else
            ++i;
    }
    return out;
}

// Runs iconv through a fixed buffer until the input is used up, then makes a final flushing call.
// iconv moves src and srcLeft itself, so each round resumes where the last one stopped.
std::string Convert(std::string_view in, const char* to, const char* from, const std::string& bad) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return ConvertWithoutConverter(in, from, bad);
    std::string out;
    out.reserve(in.size() * 2);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buf[1024];
    bool flushing = false;
    for (;;) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        // After the input, one call without input ends a stateful encoding's shift state.
        size_t r = flushing ? iconv(cd, nullptr, nullptr, &dst, &dstLeft) : iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        // Appended before the result is examined, because iconv may have written good output
        // before it stopped with an error.
        out.append(buf, dst - buf);
        // The buffer was merely full: go round again with it emptied, in the same phase, flushing
        // or not.
        if (r == static_cast<size_t>(-1) && errno == E2BIG)
            continue;
        if (flushing)
            break;
        if (r == static_cast<size_t>(-1)) {
            // EILSEQ or EINVAL: replace one input character and go on.
            out += bad;
            size_t skip = 1;
            // Input remains after these errors, so DecodeUtf8 has a byte to read. Skipping only
            // one byte of a UTF-8 character would add a further '?' for each of its continuation
            // bytes.
            if (IsUtf8Name(from)) {
                size_t i = 0;
                DecodeUtf8(std::string_view(src, srcLeft), i);
                skip = i;
            }
            src += skip;
            srcLeft -= skip;
        }
        if (srcLeft == 0)
            flushing = true;
    }
    iconv_close(cd);
    return out;
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: no byte yields more than one unit, and four-byte characters yield two.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = DecodeUtf8(utf8, i);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 here; its upper ten bits, 0x3D, give D83D and its lower ten,
            // 0x200, give DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::u16string Utf8ToBmpUnits(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = DecodeUtf8(utf8, i);
        out += cp >= 0x10000 ? static_cast<char16_t>(kReplacement) : static_cast<char16_t>(cp);
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        // A lead surrogate counts only with a trail surrogate right after it; the length test
        // keeps a lead at the very end from reading past the text. Any other surrogate becomes
        // U+FFFD below.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::string CodePointToUtf8(char32_t cp) {
    std::string out;
    AppendUtf8(out, (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) ? kReplacement : cp);
    return out;
}

std::string CodePageToUtf8(std::string_view bytes, const std::string& codePage) {
    return Convert(bytes, "UTF-8", codePage.c_str(), "\xEF\xBF\xBD");
}

std::string Utf8ToCodePage(std::string_view utf8, const std::string& codePage) {
    return Convert(utf8, codePage.c_str(), "UTF-8", "?");
}

bool IsValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        size_t start = i;
        char32_t cp = DecodeUtf8(s, i);
        // A real U+FFFD in the text is valid, so the result alone does not prove an error. Length
        // is not enough either, since a cut-off F0 9F 98 also spans three bytes; the bytes
        // themselves decide.
        if (cp == kReplacement && !(i - start == 3 && s.substr(start, 3) == "\xEF\xBF\xBD"))
            return false;
    }
    return true;
}

std::string EscapeControls(std::string_view s) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        // Through unsigned char, as bytes from 0x80 up could be negative in a plain char and pass
        // for controls. A newline becomes \x0A; backslashes are not escaped, so the result cannot
        // be turned back reliably.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            out += "\\x";
            out += digits[u >> 4];
            out += digits[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::string_view CutUtf8(std::string_view s, size_t maxBytes) {
    if (s.size() <= maxBytes)
        return s;
    size_t n = maxBytes;
    // s[n] is the first byte to be dropped, and it exists because s is longer than maxBytes. While
    // it is a continuation byte the cut is inside a character and moves back: "ab\xE4\xB8\xAD" at
    // 4 goes to 3, then 2.
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return s.substr(0, n);
}

std::string FoldCase(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        size_t start = i;
        char32_t cp = DecodeUtf8(utf8, i);
        // A real U+FFFD comes this way as well and is copied unchanged.
        if (cp == kReplacement) {
            out.append(utf8.substr(start, i - start)); // malformed bytes stay as they are
            continue;
        }
        AppendUtf8(out, FoldCodePoint(cp));
    }
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return CompareNoCase(a, b) == 0;
}

int CompareNoCase(std::string_view a, std::string_view b) {
    // A byte comparison of UTF-8 orders by code point, so the order does not depend on the locale.
    return FoldCase(a).compare(FoldCase(b));
}

} // namespace quarnel
