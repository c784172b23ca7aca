/*
 * Copies a movie's tags into a new buffer with some byte ranges exchanged. Assemble takes over the
 * header, lets RewriteTags append the tags, then sets the file length and compresses if asked.
 * RewriteTags calls itself for sprites and builds each body before its header, so enclosing
 * lengths come out right from the inside out. Replacement offsets count from the start of the
 * whole data at every depth, which is why the full span is passed down. ExportedNames only reads.
 */
#include "tools/quarnel_tool/tag_rewriting.h"

#include "swf/tags/control_tags.h"
#include "swf/tags/sprite_tags.h"
#include "swf/tags/tag_catalogue.h"

#include <zlib.h>

namespace quarnel::tool {

namespace {

// As deep as the block walker follows sprites.
constexpr int kMaxNesting = 8;

// Overwrites four bytes in place, lowest first, so out must already reach at + 4.
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k)
        out[at + static_cast<size_t>(k)] = static_cast<uint8_t>(v >> (8 * k));
}

// The record header as it was (a long form stays long), the short form only while the body fits it.
void AppendTag(std::vector<uint8_t>& out, uint32_t code, bool longForm, const uint8_t* body, size_t length) {
    // A length field of 0x3F marks the long form, so 62 is the longest short body. Code 12 with 20
    // bytes gives 12 * 64 + 20 = 788, or 0x0314, written as 14 03.
    if (!longForm && length < 0x3F) {
        const uint32_t v = (code << 6) | static_cast<uint32_t>(length);
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    } else {
        const uint32_t v = (code << 6) | 0x3F;
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
        for (int k = 0; k < 4; ++k)
            out.push_back(static_cast<uint8_t>(length >> (8 * k)));
    }
    out.insert(out.end(), body, body + length);
}

} // namespace

// ExportAssets: Count UI16, then Tag UI16 and a NUL-terminated name for each.
std::map<uint16_t, std::string> ExportedNames(std::span<const uint8_t> d, size_t start) {
    std::map<uint16_t, std::string> names;
    for (size_t at = start; at < d.size();) {
        TagRecord r;
        if (!ReadTagRecord(d.data() + start, d.size() - start, at - start, r) || r.code == TagEnd::kCode)
            break;
        const size_t body = static_cast<size_t>(r.Body() - d.data());
        const size_t next = body + r.length;
        if (r.code == TagExportAssets::kCode && r.length >= 2) {
            size_t p = body + 2;
            // Ends at the count or at the end of the body, whichever comes first, so too large a
            // count cannot lead into the next tag. A name without its NUL inside the body is
            // dropped, and a later name for the same id replaces the earlier one.
            for (uint16_t n = U16At(d, body); n > 0 && p + 2 < next; --n) {
                const uint16_t id = U16At(d, p);
                p += 2;
                size_t e = p;
                while (e < next && d[e] != 0)
                    ++e;
                if (e == next)
                    break;
                names[id] =
                    std::string(d.begin() + static_cast<std::ptrdiff_t>(p), d.begin() + static_cast<std::ptrdiff_t>(e));
                p = e + 1;
            }
        }
        at = next;
    }
    return names;
}

void RewriteTags(std::span<const uint8_t> d, size_t start, size_t end, const Replacements& replaced,
                 std::vector<uint8_t>& out, int nesting) {
    size_t at = start;
    while (at < end) {
        TagRecord r;
        if (!ReadTagRecord(d.data() + start, end - start, at - start, r))
            break;
        const size_t body = static_cast<size_t>(r.Body() - d.data());
        const size_t next = body + r.length;
        // Finds the first replacement at or behind the body's start. With a body of 100 to 150,
        // one at 120 has the tag rebuilt, while one at 150 belongs to a later tag and this one is
        // copied whole, header included.
        auto it = replaced.lower_bound(body);
        if (it == replaced.end() || it->first >= next) {
            out.insert(out.end(), d.begin() + static_cast<std::ptrdiff_t>(at),
                       d.begin() + static_cast<std::ptrdiff_t>(next));
        } else {
            std::vector<uint8_t> newBody;
            // A sprite's id and frame count fill its first four bytes and are kept; its own tags
            // follow them.
            if (r.code == TagDefineSprite::kCode && r.length >= 4 && nesting < kMaxNesting) {
                newBody.assign(d.begin() + static_cast<std::ptrdiff_t>(body),
                               d.begin() + static_cast<std::ptrdiff_t>(body + 4));
                RewriteTags(d, body + 4, next, replaced, newBody, nesting + 1);
            } else {
                size_t from = body;
                // from stands behind the last range swapped. In a body of 100 to 150 with 10 bytes
                // at 120 replaced by 4, this copies 100 to 120, adds the 4, and the insert below
                // adds 130 to 150: 44 bytes.
                for (; it != replaced.end() && it->first < next; ++it) {
                    newBody.insert(newBody.end(), d.begin() + static_cast<std::ptrdiff_t>(from),
                                   d.begin() + static_cast<std::ptrdiff_t>(it->first));
                    newBody.insert(newBody.end(), it->second.bytes.begin(), it->second.bytes.end());
                    from = it->first + it->second.length;
                }
                newBody.insert(newBody.end(), d.begin() + static_cast<std::ptrdiff_t>(from),
                               d.begin() + static_cast<std::ptrdiff_t>(next));
            }
            AppendTag(out, r.code, r.headerSize > 2, newBody.data(), newBody.size());
        }
        at = next;
        if (r.code == TagEnd::kCode)
            break;
    }
    out.insert(out.end(), d.begin() + static_cast<std::ptrdiff_t>(at), d.begin() + static_cast<std::ptrdiff_t>(end));
}

bool Assemble(const scriptlens::CActionBlockWalker& walker, bool compressed, const Replacements& replaced,
              std::vector<uint8_t>& file) {
    const std::span<const uint8_t> d = walker.Data();
    std::vector<uint8_t> plain(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(walker.FirstTag()));
    RewriteTags(d, walker.FirstTag(), d.size(), replaced, plain, 0);
    // The length field counts the uncompressed file even when the movie is compressed, so it is
    // set before compression.
    PutU32(plain, 4, static_cast<uint32_t>(plain.size()));
    if (!compressed) {
        file = std::move(plain);
        return true;
    }
    uLongf size = compressBound(static_cast<uLong>(plain.size() - 8));
    // The first eight bytes stay uncompressed in either form. size holds the upper bound until
    // compress2 puts the real length in it, hence the second resize. When compress2 fails, file
    // has already been overwritten.
    file.assign(plain.begin(), plain.begin() + 8);
    file.resize(8 + size);
    if (compress2(file.data() + 8, &size, plain.data() + 8, static_cast<uLong>(plain.size() - 8), Z_BEST_COMPRESSION) !=
        Z_OK)
        return false;
    file.resize(8 + size);
    return true;
}

} // namespace quarnel::tool
