// The file frame: BuildSWF and BuildScene, ParseSWF of SWF and projector files, PackSWF2EXE.
#include "model/fonts/system_font_list.h"
#include "movie_fixtures.h"
#include "platform/message_sink.h"
#include "platform/object_registry.h"
#include "platform/progress_job.h"
#include "swf/action_text.h"
#include "swf/module_paths.h"
#include "swf/projector.h"
#include "swf/swf_file_reader.h"
#include "swf/swf_file_writer.h"
#include "swf/tags/action_tags.h"
#include "swf/tags/sprite_tags.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace swftest;

// A movie handed out by ParseSWF is given back through DeleteMovie, so the smart pointer calls
// that instead of plain delete.
struct MovieDeleter {
    void operator()(CMovie* movie) const { DeleteMovie(movie); }
};
using MoviePtr = std::unique_ptr<CMovie, MovieDeleter>;

std::pair<int, MoviePtr> Parse(const std::string& path, int quiet = 1, CProgressJob* job = nullptr) {
    // Null until ParseSWF sets it, so the handler below may pass null to DeleteMovie when the
    // reader throws before making a movie.
    CMovie* movie = nullptr;
    try {
        const int result = ParseSWF(&movie, path.c_str(), job, quiet);
        return {result, MoviePtr(movie)};
    } catch (...) {
        DeleteMovie(movie); // the caller's also when a cancel leaves
        throw;
    }
}

uint32_t LengthField(const std::vector<uint8_t>& file) {
    // The declared length, low byte first. The top byte is widened before its shift, because 0x80
    // or more shifted by 24 would overflow an int. The file must have at least 8 bytes.
    return uint32_t(file[4] | file[5] << 8 | file[6] << 16) | uint32_t(file[7]) << 24;
}

