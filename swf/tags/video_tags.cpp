/*
 * Moves embedded video between SWF tag bodies and a CVideo. When reading, the stream tag fills in
 * the id and parameters, and each frame tag then adds its data to the frame store; the stream has
 * to come first, because the codec it stores decides whether a frame is tested for being a key
 * frame. When writing, the stream tag restarts the written-frame count, and the frame tags after
 * it raise the count again.
 */
#include "swf/tags/video_tags.h"

#include <algorithm>
#include <cstring>

using SWFMovieData::CVideo;
using SWFMovieData::VideoData;

namespace {

constexpr int32_t kSorenson = 2;

VideoData& FrameStore(CVideo& video) {
    if (!video.m_videoData)
        video.m_videoData = std::make_unique<VideoData>();
    return *video.m_videoData;
}

void PutUI16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

uint16_t GetUI16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

} // namespace

int TagDefineVideoStream::Build(CVideo& video) {
    const SWFMovieData::VideoParams& params = FrameStore(video).params;
    m_characterId = video.m_streamId;
    m_frameCount = video.m_writtenFrameCount;
    m_width = uint16_t(params.width);
    m_height = uint16_t(params.height);
    m_flags = uint8_t(params.flags);
    m_codec = uint8_t(params.codec);
    BeginTag(kCode, 10);
    uint8_t* body = MutableBody();
    PutUI16(body, m_characterId);
    PutUI16(body + 2, m_frameCount);
    PutUI16(body + 4, m_width);
    PutUI16(body + 6, m_height);
    body[8] = m_flags;
    body[9] = m_codec;
    // The old count is already in the body, so it can go. The pointer kept next leads into this
    // tag's own body and is good only while that buffer stays in place.
    video.m_writtenFrameCount = 0;
    video.m_frameCountField = body + 2;
    return 1;
}

int TagDefineVideoStream::Parse(CVideo& video) {
    if (m_length < 10)
        return 0;
    SWFMovieData::VideoParams& params = FrameStore(video).params;
    const uint8_t* body = GetBody();
    m_characterId = GetUI16(body);
    m_frameCount = GetUI16(body + 2);
    m_width = GetUI16(body + 4);
    m_height = GetUI16(body + 6);
    m_flags = body[8];
    m_codec = body[9];
    video.m_writtenFrameCount = m_frameCount;
    video.m_streamId = m_characterId;
    params.width = m_width;
    params.height = m_height;
    params.codec = m_codec;
    params.flags = m_flags;
    AttachTo(video);
    return 1;
}

int TagVideoFrame::Build(CVideo& video, int32_t frameIndex) {
    // Counted before the checks below, so an empty frame 4 still makes the count 5; the cap keeps
    // it within a UI16.
    if (frameIndex >= 0 && frameIndex + 1 > int32_t(video.m_writtenFrameCount))
        video.m_writtenFrameCount = uint16_t(std::min<int32_t>(frameIndex + 1, 0xFFFF));
    VideoData& store = FrameStore(video);
    if (frameIndex < 0 || size_t(frameIndex) >= store.frames.size() || !store.frames[size_t(frameIndex)] ||
        store.frames[size_t(frameIndex)]->written || frameIndex > 0xFFFF)
        return -1;
    SWFMovieData::VideoFrameData& frame = *store.frames[size_t(frameIndex)];
    // Leaves room for the 4 bytes of ids in a 32-bit length.
    if (frame.bytes.size() > 0xFFFFFFFFu - 4)
        return -1;
    frame.written = true;
    BeginTag(kCode, uint32_t(frame.bytes.size() + 4));
    uint8_t* body = MutableBody();
    PutUI16(body, video.m_streamId);
    PutUI16(body + 2, uint32_t(frameIndex));
    if (!frame.bytes.empty())
        std::memcpy(body + 4, frame.bytes.data(), frame.bytes.size());
    return 0;
}

int TagVideoFrame::Parse(CVideo& video) {
    if (m_length < 4)
        return 0;
    const uint8_t* data = GetBody() + 4;
    const uint32_t length = m_length - 4;
    VideoData& store = FrameStore(video);
    // Frames of other codecs are stored as not key.
    const bool key = store.params.codec == kSorenson && IsSorensonKeyFrame(data, length);
    store.AddFrame(data, length, GetUI16(GetBody() + 2), key);
    AttachTo(video); // not a definition: the video keeps its stream's tag
    return 1;
}

uint16_t TagVideoFrame::StreamId() const {
    return m_length >= 2 ? GetUI16(GetBody()) : 0;
}

bool IsSorensonKeyFrame(const uint8_t* data, uint32_t length) {
    if (length < 5)
        return false;
    // The picture size code: bits 30 to 32 (the two low bits of byte 3, the top bit of byte 4).
    const int size = ((data[3] & 3) << 1) | (data[4] >> 7);
    // Explicit sizes stand before the picture type and push it back: code 0 by two bytes, code 1
    // by four. With the low bits of byte 3 at 0 and byte 4 at 0x80 the code is 1, so the type is
    // in byte 8.
    const uint32_t typeByte = size == 0 ? 6 : size == 1 ? 8 : 4;
    if (typeByte >= length)
        return false;
    return (data[typeByte] & 0x60) == 0;
}
