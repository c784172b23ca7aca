#include "swf/shape_records.h"

#include "swf/record_codecs.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>
#include <tuple>

using SWFMovieData::CShape;
using SWFMovieData::FillStyleRecord;
using SWFMovieData::LineStyleRecord;
using SWFMovieData::ShapePoint;
using SWFMovieData::StyleSetRecord;

namespace {

constexpr int kMaxEdgeBits = 17;            // NumBits UB[4] + 2
// ReadFillStyle into a record as a FillStyleRecord() starts.
int ReadNewFillStyle(BitStream& s, FillStyleRecord& f, CShape& shape, int version);
constexpr int64_t kMaxMove = (1 << 30) - 1; // MoveBits UB[5]: 31-bit signed fields
constexpr size_t kMaxStyleSets = 0xFFFF;    // points keep their style-set index in 16 bits

int64_t FloorHalf(int64_t v) {
    return v >= 0 ? v / 2 : -((-v + 1) / 2);
}

void WriteSigned(BitStream& s, int64_t v, int bits) {
    s.WriteBits(MaskToBits(int32_t(v), bits), bits);
}

// The low `bits` bits of a signed field, ready to be packed with others.
uint64_t Field(int64_t v, int bits) {
    return uint64_t(v) & ((uint64_t(1) << bits) - 1);
}

// The signed field width of the values: the bits of their largest magnitude, plus the sign.
int SignedWidth(int64_t a, int64_t b, int64_t c = 0, int64_t d = 0) {
    const auto magnitude = [](int64_t v) { return v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v); };
    const uint64_t all = magnitude(a) | magnitude(b) | magnitude(c) | magnitude(d);
    return (all ? 64 - __builtin_clzll(all) : 1) + 1;
}

// Where edge records go: straight into the stream, or gathered in a register and stored a word at a
// time (the fields of one record share bytes, and storing each one through the stream would load the
// bytes just stored, which the processor cannot hand over from its store buffer).
struct StreamSink {
    BitStream& s;
    void Put(uint64_t value, int n) { s.WriteBits64(value, n); }
};

class WordSink {
public:
    // Starts at the stream's position when at least `reserve` bytes follow it. The bytes behind the
    // position are unwritten (zero); the partly written byte is taken over.
    WordSink(BitStream& s, size_t reserve) : m_s(s) {
        uint8_t* start = s.MutableStart();
        const uint64_t bit = s.BitPosition();
        if (!start || s.Failed() || (bit >> 3) + reserve > s.Size())
            return;
        m_p = start + (bit >> 3);
        m_end = start + s.Size();
        m_count = int(bit & 7);
        m_acc = m_count ? uint64_t(*m_p >> (8 - m_count)) : 0;
        m_startBit = bit;
    }
    ~WordSink() { Finish(); }
    bool Active() const { return m_p != nullptr; }
    // Room for one more record (at most 10 bytes) and the word stores around it.
    bool HasRoom() const { return m_p && m_end - m_p >= 24; }
    void Put(uint64_t value, int n) { // n from 1 to 32
        m_acc = m_acc << n | value;
        m_count += n;
        if (m_count >= 32) {
            m_count -= 32;
            const uint32_t word = __builtin_bswap32(uint32_t(m_acc >> m_count));
            std::memcpy(m_p, &word, 4);
            m_p += 4;
            m_written += 32;
        }
    }
    // Stores what is left (zero bits after it) and moves the stream on.
    void Finish() {
        if (!m_p)
            return;
        const uint64_t rest = m_count ? m_acc << (64 - m_count) : 0;
        const uint64_t bytes = __builtin_bswap64(rest);
        std::memcpy(m_p, &bytes, size_t(m_count + 7) / 8);
        const uint64_t total = m_written + uint64_t(m_count) - (m_startBit & 7);
        m_p = nullptr;
        m_s.Advance(int(total));
    }

private:
    BitStream& m_s;
    uint8_t* m_p = nullptr;
    uint8_t* m_end = nullptr;
    uint64_t m_acc = 0; // the last m_count bits are pending
    int m_count = 0;
    uint64_t m_written = 0; // bits stored in words
    uint64_t m_startBit = 0;
};