// A plain SWF 7 file of the given tags, 550 x 400 px, 12 fps.
std::vector<uint8_t> SwfFile(const std::vector<uint8_t>& tags, uint16_t frames = 1, char signature = 'F') {
    // Thirteen bytes come before the tags: nine of frame size in twips (11000 by 8000), two of
    // frame rate with the fraction first, two of frame count.
    std::vector<uint8_t> body = {
        0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00, 0x00, 0x0C, uint8_t(frames), uint8_t(frames >> 8)};
    body.insert(body.end(), tags.begin(), tags.end());
    // Counts the 8 header bytes and the body before compression, as the field does in "CWS" files
    // too: a ShowFrame and an End give 8 + 13 + 4 = 25. So it is computed before the body is
    // packed.
    const uint32_t length = uint32_t(body.size() + 8);
    std::vector<uint8_t> file = {uint8_t(signature), 'W', 'S', 7};
    for (int i = 0; i < 4; ++i)
        file.push_back(uint8_t(length >> (8 * i)));
    if (signature == 'C') {
        // compressBound gives room for the worst case; compress then puts the real size into the
        // same variable, and the buffer is cut to it.
        uLongf size = compressBound(uLong(body.size()));
        std::vector<uint8_t> packed(size);
        compress(packed.data(), &size, body.data(), uLong(body.size()));
        packed.resize(size);
        body.swap(packed);
    }
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

std::vector<uint8_t> TagBytes(std::initializer_list<std::vector<uint8_t>> tags) {
    std::vector<uint8_t> all;
    for (const auto& t : tags)
        all.insert(all.end(), t.begin(), t.end());
    return all;
}

std::vector<uint8_t> LongTag(uint32_t code, const std::vector<uint8_t>& body) {
    // Long header: the low six bits are all set and the length follows in four bytes, even for a
    // short body. Code 82 gives 82 * 64 + 63 = 0x14BF, stored as BF 14, and 82 >> 2 is that 14.
    std::vector<uint8_t> t = {uint8_t(code << 6 | 0x3F), uint8_t(code >> 2)};
    for (int i = 0; i < 4; ++i)
        t.push_back(uint8_t(body.size() >> (8 * i)));
    t.insert(t.end(), body.begin(), body.end());
    return t;
}

const std::vector<uint8_t> kShowFrame = {0x40, 0x00}, kEnd = {0x00, 0x00};

// --- writing

TEST(BuildSWF, OneEmptySceneGivesBackgroundEndAndNoFrames) {
    for (int compress : {0, 1}) {
        SCOPED_TRACE(compress);
        TempDir dir;
        TestMovie t;
        t.Property().m_compress = uint8_t(compress);
        t.Property().m_background = 0x00336699;
        t.AddScene();
        ASSERT_EQ(BuildSWF(t.movie.get(), dir.File("a.swf").c_str(), nullptr, 0), 1);
        const std::vector<uint8_t> file = ReadBytes(dir.File("a.swf"));
        ASSERT_GE(file.size(), 8u);
        EXPECT_EQ(std::string(file.begin(), file.begin() + 3), compress ? "CWS" : "FWS");
        EXPECT_EQ(file[3], 7);
        const std::vector<uint8_t> plain = Uncompressed(file);
        // The length field means the uncompressed size in both passes, and in the plain one that
        // is the size of the file itself.
        EXPECT_EQ(LengthField(file), plain.size());
        if (!compress) {
            EXPECT_EQ(LengthField(file), file.size());
        }
        EXPECT_EQ(FileTags(file), (std::vector<std::string>{"BackGroundColor", "End"}));
        EXPECT_EQ(HeaderFrameCount(plain), 0);
    }
}

// Pins three rules at once: the leading 1 of the stored export name is left out of the file; a
// symbol with an export name is defined although no frame places it; and the second rectangle,
// neither placed nor named, is not written.
TEST(BuildSWF, ExportedClipsAndSymbolsAreListedBeforeTheFrames) {
    TempDir dir;
    TestMovie t;
    int clip = 0;
    CMovieClip& sprite = t.AddSprite(clip);
    AddFrame(AddLayer(sprite, 1), 1);
    sprite.m_exported = true;
    sprite.m_exportName = "1__Packages.Foo";
    const int shape = t.AddRectangle(0xFF0000FF);
    t.At(shape).m_exportName = "1Box";
    t.AddRectangle(0x00FF00FF);
    AddFrame(AddLayer(t.AddScene(), 1), 1);
    ASSERT_EQ(BuildSWF(t.movie.get(), dir.File("a.swf").c_str(), nullptr, 0), 1);
    EXPECT_EQ(FileTags(ReadBytes(dir.File("a.swf"))),
              (std::vector<std::string>{"BackGroundColor", "DefineSprite #1", "DefineShape3 #2",
                                        "ExportAssets 1=__Packages.Foo 2=Box", "ShowFrame", "End"}));
}

// The third video is never placed and so gets no definition. The definitions come in reverse
// order, #2 before #1, while depths follow the layers, and each placement is followed by its video
// frame.
TEST(BuildSWF, VideosThatFramesPlaceComeRightAfterTheBackgroundTheLaterFirst) {
    TempDir dir;
    TestMovie t;
    int videos[3];
    for (int& v : videos) {
        auto video = std::make_unique<CVideo>();
        video->m_videoData = std::make_unique<VideoData>();
        // The data begins with zero bytes, so its length is passed; it cannot be taken from the
        // string.
        video->m_videoData->AddFrame(reinterpret_cast<const uint8_t*>("\x00\x00\x84"), 3, 0, true);
        v = t.Add(std::move(video));
    }
    CMovieClip& scene = t.AddScene();
    AddPlacement(AddFrame(AddLayer(scene, 1), 1), videos[0]);
    AddPlacement(AddFrame(AddLayer(scene, 1), 1), videos[1]);
    ASSERT_EQ(BuildSWF(t.movie.get(), dir.File("a.swf").c_str(), nullptr, 0), 1);
    EXPECT_EQ(FileTags(ReadBytes(dir.File("a.swf"))),
              (std::vector<std::string>{"BackGroundColor", "DefineVideoStream #2", "DefineVideoStream #1",
                                        "PlaceObject2 d1 c1 ratio=0", "VideoFrame", "PlaceObject2 d2 c2 ratio=0",
                                        "VideoFrame", "ShowFrame", "End"}));
}

class RecordingSink : public quarnel::IProgressSink {
public:
    void PostProgress(CProgressJob&, int, int position) override { positions.push_back(position); }
    void PostSucceeded(CProgressJob&, int) override {}
    void PostCancelled(CProgressJob&, int) override {}
    std::vector<int> positions;
};

TEST(BuildSWF, ScenesShareTheProgressRangeAndTheFrameCountIsKeptTo16Bits) {
    // Each of the three scenes moves the job by a third of the range. The expected steps are the
    // thirds rounded up: 10 / 3 = 3.33 gives 4, 20 / 3 = 6.67 gives 7, and the last is the full
    // 10.
    for (const auto& [range, expected] :
         {std::pair{10, std::vector<int>{4, 7, 10}}, std::pair{9, std::vector<int>{3, 6, 9}}}) {
        SCOPED_TRACE(range);
        TempDir dir;
        TestMovie t;
        for (int i = 0; i < 3; ++i)
            AddFrame(AddLayer(t.AddScene(), 1), 1);
        CProgressJob job(0, range);
        RecordingSink sink;
        job.SetSink(&sink);
        ASSERT_EQ(BuildSWF(t.movie.get(), dir.File("a.swf").c_str(), &job, 0), 1);
        // The sink is declared after the job and is destroyed before it, so it is taken off first.
        job.SetSink(nullptr);
        std::vector<int> moves;
        // Keeps a position when it is beyond the last one kept: several reports of the same
        // position count once, and a report of 0 is dropped.
        for (int p : sink.positions)
            if (p > (moves.empty() ? 0 : moves.back()))
                moves.push_back(p);
        EXPECT_EQ(moves, expected);
    }
    TempDir dir;
    TestMovie t;
    AddFrame(AddLayer(t.AddScene(), 40000), 1);
    AddFrame(AddLayer(t.AddScene(), 40000), 1);
    ASSERT_EQ(BuildSWF(t.movie.get(), dir.File("a.swf").c_str(), nullptr, 0), 1);
    const std::vector<uint8_t> plain = Uncompressed(ReadBytes(dir.File("a.swf")));
    // The header has two bytes for the frame count, so 80000 frames come out as 14464 and the
    // build still succeeds.
    EXPECT_EQ(HeaderFrameCount(plain), 80000 % 65536);
}

TEST(BuildSWF, AFailedOrCancelledBuildLeavesTheOutputAsItWas) {
    TempDir dir;
    TestMovie t;
    AddFrame(AddLayer(t.AddScene(), 3), 1);
    AddFrame(AddLayer(t.AddScene(), 3), 1);
    // A folder that does not exist: -1, nothing made.
    EXPECT_EQ(BuildSWF(t.movie.get(), (dir.path / "missing" / "a.swf").c_str(), nullptr, 0), -1);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "missing"));

    // A cancel during the second scene: the old file stays, no temporary file is left.
    WriteBytes(dir.File("a.swf"), {'o', 'l', 'd'});
    CProgressJob job(0, 100);
    // Asks for the cancel from inside the sixth progress report, while the build is running. The
    // number is tied to how often the build reports, so a change there can move the cancel to
    // another place.
    struct CancelAt : quarnel::IProgressSink {
        CProgressJob* job = nullptr;
        int count = 0;
        void PostProgress(CProgressJob&, int, int) override {
            if (++count == 6)
                job->RequestCancel();
        }
        void PostSucceeded(CProgressJob&, int) override {}
        void PostCancelled(CProgressJob&, int) override {}
    } sink;
    sink.job = &job;
    job.SetSink(&sink);
    // A cancel leaves as an exception and not as a result code, so a caller with a job has to be
    // ready for it.
    EXPECT_THROW(BuildSWF(t.movie.get(), dir.File("a.swf").c_str(), &job, 0), CWorkCancel);
    job.SetSink(nullptr);
    EXPECT_EQ(ReadBytes(dir.File("a.swf")), (std::vector<uint8_t>{'o', 'l', 'd'}));
    // One entry means the old file and nothing beside it; a temporary file left behind would make
    // it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);
    // Root may write to a folder whatever its mode, so the check would fail for that user.
    if (::geteuid() != 0) {
        // A folder the user may not write to: -1, the old file as it was.
        ::chmod(dir.path.c_str(), 0555);
        // Mode 0555 allows reading and entering the folder but no new file in it. The call is
        // checked with EXPECT, so the mode is put back even when the check fails.
        EXPECT_EQ(BuildSWF(t.movie.get(), dir.File("a.swf").c_str(), nullptr, 0), -1);
        ::chmod(dir.path.c_str(), 0755);
        EXPECT_EQ(ReadBytes(dir.File("a.swf")), (std::vector<uint8_t>{'o', 'l', 'd'}));
    }
}

