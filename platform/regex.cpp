/*
 * Wraps PCRE2 for UTF-8 text held in string views: the constructor compiles a pattern once, and
 * searches and replacements reuse it. Search does the matching and copies the groups out;
 * SearchAll and FirstMatchIsWhole are built on it, while Replace leaves the whole job to
 * pcre2_substitute. Offsets and lengths are in bytes. Failures are thrown as RegexError, but
 * finding no match is an ordinary result.
 */
#include "platform/regex.h"

// Must come before the include, as it makes the unsuffixed pcre2 names stand for the 8-bit
// functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace quarnel {

namespace {

std::string ErrorText(int code) {
    PCRE2_UCHAR buf[256];
    int n = pcre2_get_error_message(code, buf, sizeof buf);
    return n > 0 ? std::string(reinterpret_cast<const char*>(buf), static_cast<size_t>(n)) : "unknown error";
}

// Frees the match block on every way out of Search, including its throws. Sized from the pattern,
// it has room for all its groups.
struct MatchData {
    explicit MatchData(const pcre2_code* code) : data(pcre2_match_data_create_from_pattern(code, nullptr)) {
        if (!data)
            throw std::bad_alloc();
    }
    ~MatchData() { pcre2_match_data_free(data); }
    MatchData(const MatchData&) = delete;
    MatchData& operator=(const MatchData&) = delete;
    pcre2_match_data* data;
};

} // namespace

struct Regex::Code {
    pcre2_code* code = nullptr;
    // Also runs when compiling failed; pcre2_code_free accepts null.
    ~Code() { pcre2_code_free(code); }
};

Regex::Regex(std::string_view pattern, unsigned options) : m_code(std::make_unique<Code>()) {
    // Subjects with broken UTF-8 are matched around the bad bytes instead of failing, but the
    // pattern itself must be valid.
    uint32_t flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    if (options & IgnoreCase)
        flags |= PCRE2_CASELESS;
    if (options & Multiline)
        flags |= PCRE2_MULTILINE;
    if (options & DotAll)
        flags |= PCRE2_DOTALL;
    if (options & Extended)
        flags |= PCRE2_EXTENDED;
    int error = 0;
    PCRE2_SIZE offset = 0;
    m_code->code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &error, &offset, nullptr);
    if (!m_code->code)
        throw RegexError("Invalid regular expression '" + std::string(pattern) + "': " + ErrorText(error) +
                             " at offset " + std::to_string(offset),
                         offset);
    pcre2_jit_compile(m_code->code, PCRE2_JIT_COMPLETE); // faster when available; plain matching otherwise
}

// Defined here because destroying m_code needs the complete Code. A moved-from Regex has no Code
// and must not be searched.
Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

std::optional<RegexMatch> Regex::Search(std::string_view subject, size_t start) const {
    // A start equal to the size is allowed, since an empty match can stand at the very end.
    if (start > subject.size())
        return std::nullopt;
    MatchData md(m_code->code);
    // Gets the whole subject plus an offset, not a shortened view, so that anchors and lookbehind
    // see the text before start and positions count from the beginning.
    int rc = pcre2_match(m_code->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), start, 0, md.data,
                         nullptr);
    if (rc == PCRE2_ERROR_NOMATCH)
        return std::nullopt;
    if (rc < 0)
        throw RegexError("Regular expression match failed: " + ErrorText(rc), 0);
    uint32_t groups = 0;
    pcre2_pattern_info(m_code->code, PCRE2_INFO_CAPTURECOUNT, &groups);
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md.data);
    RegexMatch match;
    // One slot more than the captures, for the whole match in slot 0. For (a)|(b) on "a" there are
    // 3 slots but rc is 2, so group 2 stays unmatched; on "b" rc is 3 and group 1 is unset.
    match.m_groups.resize(groups + 1);
    for (uint32_t g = 0; g <= groups && g < static_cast<uint32_t>(rc); ++g) {
        if (ov[2 * g] == PCRE2_UNSET)
            continue;
        RegexMatch::Group& group = match.m_groups[g];
        group.matched = true;
        group.position = ov[2 * g];
        group.length = ov[2 * g + 1] - ov[2 * g];
        group.text = std::string(subject.substr(group.position, group.length));
    }
    return match;
}

// For a* on "baa" this gives an empty match at 0, "aa" at 1 and an empty match at 3, where it
// stops.
std::vector<RegexMatch> Regex::SearchAll(std::string_view subject) const {
    std::vector<RegexMatch> matches;
    size_t start = 0;
    while (auto m = Search(subject, start)) {
        size_t end = m->Position() + m->Length();
        const bool empty = m->Length() == 0;
        matches.push_back(std::move(*m));
        if (empty) {
            // Step over one whole character so that the next search moves on.
            if (end >= subject.size())
                break;
            ++end;
            // Skips UTF-8 continuation bytes: over a two-byte character at 0, end goes to 1 and
            // then to 2, not into its middle.
            while (end < subject.size() && (static_cast<unsigned char>(subject[end]) & 0xC0) == 0x80)
                ++end;
        }
        start = end;
    }
    return matches;
}

// Looks at the first match only: a|ab on "ab" finds "a" and gives false, although the second
// alternative would cover everything.
bool Regex::FirstMatchIsWhole(std::string_view subject) const {
    auto m = Search(subject);
    return m && m->Position() == 0 && m->Length() == subject.size();
}

std::string Regex::Replace(std::string_view subject, std::string_view replacement, bool all) const {
    // With the overflow flag, a buffer that is too small still makes PCRE2 work out the full size,
    // so the second pass fits. With no match the result is the subject unchanged.
    uint32_t flags = PCRE2_SUBSTITUTE_OVERFLOW_LENGTH | (all ? PCRE2_SUBSTITUTE_GLOBAL : 0);
    std::string out(subject.size() + replacement.size() + 64, '\0');
    for (int pass = 0; pass < 2; ++pass) {
        PCRE2_SIZE length = out.size();
        int rc = pcre2_substitute(m_code->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, flags,
                                  nullptr, nullptr, reinterpret_cast<PCRE2_SPTR>(replacement.data()),
                                  replacement.size(), reinterpret_cast<PCRE2_UCHAR*>(out.data()), &length);
        if (rc == PCRE2_ERROR_NOMEMORY && pass == 0) {
            out.assign(length, '\0'); // length now holds the size needed
            continue;
        }
        if (rc < 0)
            throw RegexError(
                "Regular expression replacement '" + std::string(replacement) + "' failed: " + ErrorText(rc), 0);
        // On success length leaves out the closing zero, so this cuts off the spare room.
        out.resize(length);
        return out;
    }
    throw RegexError("Regular expression replacement failed", 0);
}

} // namespace quarnel
