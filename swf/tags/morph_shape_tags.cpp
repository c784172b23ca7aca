/*
 * Converts a morph's start and end shapes to and from the body of a morph shape definition.
 * Writing pairs the styles by index, stores the start edges with style fields and the end edges
 * without, and fills in the offset to the end edges once it is known. Reading checks that offset,
 * opens a second stream at it, and reads the styles before an edge reader walks both edge streams
 * together. New style sets go to both shapes at once, so a set number means the same in each.
 */
#include "swf/tags/morph_shape_tags.h"

#include "swf/record_codecs.h"
#include "swf/shape_records.h"
#include "swf/tags/global_temp_buffer.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

using SWFMovieData::CMorphShape;
using SWFMovieData::CShape;
using SWFMovieData::FillStyleRecord;

using SWFMovieData::LineStyleRecord;
using SWFMovieData::ShapePoint;

namespace {

// MORPHGRADIENT holds 1 to 8 records.
constexpr size_t kMaxMorphGradients = 8;

bool IsBitmapFill(uint8_t type) {
    return type >= FillStyleRecord::kRepeatingBitmap && type <= FillStyleRecord::kClippedBitmapNoSmoothing;
}

// --- writing

void WriteRGBA(BitStream& s, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    s.WriteUI8(r);
    s.WriteUI8(g);
    s.WriteUI8(b);
    s.WriteUI8(a);
}

void WriteStop(BitStream& s, const GradientStop& stop) {
    s.WriteUI8(stop.ratio);
    WriteRGBA(s, stop.red, stop.green, stop.blue, stop.alpha);
}

void WriteMorphGradient(BitStream& s, const GradientRecord& start, const GradientRecord& end) {
    s.AlignWrite();
    const size_t count = std::min(start.stops.size(), kMaxMorphGradients);
    s.WriteUI8(uint32_t(count));
    for (size_t i = 0; i < count; ++i) {
        WriteStop(s, start.stops[i]);
        // An end gradient with fewer records pairs its last record (or the start's) with the rest.
        const GradientStop& e = i < end.stops.size() ? end.stops[i]
                                : end.stops.empty()  ? start.stops[i]
                                                     : end.stops.back();
        WriteStop(s, e);
    }
}

// The start's type decides the layout for both ends, and the end's own type is not looked at. The
// bitmap id is likewise taken from the start, since the format has room for one.
void WriteMorphFillStyle(BitStream& s, const FillStyleRecord& start, const FillStyleRecord& end) {
    s.AlignWrite();
    uint8_t type = start.type;
    // As for shapes: a focal gradient goes as the radial one it extends, unknown types as solid fills.
    if (type == FillStyleRecord::kFocalGradient)
        type = FillStyleRecord::kRadialGradient;
    if (type != FillStyleRecord::kLinearGradient && type != FillStyleRecord::kRadialGradient && !IsBitmapFill(type))
        type = FillStyleRecord::kSolid;
    s.WriteUI8(type);
    if (type == FillStyleRecord::kSolid) {
        WriteRGBA(s, start.red, start.green, start.blue, start.alpha);
        WriteRGBA(s, end.red, end.green, end.blue, end.alpha);
    } else if (IsBitmapFill(type)) {
        s.WriteUI16(start.bitmap);
        WriteMatrix(start.matrix, s);
        WriteMatrix(end.matrix, s);
    } else {
        WriteMatrix(start.matrix, s);
        WriteMatrix(end.matrix, s);
        WriteMorphGradient(s, start.gradient, end.gradient);
    }
    s.AlignWrite();
}

// Repeats the last entry for indices past the end: with 2 entries, index 5 gives entry 1. The
// result may refer to the fallback object passed in, so the caller must keep that alive while it
// uses the reference.
template <class T> const T& Paired(const SWFMovieData::ShapeList<T>& list, size_t i, const T& none) {
    return list.empty() ? none : list[std::min(i, list.size() - 1)];
}

void WriteMorphFillStyles(BitStream& s, const CShape& start, const CShape& end) {
    s.AlignWrite();
    const size_t count = std::max(start.m_fillStyles.size(), end.m_fillStyles.size());
    WriteStyleCount(s, count);
    const FillStyleRecord none;
    for (size_t i = 0; i < count; ++i)
        WriteMorphFillStyle(s, Paired(start.m_fillStyles, i, none), Paired(end.m_fillStyles, i, none));
}

void WriteMorphLineStyles(BitStream& s, const CShape& start, const CShape& end) {
    s.AlignWrite();
    // Unlike the fills, line styles are counted by the start shape alone and extra end line styles
    // are left out, which is why Build limits only the start's list.
    WriteStyleCount(s, start.m_lineStyles.size());
    const LineStyleRecord none;
    for (size_t i = 0; i < start.m_lineStyles.size(); ++i) {
        const LineStyleRecord& a = start.m_lineStyles[i];
        const LineStyleRecord& b = Paired(end.m_lineStyles, i, none);
        s.WriteUI16(a.width);
        s.WriteUI16(b.width);
        WriteRGBA(s, a.red, a.green, a.blue, a.alpha);
        WriteRGBA(s, b.red, b.green, b.blue, b.alpha);
    }
}

void WriteMorphEdges(BitStream& s, const CShape& shape, bool withStyles) {
    // The list size itself is measured, not size minus one, because style indices count from 1 and
    // 0 stands for no style. Without styles both widths are 0, so the end edges have no index
    // fields.
    const int fillBits = withStyles ? BitsNeeded(int64_t(shape.m_fillStyles.size())) : 0;
    const int lineBits = withStyles ? BitsNeeded(int64_t(shape.m_lineStyles.size())) : 0;
    s.WriteBits(unsigned(fillBits), 4);
    s.WriteBits(unsigned(lineBits), 4);
    WriteShapeEdges(s, shape.m_points, shape.m_styleSets, fillBits, lineBits,
                    withStyles ? ShapeStyleMode::kMorphStart : ShapeStyleMode::kMorphEnd);
    s.AlignWrite();
}

// --- reading

void ReadRGBA(BitStream& s, uint8_t& r, uint8_t& g, uint8_t& b, uint8_t& a) {
    r = uint8_t(s.ReadUI8());
    g = uint8_t(s.ReadUI8());
    b = uint8_t(s.ReadUI8());
    a = uint8_t(s.ReadUI8());
}

void ReadStop(BitStream& s, GradientStop& stop) {
    stop.ratio = uint8_t(s.ReadUI8());
    ReadRGBA(s, stop.red, stop.green, stop.blue, stop.alpha);
}

bool ReadMorphGradient(BitStream& s, FillStyleRecord& start, FillStyleRecord& end) {
    s.AlignRead();
    const uint32_t count = s.ReadUI8();
    // Each record takes 10 bytes, two stops of ratio and RGBA, so a count of 3 needs 30 bytes
    // left. Checking first keeps a damaged count from adding stops that were never in the body.
    if (size_t(count) * 10 > s.BytesLeft())
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        GradientStop a, b;
        ReadStop(s, a);
        ReadStop(s, b);
        start.gradient.stops.push_back(a);
        end.gradient.stops.push_back(b);
    }
    return !s.Failed();
}

