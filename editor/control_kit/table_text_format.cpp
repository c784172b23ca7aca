/*
 * Turns a format and its arguments into text in a single pass. FormatTableText copies plain
 * characters and, for each placeholder it knows, takes the next argument and asks it for the form
 * needed: Integer, Real or Text. Those three convert between kinds, so a mismatch still gives a
 * defined result.
 */
#include "editor/control_kit/table_text_format.h"

#include "platform/numbers.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

long long FormatArg::Integer() const {
    switch (m_kind) {
    case Kind::Integer:
        return m_integer;
    case Kind::Real:
        // Truncated like a C cast, but saturating where the cast would be undefined.
        if (std::isnan(m_real))
            return 0;
        // The limit lies just under 2^63 (about 9.223e18), so no value that reaches the cast below
        // can overflow it.
        if (m_real >= 9.2e18)
            return INT64_MAX;
        if (m_real <= -9.2e18)
            return INT64_MIN;
        return static_cast<long long>(m_real);
    case Kind::Text:
        break;
    }
    return quarnel::LeadingInteger(m_text);
}

double FormatArg::Real() const {
    switch (m_kind) {
    case Kind::Integer:
        return static_cast<double>(m_integer);
    case Kind::Real:
        return m_real;
    case Kind::Text:
        break;
    }
    return quarnel::LeadingDouble(m_text);
}

// Returns a string of its own, since m_text is only a view of the caller's characters.
std::string FormatArg::Text() const {
    switch (m_kind) {
    case Kind::Integer:
        return std::to_string(m_integer);
    case Kind::Real:
        return quarnel::FormatFixed(m_real, 6);
    case Kind::Text:
        break;
    }
    return std::string(m_text);
}

std::string FormatTableText(std::string_view format, std::initializer_list<FormatArg> args) {
    std::string out;
    auto next = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // A percent sign as the last character has nothing after it to read, so it is copied as it
        // is.
        if (c != '%' || i + 1 == format.size()) {
            out += c;
            continue;
        }
        size_t j = i + 1;
        if (format[j] == '%') {
            out += '%';
            i = j;
            continue;
        }
        int precision = -1;
        if (format[j] == '.') {
            precision = 0;
            // The bound stops the number before it can overflow: 99 may still grow to 999, but
            // after 100 or more no further digit is read.
            for (++j; j < format.size() && format[j] >= '0' && format[j] <= '9' && precision < 100; ++j)
                precision = precision * 10 + (format[j] - '0');
        }
        if (j == format.size()) {
            out.append(format.substr(i));
            break;
        }
        const char conversion = format[j];
        if (std::string_view("diuxXsf").find(conversion) == std::string_view::npos) {
            // No argument is used up here: "%5d" gives "%5", then a plain "d", and the next
            // placeholder gets the argument.
            out.append(format.substr(i, j - i + 1)); // not a placeholder of ours: kept as written
            i = j;
            continue;
        }
        i = j;
        // The index is already past the placeholder, so a missing argument leaves no trace in the
        // output.
        if (next == args.end())
            continue;
        const FormatArg& arg = *next++;
        const bool textGiven = arg.GetKind() == FormatArg::Kind::Text;
        char buf[64];
        switch (conversion) {
        case 's':
            out += arg.Text();
            break;
        case 'f':
            out += textGiven ? arg.Text() : quarnel::FormatFixed(arg.Real(), precision < 0 ? 6 : precision);
            break;
        case 'u':
            if (textGiven) {
                out += arg.Text();
            } else {
                // Widened to 64 bits, so -1 is written as 18446744073709551615; its 20 digits fit
                // the buffer easily.
                std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(arg.Integer()));
                out += buf;
            }
            break;
        case 'x':
        case 'X':
            if (textGiven) {
                out += arg.Text();
            } else {
                std::snprintf(buf, sizeof buf, conversion == 'x' ? "%llx" : "%llX",
                              static_cast<unsigned long long>(arg.Integer()));
                out += buf;
            }
            break;
        default: // d, i
            out += textGiven ? arg.Text() : std::to_string(arg.Integer());
            break;
        }
    }
    return out;
}
