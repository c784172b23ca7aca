/*
 * Finds the SWF file appended to a projector and reads a stage size out of SWF bytes.
 * ReadProjectorMovie takes the last eight bytes of the file, lets FindProjectorMovie turn them
 * into an offset and length, and accepts the bytes there only with a SWF signature. SwfStageSize
 * is independent of that path: it unpacks just the start of the body and reads the rectangle with
 * BitReader.
 */
#include "editor/playback/projector_tail.h"

#include <zlib.h>

#include <fstream>

namespace {

uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Requiring 8 bytes here lets SwfStageSize step over the header without checking the size again.
bool IsSwfSignature(std::string_view bytes) {
    if (bytes.size() < 8)
        return false;
    const std::string_view s = bytes.substr(0, 3);
    return s == "FWS" || s == "CWS" || s == "ZWS";
}

// Reads signed bit fields, most significant bit first.
class BitReader {
public:
    explicit BitReader(std::string_view bytes) : m_bytes(bytes) {}
    // Gives none once the bytes run out. Sign extension fills the bits above the field: the 5-bit
    // field 11110 reads as 30, and becomes -2 when signed. A count of 0 gives 0.
    std::optional<int32_t> Bits(int count, bool isSigned) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            if (m_bit / 8 >= m_bytes.size())
                return std::nullopt;
            value = value << 1 | ((uint8_t(m_bytes[m_bit / 8]) >> (7 - m_bit % 8)) & 1);
            ++m_bit;
        }
        if (isSigned && count > 0 && count < 32 && (value >> (count - 1)) & 1)
            value |= ~0u << count;
        return int32_t(value);
    }

private:
    std::string_view m_bytes;
    size_t m_bit = 0;
};

} // namespace

std::optional<ProjectorMovie> FindProjectorMovie(uint64_t fileSize, const uint8_t trailer[8]) {
    if (fileSize < 8 || U32(trailer) != kProjectorTailMarker)
        return std::nullopt;
    const uint32_t length = U32(trailer + 4);
    // The size check above keeps fileSize - 8 from wrapping. With size 1008 and length 100 the
    // movie starts at 900.
    if (length == 0 || length > fileSize - 8)
        return std::nullopt;
    return ProjectorMovie{fileSize - 8 - length, length};
}

std::optional<std::string> ReadProjectorMovie(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // A failed tellg gives -1, which is turned away here too.
    if (size < 8)
        return std::nullopt;
    uint8_t trailer[8];
    in.seekg(size - 8);
    if (!in.read(reinterpret_cast<char*>(trailer), 8))
        return std::nullopt;
    const std::optional<ProjectorMovie> movie = FindProjectorMovie(uint64_t(size), trailer);
    if (!movie)
        return std::nullopt;
    // The length was checked against the file size, so a damaged trailer cannot ask for more
    // memory than the file has bytes.
    std::string bytes(movie->length, '\0');
    in.seekg(std::streamoff(movie->offset));
    if (!in.read(bytes.data(), std::streamsize(bytes.size())) || !IsSwfSignature(bytes))
        return std::nullopt;
    return bytes;
}

std::optional<std::pair<int, int>> SwfStageSize(std::string_view swf) {
    if (!IsSwfSignature(swf))
        return std::nullopt;
    // The stage rectangle follows the 8-byte header: at most 17 bytes.
    std::string head;
    // The rectangle is a 5-bit width n and four fields of n bits; with n at most 31 that is 129
    // bits, hence 17 bytes.
    if (swf[0] == 'F') {
        head = std::string(swf.substr(8, 17));
    } else if (swf[0] == 'C') {
        head.resize(17);
        z_stream z{};
        if (inflateInit(&z) != Z_OK)
            return std::nullopt;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(swf.data() + 8));
        z.avail_in = uInt(swf.size() - 8);
        z.next_out = reinterpret_cast<Bytef*>(head.data());
        z.avail_out = uInt(head.size());
        // The result is not examined: what counts is how much output arrived. Too little leaves
        // head short, and BitReader then gives none.
        inflate(&z, Z_SYNC_FLUSH);
        head.resize(head.size() - z.avail_out);
        inflateEnd(&z);
    } else {
        return std::nullopt; // LZMA bodies are not read here
    }
    BitReader bits(head);
    const std::optional<int32_t> n = bits.Bits(5, false);
    if (!n)
        return std::nullopt;
    int32_t v[4];
    for (int32_t& field : v) {
        const std::optional<int32_t> b = bits.Bits(*n, true);
        if (!b)
            return std::nullopt;
        field = *b;
    }
    // The fields are x min, x max, y min, y max in twips, 20 to a pixel: 0 to 11000 gives 550.
    const int width = (v[1] - v[0]) / 20, height = (v[3] - v[2]) / 20;
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return std::pair<int, int>(width, height);
}
