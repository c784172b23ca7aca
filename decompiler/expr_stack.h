#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scriptlens {

// The AVM1 value stack simulated with text: each entry is the ActionScript source of one value, the
// register tag its push gave it (-1 for anything but a pushed register) and the precedence of its top
// operator (expr_text.h; names, literals and calls are primary). A decompiler pass holds two: the value
// texts and, in step with them, the kind text of the action that produced each value.
class CExprStack {
public:
    static constexpr int8_t kPrimaryPrecedence = 15;

    bool Push(std::string_view text) { return PushRegister(text, -1); }
    bool PushRegister(std::string_view text, int32_t reg);
    bool PushExpr(std::string_view text, int8_t precedence);
    // The same, taking the text over.
    void PushOwned(std::string&& text, int8_t precedence, int32_t reg = -1) {
        m_entries.push_back({std::move(text), reg, precedence});
    }
    // False (and `out` untouched) when empty.
    bool Pop(std::string& out);
    bool PopExpr(std::string& out, int8_t& precedence);
    // kPrimaryPrecedence when empty.
    int8_t TopPrecedence() const { return m_entries.empty() ? kPrimaryPrecedence : m_entries.back().prec; }
    bool Drop();
    bool Peek(std::string& out) const;
    bool PeekExpr(std::string& out, int8_t& precedence) const {
        if (m_entries.empty())
            return false;
        out = m_entries.back().text;
        precedence = m_entries.back().prec;
        return true;
    }
    // The bytes of all texts, what a copy of the stack costs.
    uint64_t TextBytes() const {
        uint64_t n = 0;
        for (const auto& e : m_entries)
            n += e.text.size();
        return n;
    }
    bool IsEmpty() const { return m_entries.empty(); }
    uint32_t Count() const { return static_cast<uint32_t>(m_entries.size()); }
    // -1 when empty.
    int32_t TopRegister() const { return m_entries.empty() ? -1 : m_entries.back().reg; }
    bool Clear();
    // Pushes copies of other's texts in the same order (other's top becomes this stack's top), with -1 tags
    // (precedences are kept). With `placeholder`, each copy is that text instead.
    void CopyFrom(const CExprStack& other, const char* placeholder = nullptr);

    // Marks: where the owner would write the top value as a statement of its own, should nothing take it
    // (a call left on the stack), and at which indentation. Copies carry none.
    void MarkTop(uint32_t at, int32_t indent) {
        if (!m_entries.empty()) {
            m_entries.back().mark = at;
            m_entries.back().indent = indent;
        }
    }
    void UnmarkTop() {
        if (!m_entries.empty())
            m_entries.back().mark = kNoMark;
    }
    struct Marked {
        uint32_t at;
        int32_t indent;
        std::string text;
    };
    // The marked values still on the stack, bottom first; their marks are cleared.
    std::vector<Marked> TakeMarked();

private:
    static constexpr uint32_t kNoMark = UINT32_MAX;
    struct Entry {
        std::string text;
        int32_t reg;
        int8_t prec = kPrimaryPrecedence;
        uint32_t mark = kNoMark;
        int32_t indent = 0;
    };
    std::vector<Entry> m_entries; // bottom first
};

// The origin stack beside the expression stack: the kind text of the action that produced each value.
// Kind texts are static texts (literals, or ActionResultKind), so that an entry is only a view.
class CKindStack {
public:
    void Push(std::string_view kind) { m_kinds.push_back(kind); }
    bool Drop() {
        if (m_kinds.empty())
            return false;
        m_kinds.pop_back();
        return true;
    }
    // The top kind; empty when the stack is empty.
    std::string_view Top() const { return m_kinds.empty() ? std::string_view() : m_kinds.back(); }
    bool IsEmpty() const { return m_kinds.empty(); }
    uint32_t Count() const { return static_cast<uint32_t>(m_kinds.size()); }
    void Clear() { m_kinds.clear(); }
    void CopyFrom(const CKindStack& other) {
        const std::vector<std::string_view> source = other.m_kinds;
        m_kinds.insert(m_kinds.end(), source.begin(), source.end());
    }

private:
    std::vector<std::string_view> m_kinds; // bottom first
};

} // namespace scriptlens