bool ReadMorphFillStyle(BitStream& s, FillStyleRecord& start, FillStyleRecord& end) {
    s.AlignRead();
    start.type = end.type = uint8_t(s.ReadUI8());
    switch (start.type) {
    case FillStyleRecord::kSolid:
        ReadRGBA(s, start.red, start.green, start.blue, start.alpha);
        ReadRGBA(s, end.red, end.green, end.blue, end.alpha);
        break;
    case FillStyleRecord::kLinearGradient:
    case FillStyleRecord::kRadialGradient:
        ReadMatrix(start.matrix, s);
        ReadMatrix(end.matrix, s);
        if (!ReadMorphGradient(s, start, end))
            return false;
        break;
    default:
        if (IsBitmapFill(start.type)) {
            start.bitmap = end.bitmap = uint16_t(s.ReadUI16());
            ReadMatrix(start.matrix, s);
            ReadMatrix(end.matrix, s);
            s.AlignRead();
        }
        break;
    }
    return !s.Failed();
}

bool ReadMorphFillStyles(BitStream& s, CShape& start, CShape& end) {
    s.AlignRead();
    size_t count = 0;
    if (!ReadStyleCount(s, count, 1))
        return false;
    for (size_t i = 0; i < count; ++i) {
        FillStyleRecord a, b;
        if (!ReadMorphFillStyle(s, a, b))
            return false;
        start.m_fillStyles.push_back(a);
        end.m_fillStyles.push_back(b);
        // Ids 0 and kNoBitmap are treated as no bitmap and must not become dependencies. Parse
        // later passes the ids in both shapes' lists on to the morph.
        if (IsBitmapFill(a.type) && a.bitmap != 0 && a.bitmap != FillStyleRecord::kNoBitmap) {
            start.AddDependency(a.bitmap);
            end.AddDependency(a.bitmap);
        }
    }
    return true;
}

