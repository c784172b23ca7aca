/*
 * Translates the small records that SWF tags share, and the fixed-point numbers inside them, to
 * and from a bit stream. For bit-packed groups a writer clamps the values, finds one bit count
 * wide enough for the whole group, and writes the count before the fields; the reader takes them
 * back in the same order. Record functions align the stream to a byte first, but the fixed-point
 * helpers do not, because they run in the middle of a record. The matrix, colour transform and
 * sound readers leave absent fields untouched, so the caller must pass a record that already holds
 * its defaults.
 */
#include "swf/record_codecs.h"

#include <algorithm>
#include <cmath>

namespace {

// The widest magnitudes the fields can carry: a 5-bit bit count allows 31-bit fields, a 4-bit one
// 15-bit fields, and the bit counts reserve one bit beyond the magnitude for the sign.
constexpr double kMaxTwips = (1 << 30) - 1;
// 16383 takes 14 bits; with 16 fraction bits and the sign that makes 31, the most a 5-bit count
// can state.
constexpr double kMaxFixed16 = 16383.0 + 65535.0 / 65536.0;
constexpr double kMinFixed16 = -16383.0;
// 63 takes 6 bits; with 8 fraction bits and the sign that makes 15, the most a 4-bit count can
// state.
constexpr double kMaxFixed8 = 63.0 + 255.0 / 256.0;
constexpr double kMinFixed8 = -63.0;

// NaN compares false with everything, so std::clamp would pass it on, and converting it to an
// integer later would be undefined.
double Clamp(double v, double lo, double hi) {
    if (!(v == v))
        return 0; // NaN
    return std::clamp(v, lo, hi);
}

int32_t TwipsField(double v) {
    return int32_t(std::trunc(Clamp(v, -kMaxTwips, kMaxTwips)));
}

// A fixed-point value split at its floor into an integer part and `fractionBits` bits of fraction.
struct FixedSplit {
    int32_t integer;
    uint32_t fraction;
};

// For -1.25 with 16 fraction bits the scaled value is -81920, which splits into integer -2 and
// fraction 49152, that is -2 + 0.75.
FixedSplit SplitFixed(double value, int fractionBits, double lo, double hi) {
    // value x 2^fractionBits is exact, so its floor is the two's complement field: the integer part
    // floor(value) above the fraction bits trunc((value - floor(value)) x 2^fractionBits).
    const double scaled = Clamp(value, lo, hi) * double(1u << fractionBits);
    // The cast truncates toward zero, which lies above the floor for a negative value with a
    // remainder: -0.5 becomes 0 and has to step down to -1.
    int64_t q = int64_t(scaled);
    if (double(q) > scaled)
        --q;
    return {int32_t(q >> fractionBits), uint32_t(q & ((int64_t(1) << fractionBits) - 1))};
}

int FixedBits(double value, int fractionBits, double lo, double hi) {
    FixedSplit s = SplitFixed(value, fractionBits, lo, hi);
    if (s.integer != 0)
        return BitsNeeded(s.integer) + fractionBits + 1;
    return BitsNeeded(s.fraction) + 1;
}

// Here n must be at least what FixedBits gives for the same value and limits; callers pass the
// maximum over a group, so smaller values are padded with their sign.
void WriteFixed(BitStream& stream, double value, int n, int fractionBits, double lo, double hi) {
    FixedSplit s = SplitFixed(value, fractionBits, lo, hi);
    // With an integer part of 0 the low n bits of the fraction are the whole field, a 0 sign bit
    // on top: 0.25 in 8.8 at n = 8 is 01000000.
    if (n <= fractionBits + 1) {
        stream.WriteBits(MaskToBits(int32_t(s.fraction), n), n);
    } else {
        // The two writes join into one two's complement number: -1.25 in 8.8 at n = 11 is 110
        // followed by 11000000, or -320 / 256.
        stream.WriteBits(MaskToBits(s.integer, n - fractionBits), n - fractionBits);
        stream.WriteBits(s.fraction, fractionBits);
    }
}

} // namespace

// --- RECT

void WriteRect(const RectRecord& rect, BitStream& stream) {
    const int32_t v[4] = {TwipsField(rect.xMin), TwipsField(rect.xMax), TwipsField(rect.yMin), TwipsField(rect.yMax)};
    // All four fields share the width of the largest, plus a sign bit. An xMax of 11000 twips
    // takes 14 bits, so each field gets 15.
    const int n = MaxOfInts({BitsNeeded(v[0]), BitsNeeded(v[1]), BitsNeeded(v[2]), BitsNeeded(v[3])}) + 1;
    stream.AlignWrite();
    stream.WriteBits(unsigned(n), 5);
    for (int32_t value : v)
        stream.WriteBits(MaskToBits(value, n), n);
}

