#pragma once

#include "swf/bit_stream.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace scriptlens {

// One action block of a movie, as the decompiler takes it: the kind argument of ReadAS and the bytes.
struct ActionBlock {
    uint32_t kind = 0;    // ActionBlockKind of scriptlens.h
    std::string timeline; // "main timeline" or "sprite N"
    uint32_t frame = 1;   // frame of the timeline the block belongs to, from 1
    std::string owner;    // the tag that holds it ("DoAction", "PlaceObject2 depth 3 character 7" ...)
    uint32_t offset = 0;  // where its bytes start in the uncompressed file
    uint32_t length = 0;
};

// Finds the action blocks of a SWF file: DoAction and DoInitAction bodies, the clip actions of
// PlaceObject2 and PlaceObject3, the conditions of DefineButton2 and the action list of DefineButton,
// on the main timeline and inside DefineSprite. Uncompressed and zlib-compressed files and projectors
// are read as the file reader reads them (swf_file_bytes.h); the blocks point into the walker's own copy
// of the uncompressed SWF file.
//
// File header: "FWS" or "CWS", version UI8, FileLength UI32 (of the uncompressed file), then (zlib
// stream from here for "CWS") FrameSize RECT, FrameRate UI16, FrameCount UI16, then the tags.
class CActionBlockWalker {
public:
    // False, with Error() telling why, for a file that is not a SWF this walker reads or one that holds
    // more than the format can. Tags that cannot be read whole end the walk of their timeline; the blocks
    // found before them stay.
    bool Open(const std::vector<uint8_t>& file);

    uint32_t Version() const { return m_version; }
    const std::vector<ActionBlock>& Blocks() const { return m_blocks; }
    const uint8_t* Bytes(const ActionBlock& block) const { return m_data.get() + block.offset; }
    // The uncompressed SWF file the blocks point into, and where its first tag starts.
    std::span<const uint8_t> Data() const { return {m_data.get(), m_length}; }
    size_t FirstTag() const { return m_firstTag; }
    const std::string& Error() const { return m_error; }
    // Tags whose actions could not be found (a body this walker cannot read), e.g. "PlaceObject3".
    const std::vector<std::string>& Skipped() const { return m_skipped; }

private:
    void WalkTags(size_t start, size_t end, const std::string& timeline, int nesting);
    void AddBlock(uint32_t kind, const std::string& timeline, uint32_t frame, std::string owner, size_t offset,
                  size_t length);

    StreamBuffer m_data;
    size_t m_length = 0;
    uint32_t m_version = 0;
    size_t m_firstTag = 0;
    std::vector<ActionBlock> m_blocks;
    std::vector<std::string> m_skipped;
    std::string m_error;
};

} // namespace scriptlens
