#pragma once

#include <cstdint>
#include <string>

namespace scriptlens {

// The literal text of a pushed number, in the C locale whatever the process locale (rules elsewhere in
// the decompiler match exact number texts such as "4.294967e+009").
//
// With d significant digits (7 for floats, 20 for doubles) and e the decimal exponent after rounding:
// fixed notation when -1 <= e <= d - 1, else one digit, the point, the other digits, "e", the sign and at
// least three exponent digits. Trailing zeros after the point go, the point stays: 2 -> "2.",
// 0.5 -> "0.5", 0.05 -> "5.e-002". Then "0." becomes "0", the infinities become
// "Number.POSITIVE_INFINITY" and "Number.NEGATIVE_INFINITY", and not-a-number becomes "NaN".
std::string FormatActionNumber(double value, int significantDigits);

// Decimal text of a signed 32-bit value, as "%d" writes it.
std::string IntToText(int64_t value);

} // namespace scriptlens
