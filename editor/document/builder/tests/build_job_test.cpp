/*
 * Runs whole builds and previews on small movies made in memory, then checks the return value, the
 * files on disk and the messages. Builds go through BuildMovieWithProgress, with Runner putting a
 * headless progress where the application has its dialog; successful output is read back with
 * ParseSWF and compared with the model. The failure tests share one contract: the call reports
 * failure, no new file appears, and a build that fails by itself gives one message. A
 * RecordingMessageSink must therefore exist before the build starts.
 */
#include "editor/document/builder/build_job.h"

#include "editor/document/builder/movie_builder.h"
#include "editor/document/builder/tests/fixture_projects.h"
#include "model/bitmap_element.h"
#include "model/text_element.h"
#include "platform/message_sink.h"
#include "platform/tests/temp_folder.h"
#include "swf/swf_file_reader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <functional>
#include <limits>
#include <unistd.h>

namespace {

using build_fixtures::FixtureMovie;
using build_fixtures::Rgb;

// A movie of many frames, so that a build passes many cancel points.
void Fill(FixtureMovie& f, int frames) {
    CTimeline* scene = f.Scene();
    CLayer* layer = FixtureMovie::Layer(scene);
    const int32_t box = f.RectShape(10, 10, f.SolidFill(Rgb(255, 0, 0)));
    // One keyframe per frame, each with its own placement. The x position wraps at 90, so frame 89
    // is at x 89 and frame 90 is at x 0, and neighbouring frames differ.
    for (int n = 1; n <= frames; ++n)
        f.Place(scene, f.Keyframe(layer, n), ElementKind::Shape, box, n % 90, 50);
}

// Lists names without their folder and does not descend. The order of a directory_iterator is
// unspecified, so compare the result directly only with a list of one name; sort it first for
// more.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// Acts as the user of the progress dialog: cancels once the position has reached a value.
class CancellingProgress : public CHeadlessProgress {
public:
    explicit CancellingProgress(int at) : m_at(at) {}

protected:
    // Compares with >= because the position may step over m_at without ever being equal to it. The
    // request may be repeated on later calls.
    void OnProgress(CProgressJob& job, int position) override {
        if (position >= m_at)
            job.RequestCancel();
    }

private:
    int m_at;
};

// The returned function keeps a reference to progress and the bare lastPosition pointer, so both
// must outlive it. Its result is that of progress.Run, which is what the tests see as a finished
// or cancelled build.
ProgressJobRunner Runner(CHeadlessProgress& progress, int* lastPosition = nullptr) {
    return [&progress, lastPosition](int, CProgressJob& job, quarnel::JobThread::Work work) {
        // The job thread does the work while progress.Run follows the job on the calling thread.
        // Join comes before GetPos, so the position read is the final one and not one the worker
        // is still moving.
        quarnel::JobThread thread(job, std::move(work));
        const bool ok = progress.Run(job);
        thread.Join();
        if (lastPosition)
            *lastPosition = job.GetPos();
        return ok;
    };
}

TEST(BuildJob, ABuildWritesTheFileAndEndsAtTheRangesEnd) {
    TempFolderForTest folder;
    FixtureMovie fixture;
    Fill(fixture, 30);
    const auto path = folder.Path() / "movie.swf";
    CHeadlessProgress progress;
    int position = 0;
    EXPECT_TRUE(BuildMovieWithProgress(&fixture.Movie(), path.string(), 0, 0, 1, {}, Runner(progress, &position)));
    // The whole range was used: the position ends at 200, not at the 100 where the builder's half
    // stops.
    EXPECT_EQ(position, 200);
    SWFMovieData::CMovie* read = nullptr;
    ASSERT_EQ(ParseSWF(&read, path.string().c_str(), nullptr, 0), 1);
    // ParseSWF hands the movie back through a plain pointer; the unique_ptr takes it over so that
    // it is freed even when a later assertion returns early.
    std::unique_ptr<SWFMovieData::CMovie> owned(read);
    EXPECT_EQ(read->m_scenes.at(0)->FrameCount(), 30);
    // Comparing the full listing, and not just looking for the movie, also shows that no temporary
    // file stays beside the output.
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"movie.swf"});
}

