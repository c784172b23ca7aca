#pragma once

#include "swf/model/action_bytes.h"
#include "swf/model/rare_fields.h"
#include "swf/model/record_arena.h"
#include "swf/records.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace SWFMovieData {

struct SoundEnvelopePoint {
    uint32_t position = 0;  // in samples at 44100 Hz
    uint16_t leftLevel = 0; // 32768 is full level
    uint16_t rightLevel = 0;

    bool operator==(const SoundEnvelopePoint&) const = default;
};

// The sound settings of a frame or a button state transition (a SWF SOUNDINFO with its sound).
struct SoundInfo {
    enum Sync : uint8_t { kStart = 0, kStop = 1, kStream = 2 };

    uint16_t soundIndex = 0; // 1-based symbol index (the character id after an import); 0 none
    uint8_t sync = kStart;
    uint8_t noMultiple = 0;
    uint32_t inPoint = 0;   // 0: none
    uint32_t outPoint = 0;  // 0: none
    uint16_t loopCount = 0; // 0 and 1 both play once
    std::vector<SoundEnvelopePoint> envelope;

    bool operator==(const SoundInfo&) const = default;
};

// One placed character of a frame. A movie holds one a placement until it is written, so what most
// placements leave unset (a name, a colour transform, a clip script) costs a pointer each.
struct PlaceRecord {
    // A placement read from a file lives in the movie's record arena.
    static void* operator new(size_t bytes) { return RecordArena::Allocate(bytes, RecordLane::kTimeline); }
    static void operator delete(void* record) noexcept { RecordArena::Free(record); }

    int32_t symbolIndex = 0; // 1-based position in the symbol list; the character id after an import
    // A new object, not the one the layer's record before showed moved on: written as a removal and a new
    // placement even where that record placed the same character. A read file sets it on every placement
    // that is not a move.
    bool placedAnew = false;
    std::optional<MatrixRecord> matrix;                // none: identity
    RareText instanceName;
    RareOptional<ColorTransformRecord> colorTransform; // none: identity
    RareText clipActionScript;                         // the clip's event handlers as text (import)
    ActionBytes clipActions;                           // the compiled CLIPACTIONS record (build)
};

// A keyframe of a layer; its content holds until the layer's next frame record.
struct FrameRecord {
    enum TweenKind : int32_t { kKeyframe = 0, kMotionTween = 1, kShapeTween = 2 };
    // A record read from a file lives in the movie's record arena.
    static void* operator new(size_t bytes) { return RecordArena::Allocate(bytes, RecordLane::kTimeline); }
    static void operator delete(void* record) noexcept { RecordArena::Free(record); }

    int32_t tweenKind = kKeyframe;
    int32_t startFrame = 1;                               // 1-based
    RecordVector<std::unique_ptr<PlaceRecord>, RecordLane::kTimeline> placements; // bottom first
    std::unique_ptr<SoundInfo> sound;                     // the sound that starts here, or none
    RareText label;
    RareText actionScript; // the frame's ActionScript text (import)
    ActionBytes actions;   // the frame's compiled actions (build)
    // The actions run after the frame's placements: the file gave them after its display-list tags (read),
    // or they are written so (build). Otherwise they open the frame.
    bool actionsLast = false;
};

struct LayerRecord {
    enum Flags : int32_t { kNormal = 1, kNotWritten = 4, kMaskGroup = 8, kMask = 16 };

    std::string name;
    int32_t flags = kNormal;
    int32_t frameCount = 0;                           // the last frame (1-based) the layer covers
    // The depth of the layer's first object: the one the file used (read), or the one to write it at
    // (build; 0 lets the writer choose).
    int32_t depth = 0;
    std::vector<std::unique_ptr<FrameRecord>> frames; // ascending frame order
};

} // namespace SWFMovieData
