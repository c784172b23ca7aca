/*
 * Gathers runs of bytes by address and joins them late, either in one memory block or in a file.
 * Appending or inserting only records a piece, so borrowed bytes must stay alive and unchanged
 * until CopyTo or WriteTo has run. CopyTo checks no bounds: its destination must hold at least
 * TotalLength bytes.
 */
#include "swf/tags/buf_manager.h"

#include "swf/tags/tag_base.h"

#include <cstring>
#include <memory>

int BufManager::Append(const uint8_t* data, uint32_t length) {
    m_pieces.push_back({data, length, nullptr});
    return int(m_pieces.size());
}

int BufManager::Append(StreamBuffer data, uint32_t length) {
    // The address is read before the move, which leaves data empty.
    const uint8_t* p = data.get();
    m_pieces.push_back({p, length, std::move(data)});
    return int(m_pieces.size());
}

int BufManager::Append(TagBase& tag) {
    // Size and address are fetched before ReleaseBuffer takes the record away from the tag.
    const uint32_t size = tag.GetTotalSize();
    const uint8_t* buffer = tag.GetBuffer();
    StreamBuffer owned = tag.ReleaseBuffer();
    if (owned)
        return Append(std::move(owned), size);
    return Append(buffer, size);
}

void BufManager::Insert(size_t n, StreamBuffer data, uint32_t length) {
    if (n > m_pieces.size())
        n = m_pieces.size();
    const uint8_t* p = data.get();
    m_pieces.insert(m_pieces.begin() + std::ptrdiff_t(n), Piece{p, length, std::move(data)});
}

void BufManager::TakeAll(BufManager& other) {
    if (m_pieces.empty()) {
        m_pieces.swap(other.m_pieces);
        return;
    }
    m_pieces.reserve(m_pieces.size() + other.m_pieces.size());
    for (Piece& p : other.m_pieces)
        m_pieces.push_back(std::move(p));
    other.m_pieces.clear();
}

uint64_t BufManager::TotalLength() const {
    // The sum is 64-bit because several 32-bit lengths can exceed 32 bits together.
    uint64_t total = 0;
    for (const Piece& p : m_pieces)
        total += p.length;
    return total;
}

int64_t BufManager::LengthAt(size_t i) const {
    return i < m_pieces.size() ? int64_t(m_pieces[i].length) : -1;
}

size_t BufManager::CopyTo(uint8_t* destination) const {
    for (const Piece& p : m_pieces) {
        if (p.length)
            std::memcpy(destination, p.data, p.length);
        destination += p.length;
    }
    return m_pieces.size();
}

bool BufManager::WriteTo(std::FILE* file) const {
    constexpr size_t kBlock = 256 * 1024;
    std::unique_ptr<uint8_t[]> block(new uint8_t[kBlock]);
    size_t used = 0;
    const auto flush = [&] {
        const bool ok = std::fwrite(block.get(), 1, used, file) == used;
        used = 0;
        return ok;
    };
    for (const Piece& p : m_pieces) {
        // Flushing first keeps the file in order, also ahead of a large piece written directly.
        // With 200000 bytes gathered, a piece of 100000 would pass 262144, so the block is written
        // and the piece starts a new one.
        if (used + p.length > kBlock && !flush())
            return false;
        if (p.length >= kBlock) {
            if (std::fwrite(p.data, 1, p.length, file) != p.length)
                return false;
            continue;
        }
        if (p.length)
            std::memcpy(block.get() + used, p.data, p.length);
        used += p.length;
    }
    return flush();
}

void BufManager::Release() {
    while (!m_pieces.empty())
        m_pieces.pop_back();
}