bool ReadMorphLineStyles(BitStream& s, CShape& start, CShape& end, bool version2) {
    s.AlignRead();
    size_t count = 0;
    // Smallest size of one style: two widths and two RGBA colours make 12 bytes; in the second
    // version only the widths and two flag bytes are certain, which makes 6.
    if (!ReadStyleCount(s, count, version2 ? 6 : 12))
        return false;
    for (size_t i = 0; i < count; ++i) {
        LineStyleRecord a, b;
        a.width = uint16_t(s.ReadUI16());
        b.width = uint16_t(s.ReadUI16());
        bool colours = true;
        if (version2) {
            const uint32_t flags = s.ReadUI8();
            s.ReadUI8();
            // Bits 4 and 5 hold the join, and the value 2 brings a miter limit that must be
            // stepped over to keep the stream in place. With flags 0x28, (0x28 >> 4) & 3 is 2, so
            // the limit is read, and bit 0x08 then announces a fill instead of colours.
            if (((flags >> 4) & 3) == 2)
                s.ReadUI16(); // miter limit
            if (flags & 0x08) {
                FillStyleRecord fa, fb;
                if (!ReadMorphFillStyle(s, fa, fb))
                    return false;
                // A line keeps only a colour here, so a fill that is not solid becomes fully
                // transparent black. The fill still has to be read whole for the next style to
                // start at the right byte.
                const bool solid = fa.type == FillStyleRecord::kSolid;
                a.red = solid ? fa.red : 0, a.green = solid ? fa.green : 0, a.blue = solid ? fa.blue : 0;
                a.alpha = solid ? fa.alpha : 0;
                b.red = solid ? fb.red : 0, b.green = solid ? fb.green : 0, b.blue = solid ? fb.blue : 0;
                b.alpha = solid ? fb.alpha : 0;
                colours = false;
            }
        }
        if (colours) {
            ReadRGBA(s, a.red, a.green, a.blue, a.alpha);
            ReadRGBA(s, b.red, b.green, b.blue, b.alpha);
        }
        if (s.Failed())
            return false;
        start.m_lineStyles.push_back(a);
        end.m_lineStyles.push_back(b);
    }
    return true;
}

// One shape record, read whole.
struct EdgeRecord {
    enum Kind { kEnd, kStyleChange, kStraight, kCurve };
    Kind kind = kEnd;
    uint32_t flags = 0; // style change: NewStyles, Line, Fill1, Fill0, MoveTo
    int64_t moveX = 0, moveY = 0;
    uint16_t fill0 = 0, fill1 = 0, line = 0;
    int64_t dx = 0, dy = 0, ax = 0, ay = 0; // straight delta, or control and anchor deltas

