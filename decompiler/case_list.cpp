/*
 * Keeps switch labels as a queue: new ones join at the back, and reading and removal happen at the
 * front, while SetLastText rewrites the newest.
 */
#include "decompiler/case_list.h"

namespace scriptlens {

void CCaseList::Append(uint32_t position, int32_t branch, std::string_view text) {
    m_cases.push_back({position, branch, std::string(text)});
}

// On an empty list this returns false and leaves out untouched, as PeekFront does with its
// arguments.
bool CCaseList::PopFrontText(std::string& out) {
    if (m_cases.empty())
        return false;
    out = std::move(m_cases.front().text);
    m_cases.pop_front();
    return true;
}

bool CCaseList::PeekFront(uint32_t& position, int32_t& branch) const {
    if (m_cases.empty())
        return false;
    position = m_cases.front().position;
    branch = m_cases.front().branch;
    return true;
}

void CCaseList::SetLastText(std::string_view text) {
    if (!m_cases.empty())
        m_cases.back().text = text;
}

void CCaseList::Assign(const CCaseList& other) {
    if (!other.m_cases.empty())
        m_cases = other.m_cases;
}

} // namespace scriptlens
