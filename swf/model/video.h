#pragma once

#include "swf/model/symbol.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace SWFMovieData {

struct VideoParams {
    int32_t codec = 2; // Sorenson H.263
    int32_t width = 400;
    int32_t height = 300;
    int32_t value12 = 12;
    int32_t value1 = 1;
    int32_t frameCount = 0;
    int32_t value0 = 0;
    int32_t value636000 = 636000;
    // VideoFlags of the stream (deblocking, smoothing): 0 for a new video, as read for an imported one.
    int32_t flags = 0;
};

struct VideoFrameData {
    std::vector<uint8_t> bytes; // the encoded frame
    int32_t frameNumber = 0;
    bool written = false; // a VideoFrame tag for it was written in the current build
};

// The frame store of a video: its settings and its encoded frames by frame number.
struct VideoData {
    VideoParams params;
    std::vector<std::unique_ptr<VideoFrameData>> frames; // indexed by frame number, empty slots allowed
    std::vector<int32_t> keyFrames;                      // ascending, no duplicates

    // Stores a frame read from a file: a copy of the bytes in slot frameNumber when that lies at or
    // beyond the frame count (which then becomes frameNumber + 1); an earlier number is not stored
    // again. A key frame's number joins keyFrames (also for an earlier number whose slot is empty).
    void AddFrame(const uint8_t* data, uint32_t length, int32_t frameNumber, bool isKeyFrame);
};

class CVideo : public CSymbol {
public:
    explicit CVideo(std::unique_ptr<TagBase> definition = nullptr) : CSymbol(kVideo, std::move(definition)) {}
    int32_t GetKind() const override { return kVideo; }

    std::unique_ptr<VideoData> m_videoData; // made when first needed
    uint16_t m_streamId = 0;                // the id its DefineVideoStream was last written or read under
    uint16_t m_writtenFrameCount = 0;
    // The NumFrames field inside the DefineVideoStream written last, patched after the frames.
    uint8_t* m_frameCountField = nullptr;
};

} // namespace SWFMovieData
