/*
 * Builds AVM1 action records as byte vectors, so that a test can spell out a block without a movie
 * file. The helpers nest by value: the P functions make push items, Push wraps those into a
 * record, and Cat or Frame joins records into a block. Records that own a body carry its length in
 * their payload while the body itself follows the record. Asm collects the same records in one
 * buffer and fills in branch distances once the labels are known.
 */
#pragma once

// Hand-assembled AVM1 action records for the tests.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace actionbytes {

using Bytes = std::vector<uint8_t>;

// The two vectors must be different objects, since inserting a vector's own range into itself is
// undefined.
inline void Append(Bytes& to, const Bytes& from) {
    to.insert(to.end(), from.begin(), from.end());
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts)
        Append(out, p);
    return out;
}

// Low byte first, as all multi-byte numbers in a record: 0x1234 gives 34 12. Bits above the
// sixteenth are dropped, so sizes passed here must stay below 65536.
inline Bytes U16(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
}
inline Bytes U32(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}
// The zero byte ends the string for the reader, so the text itself must not contain one.
inline Bytes Str(const std::string& s) {
    Bytes b(s.begin(), s.end());
    b.push_back(0);
    return b;
}

// A record: the code, and for codes above 0x80 the payload's length and the payload.
inline Bytes Record(uint8_t code, const Bytes& payload = {}) {
    // Braces make a vector with the code as its one element; parentheses would make that many zero
    // bytes.
    Bytes out{code};
    // A payload passed with a code of 0x80 or lower is dropped, because such a record has no
    // length field to announce it.
    if (code > 0x80) {
        Append(out, U16(static_cast<uint32_t>(payload.size())));
        Append(out, payload);
    }
    return out;
}

// Push items.
inline Bytes PString(const std::string& s) {
    // Each push item starts with a type byte that tells the reader how many bytes follow.
    return Cat({{0}, Str(s)});
}
inline Bytes PFloat(float f) {
    uint32_t bits;
    // Copying the bytes keeps the exact bit pattern, where a cast would convert the value. 1.0f is
    // 0x3F800000, so the item is 01 00 00 80 3F.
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
    // The high word comes first, though each word is low byte first: 1.0 gives 06 00 00 F0 3F 00
    // 00 00 00.
    return Cat({{6}, U32(static_cast<uint32_t>(bits >> 32)), U32(static_cast<uint32_t>(bits))});
}
inline Bytes PInt(int32_t v) {
    // The item takes five bytes, and -1 becomes 07 FF FF FF FF.
    return Cat({{7}, U32(static_cast<uint32_t>(v))});
}
inline Bytes PConst8(uint8_t i) {
    return {8, i};
}
inline Bytes PConst16(uint16_t i) {
    return Cat({{9}, U16(i)});
}

