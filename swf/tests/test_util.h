#pragma once

#include "swf/records.h"
#include "swf/tags/tag_base.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace swftest {

using Bytes = std::vector<uint8_t>;

// "0F A0 00" to bytes.
inline Bytes Hex(const std::string& text) {
    Bytes out;
    std::istringstream in(text);
    std::string byte;
    while (in >> byte)
        out.push_back(uint8_t(std::stoul(byte, nullptr, 16)));
    return out;
}

inline std::string ToHex(const uint8_t* data, size_t n) {
    std::string s;
    static const char* digits = "0123456789ABCDEF";
    for (size_t i = 0; i < n; ++i) {
        if (i)
            s += ' ';
        s += digits[data[i] >> 4];
        s += digits[data[i] & 15];
    }
    return s;
}
inline std::string ToHex(const Bytes& b) {
    return ToHex(b.data(), b.size());
}
inline Bytes RecordBytes(const TagBase& tag) {
    return Bytes(tag.GetBuffer(), tag.GetBuffer() + tag.GetTotalSize());
}

// A matrix from the SWF factors a (ScaleX), b (RotateSkew0), c (RotateSkew1), d (ScaleY) and the
// translation in twips.
inline MatrixRecord MatrixOf(float a, float b, float c, float d, float tx = 0, float ty = 0) {
    MatrixRecord m;
    m.scaleX = a;
    m.rotateSkew0 = b;
    m.rotateSkew1 = c;
    m.scaleY = d;
    m.translateX = tx;
    m.translateY = ty;
    return m;
}

} // namespace swftest
