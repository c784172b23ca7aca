#pragma once

#include "swf/bit_stream.h"
#include "swf/model/timeline_records.h"
#include "swf/records.h"

// Codecs of the shared SWF records. The record codecs align the stream to a byte before their first
// field; the fixed-point field codecs do not. Values that do not fit a field are clamped to the widest
// value the field can hold. Readers leave fields whose flag is clear as the record held them, so callers
// start from an identity record; a read past the end shows as stream.Failed().

// RECT: Nbits UB[5], then Xmin, Xmax, Ymin, Ymax as SB[Nbits].
void WriteRect(const RectRecord& rect, BitStream& stream);
void ReadRect(RectRecord& rect, BitStream& stream);

// Header frame rate, 8.8 fixed: the fraction byte, then the integer byte.
void WriteFrameRate(BitStream& stream, double rate);
double ReadFrameRate(BitStream& stream);

// FB[n] 16.16 fixed fields (matrix factors).
int Fixed16Bits(double value);
void WriteFixed16(BitStream& stream, double value, int n);
double ReadFixed16(BitStream& stream, int n);

// 8.8 fixed fields (colour transform terms).
int Fixed8Bits(double value);
void WriteFixed8(BitStream& stream, double value, int n);
double ReadFixed8(BitStream& stream, int n);

// MATRIX: HasScale UB[1] (NScaleBits UB[5], ScaleX, ScaleY FB), HasRotate UB[1] (NRotateBits UB[5],
// RotateSkew0, RotateSkew1 FB), NTranslateBits UB[5], TranslateX, TranslateY SB.
void WriteMatrix(const MatrixRecord& matrix, BitStream& stream);
void ReadMatrix(MatrixRecord& matrix, BitStream& stream);

// CXFORMWITHALPHA: HasAddTerms UB[1], HasMultTerms UB[1], Nbits UB[4], then the four multipliers and
// the four add terms (red, green, blue, alpha) as 8.8 fields of Nbits where present.
void WriteColorTransform(const ColorTransformRecord& transform, BitStream& stream);
void ReadColorTransform(ColorTransformRecord& transform, BitStream& stream);
// CXFORM (PlaceObject): the same without alpha; alpha stays as the record held it.
void ReadColorTransformNoAlpha(ColorTransformRecord& transform, BitStream& stream);

// GRADIENT: SpreadMode UB[2], InterpolationMode UB[2], NumGradients UB[4], then per stop Ratio, R, G,
// B and, above shape version 2, A. At most 8 stops below shape version 4, at most 15 from it.
void WriteGradient(const GradientRecord& gradient, BitStream& stream, int shapeVersion);
void ReadGradient(GradientRecord& gradient, BitStream& stream, int shapeVersion);

// SOUNDINFO: flags UI8 (SyncStop 0x20 for sync 1, SyncNoMultiple 0x10, HasEnvelope 0x08, HasLoops 0x04,
// HasOutPoint 0x02, HasInPoint 0x01), [InPoint UI32], [OutPoint UI32], [LoopCount UI16], [EnvPoints UI8,
// then per point Pos44 UI32, LeftLevel UI16, RightLevel UI16]. A value of 0 is not written. The count
// field holds at most 255 points: an envelope with more keeps its first 255.
void WriteSoundInfo(const SWFMovieData::SoundInfo& info, BitStream& stream);
// Reads into the fields of `info` (the sound reference is left alone); false when the body ends early.
bool ReadSoundInfo(SWFMovieData::SoundInfo& info, BitStream& stream);
// The bytes WriteSoundInfo writes for the record.
size_t SoundInfoSize(const SWFMovieData::SoundInfo& info);