void ReadRect(RectRecord& rect, BitStream& stream) {
    stream.AlignRead();
    const int n = int(stream.ReadBits(5));
    rect.xMin = stream.ReadSignedBits(n);
    rect.xMax = stream.ReadSignedBits(n);
    rect.yMin = stream.ReadSignedBits(n);
    rect.yMax = stream.ReadSignedBits(n);
}

// --- frame rate

void WriteFrameRate(BitStream& stream, double rate) {
    rate = Clamp(rate, 0, 127.0 + 255.0 / 256.0);
    const int i = int(std::trunc(rate));
    stream.AlignWrite();
    // The fraction byte precedes the integer byte, as in a little-endian 8.8 number. A rate of
    // 29.97 is written as 248 and 29 and reads back as 29.96875.
    stream.WriteBits(unsigned(std::trunc((rate - i) * 256)), 8);
    stream.WriteBits(unsigned(i), 8);
}

double ReadFrameRate(BitStream& stream) {
    stream.AlignRead();
    // Unsigned 8.8: 128 fps and more are rates too, even though the writer stops below 128.
    const uint32_t fraction = stream.ReadBits(8);
    const uint32_t integer = stream.ReadBits(8);
    return integer + fraction / 256.0;
}

// --- fixed-point fields

int Fixed16Bits(double value) {
    return FixedBits(value, 16, kMinFixed16, kMaxFixed16);
}

void WriteFixed16(BitStream& stream, double value, int n) {
    WriteFixed(stream, value, n, 16, kMinFixed16, kMaxFixed16);
}

// The integer and fraction parts form one signed number, so a single read and a division restore
// the value at whatever width n it was written.
double ReadFixed16(BitStream& stream, int n) {
    return stream.ReadSignedBits(n) / 65536.0;
}

int Fixed8Bits(double value) {
    return FixedBits(value, 8, kMinFixed8, kMaxFixed8);
}

void WriteFixed8(BitStream& stream, double value, int n) {
    WriteFixed(stream, value, n, 8, kMinFixed8, kMaxFixed8);
}

double ReadFixed8(BitStream& stream, int n) {
    return stream.ReadSignedBits(n) / 256.0;
}

// --- MATRIX

void WriteMatrix(const MatrixRecord& m, BitStream& stream) {
    stream.AlignWrite();
    // The pair is left out only when both scales are exactly 1; if one differs, both are written
    // at a shared width.
    if (m.scaleX == 1.0f && m.scaleY == 1.0f) {
        stream.WriteFlag(false);
    } else {
        const int n = std::max(Fixed16Bits(m.scaleX), Fixed16Bits(m.scaleY));
        stream.WriteFlag(true);
        stream.WriteBits(unsigned(n), 5);
        WriteFixed16(stream, m.scaleX, n);
        WriteFixed16(stream, m.scaleY, n);
    }
    if (m.rotateSkew0 == 0.0f && m.rotateSkew1 == 0.0f) {
        stream.WriteFlag(false);
    } else {
        const int n = std::max(Fixed16Bits(m.rotateSkew0), Fixed16Bits(m.rotateSkew1));
        stream.WriteFlag(true);
        stream.WriteBits(unsigned(n), 5);
        WriteFixed16(stream, m.rotateSkew0, n);
        WriteFixed16(stream, m.rotateSkew1, n);
    }
    const int32_t tx = TwipsField(m.translateX);
    const int32_t ty = TwipsField(m.translateY);
    const int n = std::max(BitsNeeded(tx), BitsNeeded(ty)) + 1;
    stream.WriteBits(unsigned(n), 5);
    stream.WriteBits(MaskToBits(tx, n), n);
    stream.WriteBits(MaskToBits(ty, n), n);
}

// Groups whose flag is clear keep what m holds, so m must arrive as the identity for them to mean
// no scaling and no rotation.
void ReadMatrix(MatrixRecord& m, BitStream& stream) {
    stream.AlignRead();
    if (stream.ReadFlag()) {
        const int n = int(stream.ReadBits(5));
        m.scaleX = float(ReadFixed16(stream, n));
        m.scaleY = float(ReadFixed16(stream, n));
    }
    if (stream.ReadFlag()) {
        const int n = int(stream.ReadBits(5));
        m.rotateSkew0 = float(ReadFixed16(stream, n));
        m.rotateSkew1 = float(ReadFixed16(stream, n));
    }
    const int n = int(stream.ReadBits(5));
    // A count of 0 means that no translation fields follow, and m keeps its translation.
    if (n != 0) {
        m.translateX = float(stream.ReadSignedBits(n));
        m.translateY = float(stream.ReadSignedBits(n));
    }
}

