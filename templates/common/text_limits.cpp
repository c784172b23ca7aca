/*
 * Trims, measures and looks up typed texts without changing the caller's string.
 */
#include "templates/common/text_limits.h"

#include "platform/text.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

std::string TrimBlanks(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

// Continuation bytes add nothing: "a€" is four bytes and counts 1 + 2 + 0 + 0 = 3.
size_t CodePageLength(std::string_view utf8) {
    size_t length = 0;
    for (size_t k = 0; k < utf8.size(); ++k) {
        const auto c = static_cast<unsigned char>(utf8[k]);
        if (c < 0x80)
            ++length;
        else if ((c & 0xC0) != 0x80)
            length += 2; // the lead byte of a character beyond ASCII
    }
    return length;
}

int FindPrefixEntry(const std::vector<std::string>& entries, std::string_view text) {
    const std::string prefix = quarnel::FoldCase(text);
    const size_t n = entries.size();
    // With three entries the order is 1, 2, 0; a single entry gives 1 % 1 = 0, and an empty list
    // skips the loop, so the modulo never divides by zero.
    for (size_t step = 1; step <= n; ++step) {
        const size_t k = step % n;
        if (quarnel::FoldCase(entries[k]).compare(0, prefix.size(), prefix) == 0)
            return int(k);
    }
    return -1;
}
