// Small files that claim or hold far more than they are: endless frames, bitmaps larger than a SWF file
// shows, a header that claims gigabytes. Each readers' command ends with a message and takes memory in
// proportion to what it reads, measured as the peak resident memory of the tool.
#include "platform/image.h"
#include "platform/image_codec.h"
#include "platform/tests/temp_folder.h"
#include "tests/support/tool_run.h"
#include "tools/quarnel_tool/tests/swf_test_bytes.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
using quarnel::test::RunToolMeasured;
using namespace tool_test;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif
// The bound of the readers on these files; the sanitizer build's shadow memory is not counted against it.
constexpr long kPeakKiB = 64 * 1024;

const Bytes kShowFrame = Tag(1, {});
const Bytes kEnd = Tag(0, {});
// PlaceObject2 of character 1 at depth 1, then moves of it (an empty matrix).
const Bytes kPlace = Tag(26, {0x06, 1, 0, 1, 0, 0x00});
const Bytes kMoveFrame = Cat({Tag(26, {0x05, 1, 0, 0x00}), kShowFrame});

// A zlib stream of parts, each repeated, made a slice at a time: megabytes of plain bytes in a few
// kilobytes, without holding them.
using Parts = std::vector<std::pair<Bytes, size_t>>;

Bytes Deflated(const Parts& parts) {
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    Bytes out;
    uint8_t window[16384];
    const auto feed = [&](const Bytes& in, int flush) {
        z.next_in = const_cast<Bytef*>(in.data());
        z.avail_in = uInt(in.size());
        do {
            z.next_out = window;
            z.avail_out = sizeof window;
            deflate(&z, flush);
            out.insert(out.end(), window, window + (sizeof window - z.avail_out));
        } while (z.avail_out == 0);
    };
    for (const auto& [bytes, times] : parts) {
        Bytes slice;
        for (size_t i = 0; i < times; ++i) {
            slice.insert(slice.end(), bytes.begin(), bytes.end());
            if (slice.size() >= 65536 || i + 1 == times) {
                feed(slice, Z_NO_FLUSH);
                slice.clear();
            }
        }
    }
    feed({}, Z_FINISH);
    deflateEnd(&z);
    return out;
}

