/*
 * Converts between a picture's bitmap and the bodies of the SWF bitmap tags. An encoder takes the
 * bitmap through BitmapOf, builds the whole body in a vector and writes the record last, so a
 * failure on the way leaves no new record. A decoder checks the fixed fields, hands JPEG data to
 * the platform codec or unpacks zlib data itself, and then attaches the tag to the picture.
 * Lossless pixels pass through LosslessBody and DecodeLosslessBody, which must mirror each other
 * in format choice, row padding and byte order.
 */
#include "swf/tags/bitmap_tags.h"

#include "platform/image_codec.h"
#include "swf/bitmap_pixels.h"
#include "swf/inflate.h"
#include "swf/swf_file_bytes.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

using SWFMovieData::CPicture;
using SWFMovieData::PictureBitmap;

namespace {

enum LosslessFormat : uint8_t { kColourMapped = 3, kRgb15 = 4, kRgb32 = 5 };

void PutUI16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void PutUI32(std::vector<uint8_t>& out, uint32_t v) {
    PutUI16(out, v & 0xFFFF);
    PutUI16(out, v >> 16);
}

uint32_t GetUI16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

// Deflates the bytes at zlib's default level and appends them; false when zlib fails.
bool AppendCompressed(std::vector<uint8_t>& out, const std::vector<uint8_t>& data) {
    // compressBound gives the worst case for this input, so one compress2 call has room enough.
    // The call then sets size to the bytes really written, and the second resize cuts the unused
    // tail.
    uLongf size = compressBound(uLong(data.size()));
    const size_t at = out.size();
    out.resize(at + size);
    if (compress2(out.data() + at, &size, data.data(), uLong(data.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    out.resize(at + size);
    return true;
}

// The picture's bitmap, when it has a usable one.
const PictureBitmap* BitmapOf(const CPicture& picture) {
    const PictureBitmap* b = picture.m_image.get();
    return b && swfpixels::IsConsistent(*b) ? b : nullptr;
}

// The body of a lossless tag after the character id: format, size, [table size], zlib data.
bool LosslessBody(const PictureBitmap& b, bool withAlpha, std::vector<uint8_t>& body) {
    // The format follows the bitmap: indexed with 1 to 256 palette entries stays colour-mapped,
    // 15-bit stays 15-bit only without alpha, and everything else is expanded to 32-bit.
    std::vector<uint8_t> data;
    uint8_t format = kRgb32;
    const size_t w = size_t(b.width), h = size_t(b.height);
    if (b.format == PictureBitmap::kIndexed8 && !b.palette.empty() && b.palette.size() <= 256) {
        // A palette the table size byte cannot count goes as 32-bit pixels below. With alpha the
        // entries are premultiplied, as players take them (RGBA order).
        format = kColourMapped;
        for (uint32_t entry : b.palette) {
            if (withAlpha) {
                uint8_t argb[4];
                PremultiplyToArgb(argb, entry);
                // PremultiplyToArgb puts alpha first, but the colour table wants it last, so byte
                // 0 moves behind the three colours.
                data.insert(data.end(), {argb[1], argb[2], argb[3], argb[0]});
                continue;
            }
            data.push_back(uint8_t(entry >> 16));
            data.push_back(uint8_t(entry >> 8));
            data.push_back(uint8_t(entry));
        }
        // Source rows are b.stride apart, while the tag's rows are IndexedStride apart. Only w
        // bytes are copied and the rest is zeroed, so padding from memory never reaches the file;
        // a 5-pixel row with a tag stride of 8 gets 3 zeros.
        const size_t stride = size_t(swfpixels::IndexedStride(b.width));
        for (size_t y = 0; y < h; ++y) {
            const uint8_t* row = b.pixels.data() + y * size_t(b.stride);
            data.insert(data.end(), row, row + w);
            data.resize(data.size() + stride - w, 0);
        }
    } else if (!withAlpha && b.format == PictureBitmap::kRgb555) {
        format = kRgb15;
        const size_t stride = size_t(swfpixels::Rgb555Stride(b.width));
        for (size_t y = 0; y < h; ++y) {
            const uint8_t* row = b.pixels.data() + y * size_t(b.stride);
            for (size_t x = 0; x < w; ++x) {
                // The bitmap holds each 15-bit pixel low byte first and the tag high byte first,
                // so the two bytes change places; the decoder swaps them back.
                data.push_back(row[2 * x + 1]);
                data.push_back(row[2 * x]);
            }
            data.resize(data.size() + stride - 2 * w, 0);
        }
    } else {
        const quarnel::Image image = swfpixels::ToImage(b);
        data.resize(4 * w * h);
        uint8_t* p = data.data();
        for (uint32_t argb : image.Pixels()) {
            if (withAlpha) {
                PremultiplyToArgb(p, argb);
            } else {
                // Without alpha the first byte of a pixel carries no information; it is filled
                // with 0xFF and the decoder marks such a bitmap kRgb32.
                p[0] = 0xFF;
                p[1] = uint8_t(argb >> 16);
                p[2] = uint8_t(argb >> 8);
                p[3] = uint8_t(argb);
            }
            p += 4;
        }
    }
    body.push_back(format);
    PutUI16(body, uint32_t(w));
    PutUI16(body, uint32_t(h));
    // The byte holds the entry count less one, so 256 entries fit as 255. The format choice above
    // has ruled out an empty palette, which would wrap.
    if (format == kColourMapped)
        body.push_back(uint8_t(b.palette.size() - 1));
    return AppendCompressed(body, data);
}

// Decodes a lossless body into the picture's bitmap (none when the data cannot give one).
bool DecodeLosslessBody(const uint8_t* body, uint32_t length, CPicture& picture, bool withAlpha) {
    // The old bitmap goes first, so whichever exit is taken below, the picture never keeps pixels
    // from an earlier decode.
    picture.m_image.reset();
    picture.m_compression = CPicture::kLossless;
    picture.m_hasAlpha = withAlpha;
    // Seven bytes hold the id (2), format (1), width (2) and height (2); a colour-mapped body
    // needs an eighth for the table size.
    if (length < 7)
        return false;
    const uint8_t format = body[2];
    const int32_t w = int32_t(GetUI16(body + 3)), h = int32_t(GetUI16(body + 5));
    size_t at = 7;
    size_t entries = 0;
    if (format == kColourMapped) {
        if (length < 8)
            return false;
        entries = size_t(body[7]) + 1;
        at = 8;
    }
    const size_t entrySize = withAlpha ? 4 : 3;
    size_t expected = 0;
    // The exact size of the unpacked data: the table, then the padded rows. With alpha, 16 entries
    // and 10 rows of stride 8 need 16 * 4 + 8 * 10 = 144 bytes.
    if (format == kColourMapped)
        expected = entries * entrySize + size_t(swfpixels::IndexedStride(w)) * size_t(h);
    else if (format == kRgb15 && !withAlpha)
        expected = size_t(swfpixels::Rgb555Stride(w)) * size_t(h);
    else if (format == kRgb32)
        expected = 4 * size_t(w) * size_t(h);
    else
        return true; // a format the tag does not have: no bitmap
    // The size limit is checked before inflating, so an oversized bitmap throws before memory for
    // its pixels is taken.
    CheckBitmapSize(GetUI16(body), w, h);
    const size_t compressed = length - at;
    if (expected > MaxInflatedSize(compressed))
        return true; // more pixels than the data can hold
    std::vector<uint8_t> data;
    InflateBuffer(body + at, compressed, data, expected);
    if (data.size() < expected)
        return true; // damaged or cut data: no bitmap rather than a partial one

    auto b = std::make_unique<PictureBitmap>();
    b->width = w;
    b->height = h;
    const uint8_t* p = data.data();
    if (format == kColourMapped) {
        b->format = PictureBitmap::kIndexed8;
        // Premultiplied entries (no colour above its alpha) become straight ones; a table with a colour
        // above its alpha holds straight colours already.
        bool premultiplied = withAlpha;
        // One entry with a colour above its alpha decides for the whole table: red 200 with alpha
        // 100 cannot be premultiplied, so all entries are then taken as straight.
        for (size_t i = 0; premultiplied && i < entries; ++i) {
            const uint8_t* e = p + i * entrySize;
            premultiplied = e[0] <= e[3] && e[1] <= e[3] && e[2] <= e[3];
        }
        for (size_t i = 0; i < entries; ++i, p += entrySize) {
            const uint32_t a = withAlpha ? p[3] : 255;
            const auto straight = [&](uint8_t c) {
                // Dividing by alpha undoes the premultiplication, rounding down: 64 at alpha 128
                // gives 64 * 255 / 128 = 127. An alpha of zero keeps the stored colour, which
                // avoids a division by zero.
                return premultiplied && a ? std::min<uint32_t>(255, c * 255u / a) : uint32_t(c);
            };
            // Entries are packed as alpha, red, green, blue from the top byte down, the layout
            // LosslessBody shifts them out of.
            b->palette.push_back(a << 24 | straight(p[0]) << 16 | straight(p[1]) << 8 | straight(p[2]));
        }
        b->stride = swfpixels::IndexedStride(w);
        // The palette loop has moved p past the table, so it now points at the first row. The rows
        // are taken with their padding, as the bitmap's stride equals the tag's.
        b->pixels.assign(p, p + size_t(b->stride) * size_t(h));
    } else if (format == kRgb15) {
        b->format = PictureBitmap::kRgb555;
        b->stride = swfpixels::Rgb555Stride(w);
        b->pixels.assign(p, p + size_t(b->stride) * size_t(h));
        for (size_t i = 0; i + 1 < b->pixels.size(); i += 2)
            std::swap(b->pixels[i], b->pixels[i + 1]);
    } else {
        const size_t count = size_t(w) * size_t(h);
        b->stride = 4 * w;
        b->pixels.resize(4 * count);
        // All pixels are tested before any is converted, since one buffer holds either
        // premultiplied or straight colours; a mix of both treatments would shift some colours.
        if (withAlpha && IsPremultipliedArgb(p, count)) {
            b->format = PictureBitmap::kArgb32;
            UnpremultiplyToBgra(b->pixels.data(), p, count);
        } else {
            // Colours above their alpha: the data holds straight colours, taken as they are.
            b->format = withAlpha ? PictureBitmap::kArgb32 : PictureBitmap::kRgb32;
            SwapWordsCopy(b->pixels.data(), p, 4 * count);
        }
    }
    // The bitmap is handed over only when complete.
    picture.m_image = std::move(b);
    return true;
}

// The JPEG bytes of a picture's bitmap (its colours; alpha dropped); empty when the codec fails.
std::vector<uint8_t> EncodeJpegOf(const quarnel::Image& image, int quality) {
    // A codec error becomes an empty result, which both JPEG encoders turn into a return of 0.
    // Quality outside 0 to 100 is clamped rather than refused.
    try {
        return quarnel::EncodeJpeg(image, std::clamp(quality, 0, 100));
    } catch (const quarnel::ImageError&) {
        return {};
    }
}

void LoadJpeg(const uint8_t* bytes, size_t length, CPicture& picture, uint32_t id) {
    // The copy starts at the full input length, and RemoveJpegErrorHeader returns how many bytes
    // it kept; the second resize trims to that.
    std::vector<uint8_t> clean(length);
    clean.resize(RemoveJpegErrorHeader(clean.data(), bytes, length));
    LoadPictureFromMemory(clean.data(), clean.size(), picture, id);
}

} // namespace

// --- JPEG

int TagDefBitsJpeg2::Encode(const CPicture& picture) {
    const PictureBitmap* b = BitmapOf(picture);
    if (!b || b->width == 0 || b->height == 0)
        return 0;
    const std::vector<uint8_t> jpeg = EncodeJpegOf(swfpixels::ToImage(*b), picture.m_jpegQuality);
    if (jpeg.empty())
        return 0;
    std::vector<uint8_t> body;
    PutUI16(body, m_characterId);
    body.insert(body.end(), jpeg.begin(), jpeg.end());
    WriteRecord(kCode, body.data(), uint32_t(body.size()));
    return 1;
}

int TagDefBitsJpeg3::Encode(const CPicture& picture) {
    const PictureBitmap* b = BitmapOf(picture);
    if (!b || b->width == 0 || b->height == 0)
        return 0;
    // The picture keeps its straight colours: the premultiplied ones go only into the tag.
    quarnel::Image image = swfpixels::ToImage(*b);
    std::vector<uint8_t> alpha;
    // This must run before the JPEG is encoded: it changes image in place to the premultiplied
    // colours and moves the alpha into its own plane.
    PremultiplyAndExtractAlpha(image, alpha);
    std::vector<uint8_t> compressedAlpha;
    if (!AppendCompressed(compressedAlpha, alpha))
        return 0;
    const std::vector<uint8_t> jpeg = EncodeJpegOf(image, picture.m_jpegQuality);
    if (jpeg.empty())
        return 0;
    std::vector<uint8_t> body;
    PutUI16(body, m_characterId);
    // The JPEG length tells a reader where the alpha data starts, counted from behind the six
    // bytes of id and length: a 1000-byte JPEG puts it at body byte 1006.
    PutUI32(body, uint32_t(jpeg.size()));
    body.insert(body.end(), jpeg.begin(), jpeg.end());
    body.insert(body.end(), compressedAlpha.begin(), compressedAlpha.end());
    WriteRecord(kCode, body.data(), uint32_t(body.size()));
    return 1;
}

int TagDefBits::Decode(CPicture& picture, const TagJpegTables* tables) {
    picture.m_compression = CPicture::kJpeg;
    if (m_length < 2)
        return 0;
    m_characterId = uint16_t(GetUI16(GetBody()));
    if (tables && tables->GetLength() > 0) {
        // The tables without their end marker, then this image without its start marker.
        const uint32_t tableBytes = tables->GetLength() >= 2 ? tables->GetLength() - 2 : 0;
        std::vector<uint8_t> image(tables->GetBody(), tables->GetBody() + tableBytes);
        // Four bytes are skipped: the id and the two-byte start marker. Tables of 574 bytes and a
        // body of 1002 join to 572 + 998 = 1570 bytes, one stream with a single start and end.
        if (m_length > 4)
            image.insert(image.end(), GetBody() + 4, GetBody() + m_length);
        LoadPictureFromMemory(image.data(), image.size(), picture, m_characterId);
    } else {
        LoadPictureFromMemory(GetBody() + 2, m_length - 2, picture, m_characterId);
    }
    AttachTo(picture);
    return 1;
}

int TagDefBitsJpeg2::Decode(CPicture& picture) {
    picture.m_compression = CPicture::kJpeg;
    if (m_length < 2)
        return 0;
    m_characterId = uint16_t(GetUI16(GetBody()));
    LoadJpeg(GetBody() + 2, m_length - 2, picture, m_characterId);
    AttachTo(picture);
    return 1;
}

int TagDefBitsJpeg3::Decode(CPicture& picture) {
    picture.m_compression = CPicture::kJpeg;
    picture.m_hasAlpha = false;
    if (m_length < 6)
        return 0;
    const uint8_t* body = GetBody();
    m_characterId = uint16_t(GetUI16(body));
    const uint32_t jpegLength = GetUI16(body + 2) | GetUI16(body + 4) << 16;
    // Comparing with m_length - 6 cannot wrap, as at least six bytes are known to be there; adding
    // 6 to a huge jpegLength could.
    if (jpegLength > m_length - 6)
        return 0;
    LoadJpeg(body + 6, jpegLength, picture, m_characterId);
    if (picture.m_image) {
        // The plane needs one byte per pixel of the decoded JPEG, so its size is known only now.
        // When the compressed bytes cannot yield that many, inflating is skipped and alpha stays
        // empty.
        const size_t pixels = size_t(picture.m_image->width) * size_t(picture.m_image->height);
        const size_t compressed = m_length - 6 - jpegLength;
        std::vector<uint8_t> alpha;
        if (pixels <= MaxInflatedSize(compressed))
            InflateBuffer(body + 6 + jpegLength, compressed, alpha, pixels);
        // Only a whole alpha plane is applied; without one the picture keeps its opaque colours.
        if (alpha.size() == pixels) {
            ApplyJpegAlpha(*picture.m_image, alpha.data(), alpha.size());
            picture.m_hasAlpha = true;
        }
    }
    AttachTo(picture);
    return 1;
}

// --- lossless

int CBitsLossLessTagBase::EncodeLossless(const CPicture& picture, uint32_t code, bool withAlpha) {
    const PictureBitmap* b = BitmapOf(picture);
    std::vector<uint8_t> body;
    // The id goes in first because LosslessBody appends its fields behind whatever body already
    // holds.
    PutUI16(body, m_characterId);
    if (!b || !LosslessBody(*b, withAlpha, body))
        return 0;
    WriteRecord(code, body.data(), uint32_t(body.size()));
    return 1;
}

int CBitsLossLessTagBase::DecodeLossless(CPicture& picture, bool withAlpha) {
    // The id is taken even from a body too short for the other fields, and the tag is attached
    // whether or not decoding succeeds.
    if (m_length >= 2)
        m_characterId = uint16_t(GetUI16(GetBody()));
    const bool ok = DecodeLosslessBody(GetBody(), m_length, picture, withAlpha);
    AttachTo(picture);
    return ok ? 1 : 0;
}

int TagDefBitsLossless::Encode(const CPicture& picture) {
    return EncodeLossless(picture, kCode, false);
}

int TagDefBitsLossLess2::Encode(const CPicture& picture) {
    return EncodeLossless(picture, kCode, true);
}

int TagDefBitsLossless::Decode(CPicture& picture) {
    return DecodeLossless(picture, false);
}

int TagDefBitsLossLess2::Decode(CPicture& picture) {
    return DecodeLossless(picture, true);
}
