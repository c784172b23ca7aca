// BMP reader and writer (our own code).
//
// File header, 14 bytes, little-endian:
//   0  2  "BM"
//   2  4  file size (not trusted)
//   6  4  reserved
//  10  4  offset of the pixel data from the start of the file
// Info header, at 14; its first field is its size: 12 (core: width u16, height u16, planes u16, bit count
// u16; palette entries of 3 bytes), or 40 / 52 / 56 / 64 / 108 / 124 (info and its later versions):
//  18  4  width (i32)            22  4  height (i32; negative: rows stored top-down)
//  26  2  planes                 28  2  bit count: 1, 4, 8, 16, 24 or 32
//  30  4  compression: 0 none, 1 RLE8, 2 RLE4, 3 bit fields, 6 bit fields with alpha
//  34  4  image size             38  8  resolution
//  46  4  colours used (0: 1 << bit count for palette images)
//  50  4  important colours
//  54 16  red, green, blue, alpha masks (inside the header from size 52 / 56 on; after a 40-byte header
//         for compression 3 (three masks) and 6 (four))
// Then the palette (B, G, R, reserved per entry), then the rows, each padded to 4 bytes, bottom row first
// unless the height is negative. 16-bit pixels without masks are 5-5-5; 32-bit pixels without masks
// ignore their fourth byte.
#include "platform/image_formats.h"

#include <bit>
#include <cstring>

namespace quarnel::image_detail {

namespace {

constexpr ImageFormat kBmp = ImageFormat::Bmp;

class LeReader {
public:
    explicit LeReader(std::span<const uint8_t> b) : m_b(b) {}
    bool Has(uint64_t offset, uint64_t count) const { return offset <= m_b.size() && count <= m_b.size() - offset; }
    uint16_t U16(uint64_t o) const {
        Need(o, 2);
        return uint16_t(m_b[o] | m_b[o + 1] << 8);
    }
    uint32_t U32(uint64_t o) const {
        Need(o, 4);
        return uint32_t(m_b[o]) | uint32_t(m_b[o + 1]) << 8 | uint32_t(m_b[o + 2]) << 16 | uint32_t(m_b[o + 3]) << 24;
    }
    int32_t I32(uint64_t o) const { return int32_t(U32(o)); }

private:
    void Need(uint64_t o, uint64_t n) const {
        if (!Has(o, n))
            Fail(kBmp, "truncated header");
    }
    std::span<const uint8_t> m_b;
};

// One channel of a bit-field pixel: where it sits and how to widen it to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Channel(uint32_t m = 0) : mask(m) {
        if (!m)
            return;
        shift = std::countr_zero(m);
        bits = std::bit_width(m >> shift);
    }
    uint8_t Get(uint32_t px) const {
        if (bits == 0)
            return 0;
        const uint64_t v = (px & mask) >> shift;
        if (bits >= 8)
            return uint8_t(v >> (bits - 8));
        const uint64_t max = (uint64_t(1) << bits) - 1;
        return uint8_t((v * 255 + max / 2) / max);
    }
};

struct Header {
    int64_t width = 0;
    int64_t height = 0; // absolute
    bool topDown = false;
    int bitCount = 0;
    uint32_t compression = 0;
    uint32_t headerSize = 0;
    uint32_t pixelOffset = 0;
    uint64_t paletteOffset = 0;
    uint32_t paletteEntries = 0;
    int paletteEntrySize = 4;
    uint32_t masks[4] = {0, 0, 0, 0};
};

enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

