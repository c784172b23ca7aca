#pragma once

#include <string_view>

// The panel controls' own texts by string id (their module of the string table, editor/library/string_table.h).
namespace ControlStrings {

inline constexpr int kTips = 153;
inline constexpr int kIntegerRange = 1009; // "%d" the minimum, "%d" the maximum
inline constexpr int kDecimalRange = 1110; // "%s" the minimum, "%s" the maximum

// The text of a string id above; empty for an id the controls do not hold.
std::string_view Text(int id);

} // namespace ControlStrings
