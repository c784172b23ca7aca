#pragma once

#include "swf/model/shape.h"
#include "swf/records.h"
#include "swf/tags/tag_base.h"
#include "swf/tags/tag_catalogue.h"

#include <cstdint>
#include <deque>
#include <memory>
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

// The tag the reader makes for a record of that code holding the body (long header), cast to T (null
// when the code's class is no T). The record's bytes stay alive for the rest of the test program.
template <class T = TagBase> std::unique_ptr<T> TagOf(uint32_t code, const Bytes& body) {
    static std::deque<Bytes> records;
    const uint32_t word = code << 6 | 0x3F;
    Bytes record = {uint8_t(word), uint8_t(word >> 8)};
    for (int i = 0; i < 4; ++i)
        record.push_back(uint8_t(body.size() >> (8 * i)));
    record.insert(record.end(), body.begin(), body.end());
    records.push_back(std::move(record));
    TagRecord r;
    if (!ReadTagRecord(records.back().data(), records.back().size(), 0, r))
        return nullptr;
    std::unique_ptr<TagBase> tag = MakeTag(r);
    T* typed = dynamic_cast<T*>(tag.get());
    if (!typed)
        return nullptr;
    tag.release();
    return std::unique_ptr<T>(typed);
}

inline Bytes BodyOf(const TagBase& tag) {
    return Bytes(tag.GetBody(), tag.GetBody() + tag.GetLength());
}

inline SWFMovieData::ShapePoint Pt(int32_t x, int32_t y, uint8_t flags = 0, uint16_t styleSet = 0) {
    SWFMovieData::ShapePoint p;
    p.x = x;
    p.y = y;
    p.flags = flags;
    p.styleSet = styleSet;
    return p;
}

inline SWFMovieData::FillStyleRecord Solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    SWFMovieData::FillStyleRecord f;
    f.red = r;
    f.green = g;
    f.blue = b;
    f.alpha = a;
    return f;
}

// The body of a record a tag wrote.
inline std::string BodyHex(const TagBase& tag) {
    return ToHex(tag.GetBody(), tag.GetLength());
}

// A compact text of a shape's lists, for comparing shapes in one assertion:
// "fills: ...; lines: ...; sets: ...; points: ..." with points as <flag letters>x,y[@set]
// (M move-to, D delta or straight end, C control, P plain).
inline std::string ShapeText(const SWFMovieData::CShape& shape) {
    std::ostringstream s;
    s << "fills:";
    for (const auto& f : shape.m_fillStyles) {
        s << ' ' << int(f.type) << '/' << int(f.red) << ',' << int(f.green) << ',' << int(f.blue) << ','
          << int(f.alpha);
        if (f.type & 0x10) {
            s << " g" << int(f.gradient.spreadMode) << int(f.gradient.interpolationMode);
            for (const auto& g : f.gradient.stops)
                s << ':' << int(g.ratio) << '=' << int(g.red) << ',' << int(g.green) << ',' << int(g.blue) << ','
                  << int(g.alpha);
        }
        if (f.type & 0x40)
            s << " b" << f.bitmap;
        if (f.type & 0x50)
            s << " m" << f.matrix.scaleX << ',' << f.matrix.rotateSkew0 << ',' << f.matrix.rotateSkew1 << ','
              << f.matrix.scaleY << ',' << f.matrix.translateX << ',' << f.matrix.translateY;
    }
    s << "; lines:";
    for (const auto& l : shape.m_lineStyles)
        s << ' ' << l.width << '/' << int(l.red) << ',' << int(l.green) << ',' << int(l.blue) << ',' << int(l.alpha);
    s << "; sets:";
    for (const auto& set : shape.m_styleSets)
        s << ' ' << set.lineStyle << '/' << set.fillStyle0 << '/' << set.fillStyle1;
    s << "; points:";
    for (const auto& p : shape.m_points) {
        s << ' ';
        if (p.flags & 1)
            s << 'M';
        if (p.flags & 2)
            s << 'D';
        if (p.flags & 4)
            s << 'C';
        if (!(p.flags & 7))
            s << 'P';
        s << p.x << ',' << p.y;
        if (p.styleSet)
            s << '@' << p.styleSet;
    }
    return s.str();
}

} // namespace swftest
