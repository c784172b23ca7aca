/*
 * Keeps open blocks on a stack, so the innermost block is closed first; IsDue looks at the top
 * entry only.
 */
#include "decompiler/closer_stack.h"

namespace scriptlens {

void CCloserStack::Push(uint32_t position, int32_t offset, std::string_view text) {
    m_closers.push_back({position, offset, std::string(text.substr(0, 31))});
}

bool CCloserStack::Pop() {
    if (m_closers.empty())
        return false;
    m_closers.pop_back();
    return true;
}

bool CCloserStack::PopText(std::string& out) {
    if (m_closers.empty())
        return false;
    out = std::move(m_closers.back().text);
    m_closers.pop_back();
    return true;
}

bool CCloserStack::PeekTop(uint32_t& position, int32_t& offset) const {
    if (m_closers.empty())
        return false;
    position = m_closers.back().position;
    offset = m_closers.back().offset;
    return true;
}

bool CCloserStack::IsDue(uint32_t runningPosition) const {
    if (m_closers.empty())
        return false;
    const auto& top = m_closers.back();
    // Signed 64-bit arithmetic keeps a running position before the opening negative instead of
    // wrapping. A block opened at 100 with offset 20 is due from 120 on.
    return static_cast<int64_t>(runningPosition) - static_cast<int64_t>(top.position) >= top.offset;
}

} // namespace scriptlens