TEST(BuildJob, TheBuilderUsesHalfTheRangeAndTheRestIsTheWriters) {
    FixtureMovie fixture;
    Fill(fixture, 7);
    fixture.AddScene();
    // Symbols are built with step 0: they never move the position.
    CTimeline* clip = fixture.Symbol(TimelineKind::MovieClip, "Clip");
    CLayer* clipLayer = FixtureMovie::Layer(clip);
    // Forty frames, far more than the scene's seven, so that counting them as progress would show
    // in the final position.
    for (int n = 1; n <= 40; ++n)
        fixture.Place(clip, fixture.Keyframe(clipLayer, n), ElementKind::Shape, fixture.RectShape(2, 2, 0), 0, 0);
    CTimeline* scene = fixture.Scene();
    fixture.Place(scene, FixtureMovie::Layer(scene)->GetFrame(7), ElementKind::MovieClip, clip->m_id, 0, 0);
    // The job is used directly, without Runner or a thread, so that the position can be read
    // between building and writing. With a range of 0 to 200 the builder's half ends at 100, and
    // it must land there exactly although seven frames do not divide it evenly.
    CMovieBuildJob job(0, 200, &fixture.Movie(), "", 0, 1);
    CMovieBuilder builder(&fixture.Movie(), &job, job.m_options);
    builder.BuildMovie();
    EXPECT_EQ(job.GetPos(), 100);
    EXPECT_EQ(job.GetStatusText(), "Create Scene i completely");
}

TEST(BuildJob, CancellingLeavesNoFileBehind) {
    TempFolderForTest folder;
    // The scripts' temporary files go to this folder's temporary folder.
    const auto tmp = folder.Path() / "tmp";
    std::filesystem::create_directory(tmp);
    // Must be set before the first build, as the scripts' files are created during it. The
    // variable goes back to its old state when the test ends.
    ScopedEnv tmpdir("TMPDIR", tmp.string());
    const auto out = folder.Path() / "out";
    std::filesystem::create_directory(out);
    FixtureMovie fixture;
    Fill(fixture, 200);
    // A script on each frame makes the build create temporary files, which gives the cancelled
    // builds something to clean up.
    for (auto& frame : FixtureMovie::Layer(fixture.Scene())->m_frames)
        frame->m_script = "trace(_currentframe);";
    // An earlier output stays as it was.
    const auto path = out / "movie.swf";
    // The temporary stream closes at the end of the statement, so the old content is on disk
    // before a build starts.
    std::ofstream(path) << "old";
    // The three values stop the build in different phases of the 0 to 200 range: 1 right at the
    // start, 60 within the builder's half, 150 within the writer's half. The same movie is built
    // again each time, so a cancelled build must also leave the model usable.
    for (int at : {1, 60, 150}) {
        CancellingProgress progress(at);
        EXPECT_FALSE(BuildMovieWithProgress(&fixture.Movie(), path.string(), 0, 0, 1, {}, Runner(progress))) << at;
        EXPECT_EQ(FilesIn(out), std::vector<std::string>{"movie.swf"}) << at;
        std::ifstream in(path);
        std::string text;
        in >> text;
        EXPECT_EQ(text, "old") << at;
        // Empty folders may remain after a cancelled build; a file at any depth may not.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(tmp))
            EXPECT_TRUE(entry.is_directory()) << entry.path() << " left behind, cancelled at " << at;
    }
}

