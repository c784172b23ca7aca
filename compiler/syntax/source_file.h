#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scriptloom {

// Reads a script file as bytes (UTF-8). False when the file cannot be read.
bool ReadScriptFile(const std::string& path, std::string& text);

// The text without a leading UTF-8 byte-order mark.
std::string_view WithoutByteOrderMark(std::string_view text);

// The lines of a text, for quoting the source line of a message. LF, CRLF and a lone CR end a line, as
// for the lexer.
class LineIndex {
public:
    explicit LineIndex(std::string_view text);
    // The 1-based line without its line end; empty past the end.
    std::string_view Line(int line) const;
    int Count() const { return static_cast<int>(m_starts.size()); }

private:
    std::string_view m_text;
    std::vector<size_t> m_starts;
};

} // namespace scriptloom
