#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scriptlens {

// Blocks whose closing text is written when the running position reaches their end, newest on top.
// A closer holds the running position at which its block opened, the distance from there to the block's
// end (the branch offset or body length), and its closing text (at most 31 characters).
class CCloserStack {
public:
    struct Closer {
        uint32_t position;
        int32_t offset;
        std::string text;
    };

    void Push(uint32_t position, int32_t offset, std::string_view text);
    bool Pop();
    bool PopText(std::string& out);
    bool PeekTop(uint32_t& position, int32_t& offset) const;
    bool IsEmpty() const { return m_closers.empty(); }
    uint32_t Count() const { return static_cast<uint32_t>(m_closers.size()); }
    // True when the top closer's block ends at or before `runningPosition`.
    bool IsDue(uint32_t runningPosition) const;

private:
    std::vector<Closer> m_closers; // oldest first
};

} // namespace scriptlens
