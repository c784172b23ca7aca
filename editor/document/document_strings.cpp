/*
 * Fills numbers and text into message patterns by plain search for the markers, with no printf
 * formatting; both format functions go through ReplaceEach.
 */
#include "editor/document/document_strings.h"

namespace DocumentStrings {

namespace {

std::string ReplaceEach(std::string_view pattern, std::string_view marker, const std::string* values, size_t count) {
    std::string out;
    size_t k = 0;
    size_t from = 0;
    // The search resumes behind the marker, so inserted text is not scanned again. Surplus markers
    // stay as they are and surplus values are dropped: "%d.%d" with 2, 0 and 1 gives "2.0".
    for (size_t at; k < count && (at = pattern.find(marker, from)) != std::string_view::npos; ++k) {
        out.append(pattern.substr(from, at - from));
        out.append(values[k]);
        from = at + marker.size();
    }
    out.append(pattern.substr(from));
    return out;
}

} // namespace

std::string FormatVersion(std::string_view pattern, int major, int minor, int build) {
    const std::string values[] = {std::to_string(major), std::to_string(minor), std::to_string(build)};
    return ReplaceEach(pattern, "%d", values, 3);
}

std::string FormatText(std::string_view pattern, std::string_view text) {
    const std::string value(text);
    return ReplaceEach(pattern, "%s", &value, 1);
}

std::string WithReason(std::string_view report, std::string_view reason) {
    std::string out(report);
    if (!reason.empty()) {
        out += '\n';
        out.append(reason);
    }
    return out;
}

} // namespace DocumentStrings