    bool HasMove() const { return kind == kStyleChange && (flags & 1); }
    bool ChangesStyle() const { return kind == kStyleChange && (flags & 0x0E); }
    bool IsEdge() const { return kind == kStraight || kind == kCurve; }
};

// A move is absolute, not relative to the last point, and one 5-bit width covers both coordinates.
void ReadMoveTo(BitStream& s, EdgeRecord& r) {
    const int bits = int(s.ReadBits(5));
    r.moveX = s.ReadSignedBits(bits);
    r.moveY = s.ReadSignedBits(bits);
}

EdgeRecord ReadMorphEdge(BitStream& s, int fillBits, int lineBits) {
    EdgeRecord r;
    if (s.ReadFlag()) {
        const bool straight = s.ReadFlag();
        // The stored width is two less than the real one, so 3 means 5-bit deltas.
        const int bits = int(s.ReadBits(4)) + 2;
        if (straight) {
            r.kind = EdgeRecord::kStraight;
            if (s.ReadFlag()) {
                r.dx = s.ReadSignedBits(bits);
                r.dy = s.ReadSignedBits(bits);
            } else if (s.ReadFlag()) {
                r.dy = s.ReadSignedBits(bits);
            } else {
                r.dx = s.ReadSignedBits(bits);
            }
        } else {
            r.kind = EdgeRecord::kCurve;
            r.dx = s.ReadSignedBits(bits);
            r.dy = s.ReadSignedBits(bits);
            r.ax = s.ReadSignedBits(bits);
            r.ay = s.ReadSignedBits(bits);
        }
        return r;
    }
    r.flags = s.ReadBits(5);
    // A failed read of the flags also comes back as an end record, so the caller must test the
    // stream to tell a true end from a body cut short.
    if (r.flags == 0 || s.Failed())
        return r; // end record
    r.kind = EdgeRecord::kStyleChange;
    if (r.flags & 1)
        ReadMoveTo(s, r);
    if (fillBits || lineBits) {
        if (r.flags & 2)
            r.fill0 = uint16_t(s.ReadBits(fillBits));
        if (r.flags & 4)
            r.fill1 = uint16_t(s.ReadBits(fillBits));
        if (r.flags & 8)
            r.line = uint16_t(s.ReadBits(lineBits));
    }
    return r;
}

// Turns the start and end edge streams into points of the two shapes. It tracks a separate pen
// position for each shape but one current style set for both, since only the start records choose
// styles.
class MorphEdgeReader {
public:
    MorphEdgeReader(CShape& start, CShape& end) : m_start(start), m_end(end) {
        // Set numbers are 1-based, so the first entry gets 1 and 0 is left for points without a
        // set. For equal sets emplace keeps the first number.
        for (size_t i = 0; i < start.m_styleSets.size(); ++i)
            m_sets.emplace(Key(start.m_styleSets[i]), uint16_t(i + 1));
    }