// The first build registers the job's list, and the second build, with another list, must change
// neither the entry nor the count. Failures in the child would not reach this process, so the
// outcome travels as the exit status, and _Exit ends the child without running destructors.
TEST(BuildSWF, TheJobsFontListIsRegisteredOnlyWhenNoneIs) {
    // In a child process of its own, from an empty registry: the registry is the process's, and the
    // tests before this one may have left entries in it.
    EXPECT_EXIT(
        {
            ObjectRegistry::Clear();
            TempDir dir;
            TestMovie t;
            t.AddScene();
            CSystemFontList editorList({}, "");
            CProgressJob job(0, 10);
            job.SetFontList(&editorList);
            bool ok = BuildSWF(t.movie.get(), dir.File("a.swf").c_str(), &job, 0) == 1 &&
                      ObjectRegistry::Find("CSystemFontList") == &editorList;
            CSystemFontList second({}, "");
            job.SetFontList(&second);
            const size_t count = ObjectRegistry::Count();
            ok = ok && BuildSWF(t.movie.get(), dir.File("a.swf").c_str(), &job, 0) == 1 &&
                 ObjectRegistry::Count() == count && ObjectRegistry::Find("CSystemFontList") == &editorList;
            ObjectRegistry::Clear();
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A lossless picture of one pixel.
std::unique_ptr<CPicture> OnePixelPicture() {
    auto picture = std::make_unique<CPicture>();
    picture->m_compression = CPicture::kLossless;
    picture->m_image = std::make_unique<PictureBitmap>();
    picture->m_image->format = PictureBitmap::kRgb32;
    picture->m_image->width = picture->m_image->height = 1;
    picture->m_image->stride = 4;
    picture->m_image->pixels = {1, 2, 3, 255};
    return picture;
}

// The fill names the bitmap by its index in the movie, 2, but the file needs its id, 1, since the
// first rectangle is not written. If writing stored the id in the movie, the second file would
// refer to another symbol.
TEST(BuildSWF, TheSameMovieWrittenTwiceGivesTheSameFile) {
    TempDir dir;
    TestMovie t;
    t.AddRectangle(0); // the bitmap's index is 2, its id 1
    const int bitmap = t.Add(OnePixelPicture());
    const int shape = t.AddRectangle(0xFF0000FF);
    auto& fill = static_cast<CShape&>(t.At(shape)).m_fillStyles[0];
    fill.type = FillStyleRecord::kClippedBitmap;
    fill.bitmap = uint16_t(bitmap);
    AddPlacement(AddFrame(AddLayer(t.AddScene(), 1), 1), shape);
    ASSERT_EQ(BuildSWF(t.movie.get(), dir.File("a.swf").c_str(), nullptr, 0), 1);
    ASSERT_EQ(BuildSWF(t.movie.get(), dir.File("b.swf").c_str(), nullptr, 0), 1);
    EXPECT_EQ(ReadBytes(dir.File("a.swf")), ReadBytes(dir.File("b.swf")));
}

// A movie of shapes (one with a bitmap fill), a sprite placed in a sprite, and a scene whose layers
// change placements, tween and act over 40 frames.
std::unique_ptr<CMovie> LayeredMovie() {
    TestMovie t;
    const int bitmap = t.Add(OnePixelPicture());
    const int red = t.AddRectangle(0xFF0000FF), blue = t.AddRectangle(0x0000FFFF, 200, 600);
    const int filled = t.AddRectangle(0);
    auto& fill = static_cast<CShape&>(t.At(filled)).m_fillStyles[0];
    fill.type = FillStyleRecord::kClippedBitmap;
    fill.bitmap = uint16_t(bitmap);
    int inner = 0, outer = 0;
    LayerRecord& spin = AddLayer(t.AddSprite(inner), 3);
    AddPlacement(AddFrame(spin, 1), red);
    AddPlacement(AddFrame(spin, 2), blue, Translation(40, 0));
    AddPlacement(AddFrame(spin, 3), filled);
    LayerRecord& holder = AddLayer(t.AddSprite(outer), 2);
    AddPlacement(AddFrame(holder, 1), inner, {}, "inner");
    AddPlacement(AddFrame(holder, 2, FrameRecord::kMotionTween), inner, Translation(0, 80), "inner");

    CMovieClip& scene = t.AddScene();
    LayerRecord& moving = AddLayer(scene, 40);
    // Twenty records of two frames each. Those at 1, 11, 21 and 31 are plain keyframes and the
    // others tween. The layer holds the sprite up to record 19 and the red shape from 21 on, so
    // the placed symbol changes halfway.
    for (int32_t f = 1; f <= 40; f += 2) {
        FrameRecord& record = AddFrame(moving, f, f > 1 && f % 10 != 1 ? FrameRecord::kMotionTween : FrameRecord::kKeyframe);
        AddPlacement(record, f < 20 ? outer : red, Translation(float(20 * f), 0), f < 20 ? "clip" : "");
        if (f % 3 == 0)
            AddPlacement(record, blue, Translation(0, float(10 * f)));
        if (f % 4 == 1) {
            const uint8_t play[] = {0x06, 0x00};
            record.actions.Assign(play, sizeof play);
        }
        if (f == 21)
            record.label = "half";
    }
    LayerRecord& still = AddLayer(scene, 30);
    AddPlacement(AddFrame(still, 1), filled);
    AddPlacement(AddFrame(still, 12), blue);
    return std::move(t.movie);
}

// A movie written once gives the file any movie gives, and lets go of the outlines and timelines it has
// written; the frame records it has passed keep only their frames.
TEST(BuildSWF, AMovieWrittenOnceGivesTheSameFileAndLetsGoOfWhatItWrote) {
    TempDir dir;
    for (const int compress : {0, 1}) {
        // Two equal movies from two calls, because the one marked as written once is used up by
        // its build.
        const std::unique_ptr<CMovie> kept = LayeredMovie(), once = LayeredMovie();
        kept->m_property->m_compress = once->m_property->m_compress = uint8_t(compress);
        once->m_writtenOnce = true;
        ASSERT_EQ(BuildSWF(kept.get(), dir.File("kept.swf").c_str(), nullptr, 0), 1);
        ASSERT_EQ(BuildSWF(once.get(), dir.File("once.swf").c_str(), nullptr, 0), 1);
        EXPECT_EQ(ReadBytes(dir.File("once.swf")), ReadBytes(dir.File("kept.swf"))) << compress;
        // The loop covers the sprite placed inside the other sprite too, so nested timelines must
        // be let go as well.
        for (const auto& symbol : once->m_property->m_symbols) {
            if (symbol->GetKind() == kShape) {
                EXPECT_TRUE(static_cast<const CShape&>(*symbol).m_points.empty());
            }
            if (symbol->GetKind() == kMovieClip) {
                EXPECT_TRUE(static_cast<const CMovieClip&>(*symbol).m_layers.empty());
            }
        }
        // The first record has lost its placements but still says where it starts; the last has no
        // later record to pass it and keeps them. The movie without the mark is untouched.
        const auto& frames = once->m_scenes[0]->m_layers[0]->frames;
        EXPECT_TRUE(frames.front()->placements.empty());
        EXPECT_EQ(frames.front()->startFrame, 1);
        EXPECT_FALSE(frames.back()->placements.empty()) << "the last records stay";
        EXPECT_FALSE(kept->m_scenes[0]->m_layers[0]->frames.front()->placements.empty());
    }
}

TEST(BuildScene, AnImportedSpriteIsWrittenFromItsStoredTagsAsTheMainTimeline) {
    TempDir dir;
    // A file with a sprite of 3 frames placing a shape; read, then the sprite written alone.
    TestMovie source;
    const int shape = source.AddRectangle(0xFF0000FF);
    int sprite = 0;
    AddPlacement(AddFrame(AddLayer(source.AddSprite(sprite), 3), 1), shape);
    AddPlacement(AddFrame(AddLayer(source.AddScene(), 1), 1), sprite);
    ASSERT_EQ(BuildSWF(source.movie.get(), dir.File("a.swf").c_str(), nullptr, 0), 1);
    auto [result, movie] = Parse(dir.File("a.swf"));
    ASSERT_EQ(result, 1);
    auto& clip = static_cast<CMovieClip&>(*movie->m_property->m_symbols.at(1));
    ASSERT_EQ(BuildScene(movie.get(), &clip, dir.File("scene.swf").c_str(), nullptr), 1);
    const std::vector<uint8_t> file = ReadBytes(dir.File("scene.swf"));
    EXPECT_EQ(FileTags(file), (std::vector<std::string>{"BackGroundColor", "DefineShape3 #1", "PlaceObject2 d1 c1",
                                                        "ShowFrame", "ShowFrame", "ShowFrame", "End"}));
    const std::vector<uint8_t> plain = Uncompressed(file);
    // The count is the sprite's three frames, not the one frame of the scene that placed it.
    EXPECT_EQ(HeaderFrameCount(plain), 3);
}

// --- reading

TEST(ParseSWF, RefusesWhatIsNoSwfAndAlwaysHandsOutAMovie) {
    TempDir dir;
    const std::vector<uint8_t> good = SwfFile(TagBytes({kShowFrame, kEnd}));
    // `property` says whether the reader got as far as the movie's properties. A wrong signature
    // or trailer stops it before that, a bad length only after. An unusable file gives -2, while
    // the missing one at the end gives -1.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int result;
        bool property;
    } cases[] = {
        {"empty", {}, -2, false},
        {"seven bytes", {'F', 'W', 'S', 7, 8, 0, 0}, -2, false},
        {"G W S",
         [&] {
             auto b = good;
             b[0] = 'G';
             return b;
         }(),
         -2, false},
        {"F W X",
         [&] {
             auto b = good;
             b[2] = 'X';
             return b;
         }(),
         -2, false},
        {"declared length below 8",
         [&] {
             auto b = good;
             // The length counts the 8 header bytes, so 7 is less than any file can have.
             b[4] = 7, b[5] = b[6] = b[7] = 0;
             return b;
         }(),
         -2, true},
        {"a projector whose trailer names more than the file",
         [&] {
             auto b = good;
             // The trailer is a four-byte mark and a length, here 0xFFFF = 65535 against 33 bytes
             // of file. The file starts with a good SWF, so the trailer must count for more than
             // the signature.
             b.insert(b.end(), {0x56, 0x34, 0x12, 0xFA, 0xFF, 0xFF, 0, 0});
             return b;
         }(),
         -2, false},
        {"a good file", good, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir.File("in.swf"), c.bytes);
        auto [result, movie] = Parse(dir.File("in.swf"));
        EXPECT_EQ(result, c.result);
        ASSERT_NE(movie, nullptr);
        EXPECT_EQ(movie->m_property != nullptr, c.property);
    }
    auto [result, movie] = Parse(dir.File("none.swf"));
    EXPECT_EQ(result, -1);
    EXPECT_NE(movie, nullptr);
    DeleteMovie(nullptr);
}

TEST(ParseSWF, DamagedFilesAreReadAsFarAsTheyGo) {
    TempDir dir;
    TestMovie t;
    const int shape = t.AddRectangle(0xFF0000FF);
    LayerRecord& layer = AddLayer(t.AddScene(), 3);
    AddPlacement(AddFrame(layer, 1), shape, Translation(20, 20));
    AddPlacement(AddFrame(layer, 3), shape, Translation(40, 20));
    for (int compress : {0, 1}) {
        SCOPED_TRACE(compress);
        t.Property().m_compress = uint8_t(compress);
        ASSERT_EQ(BuildSWF(t.movie.get(), dir.File("a.swf").c_str(), nullptr, 0), 1);
        std::vector<uint8_t> file = ReadBytes(dir.File("a.swf"));
        // Cut after the first frame's tags: the declared length stays, the rest reads as zeros.
        const std::vector<uint8_t> plain = Uncompressed(file);
        std::vector<uint8_t> cut;
        if (compress) {
            // Takes off zlib's four-byte checksum and eight bytes of packed data; the plain file
            // below loses ten bytes of tags.
            cut.assign(file.begin(), file.end() - 12);
        } else {
            cut.assign(plain.begin(), plain.end() - 10);
        }
        WriteBytes(dir.File("cut.swf"), cut);
        auto [result, movie] = Parse(dir.File("cut.swf"));
        ASSERT_EQ(result, 1);
        ASSERT_EQ(movie->m_scenes.size(), 1u);
        ASSERT_FALSE(movie->m_scenes[0]->m_layers.empty());
        const auto& frames = movie->m_scenes[0]->m_layers[0]->frames;
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames[0]->placements.at(0)->matrix->translateX, 20);
    }
    // Compressed data that inflates beyond the declared length cannot be held as the file says.
    std::vector<uint8_t> over = SwfFile(TagBytes({kShowFrame, kShowFrame, kShowFrame, kEnd}), 3, 'C');
    // The true length is 8 + 13 + 8 = 29, so the low byte alone can be lowered, to 25, without a
    // borrow.
    over[4] = uint8_t(over[4] - 4);
    WriteBytes(dir.File("over.swf"), over);
    EXPECT_EQ(Parse(dir.File("over.swf")).first, -2);
}

// A "CWS" file whose body gives not even the frame size, rate and count holds no movie: refused with its
// reason rather than read as an empty one. A body that breaks off later is read as far as it goes.
TEST(ParseSWF, ACompressedBodyThatDoesNotInflateToAMovieIsRefused) {
    TempDir dir;
    const std::vector<uint8_t> plain = SwfFile(TagBytes({kShowFrame, kEnd}));
    const std::vector<uint8_t> packed = SwfFile(TagBytes({kShowFrame, kEnd}), 1, 'C');
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int result;
    } cases[] = {
        {"a CWS header on a plain body",
         [&] {
             auto b = plain;
             b[0] = 'C';
             return b;
         }(),
         -2},
        {"a body of one zlib byte", {packed.begin(), packed.begin() + 9}, -2},
        {"a body cut inside the frame size", {packed.begin(), packed.begin() + 12}, -2},
        {"an empty zlib stream",
         [] {
             // 21 is the 8 header bytes plus the 13 ahead of the tags, so the declared length is
             // in order and the empty stream is what gets refused.
             std::vector<uint8_t> b = {'C', 'W', 'S', 7, 21, 0, 0, 0};
             uLongf size = compressBound(0);
             std::vector<uint8_t> z(size);
             compress(z.data(), &size, nullptr, 0);
             b.insert(b.end(), z.begin(), z.begin() + long(size));
             return b;
         }(),
         -2},
        {"a body cut after its tags began", {packed.begin(), packed.end() - 4}, 1},
    };
    // The last row loses four bytes, which are zlib's checksum: the stream has no proper end, but
    // the tags before it are read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir.File("in.swf"), c.bytes);
        auto [result, movie] = Parse(dir.File("in.swf"));
        EXPECT_EQ(result, c.result);
        ASSERT_NE(movie, nullptr);
        EXPECT_EQ(movie->m_readProblem, c.result == 1 ? "" : "its compressed body does not inflate to a movie");
    }
}

