#pragma once

#include <optional>
#include <string>
#include <string_view>

// Numbers in scripts, XML and INI files are written and read in the C locale, whatever the user's locale.
namespace quarnel {

// Shortest text that reads back to the same double ("0.5", "12", "1e+21"); NaN and infinities as
// "NaN", "Infinity", "-Infinity".
std::string FormatNumber(double value);
// Fixed notation with the given number of decimals ("0.50").
std::string FormatFixed(double value, int decimals);

// The whole text must be a number (leading and trailing blanks allowed); otherwise nullopt.
std::optional<double> ParseDouble(std::string_view text);
std::optional<long long> ParseInteger(std::string_view text);

// Like the C library's atof/atoll in the C locale: the longest numeric prefix after blanks, 0 when there
// is none; too large values give an infinity or the largest integer.
double LeadingDouble(std::string_view text);
long long LeadingInteger(std::string_view text);

} // namespace quarnel