TEST(BuildJob, AFileThatCannotBeWrittenIsAFailedBuild) {
    TempFolderForTest folder;
    FixtureMovie fixture;
    Fill(fixture, 3);
    quarnel::RecordingMessageSink messages;
    std::ofstream(folder.Path() / "plain") << "x";
    // Two ways for the parent folder to be unusable: "plain" is a regular file, so nothing can lie
    // inside it, and "missing" does not exist, so the build must not create it.
    std::vector<std::filesystem::path> targets{folder.Path() / "plain" / "movie.swf",
                                               folder.Path() / "missing" / "m.swf"};
    // Root may write regardless of permission bits, so the locked folder would not make the build
    // fail there and the case is left out.
    if (::geteuid() != 0) {
        std::filesystem::create_directory(folder.Path() / "locked");
        // Only writing is barred. The execute bit stays because the exists() check below has to
        // look up a name inside the folder.
        std::filesystem::permissions(folder.Path() / "locked",
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        targets.push_back(folder.Path() / "locked" / "movie.swf");
    }
    for (const auto& target : targets) {
        CHeadlessProgress progress;
        EXPECT_FALSE(BuildMovieWithProgress(&fixture.Movie(), target.string(), 0, 0, 1, {}, Runner(progress)))
            << target;
        EXPECT_FALSE(std::filesystem::exists(target));
    }
    // The sink lives across the loop, so its count is the sum over the targets: one message for
    // each failed build, in the order of the targets.
    ASSERT_EQ(messages.Messages().size(), targets.size());
    EXPECT_EQ(messages.Messages()[0].kind, quarnel::MessageKind::Error);
    EXPECT_NE(messages.Texts()[0].find(targets[0].string()), std::string::npos);
    // Gives the write permission back, so that the folder's contents can be removed again.
    if (::geteuid() != 0)
        std::filesystem::permissions(folder.Path() / "locked", std::filesystem::perms::owner_all);
}

// Symbols that contain themselves (a clip placing itself, two clips placing each other, a button whose
// state holds itself) and a chain of clips deeper than the builder follows: the build ends with one
// message naming the symbol and writes nothing; a preview of the symbol does the same.
TEST(BuildJob, ASymbolThatContainsItselfIsNamedAndNothingIsWritten) {
    // The message is compared whole, so it names the exact symbol at which the builder must stop.
    struct Case {
        const char* name;
        // Makes the symbols; returns the instance the scene shows.
        std::function<CInstance*(FixtureMovie&)> make;
        std::string message;
    };
    const auto placeIn = [](FixtureMovie& f, CTimeline* timeline, int32_t kind, int32_t id) {
        return f.Place(timeline, FixtureMovie::Layer(timeline)->GetFrame(1), kind, id, 0, 0);
    };
    const Case cases[] = {
        {"a clip placing itself",
         [&](FixtureMovie& f) {
             CTimeline* clip = f.Symbol(TimelineKind::MovieClip, "Loop");
             placeIn(f, clip, ElementKind::MovieClip, clip->m_id);
             return placeIn(f, f.Scene(), ElementKind::MovieClip, clip->m_id);
         },
         "The symbol \"Loop\" contains itself, so the movie cannot be built."},
        {"two clips placing each other",
         [&](FixtureMovie& f) {
             // Both clips must exist before either is placed, as each placement needs the other's
             // id. The scene shows Ping, so the walk goes Ping, Pong, Ping, and Ping is the one
             // reported.
             CTimeline* a = f.Symbol(TimelineKind::MovieClip, "Ping");
             CTimeline* b = f.Symbol(TimelineKind::MovieClip, "Pong");
             placeIn(f, a, ElementKind::MovieClip, b->m_id);
             placeIn(f, b, ElementKind::MovieClip, a->m_id);
             return placeIn(f, f.Scene(), ElementKind::MovieClip, a->m_id);
         },
         "The symbol \"Ping\" contains itself, so the movie cannot be built."},
        {"a button whose state holds itself",
         [&](FixtureMovie& f) {
             CTimeline* button = f.Symbol(TimelineKind::Button, "Press");
             placeIn(f, button, ElementKind::Button, button->m_id);
             return placeIn(f, f.Scene(), ElementKind::Button, button->m_id);
         },
         "The symbol \"Press\" contains itself, so the movie cannot be built."},
        {"a chain of 300 clips",
         [&](FixtureMovie& f) {
             CTimeline* inner = f.Symbol(TimelineKind::MovieClip, "Clip 0");
             placeIn(f, inner, ElementKind::Shape, f.RectShape(4, 4, f.SolidFill(Rgb(0, 0, 255))));
             // Each clip wraps the one before it, so the scene ends up showing Clip 299. That is
             // depth 1, and depth d is Clip 300 - d; the first clip past the limit of 256 is at
             // depth 257, which is Clip 43, the name in the message.
             for (int k = 1; k < 300; ++k) {
                 CTimeline* outer = f.Symbol(TimelineKind::MovieClip, "Clip " + std::to_string(k));
                 placeIn(f, outer, ElementKind::MovieClip, inner->m_id);
                 inner = outer;
             }
             return placeIn(f, f.Scene(), ElementKind::MovieClip, inner->m_id);
         },
         "The symbol \"Clip 43\" is nested more than 256 symbols deep, so the movie cannot be built."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolderForTest folder;
        FixtureMovie fixture;
        CInstance* shown = c.make(fixture);
        const auto path = folder.Path() / "movie.swf";
        // Shared by the build and the preview below: the build must leave exactly one message, and
        // the preview brings the total to two.
        quarnel::RecordingMessageSink messages;
        CHeadlessProgress progress;
        EXPECT_FALSE(BuildMovieWithProgress(&fixture.Movie(), path.string(), 0, 0, 1, {}, Runner(progress)));
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.message});

        const auto preview = folder.Path() / "preview.swf";
        // The preview starts from the instance itself and not from the scene, and reports failure
        // as 0 where the build returns false.
        EXPECT_EQ(BuildSymbolPreviewSwf(&fixture.Movie(), shown, preview.string()), 0);
        EXPECT_FALSE(std::filesystem::exists(preview));
        EXPECT_EQ(messages.Texts().size(), 2u);
    }
}

