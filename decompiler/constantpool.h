#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scriptlens {

// An ordered list of texts, each with a numeric key, an integer value and a one-byte flag: the strings of
// an ActionConstantPool (looked up by index + 1), the names held in registers (by register number), and
// sets of names (declared variables, class members). Keys need not be unique nor ordered; every lookup
// answers from the first matching entry. Texts compare exactly.
class CConstantPool {
public:
    struct Entry {
        uint32_t m_nindex = 0;
        int32_t m_nvalue = -1;
        uint8_t m_bflag = 0;
        std::string m_strtext;
    };

    bool Clear();
    // Appends with key = count + 1 (the count grows first).
    bool Add(std::string_view text);
    bool AddEx(std::string_view text, int32_t value, uint8_t flag);
    bool AppendAt(uint32_t key, std::string_view text);
    bool AppendAtEx(uint32_t key, std::string_view text, int32_t value, uint8_t flag);
    // The first entry with the key takes the text; the entry is then appended as well, in every case.
    bool SetAt(uint32_t key, std::string_view text);
    bool SetAtEx(uint32_t key, std::string_view text, int32_t value, uint8_t flag);

    // `out` is left as it was when no entry has the key.
    bool GetString(uint32_t key, std::string& out) const;
    int32_t GetValue(uint32_t key) const;
    uint8_t GetFlag(std::string_view text) const;
    bool Contains(std::string_view text) const;
    bool IsEmpty() const { return m_entries.empty(); }

    // Clears this pool, then adds every entry of `other` in order with AddEx: the copies get the keys
    // 1, 2, 3 ... whatever their keys were. (Plain assignment keeps the keys.)
    bool CopyFrom(const CConstantPool& other);
    // Keeps the first entry of each text; the count drops by one per deleted entry, keys stay.
    void RemoveDuplicates();

    uint32_t Count() const { return m_ncount; }
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    const Entry* Find(uint32_t key) const;

    uint32_t m_ncount = 0;
    std::vector<Entry> m_entries;
    bool m_bSequential = true; // entry i has key i + 1, for every i
};

// Action code to name, for the listing and for diagnostics.
class CActionNameList {
public:
    // Copies the name (NUL-terminated, at most 31 characters) into `out`, which must hold 32 bytes; `out`
    // is left as it was for a code that is not in the table.
    bool GetName(uint32_t code, char* out) const;
    // The name, or an empty view for a code that is not in the table.
    std::string_view Name(uint32_t code) const;
};

} // namespace scriptlens
