// What the editor draws is what the player shows: a frame drawn through the model at 100 % and the same
// frame of the built movie in the real player are one picture, for a movie made through the model, for the
// same movie imported again (with the stage's frame moved off (0, 0) too), for content inside symbols and
// for static, dynamic and bordered texts; and frame by frame for movies of the public corpus, imported,
// against the movie and its rebuilt copy.
#include "editor/document/builder/movie_builder.h"
#include "editor/document/builder/tests/fixture_projects.h"
#include "editor/document/import/swf_importer.h"
#include "editor/document/import/swf_rebuild.h"
#include "editor/stage/text/text_engine_layout.h"
#include "model/scene_render.h"
#include "model/text_element.h"
#include "platform/file_io.h"
#include "platform/message_sink.h"
#include "platform/tests/temp_folder.h"
#include "tests/player/corpus_movies.h"
#include "tests/player/picture_match.h"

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
using quarnel::player::DrawnAt;
using quarnel::player::ExpectSamePicture;
using quarnel::player::NearColor;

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

const Color kGrey{192, 192, 192, 255}, kBlack{0, 0, 0, 255}, kDarkGreen{0, 128, 0, 255};
// A full block, which fills its cell (so a pixel inside it is the text's colour whatever the font's
// details), then letters.
constexpr const char* kBlockAndLetters = "\u2588Hx";

// On a grey stage: a static and a dynamic text, a dynamic text with a border (a white box with a black
// frame), an empty bordered field and a static text inside a clip, all laid out as the editor lays texts
// out.
void Texts(FixtureMovie& f) {
    f.Movie().m_background = int32_t(Rgb(192, 192, 192));
    CTimeline* scene = f.Scene();
    CFrame* frame = FixtureMovie::Layer(scene)->GetFrame(1);
    auto text = [&](int32_t type, int32_t size, uint32_t rgb, int32_t width, int32_t height) {
        return f.Text(type, kBlockAndLetters, size, rgb, width, height);
    };
    f.Place(scene, frame, ElementKind::Text, text(TextType::Static, 30, Rgb(255, 0, 0), 200, 40), 40, 40);
    f.Place(scene, frame, ElementKind::Text, text(TextType::Dynamic, 30, Rgb(0, 0, 255), 200, 40), 300, 40);
    const int32_t bordered = text(TextType::Dynamic, 30, Rgb(0, 128, 0), 200, 60);
    f.Movie().FindLibraryObject(bordered)->m_option2 = 1;
    f.Place(scene, frame, ElementKind::Text, bordered, 40, 150);
    const int32_t emptyField = f.Text(TextType::Dynamic, "", 20, Rgb(0, 0, 0), 120, 24);
    f.Movie().FindLibraryObject(emptyField)->m_option2 = 1;
    f.Place(scene, frame, ElementKind::Text, emptyField, 300, 150);
    CTimeline* caption = f.Symbol(TimelineKind::MovieClip, "Caption");
    f.Place(caption, FixtureMovie::Layer(caption)->GetFrame(1), ElementKind::Text,
            text(TextType::Static, 20, Rgb(0, 0, 0), 150, 30), 0, 0);
    f.Place(scene, frame, ElementKind::MovieClip, caption->m_id, 300, 300);
}

// Inside the block of each text (a 30-pixel block is 18 pixels wide, from 3 pixels into the box, and
// reaches from near the box's top to about 36 pixels down), and around it; the bordered boxes' frames on
// the boxes' own edges and their white inside.
const std::vector<Probe> kTexts = {{52, 58, kRed},        {52, 30, kGrey},    {150, 110, kGrey},  {312, 58, kBlue},
                                   {52, 170, kDarkGreen}, {40, 200, kBlack},  {240, 180, kBlack}, {120, 150, kBlack},
                                   {120, 210, kBlack},    {200, 195, kWhite}, {36, 180, kGrey},   {244, 180, kGrey},
                                   {308, 312, kBlack},    {308, 290, kGrey},  {300, 160, kBlack}, {420, 160, kBlack},
                                   {350, 150, kBlack},    {350, 174, kBlack}, {360, 162, kWhite}, {296, 160, kGrey}};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases{
        {"stage 550 x 400", 550, 400, 0, 0, ShapesPictureAndNestedClips, kContent},
        {"stage 1000 x 200", 1000, 200, 0, 0, ShapesPictureAndNestedClips, kContent},
        {"odd stage 551 x 401", 551, 401, 0, 0, ShapesPictureAndNestedClips, kContent},
        {"frame starting at 30, 20", 550, 400, 30, 20, ShapesPictureAndNestedClips, kContent},
        {"texts", 550, 400, 0, 0, Texts, kTexts},
    };
    return cases;
}