    // Start and end records in step, so that both shapes get the same number of points.
    bool Run(BitStream& starts, BitStream& ends) {
        starts.AlignRead();
        ends.AlignRead();
        const int fillBits = int(starts.ReadBits(4)), lineBits = int(starts.ReadBits(4));
        // The end edges' counts should be 0; what they say is used only to step over fields they carry.
        const int endFillBits = int(ends.ReadBits(4)), endLineBits = int(ends.ReadBits(4));
        std::optional<EdgeRecord> waiting;
        bool endsDone = false;
        for (;;) {
            const EdgeRecord s = ReadMorphEdge(starts, fillBits, lineBits);
            if (starts.Failed())
                return false;
            EdgeRecord e;
            if (waiting) {
                e = *waiting;
                waiting.reset();
            } else if (!endsDone) {
                e = ReadMorphEdge(ends, endFillBits, endLineBits);
                // A failure in the end stream counts as its end and does not fail the run. Once
                // any waiting record is used up, the end side supplies default records, which are
                // kEnd.
                endsDone = e.kind == EdgeRecord::kEnd || ends.Failed();
            }
            if (s.kind == EdgeRecord::kEnd)
                return true;
            if (s.IsEdge()) {
                AddEdge(m_start, m_startX, m_startY, s);
                if (e.IsEdge())
                    AddEdge(m_end, m_endX, m_endY, e);
                else if (e.HasMove())
                    waiting = e;
                continue;
            }
            if (s.HasMove()) {
                if (e.IsEdge())
                    waiting = e;
                else if (e.HasMove())
                    MoveEnd(e);
                m_startX = s.moveX;
                m_startY = s.moveY;
                // A move that also changes style is added by ChangeStyle below, under the new set;
                // adding it here as well would give each shape the point twice.
                if (!s.ChangesStyle())
                    AddMoves(m_currentSet);
            } else if (e.IsEdge() || !e.HasMove()) {
                // A start record that only changes style needs no end partner, so the end record
                // is kept for the next round unless it is a move, which can be applied now.
                waiting = e;
            } else {
                MoveEnd(e);
            }
            // Runs after the positions are updated, because ChangeStyle adds its move points at
            // the current pens.
            if (s.ChangesStyle() && !ChangeStyle(s))
                return false;
        }
    }

private:
    using StyleKey = std::tuple<uint16_t, uint16_t, uint16_t>;
    static StyleKey Key(const SWFMovieData::StyleSetRecord& s) { return {s.lineStyle, s.fillStyle0, s.fillStyle1}; }

    static void Push(CShape& shape, int64_t x, int64_t y, uint8_t flags, uint16_t set = 0) {
        ShapePoint p;
        p.x = int32_t(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX));
        p.y = int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX));
        p.flags = flags;
        p.styleSet = set;
        shape.m_points.push_back(p);
    }

    static void AddEdge(CShape& shape, int64_t& x, int64_t& y, const EdgeRecord& r) {
        if (r.kind == EdgeRecord::kCurve) {
            // The anchor is relative to the control point: from x 100 with dx 10 and ax 5, the
            // control is at 110 and the anchor at 115.
            Push(shape, x + r.dx, y + r.dy, ShapePoint::kControl);
            x += r.dx + r.ax;
            y += r.dy + r.ay;
        } else {
            x += r.dx;
            y += r.dy;
        }
        x = std::clamp<int64_t>(x, INT32_MIN, INT32_MAX);
        y = std::clamp<int64_t>(y, INT32_MIN, INT32_MAX);
        Push(shape, x, y, 0);
    }

    void MoveEnd(const EdgeRecord& e) {
        m_endX = e.moveX;
        m_endY = e.moveY;
    }

    void AddMoves(uint16_t set) {
        Push(m_start, m_startX, m_startY, ShapePoint::kMoveTo, set);
        Push(m_end, m_endX, m_endY, ShapePoint::kMoveTo, set);
    }

    // Only flagged indices change; the others carry over from earlier records. A combination seen
    // before reuses its number, and a new one is appended to both shapes. A further new one fails
    // once 65535 sets exist, the most a uint16_t can number.
    bool ChangeStyle(const EdgeRecord& s) {
        if (s.flags & 2)
            m_fill0 = s.fill0;
        if (s.flags & 4)
            m_fill1 = s.fill1;
        if (s.flags & 8)
            m_line = s.line;
        const StyleKey key{m_line, m_fill0, m_fill1};
        auto it = m_sets.find(key);
        if (it == m_sets.end()) {
            if (m_start.m_styleSets.size() >= 0xFFFF)
                return false;
            m_start.m_styleSets.push_back({m_line, m_fill0, m_fill1});
            m_end.m_styleSets.push_back({m_line, m_fill0, m_fill1});
            it = m_sets.emplace(key, uint16_t(m_start.m_styleSets.size())).first;
        }
        m_currentSet = it->second;
        // Even when the record has no move, a move point is added at the present positions,
        // because the style set is carried by the move point and edge points leave theirs at 0.
        AddMoves(m_currentSet);
        return true;
    }

    CShape& m_start;
    CShape& m_end;
    int64_t m_startX = 0, m_startY = 0, m_endX = 0, m_endY = 0;
    uint16_t m_line = 0, m_fill0 = 0, m_fill1 = 0, m_currentSet = 0;
    std::map<StyleKey, uint16_t> m_sets;
};

} // namespace