Header ReadHeader(std::span<const uint8_t> bytes) {
    LeReader r(bytes);
    if (bytes.size() < 18)
        Fail(kBmp, "truncated header");
    Header h;
    h.pixelOffset = r.U32(10);
    h.headerSize = r.U32(14);
    if (h.headerSize == 12) {
        h.width = r.U16(18);
        h.height = r.U16(20);
        if (r.U16(22) != 1)
            Fail(kBmp, "invalid plane count");
        h.bitCount = r.U16(24);
        h.paletteEntrySize = 3;
    } else if (h.headerSize == 40 || h.headerSize == 52 || h.headerSize == 56 || h.headerSize == 64 ||
               h.headerSize == 108 || h.headerSize == 124) {
        if (!r.Has(14, h.headerSize))
            Fail(kBmp, "truncated header");
        h.width = r.I32(18);
        const int32_t height = r.I32(22);
        h.topDown = height < 0;
        h.height = h.topDown ? -int64_t(height) : height;
        if (r.U16(26) != 1)
            Fail(kBmp, "invalid plane count");
        h.bitCount = r.U16(28);
        h.compression = r.U32(30);
        h.paletteEntries = r.U32(46);
    } else {
        Fail(kBmp, "unsupported header size " + std::to_string(h.headerSize));
    }
    h.paletteOffset = 14 + uint64_t(h.headerSize);

    const bool bitFields = h.compression == kBitFields || h.compression == kAlphaBitFields;
    if (h.headerSize == 64 && h.compression > kRle4)
        Fail(kBmp, "unsupported compression");
    if (bitFields) {
        if (h.bitCount != 16 && h.bitCount != 32)
            Fail(kBmp, "bit fields need 16 or 32 bits per pixel");
        const int count = h.compression == kAlphaBitFields ? 4 : 3;
        const int inHeader = h.headerSize >= 56 ? 4 : h.headerSize >= 52 ? 3 : 0;
        for (int i = 0; i < std::max(count, inHeader); ++i)
            h.masks[i] = r.U32(54 + 4 * uint64_t(i));
        if (count == 3 && inHeader < 4)
            h.masks[3] = 0;
        if (inHeader < count)
            h.paletteOffset += 4 * uint64_t(count - inHeader);
    } else if (h.compression == kRgb) {
        if (h.bitCount == 16) {
            h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
        } else if (h.bitCount == 32) {
            h.masks[0] = 0xFF0000, h.masks[1] = 0xFF00, h.masks[2] = 0xFF;
        }
    } else if (h.compression == kRle8) {
        if (h.bitCount != 8)
            Fail(kBmp, "RLE8 needs 8 bits per pixel");
    } else if (h.compression == kRle4) {
        if (h.bitCount != 4)
            Fail(kBmp, "RLE4 needs 4 bits per pixel");
    } else {
        Fail(kBmp, "unsupported compression " + std::to_string(h.compression));
    }
    switch (h.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        Fail(kBmp, "unsupported bit count " + std::to_string(h.bitCount));
    }
    if ((h.compression == kRle8 || h.compression == kRle4) && h.topDown)
        Fail(kBmp, "top-down RLE image");

    if (h.bitCount <= 8) {
        const uint32_t max = 1u << h.bitCount;
        if (h.paletteEntries == 0 || h.paletteEntries > max)
            h.paletteEntries = max;
        // Writers that leave the count 0 may still store a short palette: take what fits before the pixels.
        if (h.pixelOffset >= h.paletteOffset + h.paletteEntrySize)
            h.paletteEntries =
                uint32_t(std::min<uint64_t>(h.paletteEntries, (h.pixelOffset - h.paletteOffset) / h.paletteEntrySize));
        if (!r.Has(h.paletteOffset, uint64_t(h.paletteEntries) * h.paletteEntrySize))
            Fail(kBmp, "truncated palette");
    } else {
        h.paletteEntries = 0;
    }
    return h;
}

std::vector<uint32_t> ReadPalette(std::span<const uint8_t> bytes, const Header& h) {
    std::vector<uint32_t> palette(h.paletteEntries);
    for (uint32_t i = 0; i < h.paletteEntries; ++i) {
        const uint8_t* e = bytes.data() + h.paletteOffset + uint64_t(i) * h.paletteEntrySize;
        palette[i] = PackArgb({e[2], e[1], e[0], 255});
    }
    return palette;
}

uint32_t PaletteColour(const std::vector<uint32_t>& palette, uint32_t index) {
    return index < palette.size() ? palette[index] : 0xFF000000; // an index past the palette shows black
}