// --- CXFORMWITHALPHA

void WriteColorTransform(const ColorTransformRecord& t, BitStream& stream) {
    const double mult[4] = {t.redMultiplier, t.greenMultiplier, t.blueMultiplier, t.alphaMultiplier};
    // The add terms go through the 8.8 encoder scaled down, so that it writes them as plain integers.
    const double add[4] = {t.redAdd / 256.0, t.greenAdd / 256.0, t.blueAdd / 256.0, t.alphaAdd / 256.0};
    const bool hasMult =
        t.redMultiplier != 1.0f || t.greenMultiplier != 1.0f || t.blueMultiplier != 1.0f || t.alphaMultiplier != 1.0f;
    const bool hasAdd = add[0] != 0 || add[1] != 0 || add[2] != 0 || add[3] != 0;
    // One width serves both the multipliers and the add terms, because the record has a single
    // count; it stays 0 when neither group is present.
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        if (hasMult)
            n = std::max(n, Fixed8Bits(mult[i]));
        // An add term of 100 becomes 0.390625, whose 8.8 fraction is 100 again: 7 bits and a sign.
        // ReadCxform therefore reads it as a plain integer without dividing.
        if (hasAdd)
            n = std::max(n, Fixed8Bits(add[i]));
    }
    stream.AlignWrite();
    // The add flag comes before the multiplier flag, although the multiplier fields come before
    // the add fields.
    stream.WriteFlag(hasAdd);
    stream.WriteFlag(hasMult);
    stream.WriteBits(unsigned(n), 4);
    if (hasMult)
        for (double v : mult)
            WriteFixed8(stream, v, n);
    if (hasAdd)
        for (double v : add)
            WriteFixed8(stream, v, n);
}

namespace {

// Without alpha there are three fields a group instead of four, and t keeps its alpha values.
// Reading with the wrong choice would shift all the bits that follow.
void ReadCxform(ColorTransformRecord& t, BitStream& stream, bool withAlpha) {
    stream.AlignRead();
    const bool hasAdd = stream.ReadFlag();
    const bool hasMult = stream.ReadFlag();
    const int n = int(stream.ReadBits(4));
    if (hasMult) {
        t.redMultiplier = float(ReadFixed8(stream, n));
        t.greenMultiplier = float(ReadFixed8(stream, n));
        t.blueMultiplier = float(ReadFixed8(stream, n));
        if (withAlpha)
            t.alphaMultiplier = float(ReadFixed8(stream, n));
    }
    if (hasAdd) {
        t.redAdd = float(stream.ReadSignedBits(n));
        t.greenAdd = float(stream.ReadSignedBits(n));
        t.blueAdd = float(stream.ReadSignedBits(n));
        if (withAlpha)
            t.alphaAdd = float(stream.ReadSignedBits(n));
    }
}

} // namespace

void ReadColorTransform(ColorTransformRecord& t, BitStream& stream) {
    ReadCxform(t, stream, true);
}

void ReadColorTransformNoAlpha(ColorTransformRecord& t, BitStream& stream) {
    ReadCxform(t, stream, false);
}

// --- GRADIENT

void WriteGradient(const GradientRecord& g, BitStream& stream, int shapeVersion) {
    // The count field has 4 bits, hence 15 at most; shape versions below 4 get 8. Stops beyond the
    // limit are dropped from the end.
    const size_t limit = shapeVersion < 4 ? 8 : 15;
    const size_t count = std::min(g.stops.size(), limit);
    // The two modes and the count fill exactly one byte, so the stops after them start on a byte
    // boundary.
    stream.AlignWrite();
    stream.WriteBits(g.spreadMode & 3u, 2);
    stream.WriteBits(g.interpolationMode & 3u, 2);
    stream.WriteBits(unsigned(count), 4);
    for (size_t i = 0; i < count; ++i) {
        const GradientStop& s = g.stops[i];
        stream.WriteUI8(s.ratio);
        stream.WriteUI8(s.red);
        stream.WriteUI8(s.green);
        stream.WriteUI8(s.blue);
        if (shapeVersion > 2)
            stream.WriteUI8(s.alpha);
    }
}

