#pragma once

// Builds small uncompressed SWF files byte by byte for the player tests.
//
// File:   "FWS", version u8, file length u32, stage RECT (twips), frame rate u16 (8.8), frame count u16, tags
// RECT:   Nbits (5 bits), then xmin, xmax, ymin, ymax (Nbits each, signed), padded to a byte
// Tag:    u16 code << 6 | length (length 0x3F: a u32 length follows), then the body
// Action: u8 code; codes >= 0x80 carry a u16 length and that many bytes

#include <algorithm>
#include <cmath>
#include <cstring>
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

// More actions.
inline Bytes PushNumber(double value) {
    Bytes payload = {0x06}; // type 6: double, its high word first
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    U32(payload, static_cast<std::uint32_t>(bits >> 32));
    U32(payload, static_cast<std::uint32_t>(bits));
    return Record(0x96, payload);
}
inline Bytes GetMember() {
    return {0x4E};
}
inline Bytes CallMethod() {
    return {0x52};
}
inline Bytes NewObject() {
    return {0x40};
}
// `target` (a path, "" for this clip) pushed with the property's index, then GetProperty.
inline Bytes GetProperty(const std::string& target, int index) {
    Bytes out = PushString(target);
    Append(out, PushNumber(index));
    out.push_back(0x22);
    return out;
}
// trace(name.member).
inline Bytes TraceMember(const std::string& name, const std::string& member) {
    Bytes out = PushString(name);
    Append(out, GetVariable());
    Append(out, PushString(member));
    Append(out, GetMember());
    Append(out, Trace());
    return out;
}
// name.method() with no arguments, its result left on the stack.
inline Bytes CallNoArguments(const std::string& name, const std::string& method) {
    Bytes out = PushNumber(0);
    Append(out, PushString(name));
    Append(out, GetVariable());
    Append(out, PushString(method));
    Append(out, CallMethod());
    return out;
}