// One straight edge record (deltas within 17-bit fields): TypeFlag 1, StraightFlag 1, NumBits - 2, the
// general flag, then both deltas or the vertical flag and one. Inlined into the edge loop, so that a
// word sink's state stays in registers.
template <class Sink> inline __attribute__((always_inline)) void PutStraight(Sink& s, int64_t dx, int64_t dy) {
    const int bits = std::max(2, SignedWidth(dx, dy));
    const uint64_t head = uint64_t(3) << 4 | uint64_t(bits - 2);
    if (dx != 0 && dy != 0) {
        s.Put(head << 1 | 1, 7);
        s.Put(Field(dx, bits), bits);
        s.Put(Field(dy, bits), bits);
    } else {
        const bool vertical = dx == 0; // a zero-length edge is a vertical one of length 0
        s.Put(head << 2 | (vertical ? 1 : 0), 8);
        s.Put(Field(vertical ? dy : dx, bits), bits);
    }
}

// One curved edge record (deltas within 17-bit fields): TypeFlag 1, StraightFlag 0, NumBits - 2, the
// control deltas from the pen, the anchor deltas from the control point.
template <class Sink>
inline __attribute__((always_inline)) void PutCurve(Sink& s, int64_t cx, int64_t cy, int64_t ax, int64_t ay) {
    const int bits = std::max(2, SignedWidth(cx, cy, ax, ay));
    s.Put(uint64_t(2) << 4 | uint64_t(bits - 2), 6);
    s.Put(Field(cx, bits), bits);
    s.Put(Field(cy, bits), bits);
    s.Put(Field(ax, bits), bits);
    s.Put(Field(ay, bits), bits);
}

constexpr int64_t kOneRecord = (int64_t(1) << (kMaxEdgeBits - 1)) - 1; // the largest delta of one record

