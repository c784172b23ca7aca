#pragma once

#include "swf/bit_stream.h"

#include <cstdint>
#include <cstdio>
#include <vector>

class TagBase;

// The ordered pieces from which a file body is assembled: {bytes, length, owned}. Pieces are kept by
// address, never copied until CopyTo puts the file image together. Owned pieces are freed by Release
// (or the destructor); the others stay with whoever holds them (stored tags of imported symbols).
class BufManager {
public:
    BufManager() = default;
    ~BufManager() { Release(); }
    BufManager(const BufManager&) = delete;
    BufManager& operator=(const BufManager&) = delete;

    // Each Append returns the new piece count.
    int Append(const uint8_t* data, uint32_t length); // not owned
    int Append(StreamBuffer data, uint32_t length);   // owned
    // The record a tag wrote, owned; a tag without a record of its own is appended by reference.
    int Append(TagBase& tag);
    // An owned piece after the first n pieces (at the end when n is beyond them).
    void Insert(size_t n, StreamBuffer data, uint32_t length);
    // Moves every piece of the other list, in order, behind this list's; the other list is left empty.
    void TakeAll(BufManager& other);

    size_t Count() const { return m_pieces.size(); }
    uint64_t TotalLength() const;
    // The length of piece i, or -1 when there is none.
    int64_t LengthAt(size_t i) const;
    // Copies every piece in order, back to back, and returns the piece count.
    size_t CopyTo(uint8_t* destination) const;
    // Writes every piece in order into the file, small pieces gathered into large writes; false when a
    // write fell short.
    bool WriteTo(std::FILE* file) const;
    // Frees the owned pieces, last first, and empties the list.
    void Release();

private:
    struct Piece {
        const uint8_t* data;
        uint32_t length;
        StreamBuffer owned;
    };
    std::vector<Piece> m_pieces;
};
