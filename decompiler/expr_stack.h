#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scriptlens {

// The AVM1 value stack simulated with text: each entry is the ActionScript source of one value and the
// register tag its push gave it (-1 for anything but a pushed register). A decompiler pass holds two: the
// value texts and, in step with them, the kind text of the action that produced each value.
class CExprStack {
public:
    bool Push(std::string_view text) { return PushRegister(text, -1); }
    bool PushRegister(std::string_view text, int32_t reg);
    // False (and `out` untouched) when empty.
    bool Pop(std::string& out);
    bool Drop();
    bool Peek(std::string& out) const;
    bool IsEmpty() const { return m_entries.empty(); }
    uint32_t Count() const { return static_cast<uint32_t>(m_entries.size()); }
    // -1 when empty.
    int32_t TopRegister() const { return m_entries.empty() ? -1 : m_entries.back().reg; }
    bool Clear();
    // Pushes copies of other's texts in the same order (other's top becomes this stack's top), with -1 tags.
    void CopyFrom(const CExprStack& other);

private:
    struct Entry {
        std::string text;
        int32_t reg;
    };
    std::vector<Entry> m_entries; // bottom first
};

} // namespace scriptlens
