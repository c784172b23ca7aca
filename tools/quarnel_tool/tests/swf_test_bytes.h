#pragma once
// SWF bytes made by hand for the commands' tests: tag records and whole files.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace tool_test {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

inline void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A record: the short header for a body below 63 bytes unless the long one is asked for.
inline Bytes Tag(uint32_t code, const Bytes& body, bool longForm = false) {
    Bytes t;
    if (body.size() < 63 && !longForm) {
        Put16(t, code << 6 | uint32_t(body.size()));
    } else {
        Put16(t, code << 6 | 0x3F);
        Put32(t, uint32_t(body.size()));
    }
    t.insert(t.end(), body.begin(), body.end());
    return t;
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The frame RECT (550 x 400 px), rate 12 and a frame count of 65535 in front of the tags.
inline const Bytes kFields = {0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00, 0x00, 0x0C, 0xFF, 0xFF};

// A plain SWF 7 file of the tags.
inline Bytes PlainMovie(const Bytes& tags) {
    Bytes file = {'F', 'W', 'S', 7};
    Put32(file, uint32_t(8 + kFields.size() + tags.size()));
    return Cat({file, kFields, tags});
}

} // namespace tool_test
