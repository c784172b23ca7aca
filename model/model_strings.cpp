/*
 * Writes numbers into text patterns. The two-number form runs the one-number form twice, so the
 * second number fills the placeholder the first one left.
 */
#include "model/model_strings.h"

#include "platform/numbers.h"

namespace ModelStrings {

std::string FormatPattern(std::string_view pattern, int64_t number) {
    std::string out(pattern);
    auto at = out.find("%d");
    if (at != std::string::npos)
        out.replace(at, 2, quarnel::FormatNumber(static_cast<double>(number)));
    return out;
}

std::string FormatPattern(std::string_view pattern, int64_t first, int64_t second) {
    return FormatPattern(FormatPattern(pattern, first), second);
}

} // namespace ModelStrings
