#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace SWFMovieData {

// Compiled action bytes that a record carries: its own copy (what the builder hands over), or a view
// into a tag body that outlives the record (what the reader finds). A copy owns a copy of owned bytes
// and shares a view. Kept small: every placement and frame record holds one.
class ActionBytes {
public:
    ActionBytes() = default;
    ActionBytes(const ActionBytes& other) { *this = other; }
    ActionBytes& operator=(const ActionBytes& other) {
        if (this == &other)
            return *this;
        if (other.m_owned)
            Assign(other.m_data, other.m_length);
        else
            Refer(other.m_data, other.m_length);
        return *this;
    }
    ActionBytes(ActionBytes&&) noexcept = default;
    ActionBytes& operator=(ActionBytes&&) noexcept = default;

    void Assign(const uint8_t* data, uint32_t length) {
        if (!data)
            length = 0;
        std::unique_ptr<uint8_t[]> copy(length ? new uint8_t[length] : nullptr);
        if (length)
            std::memcpy(copy.get(), data, length);
        m_owned = std::move(copy);
        m_data = m_owned.get();
        m_length = length;
    }
    void Assign(const std::vector<uint8_t>& bytes) { Assign(bytes.data(), uint32_t(bytes.size())); }
    void Refer(const uint8_t* data, uint32_t length) {
        m_owned.reset();
        m_data = data;
        m_length = data ? length : 0;
    }
    void Clear() { Refer(nullptr, 0); }

    const uint8_t* Data() const { return m_data; }
    uint32_t Length() const { return m_length; }
    bool Empty() const { return m_length == 0; }

private:
    std::unique_ptr<uint8_t[]> m_owned; // null for a view
    const uint8_t* m_data = nullptr;
    uint32_t m_length = 0;
};

} // namespace SWFMovieData