// Expands RLE8 / RLE4 data into palette indexes, rows bottom-up as stored. Pixels that the data skips keep
// index 0, as the bits of a fresh bitmap would.
std::vector<uint8_t> ExpandRle(std::span<const uint8_t> data, const Header& h) {
    const bool four = h.compression == kRle4;
    std::vector<uint8_t> indexes(size_t(h.width * h.height), 0);
    int64_t x = 0, y = 0;
    size_t pos = 0;
    auto put = [&](uint8_t index) {
        if (x < h.width && y < h.height)
            indexes[size_t(y * h.width + x)] = index;
        ++x;
    };
    while (y < h.height) {
        if (pos + 2 > data.size()) {
            if (y == h.height - 1)
                break; // only the end-of-bitmap mark is missing
            Fail(kBmp, "truncated RLE data");
        }
        const uint8_t n = data[pos], c = data[pos + 1];
        pos += 2;
        if (n > 0) {
            for (int i = 0; i < n; ++i)
                put(four ? uint8_t(i % 2 == 0 ? c >> 4 : c & 0x0F) : c);
        } else if (c == 0) {
            x = 0;
            ++y;
        } else if (c == 1) {
            break;
        } else if (c == 2) {
            if (pos + 2 > data.size())
                Fail(kBmp, "truncated RLE data");
            x += data[pos];
            y += data[pos + 1];
            pos += 2;
        } else {
            const size_t count = four ? (c + 1u) / 2 : c;
            const size_t padded = (count + 1) & ~size_t(1);
            if (pos + count > data.size())
                Fail(kBmp, "truncated RLE data");
            for (int i = 0; i < c; ++i)
                put(four ? uint8_t(i % 2 == 0 ? data[pos + i / 2] >> 4 : data[pos + i / 2] & 0x0F) : data[pos + i]);
            pos = std::min(data.size(), pos + padded);
        }
    }
    return indexes;
}

} // namespace

ImageInfo ReadBmpInfo(std::span<const uint8_t> bytes) {
    const Header h = ReadHeader(bytes);
    if (h.width <= 0 || h.height <= 0)
        Fail(kBmp, "invalid image size");
    return {kBmp, int(std::min<int64_t>(h.width, INT32_MAX)), int(std::min<int64_t>(h.height, INT32_MAX)), h.bitCount, 1};
}

DecodedImage DecodeBmp(std::span<const uint8_t> bytes, const DecodeOptions& options) {
    const Header h = ReadHeader(bytes);
    CheckSize(kBmp, h.width, h.height, options.limits);
    uint64_t dataStart = h.pixelOffset;
    const uint64_t paletteEnd = h.paletteOffset + uint64_t(h.paletteEntries) * h.paletteEntrySize;
    if (dataStart == 0)
        dataStart = paletteEnd; // some writers leave the offset 0
    if (dataStart > bytes.size())
        Fail(kBmp, "pixel data offset past the end of the file");
    const std::span<const uint8_t> data = bytes.subspan(size_t(dataStart));

    DecodedImage out;
    out.format = kBmp;
    Image image(int(h.width), int(h.height));
    const std::vector<uint32_t> palette = ReadPalette(bytes, h);
    auto outRow = [&](int64_t stored) { return image.Row(int(h.topDown ? stored : h.height - 1 - stored)); };

    if (h.compression == kRle8 || h.compression == kRle4) {
        const std::vector<uint8_t> indexes = ExpandRle(data, h);
        for (int64_t y = 0; y < h.height; ++y) {
            uint32_t* row = outRow(y);
            for (int64_t x = 0; x < h.width; ++x)
                row[x] = PaletteColour(palette, indexes[size_t(y * h.width + x)]);
        }
    } else {
        const uint64_t rowBits = uint64_t(h.width) * uint64_t(h.bitCount);
        const uint64_t stride = (rowBits + 31) / 32 * 4;
        const uint64_t lastRow = (rowBits + 7) / 8; // the last row's padding may be missing
        if (stride * uint64_t(h.height - 1) + lastRow > data.size())
            Fail(kBmp, "truncated pixel data");
        const Channel red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]), alpha(h.masks[3]);
        out.hasAlpha = alpha.mask != 0;
        for (int64_t y = 0; y < h.height; ++y) {
            const uint8_t* src = data.data() + stride * uint64_t(y);
            uint32_t* row = outRow(y);
            for (int64_t x = 0; x < h.width; ++x) {
                switch (h.bitCount) {
                case 1:
                    row[x] = PaletteColour(palette, (src[x / 8] >> (7 - x % 8)) & 1);
                    break;
                case 4:
                    row[x] = PaletteColour(palette, (src[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F);
                    break;
                case 8:
                    row[x] = PaletteColour(palette, src[x]);
                    break;
                case 24:
                    row[x] = PackArgb({src[3 * x + 2], src[3 * x + 1], src[3 * x], 255});
                    break;
                default: {
                    uint32_t px;
                    if (h.bitCount == 16) {
                        px = uint32_t(src[2 * x] | src[2 * x + 1] << 8);
                    } else {
                        std::memcpy(&px, src + 4 * x, 4);
                    }
                    row[x] =
                        PackArgb({red.Get(px), green.Get(px), blue.Get(px), alpha.mask ? alpha.Get(px) : uint8_t(255)});
                }
                }
            }
        }
    }
    out.frames.push_back({std::move(image), 0});
    return out;
}

