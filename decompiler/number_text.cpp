#include "decompiler/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace scriptlens {

std::string FormatActionNumber(double value, int significantDigits) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Number.POSITIVE_INFINITY" : "Number.NEGATIVE_INFINITY";
    const int d = significantDigits < 1 ? 1 : (significantDigits > 40 ? 40 : significantDigits);

    // to_chars rounds correctly and knows no locale: "-d.ddddde+XX".
    char sci[64];
    const auto res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, d - 1);
    const std::string_view s(sci, static_cast<size_t>(res.ptr - sci));
    const size_t ePos = s.find('e');
    const bool negative = s.front() == '-';
    std::string digits;
    for (char c : s.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0)))
        if (c != '.')
            digits += c;
    const int exponent = std::atoi(std::string(s.substr(ePos + 1)).c_str());

    std::string text = negative ? "-" : "";
    std::string fraction;
    if (exponent >= -1 && exponent <= d - 1) {
        if (exponent == -1) {
            text += '0';
            fraction = digits;
        } else {
            text.append(digits, 0, static_cast<size_t>(exponent) + 1);
            fraction = digits.substr(static_cast<size_t>(exponent) + 1);
        }
    } else {
        text += digits[0];
        fraction = digits.substr(1);
    }
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    text += '.';
    text += fraction;
    if (exponent < -1 || exponent > d - 1) {
        std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
        while (e.size() < 3)
            e.insert(e.begin(), '0');
        text += exponent < 0 ? "e-" : "e+";
        text += e;
    }
    if (text == "0.")
        return "0";
    return text;
}

std::string IntToText(int64_t value) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

} // namespace scriptlens