TEST(BuildJob, ANumberBeyondWhatASwfFileHoldsFailsTheBuild) {
    // Each make changes one thing in an otherwise ordinary movie, and message is the part of the
    // error text that names the value; the common ending is checked separately in the loop.
    struct Case {
        const char* what;
        std::function<void(FixtureMovie&)> make;
        const char* message;
    } cases[] = {
        {"a stage of 200 million pixels", [](FixtureMovie& f) { f.Movie().m_stageWidth = 200000000; },
         "the stage width of 2e+08 px"},
        {"no number as the frame rate",
         [](FixtureMovie& f) { f.Movie().m_frameRate = std::numeric_limits<float>::quiet_NaN(); },
         "the frame rate of nan fps"},
        {"a rectangle of 10^12 pixels",
         [](FixtureMovie& f) {
             // The rectangle is centred on its own origin, so a width of 1e12 puts its left edge
             // at -5e11, the number the message gives.
             f.Place(f.Scene(), FixtureMovie::Layer(f.Scene())->GetFrame(1), ElementKind::Shape,
                     f.RectShape(1e12, 10, f.SolidFill(Rgb(255, 0, 0))), 50, 50);
         },
         "a shape's point or stroke of -5e+11 px"},
        {"a font of 5000 pixels",
         [](FixtureMovie& f) {
             auto text = std::make_unique<CTextElement>();
             text->m_textType = TextType::Static;
             auto run = std::make_unique<CTextRun>("Arial", 5000);
             run->SetCharacter(u'A');
             text->m_runs.push_back(std::move(run));
             const int32_t id = f.Movie().AddLibraryObject(std::move(text));
             f.Place(f.Scene(), FixtureMovie::Layer(f.Scene())->GetFrame(1), ElementKind::Text, id, 10, 10);
         },
         "the font size of 5000 px"},
        {"a picture of 30000 x 30000 pixels, too large to decode",
         [](FixtureMovie& f) {
             // The shape is first made from a valid 8 x 8 picture; the same library image then
             // gets the huge file, so the shape refers to it without being changed.
             const int32_t id = f.Picture(8, 8, 0xFFFF0000, 0xFF0000FF);
             const int32_t shape = f.PictureShape(id);
             // A PNG's signature, a header claiming the size, no pixel data.
             std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
             // Appends one PNG chunk. The argument starts with the four type letters, which the
             // length leaves out but the CRC covers: the 17 bytes of IHDR below give a length of
             // 13, and IDAT alone gives 0. Both numbers are stored with the highest byte first.
             const auto chunk = [&png](std::vector<uint8_t> typeAndData) {
                 const uint32_t length = uint32_t(typeAndData.size() - 4);
                 const uint32_t crc = uint32_t(::crc32(0, typeAndData.data(), uInt(typeAndData.size())));
                 for (int shift : {24, 16, 8, 0})
                     png.push_back(uint8_t(length >> shift));
                 png.insert(png.end(), typeAndData.begin(), typeAndData.end());
                 for (int shift : {24, 16, 8, 0})
                     png.push_back(uint8_t(crc >> shift));
             };
             // 0x7530 is 30000, used for the width and the height; then come 8 bits per channel
             // and colour type 2, which is RGB.
             chunk({'I', 'H', 'D', 'R', 0, 0, 0x75, 0x30, 0, 0, 0x75, 0x30, 8, 2, 0, 0, 0});
             chunk({'I', 'D', 'A', 'T'});
             chunk({'I', 'E', 'N', 'D'});
             // Static, so that the file still exists when the build runs, after this function has
             // returned.
             static TempFolderForTest folder;
             const auto file = folder.Path() / "huge.png";
             std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), long(png.size()));
             // Loading must succeed although there are no pixels to decode, so that it is the
             // build that rejects the picture.
             ASSERT_TRUE(f.Movie().FindImage(id)->LoadFromFile(file.string()));
             f.Place(f.Scene(), FixtureMovie::Layer(f.Scene())->GetFrame(1), ElementKind::Shape, shape, 10, 10);
         },
         "the picture \"huge.png\" of 30000 x 30000 px"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolderForTest folder;
        FixtureMovie fixture;
        c.make(fixture);
        quarnel::RecordingMessageSink messages;
        CHeadlessProgress progress;
        const auto target = folder.Path() / "movie.swf";
        EXPECT_FALSE(BuildMovieWithProgress(&fixture.Movie(), target.string(), 0, 0, 1, {}, Runner(progress)));
        EXPECT_FALSE(std::filesystem::exists(target));
        ASSERT_EQ(messages.Texts().size(), 1u);
        EXPECT_NE(messages.Texts()[0].find(c.message), std::string::npos) << messages.Texts()[0];
        EXPECT_NE(messages.Texts()[0].find("is beyond what a SWF file holds"), std::string::npos);
    }
}

