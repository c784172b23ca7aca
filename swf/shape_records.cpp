#include "swf/shape_records.h"

#include "swf/record_codecs.h"

#include <algorithm>
#include <map>
#include <tuple>

using SWFMovieData::CShape;
using SWFMovieData::FillStyleRecord;
using SWFMovieData::LineStyleRecord;
using SWFMovieData::ShapePoint;
using SWFMovieData::StyleSetRecord;

namespace {

constexpr int kMaxEdgeBits = 17;            // NumBits UB[4] + 2
constexpr int64_t kMaxMove = (1 << 30) - 1; // MoveBits UB[5]: 31-bit signed fields
constexpr size_t kMaxStyleSets = 0xFFFF;    // points keep their style-set index in 16 bits

int64_t FloorHalf(int64_t v) {
    return v >= 0 ? v / 2 : -((-v + 1) / 2);
}

void WriteSigned(BitStream& s, int64_t v, int bits) {
    s.WriteBits(MaskToBits(int32_t(v), bits), bits);
}

void WriteStraight(BitStream& s, int64_t dx, int64_t dy) {
    const int64_t longest = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    constexpr int64_t kMaxDelta = (int64_t(1) << (kMaxEdgeBits - 1)) - 1;
    if (longest > kMaxDelta) {
        // Equal pieces of the same line, each end rounded to the nearest twip of the line.
        const int64_t pieces = (longest + kMaxDelta - 1) / kMaxDelta;
        int64_t x = 0, y = 0;
        for (int64_t i = 1; i <= pieces; ++i) {
            const int64_t nx = (2 * dx * i + (dx >= 0 ? pieces : -pieces)) / (2 * pieces);
            const int64_t ny = (2 * dy * i + (dy >= 0 ? pieces : -pieces)) / (2 * pieces);
            WriteStraight(s, nx - x, ny - y);
            x = nx;
            y = ny;
        }
        return;
    }
    const int bits = std::max(2, SignedBits({dx, dy}));
    s.WriteBits(3, 2); // TypeFlag 1, StraightFlag 1
    s.WriteBits(unsigned(bits - 2), 4);
    if (dx != 0 && dy != 0) {
        s.WriteFlag(true);
        WriteSigned(s, dx, bits);
        WriteSigned(s, dy, bits);
    } else {
        const bool vertical = dx == 0; // a zero-length edge is a vertical one of length 0
        s.WriteFlag(false);
        s.WriteFlag(vertical);
        WriteSigned(s, vertical ? dy : dx, bits);
    }
}

// Control delta from the pen, anchor delta from the control point.
void WriteCurve(BitStream& s, int64_t cx, int64_t cy, int64_t ax, int64_t ay) {
    const int bits = std::max(2, SignedBits({cx, cy, ax, ay}));
    if (bits > kMaxEdgeBits) {
        // De Casteljau at the middle, on whole twips; the halves end exactly where the curve does.
        const int64_t endX = cx + ax, endY = cy + ay;
        const int64_t leftX = FloorHalf(cx), leftY = FloorHalf(cy);
        const int64_t rightX = FloorHalf(cx + endX), rightY = FloorHalf(cy + endY);
        const int64_t midX = FloorHalf(leftX + rightX), midY = FloorHalf(leftY + rightY);
        WriteCurve(s, leftX, leftY, midX - leftX, midY - leftY);
        WriteCurve(s, rightX - midX, rightY - midY, endX - rightX, endY - rightY);
        return;
    }
    s.WriteBits(2, 2); // TypeFlag 1, StraightFlag 0
    s.WriteBits(unsigned(bits - 2), 4);
    WriteSigned(s, cx, bits);
    WriteSigned(s, cy, bits);
    WriteSigned(s, ax, bits);
    WriteSigned(s, ay, bits);
}

void WriteMove(BitStream& s, int64_t x, int64_t y) {
    x = std::clamp(x, -kMaxMove, kMaxMove);
    y = std::clamp(y, -kMaxMove, kMaxMove);
    const int bits = SignedBits({x, y});
    s.WriteBits(unsigned(bits), 5);
    WriteSigned(s, x, bits);
    WriteSigned(s, y, bits);
}

void WriteRgb(BitStream& s, uint8_t r, uint8_t g, uint8_t b) {
    s.WriteUI8(r);
    s.WriteUI8(g);
    s.WriteUI8(b);
}

void WriteFillStyle(BitStream& s, const FillStyleRecord& f, int version) {
    s.AlignWrite();
    uint8_t type = f.type;
    // Focal gradients exist from version 4 only: written as the radial gradient they extend. Types the
    // format does not know would leave the rest of the shape unreadable: written as solid fills.
    if (type == FillStyleRecord::kFocalGradient)
        type = FillStyleRecord::kRadialGradient;
    const bool bitmap = type >= FillStyleRecord::kRepeatingBitmap && type <= FillStyleRecord::kClippedBitmapNoSmoothing;
    if (type != FillStyleRecord::kSolid && type != FillStyleRecord::kLinearGradient &&
        type != FillStyleRecord::kRadialGradient && !bitmap)
        type = FillStyleRecord::kSolid;
    s.WriteUI8(type);
    if (type == FillStyleRecord::kSolid) {
        WriteRgb(s, f.red, f.green, f.blue);
        if (version >= 3)
            s.WriteUI8(f.alpha);
    } else if (bitmap) {
        s.WriteUI16(f.bitmap);
        WriteMatrix(f.matrix, s);
    } else {
        WriteMatrix(f.matrix, s);
        WriteGradient(f.gradient, s, version);
    }
    s.AlignWrite();
}

// Reads shape records into a shape: the shape tags' rules, or the glyph rules (straight edges end in
// points with flag 0; the first style change selects a fill without making a style set).
class ShapeRecordReader {
public:
    ShapeRecordReader(BitStream& s, CShape& shape, int version, bool glyph)
        : m_s(s), m_shape(shape), m_version(version), m_glyph(glyph) {
        for (size_t i = 0; i < shape.m_styleSets.size(); ++i)
            m_setIndex.emplace(Key(shape.m_styleSets[i]), uint16_t(i + 1));
    }

