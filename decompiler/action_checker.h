#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scriptlens {

// Collects findings about malformed action records, in the order found. Nothing stops decompilation on a
// finding and the library returns none of them; tests and tools read them.
class CActionChecker {
public:
    // Checks the length field of one long record; `position` is the reader offset just after the field.
    void ValidateActionLength(uint8_t code, uint32_t length, uint32_t position);
    // `format` holds one %d (the value) and then one %s (the action's name).
    void Report(const char* format, int32_t value, uint8_t code);

    const std::vector<std::string>& Messages() const { return m_messages; }

private:
    std::vector<std::string> m_messages;
};

} // namespace scriptlens
