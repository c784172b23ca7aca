/*
 * Prepares script text from templates and user values. The two functions are independent: filling
 * inserts strings unchanged, so a text bound for a quoted literal must be escaped before it is
 * passed in.
 */
#include "templates/common/action_text.h"

std::optional<std::string> FormatActionText(std::string_view text, const std::vector<ActionValue>& values) {
    std::string out;
    size_t next = 0;
    for (size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        const char kind = k + 1 < text.size() ? text[k + 1] : '\0';
        // A "%" at the very end sees '\0' and is copied; in "%%d" the first "%" is copied and the
        // "%d" is filled.
        if (c != '%' || (kind != 'd' && kind != 's' && kind != 'f')) {
            out += c;
            continue;
        }
        if (next >= values.size())
            return std::nullopt;
        const ActionValue& value = values[next++];
        if (kind == 'd' && std::holds_alternative<int>(value))
            out += std::to_string(std::get<int>(value));
        else if (kind == 's' && std::holds_alternative<std::string>(value))
            out += std::get<std::string>(value);
        else
            return std::nullopt;
        // Steps over the kind letter. Inserted values are not scanned again, so a "%d" inside a
        // user's text stays.
        ++k;
    }
    if (next != values.size())
        return std::nullopt;
    return out;
}

std::string EscapeStringLiteral(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out;
}