// Any straight edge: one longer than a record holds is cut in equal pieces of the same line, each end
// rounded to the nearest twip of the line.
void WriteStraight(StreamSink& s, int64_t dx, int64_t dy) {
    const int64_t longest = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    if (longest > kOneRecord) {
        const int64_t pieces = (longest + kOneRecord - 1) / kOneRecord;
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
    PutStraight(s, dx, dy);
}

// Any curved edge: one wider than a record holds is cut by de Casteljau at the middle, on whole twips;
// the halves end exactly where the curve does.
void WriteCurve(StreamSink& s, int64_t cx, int64_t cy, int64_t ax, int64_t ay) {
    if (SignedWidth(cx, cy, ax, ay) > kMaxEdgeBits) {
        const int64_t endX = cx + ax, endY = cy + ay;
        const int64_t leftX = FloorHalf(cx), leftY = FloorHalf(cy);
        const int64_t rightX = FloorHalf(cx + endX), rightY = FloorHalf(cy + endY);
        const int64_t midX = FloorHalf(leftX + rightX), midY = FloorHalf(leftY + rightY);
        WriteCurve(s, leftX, leftY, midX - leftX, midY - leftY);
        WriteCurve(s, rightX - midX, rightY - midY, endX - rightX, endY - rightY);
        return;
    }
    PutCurve(s, cx, cy, ax, ay);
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
        : m_s(s), m_shape(shape), m_version(version), m_glyph(glyph) {}

    // The points go to a scratch list kept by the thread and are then copied to the shape in one piece,
    // so that the shape holds exactly what it needs and no shape grows its list on the way. The scratch
    // list starts with room for every point the bytes can hold (a record takes at least 6 bits, a point
    // of a curve 7), up to a bound.
    int Run() {
        m_scratch = &Scratch();
        m_out = m_scratch->points.get();
        m_count = 0;
        m_s.AlignRead();
        EnsureRoom(std::min<size_t>(m_s.BytesLeft() * 8 / 6 + 2, kScratchReserve));
        const int result = Decode();
        m_shape.m_points.insert(m_shape.m_points.end(), m_out, m_out + m_count);
        if (m_scratch->capacity > kScratchReserve)
            *m_scratch = {}; // a rare very large shape: its room is not kept
        return result;
    }

private:
    struct PointScratch {
        std::unique_ptr<ShapePoint[]> points;
        size_t capacity = 0;
    };
    static constexpr size_t kScratchReserve = size_t(1) << 16;
    static PointScratch& Scratch() {
        thread_local PointScratch scratch;
        return scratch;
    }
    // Room for n more points.
    void EnsureRoom(size_t n) {
        if (m_count + n > m_scratch->capacity)
            Grow(m_count + n);
    }
    void Grow(size_t need) {
        const size_t capacity = std::max({need, 2 * m_scratch->capacity, size_t(256)});
        auto points = std::unique_ptr<ShapePoint[]>(new ShapePoint[capacity]);
        if (m_count)
            std::memcpy(points.get(), m_out, m_count * sizeof(ShapePoint));
        m_scratch->points = std::move(points);
        m_scratch->capacity = capacity;
        m_out = m_scratch->points.get();
    }

    int Decode() {
        m_fillBits = int(m_s.ReadBits(4));
        m_lineBits = int(m_s.ReadBits(4));
        for (;;) {
            if (m_s.Failed())
                return 0;
            // Runs of edges are read straight from the bytes while enough of them remain, then from a
            // zero-padded copy of the last bytes (bits past the end read as zeros, as through the
            // stream, and the skip below fails the stream); style changes through the stream.
            const uint8_t* data = m_s.Start();
            const size_t size = m_s.Size();
            const uint64_t from = m_s.BitPosition();
            uint64_t at = from;
            if (size >= kEdgeSlack)
                at = DecodeEdgeRun(data, at, size - kEdgeSlack + 1);
            if ((at >> 3) < size && (at >> 3) + kEdgeSlack > size) {
                const size_t first = size_t(at >> 3), held = size - first;
                uint8_t tail[2 * kEdgeSlack] = {};
                std::memcpy(tail, data + first, held);
                const uint64_t t = DecodeEdgeRun(tail, at - uint64_t(first) * 8, held);
                at = uint64_t(first) * 8 + t;
            }
            if (at != from) {
                m_s.SkipBits(at - from);
                continue;
            }
            if (m_s.ReadFlag()) {
                StreamBits bits{m_s};
                DecodeEdge(bits);
                continue;
            }
            const uint32_t flags = m_s.ReadBits(5);
            if (flags == 0)
                return m_s.Failed() ? 0 : 1;
            if (!ReadStyleChange(flags))
                return 0;
        }
    }

    using StyleKey = std::tuple<uint16_t, uint16_t, uint16_t>;
    static StyleKey Key(const StyleSetRecord& s) { return {s.lineStyle, s.fillStyle0, s.fillStyle1}; }

    void Push(int64_t x, int64_t y, uint8_t flags, uint16_t styleSet = 0) {
        ShapePoint p;
        p.x = int32_t(x);
        p.y = int32_t(y);
        p.flags = flags;
        p.styleSet = styleSet;
        EnsureRoom(1);
        m_out[m_count++] = p;
    }

    struct StreamBits {
        BitStream& s;
        bool Flag() { return s.ReadFlag(); }
        int Unsigned(int n) { return int(s.ReadBits(n)); }
        int64_t Signed(int n) { return s.ReadSignedBits(n); }
    };

    // An edge record read from bytes known to hold it: two 8-byte loads at most, each holding 57 bits
    // or more from its position. The first holds the 6 header bits and a straight edge (at most 41
    // bits) or a curve's control delta (at most 40); the second, at most 40 bits on, the anchor delta.
    static constexpr size_t kEdgeSlack = 13;
    static uint64_t LoadBits(const uint8_t* data, uint64_t at) { // the bits from at on, first at the top
        uint64_t w;
        std::memcpy(&w, data + (at >> 3), 8);
        return __builtin_bswap64(w) << (at & 7);
    }
    static int64_t SignedField(uint64_t w, int skip, int n) { // the n-bit field after skip bits of w
        return int64_t(w << skip) >> (64 - n);
    }
    static bool EdgeFollows(const uint8_t* data, uint64_t at) { return ((data[at >> 3] << (at & 7)) & 0x80) != 0; }
    // The edge records from `at` on while one starts before byte `limit` (the bytes hold kEdgeSlack
    // bytes from each such start); returns the bit after the last. The pen and the place of the next
    // point stay in registers through the run.
    uint64_t DecodeEdgeRun(const uint8_t* data, uint64_t at, size_t limit) {
        if ((at >> 3) >= limit || !EdgeFollows(data, at))
            return at;
        // A straight edge takes at least 10 bits for its point, a curve 14 for its two.
        EnsureRoom((uint64_t(limit) * 8 - at) / 7 + 2);
        int64_t penX = m_penX, penY = m_penY;
        ShapePoint* out = m_out + m_count;
        const uint8_t straight = m_glyph ? 0 : ShapePoint::kDelta;
        const auto put = [&out](int64_t x, int64_t y, uint8_t flags) {
            ShapePoint p;
            p.x = int32_t(x);
            p.y = int32_t(y);
            p.flags = flags;
            *out++ = p;
        };
        // Points and pens stay within what 32-bit points hold. An edge moves the pen by less than 2^17
        // along each axis, so from a pen within 2^30 the next kUnclamped edges cannot leave that range:
        // they are decoded without clamping.
        constexpr int64_t kNear = int64_t(1) << 30;
        constexpr uint32_t kUnclamped = 4096;
        uint32_t unclamped = 0;
        for (;;) {
            if ((at >> 3) >= limit)
                break;
            const uint64_t w = LoadBits(data, at);
            if (!(w >> 63))
                break;
            if (unclamped == 0 && penX > -kNear && penX < kNear && penY > -kNear && penY < kNear)
                unclamped = kUnclamped;
            const int n = int((w >> 58) & 15) + 2;
            if (w & (uint64_t(1) << 62)) {
                int64_t dx, dy;
                if (w & (uint64_t(1) << 57)) {
                    dx = SignedField(w, 7, n);
                    dy = SignedField(w, 7 + n, n);
                    at += 7 + 2 * unsigned(n);
                } else {
                    const int64_t d = SignedField(w, 8, n);
                    const bool vertical = w & (uint64_t(1) << 56);
                    dx = vertical ? 0 : d;
                    dy = vertical ? d : 0;
                    at += 8 + unsigned(n);
                }
                penX += dx;
                penY += dy;
                if (unclamped == 0)
                    ClampPoint(penX, penY);
                put(penX, penY, straight);
            } else {
                const int64_t cx = SignedField(w, 6, n), cy = SignedField(w, 6 + n, n);
                const uint64_t anchorAt = at + 6 + 2 * unsigned(n);
                const uint64_t v = LoadBits(data, anchorAt);
                int64_t controlX = penX + cx, controlY = penY + cy;
                penX = controlX + SignedField(v, 0, n);
                penY = controlY + SignedField(v, n, n);
                if (unclamped == 0) {
                    ClampPoint(controlX, controlY);
                    ClampPoint(penX, penY);
                }
                put(controlX, controlY, ShapePoint::kControl);
                put(penX, penY, 0);
                at = anchorAt + 2 * unsigned(n);
            }
            if (unclamped > 0)
                --unclamped;
        }
        m_penX = penX;
        m_penY = penY;
        m_count = size_t(out - m_out);
        return at;
    }

    void AddStraight(int64_t dx, int64_t dy) {
        m_penX += dx;
        m_penY += dy;
        ClampPoint(m_penX, m_penY);
        Push(m_penX, m_penY, m_glyph ? 0 : ShapePoint::kDelta);
    }
    void AddCurve(int64_t cx, int64_t cy, int64_t ax, int64_t ay) {
        int64_t controlX = m_penX + cx, controlY = m_penY + cy;
        m_penX = controlX + ax;
        m_penY = controlY + ay;
        ClampPoint(controlX, controlY);
        ClampPoint(m_penX, m_penY);
        Push(controlX, controlY, ShapePoint::kControl);
        Push(m_penX, m_penY, 0);
    }
    // Points and pens stay within what 32-bit points hold.
    static void ClampPoint(int64_t& x, int64_t& y) {
        x = std::clamp<int64_t>(x, INT32_MIN, INT32_MAX);
        y = std::clamp<int64_t>(y, INT32_MIN, INT32_MAX);
    }

    // An edge record after its type flag.
    template <class Bits> void DecodeEdge(Bits& b) {
        const bool straight = b.Flag();
        const int bits = b.Unsigned(4) + 2;
        if (straight) {
            int64_t dx = 0, dy = 0;
            if (b.Flag()) {
                dx = b.Signed(bits);
                dy = b.Signed(bits);
            } else if (b.Flag()) {
                dy = b.Signed(bits);
            } else {
                dx = b.Signed(bits);
            }
            AddStraight(dx, dy);
        } else {
            const int64_t cx = b.Signed(bits), cy = b.Signed(bits);
            const int64_t ax = b.Signed(bits), ay = b.Signed(bits);
            AddCurve(cx, cy, ax, ay);
        }
    }

    // The 1-based position of the style set in the shape's list, added when new; 0 when the list is full.
    // Few shapes have many sets: the list is searched until it is long, then an index is kept.
    uint16_t FindOrAddSet(const StyleSetRecord& set) {
        auto& sets = m_shape.m_styleSets;
        constexpr size_t kSearched = 16;
        if (sets.size() <= kSearched && m_setIndex.empty()) {
            for (size_t i = 0; i < sets.size(); ++i)
                if (sets[i] == set)
                    return uint16_t(i + 1);
        } else {
            if (m_setIndex.empty())
                for (size_t i = 0; i < sets.size(); ++i)
                    m_setIndex.emplace(Key(sets[i]), uint16_t(i + 1));
            const auto it = m_setIndex.find(Key(set));
            if (it != m_setIndex.end())
                return it->second;
        }
        if (sets.size() >= kMaxStyleSets)
            return 0;
        sets.push_back(set);
        if (!m_setIndex.empty())
            m_setIndex.emplace(Key(set), uint16_t(sets.size()));
        return uint16_t(sets.size());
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
            const uint16_t set = FindOrAddSet({m_line, m_fill0, m_fill1});
            if (set == 0)
                return false;
            m_currentSet = set;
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
        shape.m_fillStyles.reserve(shape.m_fillStyles.size() + count);
        for (size_t i = 0; i < count; ++i) {
            // Read in its place in the list, which drops it again when it is not kept.
            const int rc = ReadNewFillStyle(s, shape.m_fillStyles.emplace_back(), shape, version);
            if (rc != 1)
                shape.m_fillStyles.pop_back();
            if (rc == 0)
                return false;
        }
        return !s.Failed();
    }

    static bool ReadLineArray(BitStream& s, CShape& shape, int version) {
        s.AlignRead();
        size_t count = 0;
        if (!ReadStyleCount(s, count, version >= 4 ? 4 : 5))
            return false;
        shape.m_lineStyles.reserve(shape.m_lineStyles.size() + count);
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
    PointScratch* m_scratch = nullptr; // where the points go: m_count of them so far at m_out
    ShapePoint* m_out = nullptr;
    size_t m_count = 0;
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

void WriteShapeEdges(BitStream& s, std::span<const ShapePoint> points, std::span<const StyleSetRecord> styleSets,
                     int fillBits, int lineBits, ShapeStyleMode mode) {
    int64_t penX = 0, penY = 0;
    const StyleSetRecord* previous = nullptr;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const ShapePoint& p = points[i];
        bool changeLine = false, change0 = false, change1 = false;
        const StyleSetRecord* set = nullptr;
        if (p.styleSet != 0 && (mode == ShapeStyleMode::kShape || mode == ShapeStyleMode::kMorphStart)) {
            if (p.styleSet > styleSets.size())
                throw std::out_of_range("WriteShapeEdges: a point names a style set the shape lacks");
            set = &styleSets[p.styleSet - 1u];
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
        // A run of edges up to the next style change goes through one word sink.
        WordSink words(s, 64);
        StreamSink direct{s};
        for (;; ++i) {
            const ShapePoint& e = points[i];
            const bool curve = (e.flags & ShapePoint::kControl) && i + 1 < n;
            // An edge that is cut in pieces, or one at the end of the room, goes through the stream.
            const auto fits = [&](int64_t v) { return v >= -kOneRecord && v <= kOneRecord; };
            if (curve) {
                const int64_t cx = (e.flags & ShapePoint::kDelta) ? e.x : e.x - penX;
                const int64_t cy = (e.flags & ShapePoint::kDelta) ? e.y : e.y - penY;
                const ShapePoint& a = points[++i];
                const int64_t ax = (a.flags & ShapePoint::kDelta) ? a.x : a.x - (penX + cx);
                const int64_t ay = (a.flags & ShapePoint::kDelta) ? a.y : a.y - (penY + cy);
                if (words.HasRoom() && fits(cx) && fits(cy) && fits(ax) && fits(ay)) {
                    PutCurve(words, cx, cy, ax, ay);
                } else {
                    words.Finish();
                    WriteCurve(direct, cx, cy, ax, ay);
                }
                penX += cx + ax;
                penY += cy + ay;
            } else {
                const int64_t dx = (e.flags & ShapePoint::kDelta) ? e.x : e.x - penX;
                const int64_t dy = (e.flags & ShapePoint::kDelta) ? e.y : e.y - penY;
                if (words.HasRoom() && fits(dx) && fits(dy)) {
                    PutStraight(words, dx, dy);
                } else {
                    words.Finish();
                    WriteStraight(direct, dx, dy);
                }
                penX += dx;
                penY += dy;
            }
            if (i + 1 >= n || points[i + 1].styleSet != 0 || (points[i + 1].flags & ShapePoint::kMoveTo))
                break;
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
    f = FillStyleRecord();
    return ReadNewFillStyle(s, f, shape, version);
}

namespace {

int ReadNewFillStyle(BitStream& s, FillStyleRecord& f, CShape& shape, int version) {
    s.AlignRead();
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

} // namespace

int ReadShapeWithStyle(BitStream& s, CShape& shape, int version) {
    if (!ShapeRecordReader::ReadFillArray(s, shape, version) || !ShapeRecordReader::ReadLineArray(s, shape, version))
        return 0;
    return ShapeRecordReader(s, shape, version, false).Run();
}

size_t EstimateShapeSize(const CShape& shape) {
    // Counts and styles with their largest encodings; about ten bytes a point (a curve's two points take
    // at most ten, a straight edge six, a move eleven) and a full style change for each style set.
    return 24 + 93 * shape.m_fillStyles.size() + 6 * shape.m_lineStyles.size() + 10 * shape.m_points.size() +
           16 * shape.m_styleSets.size();
}

void WriteGlyphShape(BitStream& s, std::span<const ShapePoint> points) {
    s.WriteBits(1, 4);    // NumFillBits
    s.WriteBits(0, 4);    // NumLineBits
    s.WriteBits(0x02, 6); // style change selecting fill style 0 ...
    s.WriteBits(1, 1);    // ... = 1
    WriteShapeEdges(s, points, {}, 1, 0, ShapeStyleMode::kGlyph);
}

size_t EstimateGlyphSize(std::span<const ShapePoint> points) {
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