// The content where the SWF puts it: the probes, moved with the frame's corner.
void ExpectContent(const Case& c, int left, int top, const std::function<Color(int, int)>& at,
                   const std::string& what) {
    for (const Probe& p : c.probes) {
        const Color got = at(p.x - left, p.y - top);
        EXPECT_TRUE(NearColor(got, p.color)) << what << " at " << p.x << "," << p.y << ": got " << int(got.r) << ","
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

// The frames of the movie's first scene after importing it, drawn by the model.
std::vector<quarnel::PixelBuffer> DrawImported(const fs::path& swf, int frames = 1) {
    const CTextEngineInstaller textEngine; // texts are laid out as the editor's import lays them out
    CMovieModel movie;
    movie.CreateScene("");
    CSwfImporter importer(movie, nullptr, swf.string());
    std::vector<quarnel::PixelBuffer> drawn;
    if (importer.Parse() != 1 || !importer.Build())
        return drawn;
    for (int frame = 1; frame <= frames; ++frame)
        drawn.push_back(RenderSceneFrame(movie, 0, frame));
    return drawn;
}

} // namespace

TEST(StagePictureInThePlayer, DrawnFramesAreThePlayedFrames) {
    quarnel::RecordingMessageSink messages;
    const CTextEngineInstaller textEngine; // texts are made as the editor makes them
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
        std::vector<quarnel::PixelBuffer> imported = DrawImported(run.source);
        ASSERT_EQ(imported.size(), 1u) << c.name;
        run.imported = std::move(imported.front());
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
            ExpectSamePicture(run.made, built, std::string(c.name) + " made through the model");
            ExpectContent(
                c, 0, 0, [&](int x, int y) { return DrawnAt(run.made, x, y); }, "drawn as made");
        }
        ExpectSamePicture(run.imported, source, std::string(c.name) + " imported, against the source");
        ExpectSamePicture(run.imported, rebuilt, std::string(c.name) + " imported, against the rebuilt movie");
        ExpectContent(
            c, c.frameLeft, c.frameTop, [&](int x, int y) { return DrawnAt(run.imported, x, y); }, "drawn after the import");
        ASSERT_TRUE(source.Played()) << source.error;
        ExpectContent(
            c, c.frameLeft, c.frameTop, [&](int x, int y) { return source.screenshot.At(x, y); },
            "the source in the player");
    }
}

namespace {

// Movies of the public corpus whose frames show the same whatever their scripts do (the scripts only
// trace, or change nothing on the stage), with the frames to compare: shapes, nested and named clips, a
// button, content that changes from frame to frame, and empty bordered input fields.
struct CorpusCase {
    const char* movie;
    int frames;
};

const CorpusCase kCorpus[] = {
    {"button_children", 1}, {"string_paths_hidden", 1},  {"conflicting_instance_names", 3},
    {"goto_frame", 2},      {"tab_ordering_reverse", 1},
};

} // namespace

TEST(StagePictureInThePlayer, CorpusMoviesDrawnFrameByFrameAreThePlayedFrames) {
    quarnel::RecordingMessageSink messages;
    TempFolderForTest folder;
    struct Run {
        const CorpusCase* c;
        std::vector<quarnel::PixelBuffer> drawn;
        size_t played; // the source's result for frame 1, the rebuilt movie's next; then frame 2's ...
    };
    std::vector<Run> runs;
    std::vector<PlayRequest> requests;
    for (const CorpusCase& c : kCorpus) {
        const fs::path source = quarnel::player::corpus::Folder() / c.movie / "test.swf";
        const fs::path rebuilt = folder.Path() / (std::string(c.movie) + ".swf");
        Run run{&c, DrawImported(source, c.frames), requests.size()};
        ASSERT_EQ(run.drawn.size(), size_t(c.frames)) << c.movie << " was not imported";
        {
            const CTextEngineInstaller textEngine;
            std::string problem;
            ASSERT_EQ(RebuildSwfFile(source.string(), rebuilt.string(), problem), 1) << c.movie << ": " << problem;
        }
        for (int frame = 1; frame <= c.frames; ++frame)
            for (const fs::path& swf : {source, rebuilt}) {
                PlayRequest request;
                request.swf = swf;
                request.frames = frame;
                requests.push_back(request);
            }
        runs.push_back(std::move(run));
    }
    const std::vector<PlayResult> results = quarnel::player::PlayAll(requests, 4);
    ASSERT_EQ(results.size(), requests.size());
    for (const Run& run : runs)
        for (int frame = 1; frame <= run.c->frames; ++frame) {
            const std::string what = std::string(run.c->movie) + " frame " + std::to_string(frame);
            const size_t k = run.played + 2 * size_t(frame - 1);
            ExpectSamePicture(run.drawn[size_t(frame - 1)], results[k], what + ", against the source");
            ExpectSamePicture(run.drawn[size_t(frame - 1)], results[k + 1], what + ", against the rebuilt movie");
        }
}
