// The stage draws edges as the player does: hairlines and fills at their fractional places, anti-aliased,
// on small movies made through the model; and the first frames of the public corpus movies, their frame
// scripts taken out, drawn after the import against the player's.
#include "editor/document/builder/movie_builder.h"
#include "editor/document/builder/tests/fixture_projects.h"
#include "editor/document/import/swf_importer.h"
#include "editor/stage/text/text_engine_layout.h"
#include "model/scene_render.h"
#include "platform/file_io.h"
#include "platform/message_sink.h"
#include "platform/tests/temp_folder.h"
#include "swf/swf_file_bytes.h"
#include "tests/player/corpus_movies.h"
#include "tests/player/picture_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

namespace fs = std::filesystem;
using build_fixtures::FixtureMovie;
using build_fixtures::Rgb;
using quarnel::player::PlayRequest;
using quarnel::player::PlayResult;

// Compares the stage's drawing of a movie's first frame with the picture the player makes of the
// same movie. One test builds small movies through the model, draws them and writes them as SWF;
// the other goes the opposite way, taking the scripts out of corpus SWFs, importing the result and
// drawing it. Both first draw all their movies while collecting play requests, then play them in
// one call and match results to drawings by index. The lists must therefore grow together, one
// entry for each movie.
struct EdgeCase {
    // Also the name of the SWF written for the case, so it must be unique and usable as a file
    // name.
    const char* name;
    // Receives an empty movie of 300 by 200 and puts the case's shapes on its first frame.
    std::function<void(FixtureMovie&)> make;
};

// Places a shape on the first frame at a position that may be fractional. The scale is set on the
// placed instance, equally both ways, so the shape itself keeps its size.
void Put(FixtureMovie& f, int32_t shape, double x, double y, double scale = 1.0) {
    CTimeline* scene = f.Scene();
    CInstance* placed = f.Place(scene, FixtureMovie::Layer(scene)->GetFrame(1), ElementKind::Shape, shape, x, y);
    placed->m_scaleX = placed->m_scaleY = scale;
}

// Outlines only: the line style's width in pixels (0 and below 1 are hairlines).
void Outlines(FixtureMovie& f, float width, double offset) {
    const int32_t line = f.LineStyle(width, Rgb(0, 0, 0));
    // Boxes 40, 50, 60 and 70 wide at x 40, 110, 180 and 250, all moved by the same offset, so
    // every edge meets the pixel grid at the same fraction.
    for (int k = 0; k < 4; ++k)
        Put(f, f.RectShape(40 + 10 * k, 30, 0, line), 40 + 70 * k + offset, 50 + offset);
    // Scaled by 1.37 the box measures 82.2 by 54.8, so its edges cannot all lie on whole pixels
    // even with offset 0.
    Put(f, f.RectShape(60, 40, 0, line), 120 + offset, 130 + offset, 1.37);
}

// Filled boxes whose sides fall inside pixels, opaque and translucent, over one another.
void FractionalFills(FixtureMovie& f) {
    const double sides[] = {0.25, 0.5, 0.75, 0.1};
    for (int k = 0; k < 4; ++k) {
        // Position and size both carry fractions: for k = 0 the box is 30.5 by 20.25 at 30.25,
        // 40.25.
        Put(f, f.RectShape(30.5 + k, 20.25, f.SolidFill(Rgb(0, 0, 255))), 30 + 50 * k + sides[k], 40 + sides[k]);
        // Reading the fractions backwards for x gives the translucent box a different one across
        // than down: for k = 0 it stands at 40.1, 60.25.
        Put(f, f.RectShape(25.75, 40.5 + k, f.SolidFill(Rgb(255, 0, 0), 60)), 40 + 50 * k + sides[3 - k],
            60 + sides[k]);
    }
    Put(f, f.RectShape(50, 30, f.SolidFill(Rgb(0, 128, 0))), 110.3, 150.6, 1.71);
}

// The test finds a result's name here by its index, so each entry must yield exactly one drawing
// and one request, in this order.
const EdgeCase kEdgeCases[] = {
    {"hairlines on whole pixels", [](FixtureMovie& f) { Outlines(f, 0, 0); }},
    {"hairlines half a pixel in", [](FixtureMovie& f) { Outlines(f, 0, 0.5); }},
    {"one-pixel lines at a quarter pixel", [](FixtureMovie& f) { Outlines(f, 1, 0.25); }},
    {"three-pixel lines at fractional places", [](FixtureMovie& f) { Outlines(f, 3, 0.4); }},
    {"filled boxes with fractional sides", FractionalFills},
};

} // namespace

