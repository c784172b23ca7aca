#pragma once

#include <utility>
#include <vector>

// The bytes one compile call produced. The caller copies them out (binSize bytes from getBin) and then
// destroys the object.
class BinCode {
public:
    BinCode() = default;

    int binSize() const { return static_cast<int>(m_bytes.size()); }
    // Null when there are no bytes.
    const unsigned char* getBin() const { return m_bytes.empty() ? nullptr : m_bytes.data(); }

    // Filled by the compiler.
    void assign(std::vector<unsigned char> bytes) { m_bytes = std::move(bytes); }
    void clear() { m_bytes.clear(); }
    const std::vector<unsigned char>& bytes() const { return m_bytes; }

private:
    std::vector<unsigned char> m_bytes;
};