TEST(ParseSWF, UnsupportedContentAsksUnlessQuietAndQuietKeepsTheFileBytes) {
    TempDir dir;
    const std::vector<uint8_t> file = SwfFile(TagBytes({LongTag(82, {1, 2, 3}), kShowFrame, kEnd}));
    WriteBytes(dir.File("abc.swf"), file);
    {
        // The queued answer takes the place of the user's. The braces end this sink before the
        // second is made, so the quiet read starts with an empty list.
        quarnel::RecordingMessageSink messages;
        messages.QueueAnswer(quarnel::MessageAnswer::Cancel);
        auto [result, movie] = Parse(dir.File("abc.swf"), 0);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The SWF File may contain some unsupported features, "
                                                             "they will be lost after importing. Do you want to "
                                                             "continue?"});
        // Declining gives 0, yet the movie with the tag found is handed out; the raw bytes are not
        // kept on this path.
        ASSERT_NE(movie->m_abcTag, nullptr);
        EXPECT_EQ(movie->m_rawFile, nullptr);
    }
    quarnel::RecordingMessageSink messages;
    // Quiet answers for the user: no message appears, the read goes on, and the movie keeps the
    // bytes of the whole file.
    auto [result, movie] = Parse(dir.File("abc.swf"), 1);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(messages.Texts().empty());
    ASSERT_NE(movie->m_rawFile, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(movie->m_rawFile, movie->m_rawFile + movie->m_rawLength), file);
}

