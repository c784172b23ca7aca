#pragma once
// The tag rewriting of quarnel-tool recompile: a movie's tags again with some byte ranges replaced (the
// action blocks compiled anew), the lengths of the tags and sprites around them and of the file recounted.
#include "swf/action_block_walker.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace quarnel::tool {

inline uint16_t U16At(std::span<const uint8_t> d, size_t at) {
    return static_cast<uint16_t>(d[at] | (d[at + 1] << 8));
}

// New bytes for the range [offset, offset + length) of the uncompressed file.
struct Replacement {
    size_t length = 0;
    std::vector<uint8_t> bytes;
};
// By offset; the ranges do not overlap.
using Replacements = std::map<size_t, Replacement>;

// The names ExportAssets gives the characters of the main timeline (tags from `start` on).
std::map<uint16_t, std::string> ExportedNames(std::span<const uint8_t> d, size_t start);

// The tags of [start, end) of d again with the replaced ranges swapped in, appended to out. A tag holding
// no replaced range is copied as it was; a sprite is rebuilt from its own tags (as deep as the block walker
// follows them); bytes after the End tag or past a tag that cannot be read stay as they were.
void RewriteTags(std::span<const uint8_t> d, size_t start, size_t end, const Replacements& replaced,
                 std::vector<uint8_t>& out, int nesting);

// The walker's movie with the replacements: the header as it was with the new file length, compressed
// again when asked. False when the compressor fails.
bool Assemble(const scriptlens::CActionBlockWalker& walker, bool compressed, const Replacements& replaced,
              std::vector<uint8_t>& file);

} // namespace quarnel::tool
