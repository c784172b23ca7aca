#pragma once

#include "swf/bit_stream.h"
#include "swf/model/shape.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The style arrays and shape records shared by the shape, morph shape and font tags.
//
// SHAPEWITHSTYLE: FILLSTYLEARRAY, LINESTYLEARRAY, NumFillBits UB[4], NumLineBits UB[4], SHAPERECORDs.
//   FILLSTYLEARRAY: count UI8 (0xFF: UI16 count follows), then FILLSTYLEs, each byte aligned:
//     type UI8; solid: R, G, B [, A from version 3]; 0x10, 0x12: MATRIX, GRADIENT;
//     0x40 to 0x43: BitmapId UI16, MATRIX.
//   LINESTYLEARRAY: count as above; per style Width UI16, R, G, B [, A from version 3]. Version 4 (read
//     only): Width UI16, flags UI8 (StartCap UB[2], Join UB[2], HasFill, NoHScale, NoVScale,
//     PixelHinting), flags UI8, [MiterLimit UI16 when join is 2], then a FILLSTYLE or R, G, B, A.
// SHAPERECORD:
//   style change: TypeFlag 0, StateNewStyles, StateLineStyle, StateFillStyle1, StateFillStyle0,
//     StateMoveTo; [MoveBits UB[5], MoveX SB, MoveY SB]; [FillStyle0 UB[NumFillBits]];
//     [FillStyle1 UB[NumFillBits]]; [LineStyle UB[NumLineBits]]; [new arrays and bit counts]
//   straight edge: TypeFlag 1, StraightFlag 1, NumBits UB[4] (+2), GeneralLineFlag; general: DeltaX,
//     DeltaY SB; else VertLineFlag and DeltaY or DeltaX
//   curved edge: TypeFlag 1, StraightFlag 0, NumBits UB[4] (+2), ControlDeltaX, ControlDeltaY,
//     AnchorDeltaX, AnchorDeltaY SB
//   end: TypeFlag 0 and five zero flag bits

// How the record writer turns style-set changes into style change records.
enum class ShapeStyleMode {
    kShape,      // every changed field of the style set; all three for the first set
    kMorphStart, // the first set writes line and fill 0 only; fill 0 stands in by fill 1 when it is 0
    kMorphEnd,   // no style fields: only moves and edges
    kGlyph,      // a move (only) for a move-to point or a point that carries a style set
};

// The signed field width of a set of values: one bit wider than the widest magnitude.
int SignedBits(std::initializer_list<int64_t> values);

// The shape records of the points, then the end record. Edges whose deltas exceed the widest field
// (17 bits) are cut into several edges of the same path.
void WriteShapeEdges(BitStream& stream, std::span<const SWFMovieData::ShapePoint> points,
                     std::span<const SWFMovieData::StyleSetRecord> styleSets, int fillBits, int lineBits,
                     ShapeStyleMode mode);

// The largest style count a shape record can address (NumFillBits and NumLineBits are 4 bits wide).
constexpr size_t kMaxShapeStyles = 32767;

// SHAPEWITHSTYLE for versions 1 to 3. False (nothing sensible written) when a style list is longer
// than kMaxShapeStyles.
bool WriteShapeWithStyle(BitStream& stream, const SWFMovieData::CShape& shape, int version);
// Versions 1 to 4: 1 read, 0 refused (a focal gradient, an extended fill count in version 1, a count
// larger than the body, a body that ends early); the shape keeps what was read.
int ReadShapeWithStyle(BitStream& stream, SWFMovieData::CShape& shape, int version);
// A size in bytes that the body WriteShapeWithStyle writes for the shape usually fits in (the writers grow
// their buffer for the few that do not).
size_t EstimateShapeSize(const SWFMovieData::CShape& shape);

// A count of a style array: one byte below 255, else 0xFF and UI16.
void WriteStyleCount(BitStream& stream, size_t count);
// The count; false when the count asks for more items than the stream has bytes (each item takes at
// least minItemSize bytes) or, with extendedAllowed clear, when the byte is 0xFF.
bool ReadStyleCount(BitStream& stream, size_t& count, size_t minItemSize, bool extendedAllowed = true);

// A FILLSTYLE of shape version 1 to 4 into `fill` (type byte included); the bitmap id joins the
// shape's dependencies. 1 read, 0 refused (focal gradient or end of body), -1 an unknown type whose
// data is not consumed.
int ReadFillStyle(BitStream& stream, SWFMovieData::FillStyleRecord& fill, SWFMovieData::CShape& shape, int version);

// A glyph outline: NumFillBits 1, NumLineBits 0, a record selecting fill style 1, the contours, the end.
void WriteGlyphShape(BitStream& stream, std::span<const SWFMovieData::ShapePoint> points);
// The bytes a glyph outline takes at most.
size_t EstimateGlyphSize(std::span<const SWFMovieData::ShapePoint> points);
// A glyph outline into the shape: 1 read, 0 refused (an extended fill count, a body that ends early).
int ReadGlyphShape(BitStream& stream, SWFMovieData::CShape& shape);
// One new shape per glyph from the bytes between consecutive offsets (count + 1 offsets, relative to
// the start of `data`); a glyph whose offsets are out of order or outside the bytes gives an empty shape.
void ReadGlyphShapes(const uint8_t* data, size_t length, const std::vector<uint32_t>& offsets,
                     std::vector<std::unique_ptr<SWFMovieData::CShape>>& shapes);
