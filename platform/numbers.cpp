/*
 * Converts between numbers and text independently of the user's locale. The formatters and the
 * strict parsers rest on to_chars and from_chars, which ignore the locale; the parsers first drop
 * blanks and one plus sign, then demand that all the rest is consumed. The Leading functions go
 * through the C library instead and so accept trailing text.
 */
#include "platform/numbers.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace quarnel {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// from_chars takes no '+'; one is allowed, but not before another sign ("+-5").
std::string_view SkipPlus(std::string_view s) {
    if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+')
        s.remove_prefix(1);
    return s;
}

} // namespace

std::string FormatNumber(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // Negative zero also compares equal to 0, so it gives "0" where to_chars would write "-0".
    if (value == 0)
        return "0";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string FormatFixed(double value, int decimals) {
    if (!std::isfinite(value))
        return FormatNumber(value);
    // The largest double has 309 digits before the point, so with sign and point 89 decimals fit
    // for any value. When the text does not fit, to_chars reports an error and the shortest form
    // is returned.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals < 0 ? 0 : decimals);
    if (r.ec != std::errc())
        return FormatNumber(value);
    return std::string(buf, r.ptr);
}

std::optional<double> ParseDouble(std::string_view text) {
    std::string_view s = SkipPlus(Trim(text));
    if (s.empty())
        return std::nullopt;
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // "12px" stops at the 'p' and fails the pointer test; "1e999" fails with a range error.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        return std::nullopt;
    return v;
}

std::optional<long long> ParseInteger(std::string_view text) {
    std::string_view s = SkipPlus(Trim(text));
    if (s.empty())
        return std::nullopt;
    long long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        return std::nullopt;
    return v;
}

double LeadingDouble(std::string_view text) {
    // strtod itself, bound to the C locale: the same prefixes as atof (hex, "inf", overflow to infinity).
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    // The copy supplies the terminating NUL that a string_view need not have.
    const std::string s(text);
    return strtod_l(s.c_str(), nullptr, cLocale);
}

long long LeadingInteger(std::string_view text) {
    // Digits do not depend on the locale; out-of-range values saturate as strtoll does.
    const std::string s(text);
    return std::strtoll(s.c_str(), nullptr, 10);
}

} // namespace quarnel