void ReadGradient(GradientRecord& g, BitStream& stream, int shapeVersion) {
    stream.AlignRead();
    g.spreadMode = uint8_t(stream.ReadBits(2));
    g.interpolationMode = uint8_t(stream.ReadBits(2));
    const unsigned count = stream.ReadBits(4);
    g.stops.clear();
    g.stops.reserve(count);
    // A failed stream ends the loop early, so fewer stops than count may result; the caller learns
    // of it from the stream.
    for (unsigned i = 0; i < count && !stream.Failed(); ++i) {
        GradientStop s;
        s.ratio = uint8_t(stream.ReadUI8());
        s.red = uint8_t(stream.ReadUI8());
        s.green = uint8_t(stream.ReadUI8());
        s.blue = uint8_t(stream.ReadUI8());
        // Shape versions 1 and 2 store no alpha byte, so their stops become opaque.
        s.alpha = shapeVersion > 2 ? uint8_t(stream.ReadUI8()) : 255;
        g.stops.push_back(s);
    }
}

// --- SOUNDINFO

namespace {
// The number of points is stored in one byte; WriteSoundInfo and SoundInfoSize both cap it here.
constexpr size_t kMaxEnvelopePoints = 255;
}

// A zero in or out point or loop count means absent: its flag stays clear and nothing is written
// for it. The optional fields must follow the flags in the order used here, since ReadSoundInfo
// relies on it.
void WriteSoundInfo(const SWFMovieData::SoundInfo& info, BitStream& stream) {
    const size_t points = std::min(info.envelope.size(), kMaxEnvelopePoints);
    uint32_t flags = 0;
    if (info.sync == SWFMovieData::SoundInfo::kStop)
        flags |= 0x20;
    if (info.noMultiple)
        flags |= 0x10;
    if (points)
        flags |= 0x08;
    if (info.loopCount)
        flags |= 0x04;
    if (info.outPoint)
        flags |= 0x02;
    if (info.inPoint)
        flags |= 0x01;
    stream.AlignWrite();
    stream.WriteUI8(flags);
    if (info.inPoint)
        stream.WriteUI32(info.inPoint);
    if (info.outPoint)
        stream.WriteUI32(info.outPoint);
    if (info.loopCount)
        stream.WriteUI16(info.loopCount);
    if (points) {
        stream.WriteUI8(uint32_t(points));
        for (size_t i = 0; i < points; ++i) {
            stream.WriteUI32(info.envelope[i].position);
            stream.WriteUI16(info.envelope[i].leftLevel);
            stream.WriteUI16(info.envelope[i].rightLevel);
        }
    }
}

// Only the settings are read; soundIndex is left for the caller. Envelope points are appended, so
// info should start with an empty envelope.
bool ReadSoundInfo(SWFMovieData::SoundInfo& info, BitStream& stream) {
    stream.AlignRead();
    const uint32_t flags = stream.ReadUI8();
    info.sync = (flags & 0x20) ? SWFMovieData::SoundInfo::kStop : SWFMovieData::SoundInfo::kStart;
    info.noMultiple = (flags & 0x10) ? 1 : 0;
    if (flags & 0x01)
        info.inPoint = stream.ReadUI32();
    if (flags & 0x02)
        info.outPoint = stream.ReadUI32();
    if (flags & 0x04)
        info.loopCount = uint16_t(stream.ReadUI16());
    if (flags & 0x08) {
        const uint32_t count = stream.ReadUI8();
        // A point takes 8 bytes, so a count that the remaining bytes cannot hold is refused before
        // any point is added: 3 points need 24 bytes.
        if (size_t(count) * 8 > stream.BytesLeft())
            return false;
        for (uint32_t i = 0; i < count; ++i) {
            SWFMovieData::SoundEnvelopePoint p;
            p.position = stream.ReadUI32();
            p.leftLevel = uint16_t(stream.ReadUI16());
            p.rightLevel = uint16_t(stream.ReadUI16());
            info.envelope.push_back(p);
        }
    }
    return !stream.Failed();
}

// Has to follow the same conditions as WriteSoundInfo, or the size will not match the bytes
// written. An in point, a loop count and two envelope points give 1 + 4 + 2 + 17 = 24.
size_t SoundInfoSize(const SWFMovieData::SoundInfo& info) {
    const size_t points = std::min(info.envelope.size(), kMaxEnvelopePoints);
    return 1 + (info.inPoint ? 4 : 0) + (info.outPoint ? 4 : 0) + (info.loopCount ? 2 : 0) +
           (points ? 1 + 8 * points : 0);
}