// A "CWS" file of the tags (each part repeated), its length field as declared (0: the true length).
Bytes Compressed(const Parts& tags, uint32_t declared = 0) {
    uint64_t length = 8 + kFields.size();
    for (const auto& [bytes, times] : tags)
        length += bytes.size() * times;
    Parts parts{{kFields, 1}};
    parts.insert(parts.end(), tags.begin(), tags.end());
    Bytes file = {'C', 'W', 'S', 7};
    Put32(file, declared ? declared : uint32_t(std::min<uint64_t>(length, UINT32_MAX)));
    const Bytes body = Deflated(parts);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// DefineBitsLossless of the character (1 unless given), 32-bit, of the size, with zero pixels as its zlib
// data.
Bytes Lossless(uint16_t width, uint16_t height, uint16_t id = 1) {
    Bytes body;
    Put16(body, id);
    body.push_back(5);
    Put16(body, width);
    Put16(body, height);
    const Bytes pixels = Deflated({{Bytes(4096, 0), size_t(width) * height * 4 / 4096}});
    body.insert(body.end(), pixels.begin(), pixels.end());
    return Tag(20, body, true);
}

// DefineBitsJPEG2 of the character (1 unless given): a JPEG of 8 x 8 pixels whose frame header claims the
// size.
Bytes JpegClaiming(uint16_t width, uint16_t height, uint16_t id = 1) {
    const std::vector<uint8_t> jpeg = quarnel::EncodeJpeg(quarnel::Image(8, 8), 90);
    Bytes body;
    Put16(body, id);
    body.insert(body.end(), jpeg.begin(), jpeg.end());
    for (size_t i = 2; i + 8 < body.size(); ++i)
        if (body[i] == 0xFF && body[i + 1] == 0xC0) { // SOF0: length, precision, height, width
            body[i + 5] = uint8_t(height >> 8), body[i + 6] = uint8_t(height);
            body[i + 7] = uint8_t(width >> 8), body[i + 8] = uint8_t(width);
            break;
        }
    return Tag(21, body);
}

class HostileInput : public ::testing::Test {
protected:
    fs::path Write(const std::string& name, const Bytes& bytes) {
        const fs::path path = m_folder.Path() / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return path;
    }
    fs::path Out() const { return m_folder.Path() / "out.swf"; }

    TempFolderForTest m_folder;
};

void ExpectBounded(const quarnel::test::MeasuredRun& run) {
    EXPECT_EQ(run.signal, 0) << run.output.substr(0, 400);
    if (!kSanitized) {
        EXPECT_LT(run.peakKiB, kPeakKiB) << run.output.substr(0, 400);
    }
}

TEST_F(HostileInput, FilesBeyondTheFormatsLimitsAreRefusedByEveryReader) {
    struct Case {
        const char* name;
        Bytes file;
        const char* problem;
        bool walked; // the action-block walker reads the frames but builds no bitmap
    } cases[] = {
        {"a million one-move frames", Compressed({{kPlace, 1}, {kMoveFrame, 1000000}, {kEnd, 1}}),
         "more than 65535 frames", true},
        {"five million frames", Compressed({{kShowFrame, 5000000}, {kEnd, 1}}), "more than 65535 frames", true},
        {"a sprite of 70000 frames",
         [] {
             Bytes sprite = {2, 0, 0xFF, 0xFF};
             for (int i = 0; i < 70000; ++i)
                 sprite.insert(sprite.end(), kShowFrame.begin(), kShowFrame.end());
             sprite.insert(sprite.end(), kEnd.begin(), kEnd.end());
             return Compressed({{Tag(39, sprite), 1}, {kShowFrame, 1}, {kEnd, 1}});
         }(),
         "more than 65535 frames", true},
        {"a lossless bitmap of 8192 x 8192", Compressed({{Lossless(8192, 8192), 1}, {kShowFrame, 1}, {kEnd, 1}}),
         "8192 x 8192 pixels", false},
        {"a lossless bitmap of more pixels than shown",
         Compressed({{Lossless(4096, 4097), 1}, {kShowFrame, 1}, {kEnd, 1}}), "4096 x 4097 pixels", false},
        {"a JPEG that claims 9000 x 9000", Compressed({{JpegClaiming(9000, 9000), 1}, {kShowFrame, 1}, {kEnd, 1}}),
         "9000 x 9000 pixels", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path in = Write("in.swf", c.file);
        const auto info = RunToolMeasured({"swf-info", in});
        EXPECT_EQ(info.exitCode, 1);
        EXPECT_NE(info.output.find(c.problem), std::string::npos) << info.output;
        ExpectBounded(info);

        const auto rebuild = RunToolMeasured({"rebuild", in, Out()});
        EXPECT_EQ(rebuild.exitCode, 1);
        EXPECT_NE(rebuild.output.find(c.problem), std::string::npos) << rebuild.output;
        EXPECT_FALSE(fs::exists(Out()));
        ExpectBounded(rebuild);

        const auto decompile = RunToolMeasured({"decompile", in});
        EXPECT_EQ(decompile.exitCode, c.walked ? 1 : 0) << decompile.output;
        if (c.walked) {
            EXPECT_NE(decompile.output.find(c.problem), std::string::npos) << decompile.output;
        }
        ExpectBounded(decompile);
    }
}

// Each of these stays within the format's limits thing by thing, but a few kilobytes make gigabytes in all:
// the readers refuse the file once it makes more than a file of its size may, and say which limit.
TEST_F(HostileInput, WhatAFileMakesInAllIsBoundedByItsSize) {
    const auto many = [](const std::function<Bytes(uint16_t)>& one, uint16_t count) {
        Parts parts;
        for (uint16_t id = 1; id <= count; ++id)
            parts.push_back({one(id), 1});
        parts.push_back({kShowFrame, 1});
        parts.push_back({kEnd, 1});
        return Compressed(parts);
    };
    // SoundStreamHead2 of 2-bit ADPCM, mono, 11 kHz, then blocks of silence, one a frame.
    const Bytes head = Tag(45, {0x06, 0x16, 0x00, 0x04});
    const Bytes block = Cat({Tag(19, Bytes(4096, 0), true), kShowFrame});
    struct Case {
        const char* name;
        Bytes file;
        const char* problem;
    } cases[] = {
        {"20 lossless bitmaps of 4095 x 4096", many([](uint16_t id) { return Lossless(4095, 4096, id); }, 20),
         "pixels in all"},
        {"20 JPEG headers of 4095 x 4096", many([](uint16_t id) { return JpegClaiming(4095, 4096, id); }, 20),
         "pixels in all"},
        {"1000 sprites of 65535 frames",
         [] {
             // Each DefineSprite's header, id and frame count, then its frames and End as repeated parts.
             Parts parts;
             for (uint16_t id = 1; id <= 1000; ++id) {
                 Bytes header;
                 Put16(header, 39 << 6 | 0x3F);
                 Put32(header, 4 + 65535 * 2 + 2);
                 Put16(header, id);
                 Put16(header, 65535);
                 parts.push_back({header, 1});
                 parts.push_back({kShowFrame, 65535});
                 parts.push_back({kEnd, 1});
             }
             parts.push_back({kShowFrame, 1});
             parts.push_back({kEnd, 1});
             return Compressed(parts);
         }(),
         "frames in all"},
        {"an ADPCM stream of 2000 blocks", Compressed({{head, 1}, {block, 2000}, {kEnd, 1}}), "samples in all"},
        // 268 MB of blocks: refused while it inflates, before a sample is made.
        {"an ADPCM stream of 65535 blocks", Compressed({{head, 1}, {block, 65535}, {kEnd, 1}}), "bytes in all"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path in = Write("in.swf", c.file);
        for (const bool rebuild : {false, true}) {
            SCOPED_TRACE(rebuild ? "rebuild" : "swf-info");
            const auto run = rebuild ? RunToolMeasured({"rebuild", in, Out()}) : RunToolMeasured({"swf-info", in});
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_NE(run.output.find(c.problem), std::string::npos) << run.output.substr(0, 400);
            EXPECT_FALSE(fs::exists(Out()));
            EXPECT_EQ(run.signal, 0);
            // One bitmap as large as a SWF file shows is made before the next is refused.
            if (!kSanitized) {
                EXPECT_LT(run.peakKiB, 256 * 1024);
            }
        }
    }
}

// A movie the file may make, but not in the memory there is: the reader and the import say so as running out
// of memory, never as a file that is no movie.
TEST_F(HostileInput, RunningOutOfMemoryIsReportedAsSuch) {
    if (kSanitized)
        GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limit leaves";
    const fs::path in = Write("bitmap.swf", Compressed({{Lossless(4095, 4096), 1}, {kShowFrame, 1}, {kEnd, 1}}));
    for (const bool rebuild : {false, true}) {
        SCOPED_TRACE(rebuild ? "rebuild" : "swf-info");
        const quarnel::test::ToolLimits limits{60, RLIM_INFINITY, rlim_t(96) << 20};
        const auto run =
            rebuild ? RunToolMeasured({"rebuild", in, Out()}, limits) : RunToolMeasured({"swf-info", in}, limits);
        EXPECT_EQ(run.signal, 0) << run.output;
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("not enough memory"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("not a valid flash movie"), std::string::npos) << run.output;
    }
}

TEST_F(HostileInput, AHeaderClaimingGigabytesTakesOnlyWhatTheDataHolds) {
    // trace("hi") in the first frame; the length field says 4 GB.
    const Bytes trace = {0x96, 0x04, 0x00, 0x00, 'h', 'i', 0x00, 0x26, 0x00};
    const fs::path in = Write("claims.swf", Compressed({{Tag(12, trace), 1}, {kShowFrame, 1}, {kEnd, 1}}, 0xFFFFFFFF));
    const auto decompile = RunToolMeasured({"decompile", in});
    EXPECT_EQ(decompile.exitCode, 0) << decompile.output;
    EXPECT_NE(decompile.output.find("trace ( \"hi\" ) ;"), std::string::npos) << decompile.output;
    ExpectBounded(decompile);
    const auto info = RunToolMeasured({"swf-info", in});
    EXPECT_EQ(info.exitCode, 0) << info.output;
    ExpectBounded(info);
}

TEST_F(HostileInput, EveryFrameTheFormatCountsIsListedInTimeInProportion) {
    // 65535 frames of one move each, the most a file counts: the listing is one pass over the records, not
    // one per frame (which took minutes of processor time, beyond the child's limit). The memory is the
    // parsed records', in proportion to the frames.
    const fs::path in = Write("frames.swf", Compressed({{kPlace, 1}, {kMoveFrame, 65535}, {kEnd, 1}}));
    const auto info = RunToolMeasured({"swf-info", in}, {kSanitized ? 60 : 10});
    ASSERT_EQ(info.exitCode, 0) << info.output.substr(0, 400);
    EXPECT_NE(info.output.find("\nframe 65535; Layer 1: place 1 (missing) at 0,0\n"), std::string::npos);
}

} // namespace
