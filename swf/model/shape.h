#pragma once

#include "swf/model/record_arena.h"
#include "swf/model/symbol.h"
#include "swf/records.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace SWFMovieData {

struct LineStyleRecord {
    uint16_t width = 0; // twips
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;

    bool operator==(const LineStyleRecord&) const = default;
};

struct FillStyleRecord {
    enum Type : uint8_t {
        kSolid = 0x00,
        kLinearGradient = 0x10,
        kRadialGradient = 0x12,
        kFocalGradient = 0x13,
        kRepeatingBitmap = 0x40,
        kClippedBitmap = 0x41,
        kRepeatingBitmapNoSmoothing = 0x42,
        kClippedBitmapNoSmoothing = 0x43,
    };
    static constexpr uint16_t kNoBitmap = 0xFFFF;

    uint8_t type = kSolid;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;
    MatrixRecord matrix;     // gradient or bitmap matrix
    GradientRecord gradient; // spread and interpolation modes with the stops
    // The symbol index of the bitmap (its character id after an import; the writer turns it into the
    // written id).
    uint16_t bitmap = kNoBitmap;
};

// Line style, fill style 0, fill style 1: 1-based positions in the style lists, 0 none.
struct StyleSetRecord {
    uint16_t lineStyle = 0;
    uint16_t fillStyle0 = 0;
    uint16_t fillStyle1 = 0;

    bool operator==(const StyleSetRecord&) const = default;
};

struct ShapePoint {
    enum Flags : uint8_t {
        kMoveTo = 1,  // starts a sub-path at x, y
        kDelta = 2,   // x, y are deltas (writer); the end of a straight edge (reader)
        kControl = 4, // control point of a quadratic curve whose anchor is the next point
    };

    int32_t x = 0; // twips
    int32_t y = 0;
    uint16_t styleSet = 0; // 1-based style set that becomes current here; 0 keeps the current one
    uint8_t flags = 0;

    bool operator==(const ShapePoint&) const = default;
};

// A quadratic curve held as start x, control x, end x, start y, control y, end y.
struct QuadraticCurve {
    int32_t v[6] = {};
    // s^2 start + 2ts control + t^2 end (s = 1 - t), rounded to the nearest twip.
    void PointAt(float t, int32_t& x, int32_t& y) const;
};

template <class T> using ShapeList = RecordVector<T, RecordLane::kShapes>;

class CShape : public CSymbol {
public:
    explicit CShape(std::unique_ptr<TagBase> definition = nullptr) : CSymbol(kShape, std::move(definition)) {}
    int32_t GetKind() const override { return kShape; }
    // A shape read from a file lives in the movie's record arena.
    static void* operator new(size_t bytes) { return RecordArena::Allocate(bytes, RecordLane::kShapes); }
    static void operator delete(void* shape) noexcept { RecordArena::Free(shape); }

    // The bounding box of the points, widened for the widest line: by its width and a twip on each side,
    // or with halfWidth by half its width, where a player takes a stroke to reach.
    void ComputeBounds(BoundsRecord& out, bool halfWidth = false) const;
    // Gives back the memory of the points and styles (once they are encoded or written).
    void ReleaseRecords();

    ShapeList<LineStyleRecord> m_lineStyles;
    ShapeList<FillStyleRecord> m_fillStyles;
    ShapeList<StyleSetRecord> m_styleSets;
    ShapeList<ShapePoint> m_points;
    // The ShapeBounds to write (a read shape's are those its file declared); none: ComputeBounds.
    std::optional<BoundsRecord> m_bounds;
    // The definition's body encoded ahead of writing (PackShape), its character id left zero for the
    // writer; the points and styles are gone then. Null otherwise.
    std::unique_ptr<uint8_t[]> m_packedBody;
    uint32_t m_packedLength = 0;
};

} // namespace SWFMovieData
