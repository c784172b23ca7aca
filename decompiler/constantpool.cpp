/*
 * Stores texts with a key, a value and a flag, and looks action names up by code. Keys start at 1.
 * As long as they match the storage order, m_bSequential lets Find index directly; once a key
 * breaks the order, Find scans and returns the first match. Each method that adds or removes
 * entries must therefore keep that flag and m_ncount up to date.
 */
#include "decompiler/constantpool.h"

#include "decompiler/action_table.h"

#include <algorithm>
#include <cstring>

namespace scriptlens {

bool CConstantPool::Clear() {
    m_entries.clear();
    m_ncount = 0;
    m_bSequential = true;
    return true;
}

bool CConstantPool::Add(std::string_view text) {
    return AddEx(text, -1, 0);
}

bool CConstantPool::AddEx(std::string_view text, int32_t value, uint8_t flag) {
    // Counting first makes the first key 1 after Clear.
    ++m_ncount;
    m_entries.push_back({m_ncount, value, flag, std::string(text)});
    m_bSequential = m_bSequential && m_ncount == m_entries.size();
    return true;
}

bool CConstantPool::AppendAt(uint32_t key, std::string_view text) {
    return AppendAtEx(key, text, -1, 0);
}

bool CConstantPool::AppendAtEx(uint32_t key, std::string_view text, int32_t value, uint8_t flag) {
    m_entries.push_back({key, value, flag, std::string(text)});
    ++m_ncount;
    // The entry is already stored, so its expected key equals the new size. Once false, the flag
    // stays false through further additions.
    m_bSequential = m_bSequential && key == m_entries.size();
    return true;
}

bool CConstantPool::SetAt(uint32_t key, std::string_view text) {
    if (auto* entry = const_cast<Entry*>(Find(key)))
        entry->m_strtext = text;
    return AppendAt(key, text);
}

bool CConstantPool::SetAtEx(uint32_t key, std::string_view text, int32_t value, uint8_t flag) {
    if (auto* entry = const_cast<Entry*>(Find(key))) {
        entry->m_strtext = text;
        entry->m_nvalue = value;
        entry->m_bflag = flag;
    }
    return AppendAtEx(key, text, value, flag);
}

const CConstantPool::Entry* CConstantPool::Find(uint32_t key) const {
    // While every entry i holds key i + 1 (pools filled by Add), the key is the index.
    if (m_bSequential)
        return key >= 1 && key <= m_entries.size() ? &m_entries[key - 1] : nullptr;
    for (const auto& entry : m_entries)
        if (entry.m_nindex == key)
            return &entry;
    return nullptr;
}

// The result is true even for a missing key; out then keeps its old content.
bool CConstantPool::GetString(uint32_t key, std::string& out) const {
    if (const auto* entry = Find(key))
        out = entry->m_strtext;
    return true;
}

int32_t CConstantPool::GetValue(uint32_t key) const {
    const auto* entry = Find(key);
    // A missing key looks the same as an entry stored with the default value -1.
    return entry ? entry->m_nvalue : -1;
}

uint8_t CConstantPool::GetFlag(std::string_view text) const {
    for (const auto& entry : m_entries)
        if (entry.m_strtext == text)
            return entry.m_bflag;
    return 0;
}

bool CConstantPool::Contains(std::string_view text) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.m_strtext == text; });
}

bool CConstantPool::CopyFrom(const CConstantPool& other) {
    if (&other == this) {
        // Clear would empty the source as well, so a self-copy works from a temporary.
        const CConstantPool copy = other;
        return CopyFrom(copy);
    }
    Clear();
    // Keys are not carried over: entries with keys 5 and 9 become 1 and 2.
    for (const auto& entry : other.m_entries)
        AddEx(entry.m_strtext, entry.m_nvalue, entry.m_bflag);
    return true;
}

void CConstantPool::RemoveDuplicates() {
    std::vector<Entry> kept;
    kept.reserve(m_entries.size());
    for (auto& entry : m_entries) {
        // The first entry with a text wins and keeps its key. Texts a, a, b under keys 1, 2, 3
        // leave keys 1 and 3, so the flag has to be worked out again below.
        const bool seen =
            std::any_of(kept.begin(), kept.end(), [&](const Entry& k) { return k.m_strtext == entry.m_strtext; });
        if (seen)
            --m_ncount;
        else
            kept.push_back(std::move(entry));
    }
    m_entries = std::move(kept);
    m_bSequential = true;
    for (size_t i = 0; i < m_entries.size(); ++i)
        m_bSequential = m_bSequential && m_entries[i].m_nindex == i + 1;
}

bool CActionNameList::GetName(uint32_t code, char* out) const {
    const std::string_view name = Name(code);
    if (!name.empty()) {
        // The caller's array needs room for 32 bytes, terminator included. For an unknown code
        // nothing is written.
        const size_t n = std::min<size_t>(name.size(), 31);
        std::memcpy(out, name.data(), n);
        out[n] = '\0';
    }
    return true;
}

std::string_view CActionNameList::Name(uint32_t code) const {
    // Without the range check the cast would turn 0x104 into 0x04 and return that action's name.
    const char* name = code > 0xFF ? nullptr : ActionName(static_cast<uint8_t>(code));
    return name ? std::string_view(name) : std::string_view();
}

} // namespace scriptlens
