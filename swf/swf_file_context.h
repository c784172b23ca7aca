#pragma once

#include "swf/bit_stream.h"
#include "swf/character_builder.h"
#include "swf/records.h"
#include "swf/tags/buf_manager.h"

#include <cstdint>

// The working state of one file written or read.
//
// SWF file (little-endian): Signature UI8[3] "FWS" (plain) or "CWS" (the rest one zlib stream), Version
// UI8, FileLength UI32 (8 + the uncompressed body), then the body: FrameSize RECT (twips), FrameRate
// UI16 (8.8 fixed), FrameCount UI16, the tags.
struct SwfFileContext {
    CCharacterBuilder builder;
    BufManager pieces; // the tags in file order (writer), the file's bytes (reader)
    uint8_t header[8] = {};
    StreamBuffer body;
    uint32_t bodyLength = 0;
    RectRecord frame;
    float frameRate = 0;
    uint16_t frameCount = 0;
};

// The marker a projector carries in its last 8 bytes, before the length of the SWF file in front of it.
inline constexpr uint32_t kProjectorMarker = 0xFA123456;