TEST(ParseSWF, ReadingMovesTheJobOverHalfItsRangeAndACancelStopsIt) {
    TempDir dir;
    TestMovie t;
    for (int i = 0; i < 50; ++i)
        AddPlacement(AddFrame(AddLayer(t.AddScene(), 1), 1), t.AddRectangle(0xFF0000FF));
    t.movie->m_scenes.resize(1);
    ASSERT_EQ(BuildSWF(t.movie.get(), dir.File("a.swf").c_str(), nullptr, 0), 1);
    CProgressJob job(0, 100);
    EXPECT_EQ(Parse(dir.File("a.swf"), 1, &job).first, 1);
    // Reading may use the lower half of the range, 0 to 50, and must come close to its end, which
    // leaves the upper half free for the caller's next step.
    EXPECT_GT(job.GetPos(), 40);
    EXPECT_LE(job.GetPos(), 50);
    CProgressJob cancelled(0, 100);
    cancelled.RequestCancel();
    EXPECT_THROW(Parse(dir.File("a.swf"), 1, &cancelled), CWorkCancel);
}

TEST(ParseSWF, ActionTextComesFromTheDecompilerAndIsEmptyWithoutOne) {
    TempDir dir;
    // var _local1 = "x": ActionPush string "x", ActionStoreRegister 1, ActionPop, end.
    const std::vector<uint8_t> actions = {0x96, 0x03, 0x00, 0x00, 'x', 0x00, 0x87, 0x01, 0x00, 0x01, 0x17, 0x00};
    const std::vector<uint8_t> init = {1, 0}; // DoInitAction of sprite 1 alone: nothing to decompile
    WriteBytes(dir.File("a.swf"), SwfFile(TagBytes({LongTag(12, actions), LongTag(59, init), kShowFrame, kEnd})));
    if (std::filesystem::exists(ScriptlensPath())) {
        auto [result, movie] = Parse(dir.File("a.swf"));
        ASSERT_EQ(result, 1);
        const auto& layer = *movie->m_scenes.at(0)->m_layers.at(0);
        EXPECT_EQ(layer.name, "Action Layer");
        EXPECT_NE(layer.frames.at(0)->actionScript.str().find("var _local1 = \"x\";"), std::string::npos)
            << layer.frames.at(0)->actionScript;
    }
    // Taken out for this one read and put back before the checks, since a failing ASSERT leaves
    // the function at once.
    const ActionDecompiler previous = SetActionDecompiler(nullptr);
    auto [result, movie] = Parse(dir.File("a.swf"));
    SetActionDecompiler(previous);
    EXPECT_EQ(result, 1);
    // No text: no action layer, but the bytes stay with their tag.
    EXPECT_TRUE(movie->m_scenes.at(0)->m_layers.empty());
    // Of the two action tags in the file the DoAction alone is kept with the frame, with its full
    // length of 12 bytes.
    const auto& tags = movie->m_scenes.at(0)->m_frameTagContexts.at(0)->m_actionTags;
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(static_cast<const TagDoAction&>(*tags[0]).m_actionLength, actions.size());
}