// The items share one record and are pushed in order, so the last one ends on top of the stack.
inline Bytes Push(std::initializer_list<Bytes> items) {
    return Record(0x96, Cat(items));
}
inline Bytes ConstantPool(std::initializer_list<std::string> strings) {
    // The count precedes the strings; PConst8 and PConst16 then refer to them by position, counted
    // from 0.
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

namespace actionbytes {

// Action codes by name, for blocks written out by hand.
namespace op {
// Every code here is below 0x80, so the byte alone is a complete record and can go straight into
// Asm::Op. PushDuplicate and StackSwap are also functions of the enclosing namespace, so keep the
// op:: prefix on the codes.
constexpr uint8_t NextFrame = 0x04, PrevFrame = 0x05, Play = 0x06, Stop = 0x07, ToggleQuality = 0x08, StopSounds = 0x09,
                  Add = 0x0A, Subtract = 0x0B, Multiply = 0x0C, Divide = 0x0D, Equals = 0x0E, Less = 0x0F, And = 0x10,
                  Or = 0x11, Not = 0x12, StringEquals = 0x13, StringLength = 0x14, StringExtract = 0x15,
                  ToInteger = 0x18, GetVariable = 0x1C, SetVariable = 0x1D, SetTarget2 = 0x20, StringAdd = 0x21,
                  GetProperty = 0x22, SetProperty = 0x23, CloneSprite = 0x24, RemoveSprite = 0x25, Trace = 0x26,
                  StartDrag = 0x27, EndDrag = 0x28, StringLess = 0x29, Throw = 0x2A, CastOp = 0x2B, ImplementsOp = 0x2C,
                  RandomNumber = 0x30, MBStringLength = 0x31, CharToAscii = 0x32, AsciiToChar = 0x33, GetTime = 0x34,
                  MBStringExtract = 0x35, MBCharToAscii = 0x36, MBAsciiToChar = 0x37, Delete = 0x3A, Delete2 = 0x3B,
                  DefineLocal = 0x3C, CallFunction = 0x3D, Return = 0x3E, Modulo = 0x3F, NewObject = 0x40,
                  DefineLocal2 = 0x41, InitArray = 0x42, InitObject = 0x43, TypeOf = 0x44, TargetPath = 0x45,
                  Enumerate = 0x46, Add2 = 0x47, Less2 = 0x48, Equals2 = 0x49, ToNumber = 0x4A, ToString = 0x4B,
                  PushDuplicate = 0x4C, StackSwap = 0x4D, GetMember = 0x4E, SetMember = 0x4F, Increment = 0x50,
                  Decrement = 0x51, CallMethod = 0x52, NewMethod = 0x53, InstanceOf = 0x54, Enumerate2 = 0x55,
                  BitAnd = 0x60, BitOr = 0x61, BitXor = 0x62, BitLShift = 0x63, BitRShift = 0x64, BitURShift = 0x65,
                  StrictEquals = 0x66, Greater = 0x67, StringGreater = 0x68, Extends = 0x69;
} // namespace op

inline Bytes GotoFrame(uint16_t frame) {
    return Record(0x81, U16(frame));
}
inline Bytes GetURL(const std::string& url, const std::string& target) {
    return Record(0x83, Cat({Str(url), Str(target)}));
}
inline Bytes GetURL2(uint8_t flags) {
    return Record(0x9A, {flags});
}
inline Bytes GoToLabel(const std::string& label) {
    return Record(0x8C, Str(label));
}
inline Bytes GotoFrame2(uint8_t flags, int bias = -1) {
    Bytes payload{flags};
    // A negative bias means no bias field. The flags are written as given, so the caller must also
    // set the bit that announces the bias: GotoFrame2(3, 10) gives 9F 03 00 03 0A 00.
    if (bias >= 0)
        Append(payload, U16(static_cast<uint32_t>(bias)));
    return Record(0x9F, payload);
}
inline Bytes SetTarget(const std::string& target) {
    return Record(0x8B, Str(target));
}
inline Bytes WaitForFrame(uint16_t frame, uint8_t skip) {
    return Cat({Record(0x8A, Cat({U16(frame), {skip}}))});
}
inline Bytes WaitForFrame2(uint8_t skip) {
    return Record(0x8D, {skip});
}

// DefineFunction with its body after the record.
inline Bytes DefineFunction(const std::string& name, std::initializer_list<std::string> params, const Bytes& body) {
    // The record's own length covers only this payload. For name "f", one parameter "a" and a
    // 9-byte body the payload is 2 + 2 + 2 + 2 = 8 bytes, and the whole result is 3 + 8 + 9 = 20.
    Bytes payload = Cat({Str(name), U16(static_cast<uint32_t>(params.size()))});
    for (const auto& p : params)
        Append(payload, Str(p));
    Append(payload, U16(static_cast<uint32_t>(body.size())));
    return Cat({Record(0x9B, payload), body});
}

struct Param {
    // Register 0 means that the parameter is passed as a variable of its name.
    uint8_t reg;
    std::string name;
};

// DefineFunction2 with its body after the record.
inline Bytes DefineFunction2(const std::string& name, uint8_t registers, uint16_t flags,
                             std::initializer_list<Param> params, const Bytes& body) {
    // The register count is a single byte between two 16-bit fields, and below each parameter's
    // register precedes its name.
    Bytes payload = Cat({Str(name), U16(static_cast<uint32_t>(params.size())), {registers}, U16(flags)});
    for (const auto& p : params)
        Append(payload, Cat({{p.reg}, Str(p.name)}));
    Append(payload, U16(static_cast<uint32_t>(body.size())));
    return Cat({Record(0x8E, payload), body});
}

inline Bytes With(const Bytes& body) {
    // The payload is just the body's size, so a 9-byte body is preceded by 94 02 00 09 00.
    return Cat({Record(0x94, U16(static_cast<uint32_t>(body.size()))), body});
}

// Try: flags 0x01 catch, 0x02 finally, 0x04 catch in register (`catchName` then holds the register
// number as its only character).
inline Bytes Try(uint8_t flags, const std::string& catchName, const Bytes& tryBody, const Bytes& catchBody,
                 const Bytes& finallyBody) {
    // All three sizes are written whatever the flags say, and the bodies follow in the same order.
    // Pass an empty body for a part that the flags leave out.
    Bytes payload = Cat({{flags},
                         U16(static_cast<uint32_t>(tryBody.size())),
                         U16(static_cast<uint32_t>(catchBody.size())),
                         U16(static_cast<uint32_t>(finallyBody.size()))});
    // The register form is one byte without a terminator. The name form is written even without a
    // catch flag, because the field is part of the payload.
    if (flags & 0x04)
        payload.push_back(static_cast<uint8_t>(catchName[0]));
    else
        Append(payload, Str(catchName));
    return Cat({Record(0x8F, payload), tryBody, catchBody, finallyBody});
}

// Straight-line records with labels: If and Jump name a label, resolved when the block is built.
class Asm {
public:
    Asm& R(const Bytes& record) {
        Append(m_bytes, record);
        return *this;
    }
    Asm& Op(uint8_t code) {
        // No length is added, so codes above 0x80 have to go through R.
        m_bytes.push_back(code);
        return *this;
    }
    Asm& P(std::initializer_list<Bytes> items) { return R(Push(items)); }
    Asm& Label(const std::string& name) {
        // The label marks the next byte to be appended, and may be set before or after the
        // branches that use it.
        m_labels.emplace_back(name, m_bytes.size());
        return *this;
    }
    Asm& If(const std::string& label) { return Branch(0x9D, label); }
    Asm& Jump(const std::string& label) { return Branch(0x99, label); }
    // The bytes, with every branch offset resolved.
    Bytes Build() const {
        // Works on a copy, so the assembler can be extended and built again.
        Bytes out = m_bytes;
        for (const auto& [at, label] : m_fixups) {
            int64_t target = -1;
            for (const auto& [name, position] : m_labels)
                if (name == label)
                    target = static_cast<int64_t>(position);
            // Branches count from the byte after the two-byte offset field. A Jump at byte 0 has
            // its field at 3, so a label at 7 gives 2 and a label at 0 gives -5, stored as FB FF.
            const int64_t offset = target - static_cast<int64_t>(at + 2);
            out[at] = static_cast<uint8_t>(offset);
            out[at + 1] = static_cast<uint8_t>(offset >> 8);
        }
        return out;
    }
    // A frame block: the records and End.
    Bytes Frame() const {
        Bytes out = Build();
        // A label set after the last record points at this End.
        out.push_back(0);
        return out;
    }

private:
    Asm& Branch(uint8_t code, const std::string& label) {
        // The header with its payload length of 2 goes in first, so that the position saved next
        // is that of the offset field itself.
        Append(m_bytes, {code, 2, 0});
        m_fixups.emplace_back(m_bytes.size(), label);
        Append(m_bytes, {0, 0});
        return *this;
    }

    Bytes m_bytes;
    std::vector<std::pair<std::string, size_t>> m_labels;
    // Position of each unfilled offset field, with the label it waits for.
    std::vector<std::pair<size_t, std::string>> m_fixups;
};

} // namespace actionbytes
