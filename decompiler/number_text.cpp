/*
 * Writes numbers as text through std::to_chars, which ignores the locale. NumberText settles the
 * values without digits first, splits the shortest scientific form into sign, digits and exponent,
 * then lays these out in plain or exponent notation. IntToText needs no such layout.
 */
#include "decompiler/number_text.h"

#include <charconv>
#include <cmath>

namespace scriptlens {

std::string NumberText(double value) {
    // Not-a-number and the infinities have no exponent for the split below to find.
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Number.POSITIVE_INFINITY" : "Number.NEGATIVE_INFINITY";

    // to_chars without a precision gives the shortest digits that read back exactly: "-d.ddde+XX".
    char sci[64];
    const auto res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
    const std::string_view s(sci, static_cast<size_t>(res.ptr - sci));
    const size_t ePos = s.find('e');
    const bool negative = s.front() == '-';
    std::string digits;
    for (char c : s.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0)))
        if (c != '.')
            digits += c;
    int exponent = 0;
    // from_chars accepts a minus but no plus, so only "+" is skipped.
    std::from_chars(s.data() + ePos + (s[ePos + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);

    std::string text = negative ? "-" : "";
    const int n = static_cast<int>(digits.size());
    if (exponent >= -6 && exponent < 21) {
        if (exponent < 0) {
            text += "0.";
            // 0.001 has digits "1" and exponent -3, so two zeros follow the point.
            text.append(static_cast<size_t>(-exponent - 1), '0');
            text += digits;
        } else if (exponent + 1 >= n) {
            text += digits;
            text.append(static_cast<size_t>(exponent + 1 - n), '0');
        } else {
            // 12.5 has digits "125" and exponent 1: two digits, the point, then "5".
            text.append(digits, 0, static_cast<size_t>(exponent) + 1);
            text += '.';
            text.append(digits, static_cast<size_t>(exponent) + 1, std::string::npos);
        }
        return text;
    }
    text += digits[0];
    if (n > 1) {
        text += '.';
        text.append(digits, 1, std::string::npos);
    }
    text += exponent < 0 ? "e-" : "e+";
    text += std::to_string(exponent < 0 ? -exponent : exponent);
    return text;
}

std::string IntToText(int64_t value) {
    // The longest int64_t takes 20 characters, so the conversion always fits.
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

} // namespace scriptlens