// More tags.
inline Bytes DoInitAction(unsigned spriteId, const Bytes& actions) {
    Bytes body;
    U16(body, spriteId);
    Append(body, actions);
    body.push_back(0x00);
    return Tag(59, body);
}
inline Bytes ExportAssets(unsigned id, const std::string& name) {
    Bytes body;
    U16(body, 1);
    U16(body, id);
    CString(body, name);
    return Tag(56, body);
}
// PlaceObject2 of a character with an instance name, at (x, y) twips.
inline Bytes PlaceNamed(unsigned depth, unsigned characterId, const std::string& name, int x = 0, int y = 0) {
    Bytes body = {0x02 | 0x04 | 0x20};
    U16(body, depth);
    U16(body, characterId);
    Append(body, TranslateMatrix(x, y));
    CString(body, name);
    return Tag(26, body);
}
// A MATRIX with scale, rotation and translation (the factors 16.16, the translation in twips).
inline Bytes Matrix(double a, double b, double c, double d, int tx, int ty) {
    std::vector<bool> bits;
    auto put = [&](std::int64_t value, int count) {
        for (int i = count - 1; i >= 0; --i)
            bits.push_back((static_cast<std::uint64_t>(value) >> i) & 1);
    };
    auto width = [](std::initializer_list<std::int64_t> values) {
        int n = 1;
        for (std::int64_t v : values)
            while (v < -(std::int64_t(1) << (n - 1)) || v >= (std::int64_t(1) << (n - 1)))
                ++n;
        return n;
    };
    const std::int64_t fa = std::llround(a * 65536), fb = std::llround(b * 65536), fc = std::llround(c * 65536),
                       fd = std::llround(d * 65536);
    put(1, 1);
    int n = width({fa, fd});
    put(n, 5);
    put(fa, n);
    put(fd, n);
    put(1, 1);
    n = width({fb, fc});
    put(n, 5);
    put(fb, n);
    put(fc, n);
    n = width({tx, ty});
    put(n, 5);
    put(tx, n);
    put(ty, n);
    Bytes out((bits.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i])
            out[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
    return out;
}
// PlaceObject2 of a new character (or, with move, a move of what the depth holds) with a full matrix.
inline Bytes PlaceWithMatrix(unsigned depth, unsigned characterId, const Bytes& matrix, bool move = false) {
    Bytes body = {static_cast<std::uint8_t>(0x04 | (characterId ? 0x02 : 0x00) | (move ? 0x01 : 0x00))};
    U16(body, depth);
    if (characterId)
        U16(body, characterId);
    Append(body, matrix);
    return Tag(26, body);
}

// Shape records, written bit by bit.
class ShapeBits {
public:
    void Put(std::int64_t value, int count) {
        for (int i = count - 1; i >= 0; --i)
            m_bits.push_back((static_cast<std::uint64_t>(value) >> i) & 1);
    }
    static int Width(std::initializer_list<std::int64_t> values) {
        int n = 2;
        for (std::int64_t v : values)
            while (v < -(std::int64_t(1) << (n - 1)) || v >= (std::int64_t(1) << (n - 1)))
                ++n;
        return n;
    }
    // A style change: a move to (x, y), then the fill 0, fill 1 and line indices where given (-1: unchanged).
    void Change(int x, int y, int fill0, int fill1, int line, int fillBits, int lineBits) {
        Put(0, 1);
        Put(0, 1); // no new styles
        Put(line >= 0, 1);
        Put(fill1 >= 0, 1);
        Put(fill0 >= 0, 1);
        Put(1, 1); // move
        const int n = Width({x, y});
        Put(n, 5);
        Put(x, n);
        Put(y, n);
        if (fill0 >= 0)
            Put(fill0, fillBits);
        if (fill1 >= 0)
            Put(fill1, fillBits);
        if (line >= 0)
            Put(line, lineBits);
    }
    void Line(int dx, int dy) {
        Put(1, 1);
        Put(1, 1);
        const int n = Width({dx, dy});
        Put(n - 2, 4);
        Put(1, 1); // general line
        Put(dx, n);
        Put(dy, n);
    }
    void Curve(int cx, int cy, int ax, int ay) {
        Put(1, 1);
        Put(0, 1);
        const int n = Width({cx, cy, ax, ay});
        Put(n - 2, 4);
        Put(cx, n);
        Put(cy, n);
        Put(ax, n);
        Put(ay, n);
    }
    // A closed box from (x, y), w by h twips, clockwise.
    void Box(int w, int h) {
        Line(w, 0);
        Line(0, h);
        Line(-w, 0);
        Line(0, -h);
    }
    Bytes Finish() {
        Put(0, 6); // end
        Bytes out((m_bits.size() + 7) / 8, 0);
        for (std::size_t i = 0; i < m_bits.size(); ++i)
            if (m_bits[i])
                out[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
        return out;
    }

private:
    std::vector<bool> m_bits;
};

// DefineShape3 with solid fills (RGB, opaque) and lines (width in twips, RGB) and the records drawn, its
// bounds as given (twips). The records must name styles by 1-based index with the bit widths the counts
// need (ShapeBits::Width-like: 1 bit for up to 1 style, 2 for up to 3).
inline Bytes DefineShape3(unsigned id, int xMin, int xMax, int yMin, int yMax, std::initializer_list<std::uint32_t> fills,
                          std::initializer_list<std::pair<unsigned, std::uint32_t>> lines, const Bytes& records) {
    Bytes body;
    U16(body, id);
    std::vector<bool> bits;
    const int n = ShapeBits::Width({xMin, xMax, yMin, yMax});
    ShapeBits rect;
    rect.Put(n, 5);
    for (int v : {xMin, xMax, yMin, yMax})
        rect.Put(v, n);
    Bytes r = rect.Finish();
    r.resize((5 + 4 * static_cast<std::size_t>(n) + 7) / 8); // the rect without the end bits
    Append(body, r);
    body.push_back(static_cast<std::uint8_t>(fills.size()));
    for (std::uint32_t rgb : fills)
        Append(body, {0x00, std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), 0xFF});
    body.push_back(static_cast<std::uint8_t>(lines.size()));
    for (const auto& [width, rgb] : lines) {
        U16(body, width);
        Append(body, {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), 0xFF});
    }
    Append(body, records);
    return Tag(32, body);
}
// The bit widths of the NumFillBits/NumLineBits byte that leads a shape's records.
inline Bytes StyleBits(int fillBits, int lineBits) {
    return {static_cast<std::uint8_t>(fillBits << 4 | lineBits)};
}
// A w by h twips box at the origin filled with fill 1 and, when the shape has one, drawn with line 1.
inline Bytes BoxShape(unsigned id, int w, int h, std::uint32_t fill, unsigned lineWidth = 0, std::uint32_t line = 0) {
    ShapeBits b;
    b.Change(0, 0, -1, 1, lineWidth ? 1 : -1, 1, lineWidth ? 1 : 0);
    b.Box(w, h);
    Bytes records = StyleBits(1, lineWidth ? 1 : 0);
    Append(records, b.Finish());
    const int half = static_cast<int>(lineWidth / 2);
    if (lineWidth)
        return DefineShape3(id, -half, w + half, -half, h + half, {fill}, {{lineWidth, line}}, records);
    return DefineShape3(id, 0, w, 0, h, {fill}, {}, records);
}

inline std::filesystem::path Write(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
}

} // namespace swf_bytes
