// What the editor draws is what the player shows: a frame drawn through the model at 100 % and the same
// frame of the built movie in the real player are one picture, for a movie made through the model, for the
// same movie imported again (with the stage's frame moved off (0, 0) too), and for content inside symbols.
#include "editor/document/builder/movie_builder.h"
#include "editor/document/builder/tests/fixture_projects.h"
#include "editor/document/import/swf_importer.h"
#include "editor/document/import/swf_rebuild.h"
#include "model/scene_render.h"
#include "platform/file_io.h"
#include "platform/message_sink.h"
#include "platform/tests/temp_folder.h"
#include "tests/player/player_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

namespace fs = std::filesystem;
using build_fixtures::FixtureMovie;
using build_fixtures::Rgb;
using quarnel::player::Color;
using quarnel::player::Image;
using quarnel::player::PlayRequest;
using quarnel::player::PlayResult;

constexpr int kTolerance = 24; // per channel

struct Probe {
    int x, y; // stage pixels of the movie as made (before any frame move)
    Color color;
};

struct Case {
    const char* name;
    int width, height;
    int frameLeft, frameTop; // the stage's frame moved to start here (SWF pixels); 0, 0: as built
    std::function<void(FixtureMovie&)> make;
    std::vector<Probe> probes;
};

const Color kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255};

void Square(FixtureMovie& f, CTimeline* timeline, double size, uint32_t rgb, double x, double y) {
    f.Place(timeline, FixtureMovie::Layer(timeline)->GetFrame(1), ElementKind::Shape,
            f.RectShape(size, size, f.SolidFill(rgb)), x, y);
}

// A red square and a picture on the scene; a clip moved and scaled inside another clip.
void ShapesPictureAndNestedClips(FixtureMovie& f) {
    CTimeline* scene = f.Scene();
    Square(f, scene, 40, Rgb(255, 0, 0), 120, 80);
    const int32_t picture = f.Picture(40, 20, 0xFF00FF00, 0xFF0000FF);
    f.Place(scene, FixtureMovie::Layer(scene)->GetFrame(1), ElementKind::Shape, f.PictureShape(picture), 300, 60);
    CTimeline* inner = f.Symbol(TimelineKind::MovieClip, "Inner");
    Square(f, inner, 10, Rgb(0, 0, 255), 5, 5);
    CTimeline* outer = f.Symbol(TimelineKind::MovieClip, "Outer");
    CInstance* moved =
        f.Place(outer, FixtureMovie::Layer(outer)->GetFrame(1), ElementKind::MovieClip, inner->m_id, 30, 10);
    moved->m_scaleX = moved->m_scaleY = 3;
    f.Place(scene, FixtureMovie::Layer(scene)->GetFrame(1), ElementKind::MovieClip, outer->m_id, 200, 150);
}

// Where the content lies in the movie as made: the inner square spans 30..60 × 10..40 inside Outer,
// which sits at (200, 150).
const std::vector<Probe> kContent = {{120, 80, kRed},   {95, 80, kWhite},  {290, 60, kGreen},  {310, 60, kBlue},
                                     {245, 175, kBlue}, {232, 162, kBlue}, {225, 175, kWhite}, {265, 175, kWhite}};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases{
        {"stage 550 x 400", 550, 400, 0, 0, ShapesPictureAndNestedClips, kContent},
        {"stage 1000 x 200", 1000, 200, 0, 0, ShapesPictureAndNestedClips, kContent},
        {"odd stage 551 x 401", 551, 401, 0, 0, ShapesPictureAndNestedClips, kContent},
        {"frame starting at 30, 20", 550, 400, 30, 20, ShapesPictureAndNestedClips, kContent},
    };
    return cases;
}

Color At(const quarnel::PixelBuffer& image, int x, int y) {
    const auto p = image.PixelRgba(x, y);
    return {p.r, p.g, p.b, 255};
}

bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance && std::abs(a.b - b.b) <= kTolerance;
}

// The share of pixels that differ by more than the tolerance in some channel.
double DifferingShare(const quarnel::PixelBuffer& drawn, const Image& played) {
    int differing = 0;
    for (int y = 0; y < drawn.Height(); ++y)
        for (int x = 0; x < drawn.Width(); ++x)
            differing += Near(At(drawn, x, y), played.At(x, y)) ? 0 : 1;
    return double(differing) / (double(drawn.Width()) * drawn.Height());
}

void ExpectSamePicture(const quarnel::PixelBuffer& drawn, const PlayResult& played, const std::string& what) {
    ASSERT_TRUE(played.Played()) << what << ": " << played.error;
    ASSERT_EQ(drawn.Width(), played.screenshot.width) << what;
    ASSERT_EQ(drawn.Height(), played.screenshot.height) << what;
    EXPECT_LE(DifferingShare(drawn, played.screenshot), 0.01) << what;
}

// The content where the SWF puts it: the probes, moved with the frame's corner.
void ExpectContent(const Case& c, int left, int top, const std::function<Color(int, int)>& at,
                   const std::string& what) {
    for (const Probe& p : c.probes) {
        const Color got = at(p.x - left, p.y - top);
        EXPECT_TRUE(Near(got, p.color)) << what << " at " << p.x << "," << p.y << ": got " << int(got.r) << ","
                                        << int(got.g) << "," << int(got.b);
    }
}