// Writer: the same file header; an opaque image as 24-bit rows under a 40-byte info header, any other as
// 32-bit rows under a 108-byte header with compression 3, masks R 0x00FF0000, G 0xFF00, B 0xFF,
// A 0xFF000000 and the sRGB colour space. Rows bottom-up.
std::vector<uint8_t> WriteBmp(const Image& image) {
    const bool alpha = !image.IsOpaque();
    const uint32_t headerSize = alpha ? 108 : 40;
    const uint64_t w = uint64_t(image.Width()), hgt = uint64_t(image.Height());
    const uint64_t stride = alpha ? w * 4 : (w * 3 + 3) & ~uint64_t(3);
    const uint64_t offset = 14 + headerSize;
    const uint64_t total = offset + stride * hgt;
    if (total > UINT32_MAX)
        Fail(kBmp, "image too large to encode");
    std::vector<uint8_t> out(size_t(total), 0);
    auto u16 = [&](size_t o, uint32_t v) { out[o] = uint8_t(v), out[o + 1] = uint8_t(v >> 8); };
    auto u32 = [&](size_t o, uint32_t v) { u16(o, v & 0xFFFF), u16(o + 2, v >> 16); };
    out[0] = 'B', out[1] = 'M';
    u32(2, uint32_t(total));
    u32(10, uint32_t(offset));
    u32(14, headerSize);
    u32(18, uint32_t(w));
    u32(22, uint32_t(hgt));
    u16(26, 1);
    u16(28, alpha ? 32 : 24);
    u32(30, alpha ? kBitFields : kRgb);
    u32(34, uint32_t(stride * hgt));
    u32(38, 2835); // 72 dots per inch
    u32(42, 2835);
    if (alpha) {
        u32(54, 0x00FF0000), u32(58, 0x0000FF00), u32(62, 0x000000FF), u32(66, 0xFF000000);
        u32(70, 0x73524742); // 'sRGB'
    }
    for (uint64_t y = 0; y < hgt; ++y) {
        const uint32_t* src = image.Row(int(hgt - 1 - y));
        uint8_t* dst = out.data() + offset + stride * y;
        for (uint64_t x = 0; x < w; ++x) {
            const Rgba c = UnpackArgb(src[x]);
            if (alpha) {
                dst[4 * x] = c.b, dst[4 * x + 1] = c.g, dst[4 * x + 2] = c.r, dst[4 * x + 3] = c.a;
            } else {
                dst[3 * x] = c.b, dst[3 * x + 1] = c.g, dst[3 * x + 2] = c.r;
            }
        }
    }
    return out;
}

} // namespace quarnel::image_detail