TEST(StageDrawingInThePlayer, EdgesAreDrawnAsThePlayerDrawsThem) {
    quarnel::RecordingMessageSink messages;
    TempFolderForTest folder;
    std::vector<quarnel::PixelBuffer> drawn;
    std::vector<PlayRequest> requests;
    for (const EdgeCase& c : kEdgeCases) {
        FixtureMovie fixture(300, 200);
        fixture.Movie().m_compress = 0;
        c.make(fixture);
        // Drawn before the build, because the builder below is handed this same model and not a
        // clone.
        drawn.push_back(RenderSceneFrame(fixture.Movie(), 0, 1));
        CMovieBuilder builder(&fixture.Movie(), nullptr);
        builder.BuildMovie();
        PlayRequest request;
        request.swf = folder.Path() / (std::string(c.name) + ".swf");
        // Stops the test if a movie can't be written; going on would leave a drawing without its
        // request and shift the pairs after it.
        ASSERT_EQ(builder.WriteSwf(request.swf.string()), 1) << c.name;
        requests.push_back(request);
    }
    const std::vector<PlayResult> results = quarnel::player::PlayAll(requests, 4);
    // The loop below indexes the drawings and the case names by result, so the counts must agree
    // first.
    ASSERT_EQ(results.size(), requests.size());
    for (size_t k = 0; k < results.size(); ++k)
        quarnel::player::ExpectSamePicture(drawn[k], results[k], kEdgeCases[k].name);
}

namespace {

// The SWF's uncompressed bytes without its frame and init scripts (DoAction and DoInitAction, in sprites too).
std::string WithoutScripts(const fs::path& swf) {
    const std::string file = quarnel::ReadWholeFile(swf);
    SwfFileBytes read;
    // A file that can't be read gives an empty string, which the caller reports as a movie not
    // imported.
    if (ReadSwfFileBytes(BufferSource(reinterpret_cast<const uint8_t*>(file.data()), file.size()), read) !=
        kSwfFileRead)
        return {};
    const std::string bytes(reinterpret_cast<const char*>(read.bytes.get()), read.length);
    // The frame rectangle follows the 8-byte header. Its first five bits give the width in bits of
    // each of its four fields: a byte 0x78 there means 15, so 5 + 4 * 15 = 65 bits.
    const size_t rectBits = 5 + 4 * size_t(uint8_t(bytes[8]) >> 3);
    // The rectangle is rounded up to whole bytes, then come two bytes of frame rate and two of
    // frame count. With 65 bits the tags start at 8 + 9 + 4 = 21.
    const size_t tagsAt = 8 + (rectBits + 7) / 8 + 4;
    // The tags from `at` to `end`, scripts left out; a sprite's own tags are filtered the same way.
    std::function<std::string(size_t, size_t)> filter = [&](size_t at, size_t end) {
        std::string out;
        while (at + 2 <= end) {
            // A tag starts with a little-endian 16-bit word: the code in the upper ten bits, the
            // length in the lower six.
            const uint32_t word = uint8_t(bytes[at]) | uint32_t(uint8_t(bytes[at + 1])) << 8;
            const uint32_t code = word >> 6;
            size_t length = word & 0x3F, header = 2;
            // A length of 0x3F says that the real one follows in 32 bits, making the header six
            // bytes instead of two.
            if (length == 0x3F && at + 6 <= end) {
                length = uint32_t(uint8_t(bytes[at + 2])) | uint32_t(uint8_t(bytes[at + 3])) << 8 |
                         uint32_t(uint8_t(bytes[at + 4])) << 16 | uint32_t(uint8_t(bytes[at + 5])) << 24;
                header = 6;
            }
            // A tag claiming more than is left is cut at `end`, which keeps the reads inside the
            // bytes and, in a sprite, inside the sprite. The inner min keeps the unsigned
            // subtraction from wrapping.
            length = std::min(length, end - std::min(end, at + header));
            const size_t body = at + header;
            if (code == 12 || code == 59) {
                // a script: left out
            } else if (code == 39 && length >= 4) {
                // A sprite's body opens with its id and frame count, two bytes each, which are
                // kept; its own tags come after them.
                const std::string inner = bytes.substr(body, 4) + filter(body + 4, body + length);
                const uint32_t n = uint32_t(inner.size());
                // Taking scripts out changes the sprite's length, so its header is written anew,
                // always in the long form. The word is 39 << 6 | 0x3F = 0x9FF, stored as FF 09,
                // and the 32-bit length follows, low byte first.
                out += char(uint8_t(39 << 6 | 0x3F));
                out += char(uint8_t(39 >> 2));
                for (int b = 0; b < 4; ++b)
                    out += char(uint8_t(n >> (8 * b)));
                out += inner;
            } else {
                // Any other tag is copied unchanged with its original header.
                out += bytes.substr(at, header + length);
            }
            at = body + length;
            // Code 0 is the End tag. It has already been copied, so the output stays terminated,
            // and whatever follows it is dropped.
            if (code == 0)
                break;
        }
        return out;
    };
    std::string out = bytes.substr(0, tagsAt) + filter(tagsAt, bytes.size());
    // 'F' marks an uncompressed file, which these bytes now are whatever signature the source had.
    out[0] = 'F';
    // The header's length counts the whole file, these first eight bytes included, and must match
    // the shortened content. It is stored low byte first: 300 becomes 2C 01 00 00.
    const uint32_t size = uint32_t(out.size());
    for (int b = 0; b < 4; ++b)
        out[size_t(4 + b)] = char(uint8_t(size >> (8 * b)));
    return out;
}

// The movies of the public corpus whose first frame shows something once their scripts are taken out:
// shapes, clips, buttons, static and input texts, a morph shape. QUARNEL_STAGE_CORPUS_ALL=1 compares every movie of the corpus and prints each one's
// share of differing pixels (QUARNEL_STAGE_CORPUS_DUMP=folder also writes both pictures there).
const char* const kStaticMovies[] = {
    "button_children",       "button_keypress_vs_textinput",   "conflicting_instance_names",
    "edittext_autosize",     "edittext_html_condensewhite_swf8", "edittext_input",
    "edittext_password",     "edittext_scroll",                "edittext_width_height",
    "focusrect_property_swf6", "gettextextent",                "goto_frame",
    "goto_rewind3",          "hittest_morph",                  "mouse_pos_with_scale_factor",    "place_and_lookup",
    "selection",             "slash_syntax",                   "string_paths_hidden",
    "tab_ordering_custom_i32_vs_u32", "tab_ordering_reverse",  "tell_target",
};

} // namespace

