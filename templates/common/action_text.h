#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The scripts the template builders put into movies are filled from user texts and template files.

// Fills the %d, %s and %f placeholders of an action text with the values, in order; any other "%" stays.
// Empty when the text's placeholders are not exactly the values' kinds in number and order.
using ActionValue = std::variant<int, std::string>;
std::optional<std::string> FormatActionText(std::string_view text, const std::vector<ActionValue>& values);

// A text as the body of an ActionScript string literal ("\\" and the double quote escaped).
std::string EscapeStringLiteral(std::string_view text);