TEST(BuildJob, APreviewFillsItsStageWithTheInstance) {
    TempFolderForTest folder;
    FixtureMovie fixture;
    CTimeline* clip = fixture.Symbol(TimelineKind::MovieClip, "Clip");
    const int32_t box = fixture.RectShape(30, 20, fixture.SolidFill(Rgb(0, 0, 255)));
    fixture.Place(clip, FixtureMovie::Layer(clip)->GetFrame(1), ElementKind::Shape, box, 0, 0);
    // These instances are on no timeline: a preview needs just the reference to a library object
    // and the instance's own scale.
    CInstance clipInstance;
    clipInstance.m_refs.emplace_back(ElementKind::MovieClip, clip->m_id);
    CInstance shapeInstance;
    shapeInstance.m_refs.emplace_back(ElementKind::Shape, box);
    // Doubles the 30 px box to 60 px, which shows that the preview measures the instance and not
    // the shape in the library.
    shapeInstance.m_scaleX = 2;

    struct Row {
        const CInstance* instance;
        int width, height;
        const char* name;
    };
    for (const Row& row : {Row{&clipInstance, 30, 20, "symbol"}, Row{&shapeInstance, 60, 20, ""}}) {
        const auto path = folder.Path() / "preview.swf";
        ASSERT_EQ(BuildSymbolPreviewSwf(&fixture.Movie(), row.instance, path.string()), 1);
        SWFMovieData::CMovie* read = nullptr;
        ASSERT_EQ(ParseSWF(&read, path.string().c_str(), nullptr, 0), 1);
        std::unique_ptr<SWFMovieData::CMovie> owned(read);
        // SWF lengths are in twips, 20 to a pixel, so 30 px is read back as 600. The centre below
        // is half of that, hence the factor 10: 30 px gives 300.
        EXPECT_EQ(read->m_property->m_width, row.width * 20);
        EXPECT_EQ(read->m_property->m_height, row.height * 20);
        const auto& placement = *read->m_scenes.at(0)->m_layers.at(0)->frames.at(0)->placements.at(0);
        EXPECT_EQ(placement.instanceName, row.name);
        // The element's centre is the stage's centre.
        EXPECT_EQ(placement.matrix->translateX, row.width * 10.0f);
        EXPECT_EQ(placement.matrix->translateY, row.height * 10.0f);
    }
    // The stage's own measure takes over once installed.
    auto previous = SetElementExtentFunction([](const CMovieModel&, const CInstance&, double& w, double& h) {
        w = 7;
        h = 9;
    });
    const auto path = folder.Path() / "measured.swf";
    ASSERT_EQ(BuildSymbolPreviewSwf(&fixture.Movie(), &clipInstance, path.string()), 1);
    SetElementExtentFunction(previous);
    SWFMovieData::CMovie* read = nullptr;
    ASSERT_EQ(ParseSWF(&read, path.string().c_str(), nullptr, 0), 1);
    std::unique_ptr<SWFMovieData::CMovie> owned(read);
    EXPECT_EQ(read->m_property->m_width, 140);
}