    int Run() {
        m_s.AlignRead();
        m_fillBits = int(m_s.ReadBits(4));
        m_lineBits = int(m_s.ReadBits(4));
        for (;;) {
            if (m_s.Failed())
                return 0;
            if (m_s.ReadFlag()) {
                ReadEdge();
                continue;
            }
            const uint32_t flags = m_s.ReadBits(5);
            if (flags == 0)
                return m_s.Failed() ? 0 : 1;
            if (!ReadStyleChange(flags))
                return 0;
        }
    }

private:
    using StyleKey = std::tuple<uint16_t, uint16_t, uint16_t>;
    static StyleKey Key(const StyleSetRecord& s) { return {s.lineStyle, s.fillStyle0, s.fillStyle1}; }

    void Push(int64_t x, int64_t y, uint8_t flags, uint16_t styleSet = 0) {
        ShapePoint p;
        p.x = int32_t(x);
        p.y = int32_t(y);
        p.flags = flags;
        p.styleSet = styleSet;
        m_shape.m_points.push_back(p);
    }

    void ReadEdge() {
        const bool straight = m_s.ReadFlag();
        const int bits = int(m_s.ReadBits(4)) + 2;
        if (straight) {
            int64_t dx = 0, dy = 0;
            if (m_s.ReadFlag()) {
                dx = m_s.ReadSignedBits(bits);
                dy = m_s.ReadSignedBits(bits);
            } else if (m_s.ReadFlag()) {
                dy = m_s.ReadSignedBits(bits);
            } else {
                dx = m_s.ReadSignedBits(bits);
            }
            m_penX += dx;
            m_penY += dy;
            Push(m_penX, m_penY, m_glyph ? 0 : ShapePoint::kDelta);
        } else {
            const int64_t cx = m_s.ReadSignedBits(bits), cy = m_s.ReadSignedBits(bits);
            const int64_t ax = m_s.ReadSignedBits(bits), ay = m_s.ReadSignedBits(bits);
            Push(m_penX + cx, m_penY + cy, ShapePoint::kControl);
            m_penX += cx + ax;
            m_penY += cy + ay;
            Push(m_penX, m_penY, 0);
        }
        // Pens stay within what 32-bit points hold.
        m_penX = std::clamp<int64_t>(m_penX, INT32_MIN, INT32_MAX);
        m_penY = std::clamp<int64_t>(m_penY, INT32_MIN, INT32_MAX);
    }

