#pragma once

#include <cstdint>
#include <string>

namespace scriptlens {

// The literal text of a pushed number (double, or float widened to double), in the C locale whatever the
// process locale: the shortest decimal text that reads back as the same double, so that a decompiled
// movie compiles back to the same values. Plain notation for exponents from -6 to 20 ("0.1", "2",
// "16384", "-0.001"), otherwise one digit, the other digits after a point and an exponent ("1e+21",
// "4.9e-324"). The infinities become "Number.POSITIVE_INFINITY" and "Number.NEGATIVE_INFINITY",
// not-a-number "NaN".
std::string NumberText(double value);

// Decimal text of a signed 32-bit value, as "%d" writes it.
std::string IntToText(int64_t value);

} // namespace scriptlens