// --- projectors

TEST(PackSWF2EXE, AProjectorIsThePlayerTheMovieAndItsTrailer) {
    TempDir dir;
    ProjectorPlayer player(PathBesideModule(kProjectorPlayerName), 300);
    // A player the test made for itself may be hidden; one that was already there is left in place
    // and this check is passed over.
    if (player.standIn) {
        // Without a player, nothing is packed.
        player.Hide();
        EXPECT_EQ(PackSWF2EXE(dir.File("a.swf").c_str(), dir.File("a.exe").c_str()), 0);
        player.Show();
    }
    const uint64_t playerSize = std::filesystem::file_size(player.path);

    std::vector<uint8_t> tags = TagBytes({LongTag(43, std::vector<uint8_t>(1000 - 21 - 6 - 4 - 1, 'a')), kShowFrame});
    tags.back() = 0; // the label's terminator ends the body
    std::vector<uint8_t> swf = SwfFile(TagBytes({tags, kShowFrame, kEnd}));
    // Brings the file to exactly 1000 bytes, 0x03E8, and makes the length field agree, so the
    // trailer's length is easy to recognise.
    swf.resize(1000, 0);
    swf[4] = uint8_t(1000), swf[5] = uint8_t(1000 >> 8);
    WriteBytes(dir.File("a.swf"), swf);
    // Over a read-only projector: replaced.
    WriteBytes(dir.File("a.exe"), {1, 2, 3});
    ::chmod(dir.File("a.exe").c_str(), 0444);
    EXPECT_EQ(PackSWF2EXE(dir.File("a.swf").c_str(), dir.File("a.exe").c_str()), 1);
    const std::vector<uint8_t> exe = ReadBytes(dir.File("a.exe"));
    // The player, then the 1000 bytes of the movie, then 8 of trailer: four of mark and 1000 as E8
    // 03 00 00.
    ASSERT_EQ(exe.size(), playerSize + 1008);
    EXPECT_EQ(std::vector<uint8_t>(exe.end() - 8, exe.end()),
              (std::vector<uint8_t>{0x56, 0x34, 0x12, 0xFA, 0xE8, 0x03, 0x00, 0x00}));

    auto [fromSwf, swfMovie] = Parse(dir.File("a.swf"));
    auto [fromExe, exeMovie] = Parse(dir.File("a.exe"));
    ASSERT_EQ(fromSwf, 1);
    ASSERT_EQ(fromExe, 1);
    // The label is cut to three letters so that a failure does not print nearly a thousand.
    const auto layersOf = [](const CMovie& m) {
        std::vector<std::string> labels;
        for (const auto& layer : m.m_scenes.at(0)->m_layers)
            for (const auto& f : layer->frames)
                labels.push_back(std::to_string(f->startFrame) + ":" + f->label.str().substr(0, 3));
        return labels;
    };
    EXPECT_EQ(layersOf(*exeMovie), layersOf(*swfMovie));
    EXPECT_EQ(exeMovie->m_property->m_width, swfMovie->m_property->m_width);

    // A SWF that cannot be read: 0, and the projector that was there stays.
    EXPECT_EQ(PackSWF2EXE(dir.File("none.swf").c_str(), dir.File("a.exe").c_str()), 0);
    EXPECT_EQ(ReadBytes(dir.File("a.exe")), exe);
}

} // namespace