int TagDefineMorphShape::Build(const CMorphShape& morph) {
    if (!morph.m_startShape || !morph.m_endShape)
        return 0;
    const CShape& start = *morph.m_startShape;
    const CShape& end = *morph.m_endShape;
    if (std::max(start.m_fillStyles.size(), end.m_fillStyles.size()) > kMaxShapeStyles ||
        start.m_lineStyles.size() > kMaxShapeStyles)
        return 0;
    start.ComputeBounds(m_startBounds);
    end.ComputeBounds(m_endBounds);
    size_t offsetField = 0, endEdges = 0;
    // The size is only a first guess, and WriteToScratch may run this lambda again with a larger
    // buffer. So both positions are assigned anew on each run, and the last run's values count.
    auto body = WriteToScratch(EstimateShapeSize(start) * 2 + EstimateShapeSize(end) + 64, [&](BitStream& s) {
        s.WriteUI16(m_characterId);
        WriteRect(m_startBounds, s);
        WriteRect(m_endBounds, s);
        s.AlignWrite();
        offsetField = s.ByteLength();
        s.WriteUI32(0);
        WriteMorphFillStyles(s, start, end);
        WriteMorphLineStyles(s, start, end);
        WriteMorphEdges(s, start, true);
        endEdges = s.ByteLength();
        WriteMorphEdges(s, end, false);
    });
    if (!body)
        return 0;
    WriteRecord(kCode, body->data(), uint32_t(body->size()));
    // Counted from the byte after the 4-byte field: with the field at 20 and the end edges at 100,
    // the offset is 76. It replaces the zero placeholder in the finished record, lowest byte
    // first.
    const uint32_t offset = uint32_t(endEdges - (offsetField + 4));
    uint8_t* field = MutableBody() + offsetField;
    for (int i = 0; i < 4; ++i)
        field[i] = uint8_t(offset >> (8 * i));
    return 1;
}

int CMorphShapeTagBase::Parse(CMorphShape& morph) {
    morph.m_startShape = std::make_unique<CShape>();
    morph.m_endShape = std::make_unique<CShape>();
    CShape& start = *morph.m_startShape;
    CShape& end = *morph.m_endShape;
    const bool version2 = IsDefineMorphShape2();
    BitStream s = BodyStream();
    m_characterId = uint16_t(s.ReadUI16());
    ReadRect(m_startBounds, s);
    ReadRect(m_endBounds, s);
    if (version2) {
        ReadRect(m_startEdgeBounds, s);
        ReadRect(m_endEdgeBounds, s);
        s.AlignRead();
        s.ReadUI8();
    }
    s.AlignRead();
    const uint32_t offset = s.ReadUI32();
    const uint8_t* offsetEnd = s.ReadPosition();
    // The offset counts from here, so it may not exceed what is left. With offset 76 and 200 bytes
    // left, the end edges get a stream of 124 bytes.
    bool ok = !s.Failed() && offsetEnd && offset <= s.BytesLeft();
    if (ok) {
        BitStream ends(offsetEnd + offset, s.BytesLeft() - offset);
        // The order matters: each step starts where the one before left the stream, and the first
        // failure skips the rest.
        ok = ReadMorphFillStyles(s, start, end) && ReadMorphLineStyles(s, start, end, version2) &&
             MorphEdgeReader(start, end).Run(s, ends);
    }
    // Reached after a failure too, so the dependencies found so far are merged and the tag is
    // attached even when 0 is returned.
    for (int32_t id : start.m_dependencies)
        morph.AddDependency(id);
    for (int32_t id : end.m_dependencies)
        morph.AddDependency(id);
    AttachTo(morph);
    return ok ? 1 : 0;
}
