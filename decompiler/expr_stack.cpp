/*
 * Keeps expression texts on a stack, each with a register number or a precedence, the newest at
 * the back. Reads and removals on an empty stack return false and leave the caller's variables
 * untouched, so callers can tell a missing operand from an empty text.
 */
#include "decompiler/expr_stack.h"

namespace scriptlens {

bool CExprStack::PushRegister(std::string_view text, int32_t reg) {
    m_entries.push_back({std::string(text), reg});
    return true;
}

bool CExprStack::PushExpr(std::string_view text, int8_t precedence) {
    // The -1 stands where PushRegister stores a register number.
    m_entries.push_back({std::string(text), -1, precedence});
    return true;
}

bool CExprStack::PopExpr(std::string& out, int8_t& precedence) {
    if (m_entries.empty())
        return false;
    precedence = m_entries.back().prec;
    out = std::move(m_entries.back().text);
    m_entries.pop_back();
    return true;
}

bool CExprStack::Pop(std::string& out) {
    if (m_entries.empty())
        return false;
    out = std::move(m_entries.back().text);
    m_entries.pop_back();
    return true;
}

bool CExprStack::Drop() {
    if (m_entries.empty())
        return false;
    m_entries.pop_back();
    return true;
}

bool CExprStack::Peek(std::string& out) const {
    if (m_entries.empty())
        return false;
    out = m_entries.back().text;
    return true;
}

// Lists marked entries from the bottom up and clears their marks, so each mark is reported once;
// the entries themselves stay on the stack.
std::vector<CExprStack::Marked> CExprStack::TakeMarked() {
    std::vector<Marked> marked;
    for (auto& e : m_entries)
        if (e.mark != kNoMark) {
            marked.push_back({e.mark, e.indent, e.text});
            e.mark = kNoMark;
        }
    return marked;
}

bool CExprStack::Clear() {
    m_entries.clear();
    return true;
}

// Appends to what is already here, and no register number is carried over. With a placeholder only
// the number of entries is kept, each with the placeholder as its text.
void CExprStack::CopyFrom(const CExprStack& other, const char* placeholder) {
    const std::vector<Entry> source = other.m_entries; // other may be this stack
    for (const auto& entry : source) {
        if (placeholder)
            m_entries.push_back({placeholder, -1, kPrimaryPrecedence});
        else
            m_entries.push_back({entry.text, -1, entry.prec});
    }
}

} // namespace scriptlens
