/*
 * Finds a text by searching a small constant table from the top; the returned views point at
 * string literals, so they stay valid throughout.
 */
#include "editor/control_kit/control_strings.h"

#include <utility>

namespace ControlStrings {

std::string_view Text(int id) {
    static constexpr std::pair<int, std::string_view> kTable[] = {
        {kTips, "Tips"},
        {kIntegerRange, "Please enter a number between %d and %d."},
        {kDecimalRange, "Please enter a number between %s and %s."},
    };
    for (const auto& [key, text] : kTable)
        if (key == id)
            return text;
    return {};
}

} // namespace ControlStrings
