/*
 * Stores the encoded frames of a video in slots addressed by frame number, and keeps the frame
 * count and the sorted key frame list in step with them.
 */
#include "swf/model/video.h"

#include <algorithm>

namespace SWFMovieData {

void VideoData::AddFrame(const uint8_t* data, uint32_t length, int32_t frameNumber, bool isKeyFrame) {
    if (frameNumber < 0)
        return;
    const bool stored = frameNumber >= params.frameCount;
    if (stored) {
        auto frame = std::make_unique<VideoFrameData>();
        if (data)
            frame->bytes.assign(data, data + length);
        frame->frameNumber = frameNumber;
        // Skipped numbers become null slots: with two frames stored, number 5 grows the list to
        // six and leaves slots 2 to 4 null.
        if (frames.size() <= size_t(frameNumber))
            frames.resize(size_t(frameNumber) + 1);
        frames[size_t(frameNumber)] = std::move(frame);
        params.frameCount = frameNumber + 1;
    }
    const bool emptySlot = size_t(frameNumber) >= frames.size() || !frames[size_t(frameNumber)];
    if (isKeyFrame && (stored || emptySlot)) {
        const auto it = std::lower_bound(keyFrames.begin(), keyFrames.end(), frameNumber);
        if (it == keyFrames.end() || *it != frameNumber)
            keyFrames.insert(it, frameNumber);
    }
}

} // namespace SWFMovieData
