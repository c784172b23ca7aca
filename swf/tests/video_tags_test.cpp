/*
 * Checks how video frames and their stream definition are written and read. The tags share state
 * through the CVideo they are given: building frames raises its written frame count, and building
 * the stream puts that count in the body and resets it. Frames therefore have to be built before
 * their stream. On reading, the stream tag fills in the parameters and each frame tag adds its
 * data to the same video.
 */
#include "swf/tags/tag_catalogue.h"
#include "swf/tags/video_tags.h"
#include "test_util.h"

#include <gtest/gtest.h>

namespace {

using SWFMovieData::CVideo;
using SWFMovieData::VideoData;
using swftest::Bytes;
using swftest::Hex;

// Replaces any data the video had. The first byte of a frame is 0xA0 plus its number, so the hex
// dumps show which frame was written, and only frame 0 is marked as a key frame.
void AddFrames(CVideo& video, int count) {
    video.m_videoData = std::make_unique<VideoData>();
    for (int i = 0; i < count; ++i) {
        const uint8_t bytes[] = {uint8_t(0xA0 + i), 0x01};
        video.m_videoData->AddFrame(bytes, 2, i, i == 0);
    }
}

// Frames 0 to 4 shown (frame 2 twice), then frame 9 of the 5-frame video asked for.
TEST(VideoTags, FramesOfOneBuildAndTheStreamCount) {
    CVideo video;
    AddFrames(video, 5);
    video.m_streamId = 3;
    std::vector<std::string> written;
    for (int frame : {0, 1, 2, 2, 3, 4, 9}) {
        TagVideoFrame tag;
        // Success is 0 here, unlike the stream tag, whose Build returns 1. The repeated frame 2
        // and the absent frame 9 both give -1.
        const int result = tag.Build(video, frame);
        if (result == 0)
            written.push_back(swftest::BodyHex(tag));
        else
            EXPECT_EQ(result, -1);
    }
    EXPECT_EQ(written, (std::vector<std::string>{"03 00 00 00 A0 01", "03 00 01 00 A1 01", "03 00 02 00 A2 01",
                                                 "03 00 03 00 A3 01", "03 00 04 00 A4 01"}));
    // One past the highest frame asked for, 9 + 1, even though frame 9 had no data to write.
    EXPECT_EQ(video.m_writtenFrameCount, 10);
    TagVideoFrame none;
    // A negative frame is refused and leaves the count alone: the stream body below still says 10,
    // its 0A 00.
    EXPECT_EQ(none.Build(video, -1), -1);

    TagDefineVideoStream stream;
    ASSERT_EQ(stream.Build(video), 1);
    EXPECT_EQ(swftest::BodyHex(stream), "03 00 0A 00 90 01 2C 01 00 02");
    EXPECT_EQ(video.m_writtenFrameCount, 0);
    // Points into the stream tag's own body, at the count that follows the two id bytes, so it
    // can't be used once that body is gone.
    ASSERT_EQ(video.m_frameCountField, stream.GetBody() + 2);
}

// A stream read with codec 3 and its flags writes them back as read.
TEST(VideoTags, StreamsKeepWhatWasRead) {
    const char* body = "05 00 20 00 40 01 F0 00 03 03";
    auto read = swftest::TagOf<TagDefineVideoStream>(60, Hex(body));
    CVideo video;
    ASSERT_EQ(read->Parse(video), 1);
    EXPECT_EQ(video.m_id, 5);
    EXPECT_EQ(video.m_streamId, 5);
    // The count comes from the body, 20 00, though no frame has been read. Building again without
    // building frames in between writes the same 32 back.
    EXPECT_EQ(video.m_writtenFrameCount, 32);
    ASSERT_TRUE(video.m_videoData);
    EXPECT_EQ(video.m_videoData->params.width, 320);
    EXPECT_EQ(video.m_videoData->params.height, 240);
    EXPECT_EQ(video.m_videoData->params.codec, 3);
    TagDefineVideoStream again;
    ASSERT_EQ(again.Build(video), 1);
    EXPECT_EQ(swftest::BodyHex(again), body);

    auto shortBody = swftest::TagOf<TagDefineVideoStream>(60, Hex("05 00 20 00"));
    CVideo other;
    EXPECT_EQ(shortBody->Parse(other), 0);
}

// The size code takes the low two bits of byte 3 and the top bit of byte 4. It decides how many
// bytes of explicit size come before the frame type, and so which byte is tested.
TEST(VideoTags, KeyFramesOfSorensonStreams) {
    struct Case {
        const char* data;
        bool key;
    } cases[] = {
        {"00 00 84 00 00 00 00 00 00", true},  // size code 0, byte 6 is 0x00
        {"00 00 84 00 00 00 20 00 00", false}, // size code 0, byte 6 is 0x20
        {"00 00 84 00 80 00 00 00 40", false}, // size code 1: byte 8
        {"00 00 84 01 00 00 60 00 00", true},  // size code 2: byte 4
        {"00 00 84 00 00", false},             // too short to hold byte 6
    };
    for (const Case& c : cases) {
        const Bytes data = Hex(c.data);
        EXPECT_EQ(IsSorensonKeyFrame(data.data(), uint32_t(data.size())), c.key) << c.data;
    }
    // Frames read into a Sorenson stream; a frame number below the count is not stored again.
    CVideo video;
    video.m_videoData = std::make_unique<VideoData>();
    // The order matters. Frame 2 raises the count to 3, so frame 1 arrives below it and is
    // dropped, leaving a gap; frame 3 is stored again.
    for (const char* body : {"01 00 00 00 00 00 84 00 00 00 00 00 00", "01 00 02 00 00 00 84 00 00 00 20 00 00",
                             "01 00 01 00 00 00 84 00 00 00 00 00 00", "01 00 03 00 00 00 84 00 00 00 00 00 00"}) {
        auto frame = swftest::TagOf<TagVideoFrame>(61, Hex(body));
        EXPECT_EQ(frame->StreamId(), 1);
        ASSERT_EQ(frame->Parse(video), 1);
    }
    const VideoData& store = *video.m_videoData;
    EXPECT_EQ(store.params.frameCount, 4);
    ASSERT_EQ(store.frames.size(), 4u);
    EXPECT_TRUE(store.frames[0] && store.frames[2] && store.frames[3]);
    EXPECT_FALSE(store.frames[1]);
    // Frame 1 is listed as a key frame although its data wasn't kept, so an entry here doesn't
    // promise a stored frame.
    EXPECT_EQ(store.keyFrames, (std::vector<int32_t>{0, 1, 3}));
    // The four bytes of stream id and frame number are not part of the stored data.
    EXPECT_EQ(store.frames[2]->bytes, Hex("00 00 84 00 00 00 20 00 00"));
    // Other codecs have no key frames.
    video.m_videoData->params.codec = 3;
    auto frame = swftest::TagOf<TagVideoFrame>(61, Hex("01 00 04 00 00 00 84 00 00 00 00 00 00"));
    ASSERT_EQ(frame->Parse(video), 1);
    EXPECT_EQ(store.keyFrames.back(), 3);
}

} // namespace
