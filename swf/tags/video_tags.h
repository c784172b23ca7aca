#pragma once

#include "swf/model/video.h"
#include "swf/tags/tag_base.h"

// Video streams and their frames, carried through unchanged.
//
// DefineVideoStream (60): CharacterID UI16, NumFrames UI16, Width UI16, Height UI16, VideoFlags UI8,
//   CodecID UI8.
// VideoFrame (61): StreamID UI16, FrameNum UI16, the encoded frame.

class CVideoTagBase : public CDefinitionTag {
public:
    using CDefinitionTag::CDefinitionTag;
};

class TagDefineVideoStream : public CVideoTagBase {
public:
    static constexpr uint32_t kCode = 60;
    using CVideoTagBase::CVideoTagBase;
    TagDefineVideoStream() = default;
    const char* GetName() const override { return "DefineVideoStream"; }

    // Writes the stream under the video's stream id with its written-frame count, then starts the count
    // again at 0 and remembers where NumFrames lies, for the writer to store the final count there.
    int Build(SWFMovieData::CVideo& video);
    // Reads the stream's fields into the tag and the video (its frame store is made when missing; the
    // codec and flags read are kept, so that writing the video back gives them again) and attaches the
    // tag: 1, or 0 for a body shorter than its 10 bytes.
    int Parse(SWFMovieData::CVideo& video);

    uint16_t m_frameCount = 0;
    uint16_t m_width = 0;
    uint16_t m_height = 0;
    uint8_t m_flags = 0;
    uint8_t m_codec = 0;
};

class TagVideoFrame : public TagBase {
public:
    static constexpr uint32_t kCode = 61;
    using TagBase::TagBase;
    TagVideoFrame() = default;
    const char* GetName() const override { return "VideoFrame"; }

    // Writes frame frameIndex of the video unless it is missing or was written in this build already:
    // 0 with a record, -1 without. The video's written-frame count grows to frameIndex + 1 either way.
    int Build(SWFMovieData::CVideo& video, int32_t frameIndex);
    // Stores the frame in the video's frame store: 1, or 0 for a body shorter than its 4 bytes.
    int Parse(SWFMovieData::CVideo& video);
    // The stream the frame belongs to (0 for a body too short to say).
    uint16_t StreamId() const;
};

// Whether a Sorenson H.263 frame is an intra (key) frame, from its picture size code and picture type.
bool IsSorensonKeyFrame(const uint8_t* data, uint32_t length);
