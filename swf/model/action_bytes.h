#pragma once

#include <cstdint>
#include <vector>

namespace SWFMovieData {

// Compiled action bytes that a record carries: its own copy (what the builder hands over), or a view
// into a tag body that outlives the record (what the reader finds).
class ActionBytes {
public:
    void Assign(const uint8_t* data, uint32_t length) {
        m_owned.assign(data, data + (data ? length : 0));
        m_isOwned = true;
        m_view = nullptr;
    }
    void Assign(std::vector<uint8_t> bytes) {
        m_owned = std::move(bytes);
        m_isOwned = true;
        m_view = nullptr;
    }
    void Refer(const uint8_t* data, uint32_t length) {
        m_owned.clear();
        m_isOwned = false;
        m_view = data;
        m_viewLength = data ? length : 0;
    }
    void Clear() { Refer(nullptr, 0); }

    const uint8_t* Data() const { return m_isOwned ? m_owned.data() : m_view; }
    uint32_t Length() const { return m_isOwned ? uint32_t(m_owned.size()) : m_viewLength; }
    bool Empty() const { return Length() == 0; }

private:
    std::vector<uint8_t> m_owned;
    bool m_isOwned = false;
    const uint8_t* m_view = nullptr;
    uint32_t m_viewLength = 0;
};

} // namespace SWFMovieData
