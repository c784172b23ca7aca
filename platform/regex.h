#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Perl-compatible regular expressions over UTF-8 text (PCRE2). A compiled expression may be used by
// several threads at once. Malformed UTF-8 in a subject never matches a character but is no error.
namespace quarnel {

class RegexError : public std::runtime_error {
public:
    RegexError(const std::string& message, size_t offset) : std::runtime_error(message), m_offset(offset) {}
    size_t Offset() const { return m_offset; } // where in the pattern the fault lies

private:
    size_t m_offset;
};

class RegexMatch {
public:
    struct Group {
        bool matched = false;
        size_t position = 0; // byte offset in the subject
        size_t length = 0;
        std::string text;
    };

    size_t Position(size_t group = 0) const { return m_groups.at(group).position; }
    size_t Length(size_t group = 0) const { return m_groups.at(group).length; }
    const std::string& Text(size_t group = 0) const { return m_groups.at(group).text; }
    bool Matched(size_t group) const { return group < m_groups.size() && m_groups[group].matched; }
    size_t GroupCount() const { return m_groups.size(); } // with group 0, the whole match

private:
    friend class Regex;
    std::vector<Group> m_groups;
};

class Regex {
public:
    enum Options : unsigned {
        None = 0,
        IgnoreCase = 1,
        Multiline = 2, // ^ and $ at every line
        DotAll = 4,    // . matches a line break
        Extended = 8,  // blanks and # comments in the pattern are ignored
    };

    // Throws RegexError with PCRE2's message and the offset of the fault.
    explicit Regex(std::string_view pattern, unsigned options = None);
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;

    // The first match at or after the byte offset start.
    std::optional<RegexMatch> Search(std::string_view subject, size_t start = 0) const;
    // Every match that does not overlap the one before, from left to right.
    std::vector<RegexMatch> SearchAll(std::string_view subject) const;
    // Whether the first match found from the start covers the whole subject (a first match that is
    // shorter does not count, even when a longer one exists; use ^...$ with Search for that).
    bool FirstMatchIsWhole(std::string_view subject) const;
    // The subject with the first or every match replaced; the replacement may name groups as $1,
    // ${2} or ${name}, and $$ is a dollar sign. A bad replacement throws RegexError.
    std::string Replace(std::string_view subject, std::string_view replacement, bool all = true) const;

private:
    struct Code;
    std::unique_ptr<Code> m_code;
};

} // namespace quarnel
