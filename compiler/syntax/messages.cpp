/*
 * Builds a message in one pass over its format, putting an argument at each of the first three %s.
 */
#include "compiler/syntax/messages.h"

namespace scriptloom::msg {

std::string Format(const char* format, std::string_view a, std::string_view b, std::string_view c) {
    std::string out;
    std::string_view args[3] = {a, b, c};
    int used = 0;
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            // A fourth %s is dropped without any text.
            if (used < 3)
                out.append(args[used++]);
            ++p;
        } else {
            out.push_back(*p);
        }
    }
    return out;
}

} // namespace scriptloom::msg
