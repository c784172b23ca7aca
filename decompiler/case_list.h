#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace scriptlens {

// The case labels of a switch being rebuilt, first registered first. An entry holds the running position
// at which its test was registered, the branch offset from there to the case body, and the label text
// ("case 1:", "default:" or empty).
class CCaseList {
public:
    struct Case {
        uint32_t position;
        int32_t branch;
        std::string text;
        uint32_t Target() const { return static_cast<uint32_t>(static_cast<int64_t>(position) + branch); }
    };

    void Append(uint32_t position, int32_t branch, std::string_view text);
    bool PopFrontText(std::string& out);
    bool PeekFront(uint32_t& position, int32_t& branch) const;
    const Case& Front() const { return m_cases.front(); }
    bool IsEmpty() const { return m_cases.empty(); }
    uint32_t Count() const { return static_cast<uint32_t>(m_cases.size()); }
    // Copy of the last entry's text; empty when there is none.
    std::string LastText() const { return m_cases.empty() ? std::string() : m_cases.back().text; }
    void SetLastText(std::string_view text);
    // When other holds entries this list becomes a copy of them; an empty other changes nothing.
    void Assign(const CCaseList& other);
    void Clear() { m_cases.clear(); }
    const std::deque<Case>& Cases() const { return m_cases; }

private:
    std::deque<Case> m_cases;
};

} // namespace scriptlens