// The stage's frame RECT of an uncompressed SWF rewritten to start at (left, top) pixels, its size kept.
void MoveFrame(const fs::path& in, const fs::path& out, int left, int top) {
    std::string bytes = quarnel::ReadWholeFile(in);
    ASSERT_GE(bytes.size(), 9u);
    ASSERT_EQ(bytes[0], 'F');
    const int oldBits = uint8_t(bytes[8]) >> 3;
    const size_t oldLength = (5 + 4 * size_t(oldBits) + 7) / 8;
    // The old values, read bit by bit.
    auto read = [&](size_t bit, int count) {
        int64_t v = 0;
        for (int i = 0; i < count; ++i, ++bit)
            v = v << 1 | ((uint8_t(bytes[8 + bit / 8]) >> (7 - bit % 8)) & 1);
        return v;
    };
    const int64_t width = read(5 + size_t(oldBits), oldBits), height = read(5 + 3 * size_t(oldBits), oldBits);
    const int64_t values[4] = {left * 20, left * 20 + width, top * 20, top * 20 + height};
    int bits = 1;
    while ((int64_t(1) << (bits - 1)) <= *std::max_element(values, values + 4))
        ++bits;
    std::vector<bool> stream;
    auto put = [&](int64_t v, int count) {
        for (int i = count - 1; i >= 0; --i)
            stream.push_back((v >> i) & 1);
    };
    put(bits, 5);
    for (int64_t v : values)
        put(v, bits);
    std::string rect((stream.size() + 7) / 8, '\0');
    for (size_t i = 0; i < stream.size(); ++i)
        if (stream[i])
            rect[i / 8] = char(uint8_t(rect[i / 8]) | 0x80 >> (i % 8));
    bytes.replace(8, oldLength, rect);
    const uint32_t size = uint32_t(bytes.size());
    for (int k = 0; k < 4; ++k)
        bytes[size_t(4 + k)] = char(uint8_t(size >> (8 * k)));
    quarnel::WriteFileAtomically(out, bytes);
}

quarnel::PixelBuffer DrawImported(const fs::path& swf) {
    CMovieModel movie;
    movie.CreateScene("");
    CSwfImporter importer(movie, nullptr, swf.string());
    if (importer.Parse() != 1 || !importer.Build())
        return {};
    return RenderSceneFrame(movie, 0, 1);
}

} // namespace

TEST(StagePictureInThePlayer, DrawnFramesAreThePlayedFrames) {
    quarnel::RecordingMessageSink messages;
    TempFolderForTest folder;
    struct Run {
        const Case* c;
        quarnel::PixelBuffer made, imported;
        fs::path source; // the SWF imported: the built one, or its copy with the frame moved
        size_t played;   // index of the built movie's result; the source's and the rebuilt one's follow
    };
    std::vector<Run> runs;
    std::vector<PlayRequest> requests;
    for (const Case& c : Cases()) {
        const std::string stem = (folder.Path() / c.name).string();
        const fs::path built = stem + ".swf", source = stem + " source.swf", rebuilt = stem + " rebuilt.swf";
        Run run{&c, {}, {}, built, requests.size()};
        {
            FixtureMovie fixture(c.width, c.height);
            fixture.Movie().m_compress = 0;
            c.make(fixture);
            run.made = RenderSceneFrame(fixture.Movie(), 0, 1);
            CMovieBuilder builder(&fixture.Movie(), nullptr);
            builder.BuildMovie();
            ASSERT_EQ(builder.WriteSwf(built.string()), 1) << c.name;
        }
        if (c.frameLeft != 0 || c.frameTop != 0) {
            MoveFrame(built, source, c.frameLeft, c.frameTop);
            run.source = source;
        }
        run.imported = DrawImported(run.source);
        std::string problem;
        ASSERT_EQ(RebuildSwfFile(run.source.string(), rebuilt.string(), problem), 1) << c.name << ": " << problem;
        for (const fs::path& swf : {built, run.source, rebuilt}) {
            PlayRequest request;
            request.swf = swf;
            requests.push_back(request);
        }
        runs.push_back(std::move(run));
    }
    const std::vector<PlayResult> results = quarnel::player::PlayAll(requests, 4);
    ASSERT_EQ(results.size(), requests.size());

    for (const Run& run : runs) {
        const Case& c = *run.c;
        const PlayResult &built = results[run.played], &source = results[run.played + 1],
                         &rebuilt = results[run.played + 2];
        const bool moved = c.frameLeft != 0 || c.frameTop != 0;
        SCOPED_TRACE(c.name);
        if (!moved) {
            ExpectSamePicture(run.made, built, "made through the model");
            ExpectContent(
                c, 0, 0, [&](int x, int y) { return At(run.made, x, y); }, "drawn as made");
        }
        ExpectSamePicture(run.imported, source, "imported, against the source");
        ExpectSamePicture(run.imported, rebuilt, "imported, against the rebuilt movie");
        ExpectContent(
            c, c.frameLeft, c.frameTop, [&](int x, int y) { return At(run.imported, x, y); }, "drawn after the import");
        ASSERT_TRUE(source.Played()) << source.error;
        ExpectContent(
            c, c.frameLeft, c.frameTop, [&](int x, int y) { return source.screenshot.At(x, y); },
            "the source in the player");
    }
}
