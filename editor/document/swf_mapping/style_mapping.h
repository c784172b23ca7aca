#pragma once

#include "swf/model/shape.h"

#include <cstdint>

class CBitmapElement;
class CFillStyle;
class CLineStyle;
class CShapeElement;

// Colours, strokes and fills of the model in the SWF library's records, both ways: the builder writes
// with ToSwf*, the import reads with FromSwf*.

// Colours: a model colour word holds the alpha in percent over 0xBBGGRR (red in the low byte); the records
// hold the four bytes, alpha from 0 to 255. Percent to byte and back both truncate, so 50 % is 127 and
// reads back as 49 %.
inline uint8_t ToSwfAlpha(uint32_t percent) {
    return uint8_t(percent * 255 / 100);
}
inline uint8_t FromSwfAlpha(uint8_t alpha) {
    return uint8_t(alpha * 100 / 255);
}
inline uint32_t RgbWord(uint8_t red, uint8_t green, uint8_t blue) {
    return red | (uint32_t(green) << 8) | (uint32_t(blue) << 16);
}
// The colour of a record with red, green, blue and alpha bytes (fill and line styles, gradient stops).
template <typename Record> void SetSwfColour(Record& record, uint32_t colourWord) {
    record.red = uint8_t(colourWord & 0xFF);
    record.green = uint8_t(colourWord >> 8 & 0xFF);
    record.blue = uint8_t(colourWord >> 16 & 0xFF);
    record.alpha = ToSwfAlpha(colourWord >> 24 & 0xFF);
}
template <typename Record> uint32_t ColourWordOf(const Record& record) {
    return (uint32_t(FromSwfAlpha(record.alpha)) << 24) | RgbWord(record.red, record.green, record.blue);
}

// Strokes: the width in pixels is the record's in twips / 20 (truncated when written), and the colour.
SWFMovieData::LineStyleRecord ToSwfLineStyle(const CLineStyle& style);
CLineStyle FromSwfLineStyle(const SWFMovieData::LineStyleRecord& record);

// Fills. Written: a solid colour; a gradient's spread and interpolation modes with its stops; a bitmap,
// repeating when its reference is negative, by the bitmap id given and with the matrix that maps the image
// (of that pixel size) onto the shape's fill frame (stretched over the shape's box, or tiled at its own
// size). A gradient's matrix is the shape's, from ToSwfGradientMatrix.
SWFMovieData::FillStyleRecord ToSwfFill(const CFillStyle& style, const CShapeElement& shape, uint16_t bitmapId,
                                        double imageWidth, double imageHeight);
// The gradient square (32768 twips, centred on the origin) onto the shape's fill frame: its centre and
// handle for a linear gradient; for a radial one its ellipse (or half the shape's box), scale and rotation.
MatrixRecord ToSwfGradientMatrix(uint8_t fillType, const CShapeElement& shape);
// Read: the style's kind, colour and stops or its bitmap reference (the image when the import has it), and
// the shape's fill frame from the record's matrix: its centre, handles, rotation and radial ellipse; a
// bitmap's scale and skew. False, the style left unkept, for a gradient of more stops than a model gradient
// holds; the frame is then only partly set.
bool FromSwfFill(const SWFMovieData::FillStyleRecord& record, const CBitmapElement* image, CFillStyle& style,
                 CShapeElement& shape);
// The fill frame of a shape without a fill: the handles at the box's edges, the ellipse of its box.
void FromSwfNoFill(CShapeElement& shape);