TEST(StageDrawingInThePlayer, CorpusFirstFramesWithoutScriptsAreThePlayedFrames) {
    quarnel::RecordingMessageSink messages;
    const CTextEngineInstaller textEngine; // texts are laid out as the editor's import lays them out
    TempFolderForTest folder;
    // Being set is what counts; even an empty value or 0 turns the full run on.
    const bool all = std::getenv("QUARNEL_STAGE_CORPUS_ALL") != nullptr;
    std::vector<std::string> movies;
    if (all) {
        for (const auto& entry : fs::directory_iterator(quarnel::player::corpus::Folder()))
            if (fs::exists(entry.path() / "test.swf"))
                movies.push_back(entry.path().filename().string());
        // Directory order is unspecified, so sorting keeps the printed lists comparable between
        // runs.
        std::sort(movies.begin(), movies.end());
    } else {
        movies.assign(std::begin(kStaticMovies), std::end(kStaticMovies));
    }
    std::vector<quarnel::PixelBuffer> drawn;
    std::vector<PlayRequest> requests;
    std::vector<std::string> played;
    for (const std::string& movie : movies) {
        const std::string bytes = WithoutScripts(quarnel::player::corpus::Folder() / movie / "test.swf");
        const fs::path swf = folder.Path() / (movie + ".swf");
        // The importer and the player both read this stripped file, so neither picture can be
        // changed by a frame script.
        quarnel::WriteFileAtomically(swf, bytes);
        CMovieModel model;
        model.CreateScene("");
        CSwfImporter importer(model, nullptr, swf.string());
        // The order matters: Build runs only after a successful Parse, and neither runs on empty
        // bytes.
        if (bytes.empty() || importer.Parse() != 1 || !importer.Build()) {
            ADD_FAILURE() << movie << " was not imported";
            // Skipping before any of the three lists has grown keeps their indexes in step, and
            // the other movies are still compared.
            continue;
        }
        drawn.push_back(RenderSceneFrame(model, 0, 1));
        PlayRequest request;
        request.swf = swf;
        requests.push_back(request);
        played.push_back(movie);
    }
    const std::vector<PlayResult> results = quarnel::player::PlayAll(requests, 4);
    ASSERT_EQ(results.size(), requests.size());
    int same = 0;
    for (size_t k = 0; k < results.size(); ++k) {
        const PlayResult& r = results[k];
        // The pictures are compared pixel by pixel only if the movie played and both sizes agree;
        // otherwise the share is 1.0, as if every pixel differed.
        const bool comparable = r.Played() && drawn[k].Width() == r.screenshot.width &&
                                drawn[k].Height() == r.screenshot.height;
        const double share = comparable ? quarnel::player::DifferingShare(drawn[k], r.screenshot) : 1.0;
        same += share <= quarnel::player::kPictureShare ? 1 : 0;
        // The full run only reports: a differing picture is printed but doesn't fail the test,
        // while a failed import still does.
        if (all) {
            std::printf("%-50s %s %.4f\n", played[k].c_str(), comparable ? "" : "(not compared)", share);
            // Pictures of unequal size are not written, and the dump folder is looked at only in
            // the full run.
            if (const char* dump = std::getenv("QUARNEL_STAGE_CORPUS_DUMP"); dump && comparable) {
                drawn[k].SavePng(fs::path(dump) / (played[k] + ".drawn.png"));
                fs::copy_file(r.screenshotPath, fs::path(dump) / (played[k] + ".played.png"),
                              fs::copy_options::overwrite_existing);
            }
        } else {
            // In the normal run each listed movie must match, and its name goes with the failure.
            quarnel::player::ExpectSamePicture(drawn[k], r, played[k]);
        }
    }
    std::printf("%d of %zu first frames drawn as the player shows them\n", same, results.size());
}