    bool ReadStyleChange(uint32_t flags) {
        const bool newStyles = flags & 0x10, line = flags & 0x08, fill1 = flags & 0x04, fill0 = flags & 0x02;
        if (flags & 0x01) {
            const int bits = int(m_s.ReadBits(5));
            m_penX = m_s.ReadSignedBits(bits);
            m_penY = m_s.ReadSignedBits(bits);
        }
        const bool firstOfGlyph = m_glyph && !m_seenStyleChange;
        m_seenStyleChange = true;
        uint32_t v0 = 0, v1 = 0, vl = 0;
        if (m_fillBits || m_lineBits) {
            if (fill0)
                v0 = m_s.ReadBits(m_fillBits);
            if (fill1)
                v1 = m_s.ReadBits(m_fillBits);
            if (line && !firstOfGlyph)
                vl = m_s.ReadBits(m_lineBits);
        }
        if (newStyles) {
            // The indices of this record already refer to the arrays it brings.
            m_fillOffset = m_shape.m_fillStyles.size();
            m_lineOffset = m_shape.m_lineStyles.size();
            const int arrays = m_glyph ? 1 : m_version;
            if (!ReadFillArray(m_s, m_shape, arrays) || !ReadLineArray(m_s, m_shape, arrays))
                return false;
            m_fillBits = int(m_s.ReadBits(4));
            m_lineBits = int(m_s.ReadBits(4));
        }
        const auto offset = [](uint32_t v, size_t base) { return v ? uint64_t(v) + base : 0; };
        const uint64_t r0 = offset(v0, m_fillOffset), r1 = offset(v1, m_fillOffset), rl = offset(vl, m_lineOffset);
        if (r0 > 0xFFFF || r1 > 0xFFFF || rl > 0xFFFF)
            return false;
        if (fill0)
            m_fill0 = uint16_t(r0);
        if (fill1)
            m_fill1 = uint16_t(r1);
        if (firstOfGlyph) {
            m_shape.m_styleSets.push_back({});
            Push(m_penX, m_penY, ShapePoint::kMoveTo, 0);
            return true;
        }
        if (line)
            m_line = uint16_t(rl);
        if (fill0 || fill1 || line) {
            const StyleKey key{m_line, m_fill0, m_fill1};
            auto it = m_setIndex.find(key);
            if (it == m_setIndex.end()) {
                if (m_shape.m_styleSets.size() >= kMaxStyleSets)
                    return false;
                m_shape.m_styleSets.push_back({m_line, m_fill0, m_fill1});
                it = m_setIndex.emplace(key, uint16_t(m_shape.m_styleSets.size())).first;
            }
            m_currentSet = it->second;
            Push(m_penX, m_penY, ShapePoint::kMoveTo, m_currentSet);
        } else if (flags & 0x01) {
            Push(m_penX, m_penY, ShapePoint::kMoveTo, m_currentSet);
        }
        return true;
    }

public:
    static bool ReadFillArray(BitStream& s, CShape& shape, int version) {
        s.AlignRead();
        size_t count = 0;
        if (!ReadStyleCount(s, count, 1, version != 1))
            return false;
        for (size_t i = 0; i < count; ++i) {
            FillStyleRecord fill;
            const int rc = ReadFillStyle(s, fill, shape, version);
            if (rc == 0)
                return false;
            if (rc == 1)
                shape.m_fillStyles.push_back(fill);
        }
        return !s.Failed();
    }

    static bool ReadLineArray(BitStream& s, CShape& shape, int version) {
        s.AlignRead();
        size_t count = 0;
        if (!ReadStyleCount(s, count, version >= 4 ? 4 : 5))
            return false;
        for (size_t i = 0; i < count && !s.Failed(); ++i) {
            LineStyleRecord l;
            l.width = uint16_t(s.ReadUI16());
            if (version >= 4) {
                const uint32_t flags = s.ReadUI8();
                s.ReadUI8();
                if (flags & 0x20)
                    s.ReadUI16(); // miter limit
                if (flags & 0x08) {
                    FillStyleRecord fill;
                    if (ReadFillStyle(s, fill, shape, 4) == 0)
                        return false;
                    l.red = l.green = l.blue = l.alpha = 0;
                    shape.m_lineStyles.push_back(l);
                    continue;
                }
            }
            l.red = uint8_t(s.ReadUI8());
            l.green = uint8_t(s.ReadUI8());
            l.blue = uint8_t(s.ReadUI8());
            l.alpha = version >= 3 ? uint8_t(s.ReadUI8()) : 255;
            shape.m_lineStyles.push_back(l);
        }
        return !s.Failed();
    }

private:
    BitStream& m_s;
    CShape& m_shape;
    int m_version;
    bool m_glyph;
    bool m_seenStyleChange = false;
    int m_fillBits = 0;
    int m_lineBits = 0;
    int64_t m_penX = 0;
    int64_t m_penY = 0;
    uint16_t m_line = 0;
    uint16_t m_fill0 = 0;
    uint16_t m_fill1 = 0;
    uint16_t m_currentSet = 0;
    size_t m_fillOffset = 0;
    size_t m_lineOffset = 0;
    std::map<StyleKey, uint16_t> m_setIndex;
};

} // namespace

