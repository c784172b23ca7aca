#pragma once

// Hand-assembled AVM1 action records for the tests.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace actionbytes {

using Bytes = std::vector<uint8_t>;

inline void Append(Bytes& to, const Bytes& from) {
    to.insert(to.end(), from.begin(), from.end());
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts)
        Append(out, p);
    return out;
}

inline Bytes U16(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
}
inline Bytes U32(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}
inline Bytes Str(const std::string& s) {
    Bytes b(s.begin(), s.end());
    b.push_back(0);
    return b;
}

// A record: the code, and for codes above 0x80 the payload's length and the payload.
inline Bytes Record(uint8_t code, const Bytes& payload = {}) {
    Bytes out{code};
    if (code > 0x80) {
        Append(out, U16(static_cast<uint32_t>(payload.size())));
        Append(out, payload);
    }
    return out;
}

// Push items.
inline Bytes PString(const std::string& s) {
    return Cat({{0}, Str(s)});
}
inline Bytes PFloat(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return Cat({{1}, U32(bits)});
}
inline Bytes PNull() {
    return {2};
}
inline Bytes PUndefined() {
    return {3};
}
inline Bytes PRegister(uint8_t r) {
    return {4, r};
}
inline Bytes PBool(bool b) {
    return {5, static_cast<uint8_t>(b)};
}
inline Bytes PDouble(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    return Cat({{6}, U32(static_cast<uint32_t>(bits >> 32)), U32(static_cast<uint32_t>(bits))});
}
inline Bytes PInt(int32_t v) {
    return Cat({{7}, U32(static_cast<uint32_t>(v))});
}
inline Bytes PConst8(uint8_t i) {
    return {8, i};
}
inline Bytes PConst16(uint16_t i) {
    return Cat({{9}, U16(i)});
}

inline Bytes Push(std::initializer_list<Bytes> items) {
    return Record(0x96, Cat(items));
}
inline Bytes ConstantPool(std::initializer_list<std::string> strings) {
    Bytes payload = U16(static_cast<uint32_t>(strings.size()));
    for (const auto& s : strings)
        Append(payload, Str(s));
    return Record(0x88, payload);
}
inline Bytes StoreRegister(uint8_t r) {
    return Record(0x87, {r});
}
inline Bytes Pop() {
    return {0x17};
}
inline Bytes PushDuplicate() {
    return {0x4C};
}
inline Bytes StackSwap() {
    return {0x4D};
}
inline Bytes End() {
    return {0x00};
}

// A frame block: the records and the End action.
inline Bytes Frame(std::initializer_list<Bytes> records) {
    Bytes out = Cat(records);
    out.push_back(0);
    return out;
}

inline std::string Text(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

} // namespace actionbytes
