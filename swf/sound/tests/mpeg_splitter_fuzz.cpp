// Arbitrary bytes through the MPEG splitter's parser and the MP3 stream reader: neither may read out of
// bounds, loop without end or crash, whatever the data.
#include "swf/sound/audio_mem_filter.h"
#include "swf/sound/audio_stream_parser.h"
#include "swf/sound/media_result.h"
#include "swf/sound/mp3_stream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CAudioMemFilter source;
    source.SetSourceData(data, int64_t(size));
    int32_t result = 0;
    CAudioStreamParser parser(source.Reader(), &result);
    if (result == media_result::kOk) {
        parser.Seek(parser.DataStart());
        std::vector<uint8_t> frame;
        uint32_t length = 0;
        int64_t duration = 0;
        for (int frames = 0; frames < 2000 && parser.DataEnd() - parser.Position() >= 9; ++frames) {
            if (!parser.NextFrame(&length, &duration, 8192))
                continue;
            frame.resize(length);
            if (parser.Read(frame.data(), length) == 0)
                break;
        }
    }
    CMp3Stream stream;
    stream.OpenBuffer(data, int64_t(size));
    if (stream.Found()) {
        Mp3FrameHeader header;
        stream.Seek(int64_t(stream.FirstFramePosition()));
        for (int frames = 0; frames < 2000 && stream.ReadFrameHeader(header, 512); ++frames)
            stream.Seek(int64_t(stream.Position()) - 4 + header.m_frameSize);
    }
    return 0;
}