int SignedBits(std::initializer_list<int64_t> values) {
    int bits = 1;
    for (int64_t v : values)
        bits = std::max(bits, BitsNeeded(v));
    return bits + 1;
}

void WriteShapeEdges(BitStream& s, const std::vector<ShapePoint>& points, const std::vector<StyleSetRecord>& styleSets,
                     int fillBits, int lineBits, ShapeStyleMode mode) {
    int64_t penX = 0, penY = 0;
    const StyleSetRecord* previous = nullptr;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const ShapePoint& p = points[i];
        bool changeLine = false, change0 = false, change1 = false;
        const StyleSetRecord* set = nullptr;
        if (p.styleSet != 0 && (mode == ShapeStyleMode::kShape || mode == ShapeStyleMode::kMorphStart)) {
            set = &styleSets.at(p.styleSet - 1u);
            if (!previous) {
                changeLine = change0 = true;
                change1 = mode == ShapeStyleMode::kShape;
            } else {
                changeLine = set->lineStyle != previous->lineStyle;
                change0 = set->fillStyle0 != previous->fillStyle0;
                change1 = set->fillStyle1 != previous->fillStyle1;
            }
            previous = set;
        }
        const bool moveTo = (p.flags & ShapePoint::kMoveTo) || (mode == ShapeStyleMode::kGlyph && p.styleSet != 0);
        if (moveTo || changeLine || change0 || change1) {
            s.WriteBits(0, 2); // TypeFlag 0, StateNewStyles 0
            s.WriteFlag(changeLine);
            s.WriteFlag(change1);
            s.WriteFlag(change0);
            s.WriteFlag(moveTo);
            if (moveTo) {
                WriteMove(s, p.x, p.y);
                penX = std::clamp<int64_t>(p.x, -kMaxMove, kMaxMove);
                penY = std::clamp<int64_t>(p.y, -kMaxMove, kMaxMove);
            }
            if (change0) {
                uint16_t v = set->fillStyle0;
                if (mode == ShapeStyleMode::kMorphStart && v == 0)
                    v = set->fillStyle1;
                s.WriteBits(v, fillBits);
            }
            if (change1)
                s.WriteBits(set->fillStyle1, fillBits);
            if (changeLine)
                s.WriteBits(set->lineStyle, lineBits);
            if (moveTo)
                continue;
        }
        if ((p.flags & ShapePoint::kControl) && i + 1 < n) {
            const int64_t cx = (p.flags & ShapePoint::kDelta) ? p.x : p.x - penX;
            const int64_t cy = (p.flags & ShapePoint::kDelta) ? p.y : p.y - penY;
            const ShapePoint& a = points[++i];
            const int64_t ax = (a.flags & ShapePoint::kDelta) ? a.x : a.x - (penX + cx);
            const int64_t ay = (a.flags & ShapePoint::kDelta) ? a.y : a.y - (penY + cy);
            WriteCurve(s, cx, cy, ax, ay);
            penX += cx + ax;
            penY += cy + ay;
        } else {
            const int64_t dx = (p.flags & ShapePoint::kDelta) ? p.x : p.x - penX;
            const int64_t dy = (p.flags & ShapePoint::kDelta) ? p.y : p.y - penY;
            WriteStraight(s, dx, dy);
            penX += dx;
            penY += dy;
        }
    }
    s.WriteBits(0, 6); // end record
}

void WriteStyleCount(BitStream& s, size_t count) {
    if (count < 255) {
        s.WriteUI8(uint32_t(count));
    } else {
        s.WriteUI8(0xFF);
        s.WriteUI16(uint32_t(count));
    }
}

bool ReadStyleCount(BitStream& s, size_t& count, size_t minItemSize, bool extendedAllowed) {
    count = s.ReadUI8();
    if (count == 0xFF) {
        if (!extendedAllowed)
            return false;
        count = s.ReadUI16();
    }
    return !s.Failed() && count * minItemSize <= s.BytesLeft();
}

bool WriteShapeWithStyle(BitStream& s, const CShape& shape, int version) {
    if (shape.m_fillStyles.size() > kMaxShapeStyles || shape.m_lineStyles.size() > kMaxShapeStyles)
        return false;
    s.AlignWrite();
    WriteStyleCount(s, shape.m_fillStyles.size());
    for (const FillStyleRecord& fill : shape.m_fillStyles)
        WriteFillStyle(s, fill, version);
    WriteStyleCount(s, shape.m_lineStyles.size());
    for (const LineStyleRecord& line : shape.m_lineStyles) {
        s.WriteUI16(line.width);
        WriteRgb(s, line.red, line.green, line.blue);
        if (version >= 3)
            s.WriteUI8(line.alpha);
    }
    const int fillBits = BitsNeeded(int64_t(shape.m_fillStyles.size()));
    const int lineBits = BitsNeeded(int64_t(shape.m_lineStyles.size()));
    s.WriteBits(unsigned(fillBits), 4);
    s.WriteBits(unsigned(lineBits), 4);
    WriteShapeEdges(s, shape.m_points, shape.m_styleSets, fillBits, lineBits, ShapeStyleMode::kShape);
    return true;
}

