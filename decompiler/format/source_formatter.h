#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scriptlens {

// Re-lays out ActionScript source token by token: an opening brace on a line of its own, single spaces
// between tokens (with fixed exceptions), comments kept, tab indentation and CR LF line ends. It does not
// parse the language; braces, semicolons, parentheses and a few keywords drive it.
//
// The whitespace that followed the last token is appended to the first text an object formats only:
// the decompiler formats each block with a fresh object, the editor keeps one for its lifetime.
class CSourceFormatter {
public:
    std::string FormatScript(std::string_view text);

    // Cuts the text (up to a NUL, if any) into tokens; `trailing` receives the whitespace met since the
    // last character that cleared it.
    static void TokenizeScript(std::string_view text, std::vector<std::string>& tokens, std::string& trailing);

    bool TailAppended() const { return m_bTailAppended; }

private:
    bool m_bTailAppended = false;
};

} // namespace scriptlens
