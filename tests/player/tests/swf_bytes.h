#pragma once

// Builds small uncompressed SWF files byte by byte for the player tests.
//
// File:   "FWS", version u8, file length u32, stage RECT (twips), frame rate u16 (8.8), frame count u16, tags
// RECT:   Nbits (5 bits), then xmin, xmax, ymin, ymax (Nbits each, signed), padded to a byte
// Tag:    u16 code << 6 | length (length 0x3F: a u32 length follows), then the body
// Action: u8 code; codes >= 0x80 carry a u16 length and that many bytes

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace swf_bytes {

using Bytes = std::vector<std::uint8_t>;

inline void U16(Bytes& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

inline void U32(Bytes& out, std::uint32_t v) {
    U16(out, v & 0xFFFF);
    U16(out, v >> 16);
}

inline void Append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

inline void CString(Bytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

// A stage rectangle from (0, 0) to (width, height) in twips, all fields the same width.
inline Bytes StageRect(int widthTwips, int heightTwips) {
    int nbits = 1;
    while ((1 << (nbits - 1)) <= std::max(widthTwips, heightTwips))
        ++nbits;
    std::vector<bool> bits;
    auto put = [&](unsigned value, int count) {
        for (int i = count - 1; i >= 0; --i)
            bits.push_back((value >> i) & 1);
    };
    put(static_cast<unsigned>(nbits), 5);
    for (int v : {0, widthTwips, 0, heightTwips})
        put(static_cast<unsigned>(v), nbits);
    Bytes out((bits.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i])
            out[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
    return out;
}

inline Bytes Tag(unsigned code, const Bytes& body) {
    Bytes out;
    if (body.size() < 0x3F) {
        U16(out, code << 6 | static_cast<unsigned>(body.size()));
    } else {
        U16(out, code << 6 | 0x3F);
        U32(out, static_cast<std::uint32_t>(body.size()));
    }
    Append(out, body);
    return out;
}

inline Bytes ShowFrame() {
    return Tag(1, {});
}
inline Bytes SetBackgroundColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return Tag(9, {r, g, b});
}
inline Bytes DoAction(const Bytes& actions) {
    Bytes body = actions;
    body.push_back(0x00); // ActionEnd
    return Tag(12, body);
}

inline Bytes Movie(int version, int widthPx, int heightPx, double frameRate, int frameCount,
                   std::initializer_list<Bytes> tags) {
    Bytes body = StageRect(widthPx * 20, heightPx * 20);
    U16(body, static_cast<unsigned>(frameRate * 256));
    U16(body, static_cast<unsigned>(frameCount));
    for (const Bytes& t : tags)
        Append(body, t);
    Append(body, Tag(0, {})); // End
    Bytes out = {'F', 'W', 'S', static_cast<std::uint8_t>(version)};
    U32(out, static_cast<std::uint32_t>(8 + body.size()));
    Append(out, body);
    return out;
}

// Actions.
inline Bytes Record(std::uint8_t code, const Bytes& payload) {
    Bytes out = {code};
    U16(out, static_cast<unsigned>(payload.size()));
    Append(out, payload);
    return out;
}
inline Bytes PushString(const std::string& text) {
    Bytes payload = {0x00}; // type 0: string
    CString(payload, text);
    return Record(0x96, payload);
}
inline Bytes Trace() {
    return {0x26};
}
inline Bytes Add2() {
    return {0x47};
}
inline Bytes GetVariable() {
    return {0x1C};
}
inline Bytes SetVariable() {
    return {0x1D};
}
inline Bytes Stop() {
    return {0x07};
}
inline Bytes GetUrl(const std::string& url, const std::string& target) {
    Bytes payload;
    CString(payload, url);
    CString(payload, target);
    return Record(0x83, payload);
}
// An anonymous function with no parameters, left on the stack.
inline Bytes DefineFunction(const Bytes& code) {
    Bytes payload;
    CString(payload, "");
    U16(payload, 0);
    U16(payload, static_cast<unsigned>(code.size()));
    Bytes out = Record(0x9B, payload);
    Append(out, code);
    return out;
}
inline Bytes TraceText(const std::string& text) {
    Bytes out = PushString(text);
    Append(out, Trace());
    return out;
}
inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        Append(out, p);
    return out;
}

// Display list. A MATRIX that only translates (twips), the fields as wide as the larger value needs.
inline Bytes TranslateMatrix(int x, int y) {
    std::vector<bool> bits;
    auto put = [&](unsigned value, int count) {
        for (int i = count - 1; i >= 0; --i)
            bits.push_back((value >> i) & 1);
    };
    put(0, 1); // no scale
    put(0, 1); // no rotation
    int nbits = 0;
    if (x != 0 || y != 0) {
        nbits = 2;
        while (std::max(x < 0 ? -x : x, y < 0 ? -y : y) >= (1 << (nbits - 1)))
            ++nbits;
    }
    put(static_cast<unsigned>(nbits), 5);
    put(static_cast<unsigned>(x), nbits);
    put(static_cast<unsigned>(y), nbits);
    Bytes out((bits.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i])
            out[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
    return out;
}
// PlaceObject2 of a character at a depth, at (x, y) twips; with `move` it replaces what the depth holds.
inline Bytes PlaceObject2(unsigned depth, unsigned characterId, int x = 0, int y = 0, bool move = false) {
    Bytes body = {static_cast<std::uint8_t>(0x02 | 0x04 | (move ? 0x01 : 0x00))}; // character, matrix
    U16(body, depth);
    U16(body, characterId);
    Append(body, TranslateMatrix(x, y));
    return Tag(26, body);
}
// PlaceObject2 that moves what the depth holds to (x, y) twips.
inline Bytes MoveObject2(unsigned depth, int x, int y) {
    Bytes body = {0x01 | 0x04};
    U16(body, depth);
    Append(body, TranslateMatrix(x, y));
    return Tag(26, body);
}
inline Bytes RemoveObject2(unsigned depth) {
    Bytes body;
    U16(body, depth);
    return Tag(28, body);
}
// DefineSprite: its own frames' tags, then End.
inline Bytes DefineSprite(unsigned id, unsigned frameCount, std::initializer_list<Bytes> tags) {
    Bytes body;
    U16(body, id);
    U16(body, frameCount);
    for (const Bytes& t : tags)
        Append(body, t);
    Append(body, Tag(0, {}));
    return Tag(39, body);
}
// DefineButton2 without actions: one record per character, shown in every state, at depths from 1.
inline Bytes DefineButton2(unsigned id, std::initializer_list<unsigned> characters) {
    Bytes body;
    U16(body, id);
    body.push_back(0x00); // not a menu
    U16(body, 0);         // no condition actions
    unsigned depth = 1;
    for (unsigned character : characters) {
        body.push_back(0x0F); // up, over, down, hit
        U16(body, character);
        U16(body, depth++);
        Append(body, TranslateMatrix(0, 0));
        body.push_back(0x00); // CXFORMWITHALPHA without terms
    }
    body.push_back(0x00);
    return Tag(34, body);
}

inline std::filesystem::path Write(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
}

} // namespace swf_bytes
