// The movie behind a projector's player and a SWF file's stage size, as the projector launcher reads them.
#include "editor/playback/projector_tail.h"

#include "platform/tests/temp_folder.h"
#include "tests/player/tests/swf_bytes.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>

namespace {

using swf_bytes::Bytes;

// Marker first, then length, as FindProjectorMovie reads them.
Bytes Trailer(uint32_t marker, uint32_t length) {
    Bytes t;
    swf_bytes::U32(t, marker);
    swf_bytes::U32(t, length);
    return t;
}

TEST(ProjectorTail, TheTrailerPlacesTheMovieOnlyWhenItsLengthFits) {
    struct Case {
        uint64_t size;
        uint32_t marker, length;
        bool found;
        uint64_t offset;
    };
    // The second and third cases sit on either side of the limit: 108 - 8 leaves exactly 100 bytes
    // and offset 0, while 107 - 8 leaves 99, one too few.
    const Case cases[] = {
        {1008, 0xFA123456, 100, true, 900},
        {108, 0xFA123456, 100, true, 0},
        {107, 0xFA123456, 100, false, 0}, // longer than what lies before the trailer
        {1008, 0xFA123457, 100, false, 0},
        {1008, 0xFA123456, 0, false, 0},
        {8, 0xFA123456, 1, false, 0},
        {1008, 0xFA123456, 0xFFFFFFFF, false, 0},
    };
    for (const Case& c : cases) {
        const Bytes t = Trailer(c.marker, c.length);
        const auto movie = FindProjectorMovie(c.size, t.data());
        // An assertion rather than an expectation, so a mismatch ends the test before the movie's
        // fields are compared.
        ASSERT_EQ(movie.has_value(), c.found) << c.size << " " << c.length;
        if (movie) {
            EXPECT_EQ(movie->offset, c.offset);
            EXPECT_EQ(movie->length, c.length);
        }
    }
}

TEST(ProjectorTail, AProjectorGivesBackItsSwfAndOtherFilesGiveNone) {
    TempFolderForTest root;
    const Bytes swf = swf_bytes::Movie(7, 320, 240, 12, 1, {swf_bytes::ShowFrame()});
    // The stream closes when the lambda returns, so the file is complete before ReadProjectorMovie
    // opens it.
    const auto write = [&](const std::string& name, std::initializer_list<Bytes> parts) {
        std::ofstream out(root.Path() / name, std::ios::binary);
        for (const Bytes& p : parts)
            out.write(reinterpret_cast<const char*>(p.data()), std::streamsize(p.size()));
        return root.Path() / name;
    };
    const Bytes player(5000, 0x7F);
    const auto movie = ReadProjectorMovie(write("projector", {player, swf, Trailer(0xFA123456, uint32_t(swf.size()))}));
    ASSERT_TRUE(movie);
    EXPECT_EQ(*movie, std::string(swf.begin(), swf.end()));
    EXPECT_FALSE(ReadProjectorMovie(write("player", {player})));
    // The trailer is valid here, but the 100 bytes in front of it are 0x7F filler, so the
    // signature check refuses them. The file before it fails earlier, at the marker.
    EXPECT_FALSE(ReadProjectorMovie(write("not a movie", {player, player, Trailer(0xFA123456, 100)})));
    EXPECT_FALSE(ReadProjectorMovie(root.Path() / "missing"));
}

TEST(ProjectorTail, TheStageSizeComesFromPlainAndCompressedHeaders) {
    const Bytes plain = swf_bytes::Movie(7, 550, 400, 12, 1, {swf_bytes::ShowFrame()});
    // The 8-byte header stays uncompressed in a CWS file; only what follows it is packed.
    Bytes packed(plain.begin(), plain.begin() + 8);
    packed[0] = 'C';
    // Holds the buffer's capacity going into compress and the packed length coming out, which is
    // why only that many bytes of body are appended.
    uLongf size = compressBound(uLong(plain.size()));
    Bytes body(size);
    ASSERT_EQ(compress(body.data(), &size, plain.data() + 8, uLong(plain.size() - 8)), Z_OK);
    packed.insert(packed.end(), body.begin(), body.begin() + long(size));
    for (const Bytes& swf : {plain, packed}) {
        const auto stage = SwfStageSize(std::string_view(reinterpret_cast<const char*>(swf.data()), swf.size()));
        ASSERT_TRUE(stage);
        EXPECT_EQ(stage->first, 550);
        EXPECT_EQ(stage->second, 400);
    }
    EXPECT_FALSE(SwfStageSize("GIF89a.."));
    // The length is given because the literal contains zero bytes. Nothing follows the header, so
    // the first 5-bit read already fails.
    EXPECT_FALSE(SwfStageSize(std::string_view("FWS\x07\x10\0\0\0", 8))); // no rectangle
}

} // namespace