// An effect's preview is the movie's stage with the object where it stands there, so that its motion in
// from the stage's edges shows; on a symbol's timeline, the object's own box.
TEST(BuildJob, AnEffectPreviewIsTheStageWithTheObjectInPlace) {
    TempFolderForTest folder;
    FixtureMovie fixture{300, 200};
    const int32_t box = fixture.RectShape(30, 20, fixture.SolidFill(Rgb(0, 0, 255)));
    CInstance* placed = fixture.Place(fixture.Scene(), FixtureMovie::Layer(fixture.Scene())->GetFrame(1),
                                      ElementKind::Shape, box, 250, 40);
    // The current timeline decides the kind of preview: with the scene current, the stage is the
    // movie's 300 x 200 and the object keeps its position, so x 250 becomes 5000 twips.
    fixture.Movie().SetCurrentTimelineRef(fixture.Scene());
    const auto path = folder.Path() / "effect.swf";
    ASSERT_EQ(BuildEffectPreview(&fixture.Movie(), placed, path.string()), 1);
    SWFMovieData::CMovie* read = nullptr;
    ASSERT_EQ(ParseSWF(&read, path.string().c_str(), nullptr, 0), 1);
    std::unique_ptr<SWFMovieData::CMovie> owned(read);
    EXPECT_EQ(read->m_property->m_width, 300 * 20);
    EXPECT_EQ(read->m_property->m_height, 200 * 20);
    const auto& placement = *read->m_scenes.at(0)->m_layers.at(0)->frames.at(0)->placements.at(0);
    EXPECT_EQ(placement.matrix->translateX, 250 * 20.0f);
    EXPECT_EQ(placement.matrix->translateY, 40 * 20.0f);

    CTimeline* clip = fixture.Symbol(TimelineKind::MovieClip, "Clip");
    // Only the current timeline changes; the same instance, still placed on the scene, now gets a
    // stage of its own 30 px width, or 600 twips. The second preview replaces the first file.
    fixture.Movie().SetCurrentTimelineRef(clip);
    ASSERT_EQ(BuildEffectPreview(&fixture.Movie(), placed, path.string()), 1);
    SWFMovieData::CMovie* inSymbol = nullptr;
    ASSERT_EQ(ParseSWF(&inSymbol, path.string().c_str(), nullptr, 0), 1);
    std::unique_ptr<SWFMovieData::CMovie> ownedToo(inSymbol);
    EXPECT_EQ(inSymbol->m_property->m_width, 30 * 20);
}

} // namespace
