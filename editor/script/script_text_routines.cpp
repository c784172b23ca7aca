/*
 * Text routines for editing ActionScript: finding comments, stripping their markers, and cutting
 * out words, selections and trimmed text. Both comment finders step over quoted runs and over the
 * other kind of comment, so a marker inside either does not count. RemoveCommentMarkers calls both
 * on the remaining text and unwraps whichever comment comes first, until none is left. Offsets and
 * columns count bytes.
 */
#include "editor/script/script_text_routines.h"

#include <cctype>

namespace {

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

// The offset after the quoted run that starts at i (a backslash escapes the next character); the end of
// the text when the run is not closed.
size_t SkipQuoted(std::string_view text, size_t i) {
    const char quote = text[i];
    // A line break does not end the run, so an unclosed quote hides every comment after it.
    for (++i; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == quote)
            return i + 1;
    }
    return text.size();
}

// Near the end substr returns fewer characters and the comparison fails; i must not be past the
// end, or substr throws.
bool At(std::string_view text, size_t i, std::string_view what) {
    return text.substr(i, what.size()) == what;
}

} // namespace

bool ContainsChar(std::string_view text, char c) {
    return text.find(c) != std::string_view::npos;
}

bool HasOperatorChar(std::string_view text) {
    return text.find_first_of("!\"&'()*+,-/:;<=>?^|~") != std::string_view::npos;
}

// The outputs are written only on success. lineEnd is the offset of the line feed itself, or -1
// when the comment is on the last line.
bool FindLineComment(std::string_view text, int& start, int* lineEnd) {
    size_t i = 0;
    while (i < text.size()) {
        if (IsQuote(text[i])) {
            i = SkipQuoted(text, i);
        } else if (At(text, i, "/*")) {
            const size_t close = text.find("*/", i + 2);
            if (close == std::string_view::npos)
                return false;
            i = close + 2;
        } else if (At(text, i, "//")) {
            start = static_cast<int>(i);
            if (lineEnd) {
                const size_t lf = text.find('\n', i);
                *lineEnd = lf == std::string_view::npos ? -1 : static_cast<int>(lf);
            }
            return true;
        } else {
            ++i;
        }
    }
    return false;
}

bool FindBlockComment(std::string_view text, int& start, int& end) {
    start = end = -1;
    size_t i = 0;
    while (i < text.size()) {
        if (IsQuote(text[i])) {
            i = SkipQuoted(text, i);
        } else if (At(text, i, "//")) {
            const size_t lf = text.find('\n', i);
            if (lf == std::string_view::npos)
                return false;
            i = lf + 1;
        } else if (At(text, i, "/*")) {
            const size_t close = text.find("*/", i + 2);
            if (close == std::string_view::npos)
                return false;
            start = static_cast<int>(i);
            end = static_cast<int>(close);
            return true;
        } else {
            ++i;
        }
    }
    return false;
}

int RemoveCommentMarkers(std::string& text) {
    int opened = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        // Taken anew on each pass because the erasures below change the string; the offsets found
        // are relative to pos.
        const std::string_view rest = std::string_view(text).substr(pos);
        int line = -1, lineEnd = -1, block = -1, blockEnd = -1;
        const bool hasLine = FindLineComment(rest, line, &lineEnd);
        const bool hasBlock = FindBlockComment(rest, block, blockEnd);
        if (!hasLine && !hasBlock)
            break;
        ++opened;
        if (hasBlock && (!hasLine || block < line)) {
            text.erase(pos + blockEnd, 2);
            text.erase(pos + block, 2);
            pos += blockEnd - 2;
        } else {
            text.erase(pos + line, 2);
            if (lineEnd < 0)
                break;
            // Two characters less for the erased marker, one more to pass the line feed: "//ab\nc"
            // has lineEnd 4 and continues at 3, the "c".
            pos += lineEnd - 2 + 1;
        }
    }
    return opened;
}

const std::string& AutoCompleteCloseTags() {
    static const std::string tags = [] {
        std::string list;
        // The tilde separates the entries, giving "0~1~2" and so on, and so cannot be one itself.
        for (char c : std::string_view("0123456789`!@#$%^&*()-+={}[]\\|:;'\"<>,.?/")) {
            if (!list.empty())
                list += '~';
            list += c;
        }
        return list;
    }();
    return tags;
}

// Takes the letters and digits just before the column, which is clamped to the line: "foo.bar" at
// column 6 gives "ba".
std::string WordBeforeColumn(std::string_view line, int column) {
    size_t end = column < 0 ? 0 : std::min(static_cast<size_t>(column), line.size());
    size_t begin = end;
    // The cast is needed because isalnum is undefined for negative char values, such as UTF-8
    // bytes where char is signed.
    while (begin > 0 && std::isalnum(static_cast<unsigned char>(line[begin - 1])))
        --begin;
    return std::string(line.substr(begin, end - begin));
}

std::string FindTextFromSelection(std::string_view selection) {
    // Without a line break find_first_of returns npos, and substr then takes the whole selection.
    const std::string_view first = selection.substr(0, selection.find_first_of("\r\n"));
    std::string out;
    for (char c : first) {
        if (c == '\t')
            out += "    ";
        else
            out += c;
    }
    return out;
}

std::string TrimScriptText(std::string_view text) {
    const char* blanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    // A character that is not blank exists at this point, so this search cannot fail.
    const size_t last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}