int ReadFillStyle(BitStream& s, FillStyleRecord& f, CShape& shape, int version) {
    s.AlignRead();
    f = FillStyleRecord();
    f.type = uint8_t(s.ReadUI8());
    switch (f.type) {
    case FillStyleRecord::kSolid:
        f.red = uint8_t(s.ReadUI8());
        f.green = uint8_t(s.ReadUI8());
        f.blue = uint8_t(s.ReadUI8());
        f.alpha = version >= 3 ? uint8_t(s.ReadUI8()) : 255;
        break;
    case FillStyleRecord::kLinearGradient:
    case FillStyleRecord::kRadialGradient:
        ReadMatrix(f.matrix, s);
        ReadGradient(f.gradient, s, version);
        break;
    case FillStyleRecord::kFocalGradient:
        return 0;
    case FillStyleRecord::kRepeatingBitmap:
    case FillStyleRecord::kClippedBitmap:
    case FillStyleRecord::kRepeatingBitmapNoSmoothing:
    case FillStyleRecord::kClippedBitmapNoSmoothing:
        f.bitmap = uint16_t(s.ReadUI16());
        ReadMatrix(f.matrix, s);
        if (!s.Failed() && f.bitmap != FillStyleRecord::kNoBitmap)
            shape.AddDependency(f.bitmap);
        break;
    default:
        return s.Failed() ? 0 : -1;
    }
    return s.Failed() ? 0 : 1;
}

int ReadShapeWithStyle(BitStream& s, CShape& shape, int version) {
    if (!ShapeRecordReader::ReadFillArray(s, shape, version) || !ShapeRecordReader::ReadLineArray(s, shape, version))
        return 0;
    return ShapeRecordReader(s, shape, version, false).Run();
}

size_t EstimateShapeSize(const CShape& shape) {
    size_t size = shape.m_fillStyles.size() >= 255 ? 19 : 17;
    size += 93 * shape.m_fillStyles.size() + 1;
    size += shape.m_lineStyles.size() >= 255 ? 2 : 0;
    size += 6 * shape.m_lineStyles.size();
    if (shape.m_points.empty())
        return size + 2;
    uint16_t previous = 0;
    for (size_t i = 0; i < shape.m_points.size(); ++i) {
        const ShapePoint& p = shape.m_points[i];
        if (i == 0 || p.styleSet != previous)
            size += 12;
        previous = p.styleSet;
        if (p.flags & ShapePoint::kMoveTo)
            size += 12;
        else if (p.flags & ShapePoint::kControl)
            size += 10;
        else
            size += 6;
    }
    return size + 1;
}

void WriteGlyphShape(BitStream& s, const std::vector<ShapePoint>& points) {
    s.WriteBits(1, 4);    // NumFillBits
    s.WriteBits(0, 4);    // NumLineBits
    s.WriteBits(0x02, 6); // style change selecting fill style 0 ...
    s.WriteBits(1, 1);    // ... = 1
    WriteShapeEdges(s, points, {}, 1, 0, ShapeStyleMode::kGlyph);
}

size_t EstimateGlyphSize(const std::vector<ShapePoint>& points) {
    size_t size = 2;
    for (const ShapePoint& p : points) {
        if (p.styleSet != 0)
            size += 12;
        size += (p.flags & ShapePoint::kMoveTo) ? 12 : (p.flags & ShapePoint::kControl) ? 10 : 6;
    }
    return size;
}

int ReadGlyphShape(BitStream& s, CShape& shape) {
    return ShapeRecordReader(s, shape, 1, true).Run();
}

void ReadGlyphShapes(const uint8_t* data, size_t length, const std::vector<uint32_t>& offsets,
                     std::vector<std::unique_ptr<CShape>>& shapes) {
    for (size_t i = 0; i + 1 < offsets.size(); ++i) {
        auto shape = std::make_unique<CShape>();
        const uint32_t start = offsets[i], end = offsets[i + 1];
        if (data && start <= end && end <= length) {
            BitStream s(data + start, end - start);
            ReadGlyphShape(s, *shape);
        }
        shapes.push_back(std::move(shape));
    }
}
