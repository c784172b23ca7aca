/*
 * Checks the import of a SWF into an editor movie, from whole files down to single matrix terms.
 * Some tests read files from disk through ImportSwfToDocument or Parse; the finer ones put a
 * CMovie together by hand and pass it in with SetSwfMovie. Build then turns the parsed records
 * into timelines, layers and library items of a CMovieModel, which the tests read back. A symbol's
 * id is its place in the parsed list, counted from 1, and the scene takes the next id after the
 * last. Message sinks and folder prompts act while in scope, so they are made before the import
 * they serve.
 */
#include "editor/document/import/select_folder.h"
#include "editor/document/import/swf_importer.h"

#include "editor/document/progress_job_runner.h"
#include "model/movie_model.h"
#include "platform/archive.h"
#include "platform/message_sink.h"
#include "platform/tests/temp_folder.h"
#include "swf/model/button.h"
#include "swf/action_text.h"
#include "swf/model/shape.h"
#include "swf/sound/sound_impl.h"
#include "tests/player/tests/swf_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace fs = std::filesystem;
using namespace SWFMovieData;

namespace {

fs::path CorpusFolder() {
    return fs::path(QUARNEL_SOURCE_DIR) / "tests" / "corpus" / "player-tests";
}

// An empty movie that already has its one scene. The import fills that scene with the main
// timeline, which is why the tests read the result through m_scenes.front().
std::unique_ptr<CMovieModel> NewMovie() {
    auto movie = std::make_unique<CMovieModel>();
    movie->CreateScene("");
    return movie;
}

// Does the work on a thread of its own while this thread runs the progress loop without a window.
// The result is what the progress loop reports; the first argument is not needed here.
bool RunHeadless(int, CProgressJob& job, quarnel::JobThread::Work work) {
    quarnel::JobThread thread(job, std::move(work));
    CHeadlessProgress progress;
    const bool ok = progress.Run(job);
    // The work may still be using the job and whatever it captured when Run comes back, and those
    // belong to the caller, so the thread has to end before this function does.
    thread.Join();
    return ok;
}

// A parsed movie built by hand: a stage of 400 x 300 pixels and the given symbols.
SwfMoviePtr HandMovie(std::vector<std::unique_ptr<CSymbol>> symbols = {}) {
    SwfMoviePtr movie(new CMovie);
    // No size is set, so the stage is the one a fresh CMovieProperty holds. The positions expected
    // in MatrixAndColourTransforms rest on it: half of 400 x 300 is the 200 and 150 subtracted
    // there.
    movie->m_property = std::make_unique<CMovieProperty>();
    // The order of the list decides the ids that placements must name. A null entry is kept as
    // well and leaves a gap: its id is counted but has no symbol.
    for (auto& symbol : symbols)
        movie->m_property->m_symbols.push_back(std::move(symbol));
    // The main timeline starts without layers; a test that needs some adds them before the movie
    // is handed to the importer.
    movie->m_scenes.push_back(std::make_unique<CMovieClip>());
    return movie;
}

// A frame record at `frame`, placing symbol `id` anew (none for 0) as the clip "clip" with a load handler.
std::unique_ptr<FrameRecord> ClipFrame(int32_t frame, int32_t id, const char* label = "") {
    auto f = std::make_unique<FrameRecord>();
    f->startFrame = frame;
    f->label = label;
    // With id 0 the record has no placement, so it stands for a keyframe at which the layer
    // becomes empty.
    if (id) {
        auto p = std::make_unique<PlaceRecord>();
        p->symbolIndex = id;
        p->placedAnew = true;
        p->instanceName = "clip";
        p->clipActionScript = "onClipEvent (load) {\n}\n";
        f->placements.push_back(std::move(p));
    }
    return f;
}

// Imports the parsed movie into the movie; whether the import built it. The parsed movie goes with it.
bool ImportInto(CMovieModel& movie, SwfMoviePtr parsed) {
    // The importer ends with this function, so a caller can look only at the movie it passed in.
    // Tests that inspect the importer or the parsed movie after the build make their own importer.
    CSwfImporter importer(movie, nullptr, "");
    importer.SetSwfMovie(std::move(parsed));
    return importer.Build() != nullptr;
}

// A layer record with a single frame record. frameCount says only how long the layer lasts:
// Layer(kNormal, 3) is one keyframe whose span covers three frames, not three records.
std::unique_ptr<LayerRecord> Layer(int32_t flags, int32_t frameCount = 1) {
    auto layer = std::make_unique<LayerRecord>();
    layer->flags = flags;
    layer->frameCount = frameCount;
    auto frame = std::make_unique<FrameRecord>();
    layer->frames.push_back(std::move(frame));
    return layer;
}

// Answers the folder prompt with a fixed value while it is in scope and puts the previous prompt
// back when it goes. Two of them must therefore end in the reverse order of their making, which
// block scopes ensure.
class FixedPrompt : public IFolderPrompt {
public:
    // SetFolderPrompt returns the prompt it replaces. Members are made in the order of their
    // declaration and m_previous comes last, so the object is installed only once its answer and
    // base exist.
    explicit FixedPrompt(std::optional<std::string> answer) : m_answer(std::move(answer)), m_previous(SetFolderPrompt(this)) {}
    ~FixedPrompt() override { SetFolderPrompt(m_previous); }
    // Keeps the suggested folder so that a test can check what the user would have been offered.
    // An answer of nullopt stands for a cancelled prompt.
    std::optional<std::string> SelectFolder(const std::string& base) override {
        m_base = base;
        return m_answer;
    }
    std::optional<std::string> m_answer;
    std::string m_base;

private:
    IFolderPrompt* m_previous;
};

// The stream is a temporary that closes at the end of the statement, so the bytes are on disk
// before the caller opens the file. Binary mode keeps line ends in them from being translated.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison in the caller.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

// Every movie of the corpus reads and builds into an editor movie.
TEST(SwfImport, EveryCorpusMovieImports) {
    // Not read in this test, but it has to live through the loop: it takes the messages of the
    // imports and answers the questions the reader asks about content it cannot keep.
    quarnel::RecordingMessageSink messages;
    int imported = 0, withScripts = 0;
    for (const auto& entry : fs::directory_iterator(CorpusFolder())) {
        const fs::path swf = entry.path() / "test.swf";
        if (!fs::exists(swf))
            continue;
        SCOPED_TRACE(swf.string());
        auto movie = NewMovie();
        CSwfImporter importer(*movie, nullptr, swf.string());
        // Parse comes first, since Build works on the movie that Parse reads. Both are asserted
        // because the checks below make no sense on a movie that was not built.
        ASSERT_EQ(importer.Parse(), 1);
        ASSERT_NE(importer.Build(), nullptr);
        EXPECT_LE(movie->m_swfVersion, 7);
        ASSERT_FALSE(movie->m_scenes.empty());
        // The symbols use up the ids from 1 to the element count, so the scene gets the one after
        // them.
        EXPECT_EQ(movie->m_scenes.front()->m_id, importer.GetElementCount() + 1);
        ++imported;
        // The imported movie is a project like any other: it stores and loads back unchanged.
        std::vector<uint8_t> stored;
        {
            // The archive is closed inside its own block before the bytes are used. The span made
            // below is fixed to the buffer as it is then and would not follow a later growth of
            // the vector.
            CArchive ar(CArchive::Mode::Store, stored);
            movie->Serialize(ar, 0);
            ar.Close();
        }
        CArchive load(std::span<const uint8_t>(stored.data(), stored.size()));
        auto loaded = LoadMovieModel(load, 0);
        ASSERT_NE(loaded, nullptr);
        std::vector<uint8_t> again;
        {
            CArchive ar(CArchive::Mode::Store, again);
            loaded->Serialize(ar, 0);
            ar.Close();
        }
        // Compares two stores instead of two movies, so a stored value that loading drops or
        // changes appears as a difference without the test knowing the fields. A value that
        // Serialize leaves out is not covered.
        EXPECT_EQ(again, stored);
        bool scripted = false;
        for (const auto& layer : movie->m_scenes.front()->m_layers)
            for (const auto& frame : layer->m_frames)
                scripted = scripted || frame->HasScript();
        // The flag adds 0 or 1, so a movie counts once however many of its frames have scripts.
        withScripts += scripted;
    }
    // A floor instead of an exact count. It catches a corpus folder that is nearly empty, with
    // which the loop would pass without checking much.
    EXPECT_GT(imported, 90);
    // Frame actions arrive as ActionScript text (from the decompiler beside the SWF library).
    if (fs::exists(ScriptlensPath())) {
        EXPECT_GT(withScripts, imported / 2);
    }
}

// Files the reader refuses, or cannot open, give their message and no movie; damaged ones do not crash.
TEST(SwfImport, RefusedFilesGiveTheMessageAndNoMovie) {
    TempFolderForTest folder;
    const std::string good = ReadBytes(CorpusFolder() / "action_to_integer" / "test.swf");
    // The cases below are cut from this file. If it could not be read, the string would be empty
    // and substr(3) would throw instead of the test failing with a clear reason.
    ASSERT_GT(good.size(), 20u);
    struct Case {
        const char* name;
        std::string bytes;
        std::string_view message;
    } cases[] = {
        {"short.swf", good.substr(0, 5), SwfImportStrings::kNotAMovie},
        {"signature.swf", "XYZ" + good.substr(3), SwfImportStrings::kNotAMovie},
        {"text.swf", "hello, this is no movie at all", SwfImportStrings::kNotAMovie},
        {"missing.swf", "", SwfImportStrings::kCannotRead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder.Path() / c.name;
        // A case without bytes writes no file. That is how "missing.swf" reaches the message about
        // a file that cannot be read rather than the one about a file that is no movie.
        if (!c.bytes.empty())
            WriteBytes(path, c.bytes);
        quarnel::RecordingMessageSink messages;
        auto movie = NewMovie();
        EXPECT_EQ(ImportSwfToDocument(*movie, path.string(), RunHeadless), 0);
        std::string expected(c.message);
        // Puts the path in place of the two characters of the first %s. If the message lost its
        // placeholder, find would give npos and replace would throw, so such a change cannot pass
        // unnoticed.
        expected.replace(expected.find("%s"), 2, path.string());
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{expected});
    }
    // A body cut short anywhere reads as far as it goes.
    for (size_t length : {size_t{9}, good.size() / 3, good.size() / 2, good.size() - 1}) {
        // The shortest length, 9, keeps the 8 bytes of the SWF header and a single byte of the
        // body; the longest lacks only the last byte. Each round writes over the same file.
        const fs::path path = folder.Path() / "cut.swf";
        WriteBytes(path, good.substr(0, length));
        quarnel::RecordingMessageSink messages;
        auto movie = NewMovie();
        const int result = ImportSwfToDocument(*movie, path.string(), RunHeadless);
        // How far a cut movie can be read depends on where the cut falls, so either result is
        // fine. What must not happen is a failure that tells the user nothing.
        EXPECT_TRUE(result == 1 || !messages.Texts().empty()) << length;
    }
}

// The editor's movie holds fewer than 32,767 symbols, shapes and scenes (their ids share one counter): a file
// with more is refused before anything is made, with the count; one just below opens. The developer tool's
// import, which no editor opens, takes both.
TEST(SwfImport, AMovieOfMoreSymbolsThanTheEditorHoldsIsRefusedBeforeTheImport) {
    TempFolderForTest folder;
    // Each box counts twice, once as a symbol and once as the shape in it. So 16381 boxes make
    // 32762, which opens, and 16383 make 32766, which with the scene reaches 32,767 and is
    // refused.
    for (const auto& [shapes, opens] : {std::pair{16381u, true}, {16383u, false}}) {
        SCOPED_TRACE(shapes);
        std::string tags;
        for (unsigned id = 1; id <= shapes; ++id) {
            const swf_bytes::Bytes shape = swf_bytes::BoxShape(id, 100, 100, 0xFF0000);
            tags.append(shape.begin(), shape.end());
        }
        const swf_bytes::Bytes show = swf_bytes::ShowFrame(), end = swf_bytes::Tag(0, {});
        swf_bytes::Bytes body = swf_bytes::StageRect(2000, 2000);
        // The frame rate is a fixed-point number with 8 bits of fraction, so 12 frames a second is
        // stored as 12 * 256. The frame count follows it, and the tags come only after both.
        swf_bytes::U16(body, 12 * 256);
        swf_bytes::U16(body, 1);
        body.insert(body.end(), tags.begin(), tags.end());
        swf_bytes::Append(body, show);
        swf_bytes::Append(body, end);
        swf_bytes::Bytes file = {'F', 'W', 'S', 6};
        // The length in the header covers the whole file: the 8 bytes of signature, version and
        // length itself, and then the body. The body is therefore finished before this is written.
        swf_bytes::U32(file, static_cast<uint32_t>(8 + body.size()));
        swf_bytes::Append(file, body);
        const fs::path path = swf_bytes::Write(folder.Path() / "symbols.swf", file);

        quarnel::RecordingMessageSink messages;
        auto movie = NewMovie();
        EXPECT_EQ(ImportSwfToDocument(*movie, path.string(), RunHeadless), opens ? 1 : 0);
        if (opens) {
            EXPECT_TRUE(messages.Texts().empty());
            EXPECT_EQ(movie->m_graphics.size(), shapes);
        } else {
            char expected[512];
            // The text is a string_view, which need not end in a zero, so a string is made for
            // snprintf. That temporary lives until the end of the statement, long enough for the
            // call.
            std::snprintf(expected, sizeof expected, std::string(SwfImportStrings::kTooManySymbols).c_str(),
                          path.string().c_str(), int(2 * shapes), kSceneLimit - 2);
            EXPECT_EQ(messages.Texts(), std::vector<std::string>{expected});
            // The refusal has to come before the first symbol is converted; graphics, shapes or
            // library items left behind would mean that the check came too late.
            EXPECT_TRUE(movie->m_graphics.empty());
            EXPECT_TRUE(movie->m_shapes.empty());
            EXPECT_TRUE(movie->m_libraryItems.empty());
        }
        auto tool = NewMovie();
        // Called with a folder callback of its own, here an empty one. Boxes carry no classes, so
        // no folder is needed, and the result is 1 for the larger file as well.
        EXPECT_EQ(ImportSwfToDocument(*tool, path.string(), {}, RunHeadless), 1);
    }
}

// A movie clip or button that places itself, directly or through others, refuses the file with message
// 200: the editor could neither build nor draw such a symbol. So do clips nested deeper than the builder
// builds (walks of so deep a tree could run out of stack). Clips that only nest stay.
TEST(SwfImport, SymbolsThatPlaceThemselvesRefuseTheFile) {
    // Makes a clip with one layer for each id, each layer placing that symbol in its only frame.
    // An empty list gives a clip that places nothing and so ends a chain.
    auto clipPlacing = [](std::vector<int32_t> ids) {
        auto clip = std::make_unique<CMovieClip>();
        clip->m_isSprite = true;
        for (int32_t id : ids) {
            auto layer = Layer(LayerRecord::kNormal);
            auto placement = std::make_unique<PlaceRecord>();
            placement->symbolIndex = id;
            layer->frames.front()->placements.push_back(std::move(placement));
            clip->m_layers.push_back(std::move(layer));
        }
        return clip;
    };
    // Buttons hold their symbols in records rather than in layers, so a walk that looks for loops
    // has to follow these too.
    auto buttonHolding = [](uint16_t id) {
        auto button = std::make_unique<CBtn>();
        ButtonRecord record;
        record.stateFlags = ButtonRecord::kUp | ButtonRecord::kHitTest;
        record.characterId = id;
        button->m_records.push_back(record);
        return button;
    };
    // Clip 1 places clip 2 ... up to clip n, which places nothing.
    auto chain = [&](int32_t n) {
        // chain(3), for example, is clip 1 placing 2, clip 2 placing 3 and clip 3 empty: n clips
        // nested n deep.
        std::vector<std::unique_ptr<CSymbol>> s;
        for (int32_t id = 1; id < n; ++id)
            s.push_back(clipPlacing({id + 1}));
        s.push_back(clipPlacing({}));
        return s;
    };
    struct Case {
        const char* name;
        // A function that makes the symbols instead of a ready list: the long chains are built
        // only when their case runs, and the result can be moved into the parsed movie.
        std::function<std::vector<std::unique_ptr<CSymbol>>()> symbols;
        bool refused;
    } cases[] = {
        {"a clip placing itself", [&] { std::vector<std::unique_ptr<CSymbol>> s; s.push_back(clipPlacing({1})); return s; }, true},
        {"two clips placing each other",
         [&] {
             std::vector<std::unique_ptr<CSymbol>> s;
             // The ring goes from 1 to 2, on to 3 and back to 1. No clip names itself, so the loop
             // shows only when placements are followed all the way round.
             s.push_back(clipPlacing({2}));
             s.push_back(clipPlacing({3}));
             s.push_back(clipPlacing({1}));
             return s;
         },
         true},
        {"a button holding itself", [&] { std::vector<std::unique_ptr<CSymbol>> s; s.push_back(buttonHolding(1)); return s; }, true},
        {"a button holding a clip that holds the button",
         [&] {
             std::vector<std::unique_ptr<CSymbol>> s;
             // Button 1 holds clip 2 and clip 2 places button 1, so the loop passes once through a
             // button record and once through a frame.
             s.push_back(buttonHolding(2));
             s.push_back(clipPlacing({1}));
             return s;
         },
         true},
        {"nested clips and a clip placed twice",
         [&] {
             std::vector<std::unique_ptr<CSymbol>> s;
             // Clip 1 is reached twice from clip 2 and again from clip 3. Meeting a symbol a
             // second time by another way is no loop; only meeting it again inside itself is.
             s.push_back(clipPlacing({}));
             s.push_back(clipPlacing({1, 1}));
             s.push_back(clipPlacing({2, 1}));
             return s;
         },
         false},
        {"clips nested as deep as the builder builds", [&] { return chain(int32_t(kMaxSymbolNesting)); }, false},
        {"clips nested one deeper", [&] { return chain(int32_t(kMaxSymbolNesting) + 1); }, true},
        {"a deep chain reached again from its middle",
         [&] {
             // Clip 1 places the chain's top and its middle; the middle, walked first, is done by then.
             std::vector<std::unique_ptr<CSymbol>> s = chain(int32_t(kMaxSymbolNesting) + 1);
             // With N as the nesting limit, the way 1, 2 and on to N + 1 is one too deep. Clip 200
             // is finished first through the short way, so a walk that merely skips finished clips
             // would stop counting there. The depth below a finished clip has to be remembered and
             // added.
             s.front() = clipPlacing({200, 2});
             return s;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quarnel::RecordingMessageSink messages;
        auto movie = NewMovie();
        CSwfImporter importer(*movie, nullptr, "crafted.swf");
        auto parsed = HandMovie(c.symbols());
        parsed->m_scenes.front()->m_layers.push_back(Layer(LayerRecord::kNormal));
        auto placement = std::make_unique<PlaceRecord>();
        // Places symbol 1 on the main timeline, so the structure under test is also in use and not
        // just present in the library.
        placement->symbolIndex = 1;
        parsed->m_scenes.front()->m_layers.front()->frames.front()->placements.push_back(std::move(placement));
        importer.SetSwfMovie(std::move(parsed));
        if (c.refused) {
            EXPECT_EQ(importer.Build(), nullptr);
            EXPECT_EQ(messages.Texts(), std::vector<std::string>{"'crafted.swf' is not a valid flash movie."});
        } else {
            EXPECT_NE(importer.Build(), nullptr);
            EXPECT_TRUE(messages.Texts().empty());
            // Each accepted case has at least three clips, so clip 3 must have been built, whether
            // or not the main timeline reaches it.
            EXPECT_NE(movie->FindTimelineOfKind(TimelineKind::MovieClip, 3), nullptr);
        }
    }
}

// Builds the same ten empty clips once for each version, so the version alone changes between the
// rounds and the stage size and counters must come out the same.
TEST(SwfImport, SettingsCapTheVersionAndSetTheCounters) {
    // Versions above 7 come down to 7 and those below 6 go up to it; 6 stays as it is. So 4 gives
    // 7, 6 gives 6 and 10 gives 7.
    for (auto [version, expected] : {std::pair{4, 7}, {5, 7}, {6, 6}, {7, 7}, {8, 7}, {10, 7}}) {
        auto movie = NewMovie();
        CSwfImporter importer(*movie, nullptr, "");
        std::vector<std::unique_ptr<CSymbol>> symbols;
        for (int k = 0; k < 10; ++k)
            symbols.push_back(std::make_unique<CMovieClip>());
        auto parsed = HandMovie(std::move(symbols));
        parsed->m_property->m_version = static_cast<uint8_t>(version);
        // SWF measures in twips, twenty to a pixel: 11000 / 20 is the stage width of 550 expected
        // below.
        parsed->m_property->m_width = 11000;
        importer.SetSwfMovie(std::move(parsed));
        ASSERT_NE(importer.Build(), nullptr);
        EXPECT_EQ(movie->m_swfVersion, expected) << version;
        EXPECT_EQ(movie->m_stageWidth, 550);
        // The ten clips take the ids 1 to 10 and the scene takes 11. The symbol counter stays at
        // the last symbol, the timeline counter at the last id given out.
        EXPECT_EQ(movie->m_scenes.front()->m_id, 11);
        EXPECT_EQ(movie->m_symbolCounter, 10);
        EXPECT_EQ(movie->m_timelineIdCounter, 11);
        EXPECT_EQ(movie->m_movieClips.size(), 10u);
        // Nothing places the clips, yet each one is made as a timeline under its own id.
        EXPECT_NE(movie->FindTimelineOfKind(TimelineKind::MovieClip, 7), nullptr);
    }
}

// Placements: matrix terms into scale, axis factors and skews; colour transforms into percents.
TEST(SwfImport, MatrixAndColourTransforms) {
    auto movie = NewMovie();
    CSwfImporter importer(*movie, nullptr, "");
    // An empty movie is built first, because ApplyMatrix places objects relative to the stage and
    // the timeline the importer is working on.
    importer.SetSwfMovie(HandMovie());
    ASSERT_NE(importer.Build(), nullptr);
    struct Case {
        // The first four values are the SWF terms, the others what the instance must hold. In each
        // row a = sx * fx, b = sx * kx, c = -(sy * ky) and d = sy * fy. The second row, for
        // example, has a scale of 2 with factor 0 and skew 1, which gives a = 0 and b = 2.
        float a, b, c, d;
        double sx, sy, fx, fy, kx, ky;
    } cases[] = {
        {1, 0, 0, 1, 1, 1, 1, 1, 0, 0},
        {0, 2, 0, 1, 2, 1, 0, 1, 1, 0},     // no x scale: the axis turns
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},     // zero scale everywhere
        {2, 0, 0, 0, 2, 0, 1, 0, 0, 0},     // zero y scale
        {0.5, 0.5, -0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        CInstance instance;
        MatrixRecord m;
        m.scaleX = c.a;
        m.rotateSkew0 = c.b;
        m.rotateSkew1 = c.c;
        m.scaleY = c.d;
        // In twips: 200 is 10 pixels to the right and -100 is 5 pixels up, the 10 and the 5 in the
        // positions checked below.
        m.translateX = 200;
        m.translateY = -100;
        importer.ApplyMatrix(instance, &m);
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c << " " << c.d);
        // The factors and skews are terms divided by a scale, so the rows with zero terms are the
        // ones where a careless division would give NaN or infinity.
        for (double v : {instance.m_scaleX, instance.m_scaleY, instance.m_a, instance.m_b, instance.m_c, instance.m_d})
            EXPECT_TRUE(std::isfinite(v));
        EXPECT_DOUBLE_EQ(instance.m_scaleX, c.sx);
        EXPECT_DOUBLE_EQ(instance.m_scaleY, c.sy);
        EXPECT_DOUBLE_EQ(instance.m_a, c.fx);
        EXPECT_DOUBLE_EQ(instance.m_d, c.fy);
        EXPECT_DOUBLE_EQ(instance.m_b, c.kx);
        EXPECT_DOUBLE_EQ(instance.m_c, c.ky);
        // The builder reads back the SWF terms.
        double a, d, b, cc, tx, ty;
        // The outputs come in the order a, d, b, c, not in the order of the table. Reading them
        // back shows that splitting the matrix into scales, factors and skews has lost nothing.
        instance.GetMatrixParts(instance.m_originX, instance.m_originY, a, d, b, cc, tx, ty);
        EXPECT_NEAR(a, c.a, 1e-6);
        EXPECT_NEAR(b, c.b, 1e-6);
        EXPECT_NEAR(cc, c.c, 1e-6);
        EXPECT_NEAR(d, c.d, 1e-6);
        // Main timeline: SWF (0, 0) lies at the stage's top left corner.
        EXPECT_DOUBLE_EQ(instance.m_positionX, 2000.0 - 200 + 10);
        // The middle of the stage lies at (2000, 2000) in the editor. Its top left corner is then
        // (1800, 1850), and the translation moves the object to (1810, 1845).
        EXPECT_DOUBLE_EQ(instance.m_positionY, 2000.0 - 150 - 5);
        EXPECT_DOUBLE_EQ(tx, 10.0);
    }

    CInstance instance;
    ColorTransformRecord t;
    // A multiplier this close to 1 becomes 100 percent. The switch is expected to stay off, since
    // a transform that changes nothing after the conversion is not a colour effect.
    t.redMultiplier = t.greenMultiplier = t.blueMultiplier = t.alphaMultiplier = 1.005f;
    CSwfImporter::ApplyColorTransform(instance, t);
    EXPECT_EQ(instance.m_colour->m_redMultiply, 100);
    EXPECT_EQ(instance.m_colourOn, 0);
    t.alphaMultiplier = 0.5f;
    t.redAdd = -30.7f;
    CSwfImporter::ApplyColorTransform(instance, t);
    EXPECT_EQ(instance.m_colour->m_alphaMultiply, 50);
    // The fraction is cut off towards zero: -30.7 becomes -30, where rounding would give -31.
    EXPECT_EQ(instance.m_colour->m_redAdd, -30);
    EXPECT_EQ(instance.m_colourOn, 1);
}

// Layer records become layers from the top down, masks grouped over their masked layers.
TEST(SwfImport, LayersAndMaskGroups) {
    using LR = LayerRecord;
    // Mask and masked layers both carry the group flag; the mask is the one that has kMask as
    // well.
    const int32_t normal = LR::kNormal, mask = LR::kNormal | LR::kMaskGroup | LR::kMask,
                  masked = LR::kNormal | LR::kMaskGroup;
    // The flags run from the bottom up, the expected lists from the top down. An id is the place
    // of the record from the bottom. In the first case record 2 is a mask and record 3 its masked
    // layer, so the result is 4, 2, 3, 1: the mask has moved above the layer it covers, and that
    // layer names it with mask id 2.
    struct Case {
        std::vector<int32_t> flags; // bottom first
        std::vector<std::string> names;
        std::vector<int32_t> ids;
        std::vector<int32_t> maskIds;
    } cases[] = {
        {{normal, mask, masked, normal},
         {"Layer 4", "Mask Layer 2", "Masked Layer 3-2", "Layer 1"},
         {4, 2, 3, 1},
         {0, 0, 2, 0}},
        {{normal, mask, masked, masked},
         {"Mask Layer 2", "Masked Layer 4-2", "Masked Layer 3-2", "Layer 1"},
         {2, 4, 3, 1},
         {0, 2, 2, 0}},
        // The top layer is named "Layer N" whatever its kind, a mask too.
        {{normal, mask}, {"Layer 2", "Layer 1"}, {2, 1}, {0, 0}},
    };
    for (const Case& c : cases) {
        auto movie = NewMovie();
        CSwfImporter importer(*movie, nullptr, "");
        auto parsed = HandMovie();
        for (int32_t f : c.flags)
            parsed->m_scenes.front()->m_layers.push_back(Layer(f));
        importer.SetSwfMovie(std::move(parsed));
        ASSERT_NE(importer.Build(), nullptr);
        const CTimeline& scene = *movie->m_scenes.front();
        ASSERT_EQ(scene.m_layers.size(), c.names.size());
        for (size_t k = 0; k < c.names.size(); ++k) {
            const CLayer& layer = *scene.m_layers[k];
            EXPECT_EQ(layer.m_name, c.names[k]);
            EXPECT_EQ(layer.m_id, c.ids[k]);
            // Positions count from 1 at the top and are independent of the ids, which keep the
            // order of the records.
            EXPECT_EQ(layer.m_position, static_cast<int32_t>(k + 1));
            EXPECT_EQ(layer.m_maskId, c.maskIds[k]);
            // The kind is taken from the built layer, not from the flags of the case, so this
            // check ties the lock to whichever kind the import chose.
            const bool locked = layer.m_kind == LayerKind::Mask || layer.m_kind == LayerKind::Masked;
            EXPECT_EQ((layer.m_flags & CLayer::kEditable) == 0, locked) << layer.m_name;
        }
        // A layer the user adds later takes this number, so it has to lie beyond the ids already
        // given.
        EXPECT_EQ(scene.m_nextLayerId, static_cast<int32_t>(c.flags.size()) + 1);
    }
}

// Frames: keyframes at their numbers, the layer lengthened, an empty last keyframe kept while the
// timeline needs it for its length, placed objects resolved or dropped.
TEST(SwfImport, FramesAndInstances) {
    std::vector<std::unique_ptr<CSymbol>> symbols;
    symbols.push_back(std::make_unique<CMovieClip>()); // 1
    symbols.push_back(nullptr);                        // 2: a gap
    auto parsed = HandMovie(std::move(symbols));
    auto layer = std::make_unique<LayerRecord>();
    // The last frame record starts at frame 5 but the layer lasts to 9, so its length has to come
    // from this count and not from the records.
    layer->frameCount = 9;
    layer->frames.push_back(ClipFrame(1, 1, "start"));
    layer->frames.push_back(ClipFrame(3, 2));  // a gap in the symbol list: dropped
    layer->frames.push_back(ClipFrame(4, 99)); // beyond the list: dropped
    // Gives the tween to the keyframe whose object is dropped, so the import also meets a tween
    // that has nothing to move.
    layer->frames.back()->tweenKind = FrameRecord::kMotionTween;
    layer->frames.push_back(ClipFrame(5, 0)); // the object leaves
    parsed->m_scenes.front()->m_layers.push_back(std::move(layer));

    auto movie = NewMovie();
    ASSERT_TRUE(ImportInto(*movie, std::move(parsed)));
    const CLayer& result = *movie->m_scenes.front()->m_layers.front();
    // The only layer: without its last frame the movie would end a frame early.
    EXPECT_EQ(result.GetFrameCount(), 9);
    const CFrame* first = result.GetFrame(1);
    ASSERT_TRUE(first && first->IsKeyframe());
    EXPECT_EQ(first->m_label, "start");
    ASSERT_EQ(first->CountInstances(), 1);
    const CInstance& clip = *first->FirstInstance();
    EXPECT_EQ(clip.FirstKind(), 4);
    EXPECT_EQ(clip.FirstElementId(), 1);
    EXPECT_EQ(clip.InstanceName(), "clip");
    EXPECT_EQ(*clip.m_instanceScript, "onClipEvent (load) {\n}\n");
    EXPECT_EQ(result.GetFrame(2)->CountInstances(), 1); // the span shows the keyframe's object
    // Dropping an object does not drop its keyframe. If it did, the clip of frame 1 would go on
    // showing in frames 3 and 4.
    EXPECT_TRUE(result.GetFrame(3)->IsKeyframe());
    EXPECT_EQ(result.GetFrame(3)->CountInstances(), 0);
    EXPECT_EQ(result.GetFrame(4)->CountInstances(), 0);
    EXPECT_TRUE(result.GetFrame(5)->IsKeyframe());
    EXPECT_EQ(result.GetFrame(5)->CountInstances(), 0);
}

// Keyframes after gaps: every frame and every object in it carries its place in the layer, and each span
// shows its keyframe's object.
TEST(SwfImport, FramesAfterGapsAreNumberedByPlaceAndShowTheirKeyframesObject) {
    std::vector<std::unique_ptr<CSymbol>> symbols;
    symbols.push_back(std::make_unique<CMovieClip>());
    auto parsed = HandMovie(std::move(symbols));
    auto layer = std::make_unique<LayerRecord>();
    layer->frameCount = 8;
    // Three keyframes in eight frames give the spans 1 to 3, 4 to 5 and 6 to 8.
    for (const int32_t n : {1, 4, 6})
        layer->frames.push_back(ClipFrame(n, 1));
    parsed->m_scenes.front()->m_layers.push_back(std::move(layer));

    auto movie = NewMovie();
    ASSERT_TRUE(ImportInto(*movie, std::move(parsed)));
    const CLayer& result = *movie->m_scenes.front()->m_layers.front();
    ASSERT_EQ(result.GetFrameCount(), 8);
    for (int n = 1; n <= 8; ++n) {
        const CFrame& frame = *result.GetFrame(n);
        EXPECT_EQ(frame.m_frameNumber, n);
        EXPECT_EQ(frame.IsKeyframe(), n == 1 || n == 4 || n == 6) << n;
        ASSERT_EQ(frame.CountInstances(), 1) << n;
        // The object carries the number of the frame it stands in, not that of its keyframe: in
        // frame 5 it says 5, though it comes from frame 4.
        EXPECT_EQ(frame.FirstInstance()->m_frameNumber, n);
        const int key = n < 4 ? 1 : n < 6 ? 4 : 6;
        const CInstance& shown = *result.GetFrame(key)->FirstInstance();
        // Each frame of a span has an instance of its own that refers to the keyframe's instance
        // by id. The keyframe's instance is the source itself, so it is left out.
        if (n != key) {
            EXPECT_EQ(frame.FirstInstance()->m_sourceInstanceId, shown.m_instanceId) << n;
        }
    }
}

// What the import does not read again of the parsed movie goes before the build: the tags of its frames and
// the shapes' definitions, and the file's bytes once no tag that may point into them is left. A placement
// still finds its shape.
TEST(SwfImport, TheParsedTagsGoOnceTheirContentIsRead) {
    // Runs with and without a clip, because a clip among the symbols decides whether the bytes of
    // the file may be freed.
    for (const bool withClip : {false, true}) {
        SCOPED_TRACE(withClip ? "a clip beside the shape" : "a shape alone");
        std::vector<std::unique_ptr<CSymbol>> symbols;
        // An empty tag is enough as a definition, since the test asks only whether it is gone
        // after the build.
        symbols.push_back(std::make_unique<CShape>(std::make_unique<TagBase>())); // 1
        if (withClip) {
            auto clip = std::make_unique<CMovieClip>(); // 2
            clip->m_frameTagContexts.push_back(std::make_unique<CFrameTagContext>());
            symbols.push_back(std::move(clip));
        }
        auto parsed = HandMovie(std::move(symbols));
        // The contents of the buffer are never looked at; it is there so that the test can see
        // whether the import lets go of it.
        parsed->m_fileBytes = AllocStreamBuffer(16);
        parsed->m_fileLength = 16;
        CMovieClip& scene = *parsed->m_scenes.front();
        scene.m_frameTagContexts.push_back(std::make_unique<CFrameTagContext>());
        auto layer = Layer(LayerRecord::kNormal);
        auto placement = std::make_unique<PlaceRecord>();
        placement->symbolIndex = 1;
        placement->instanceName = "named";
        // What the reader leaves for a named placement and a label: pointers into the frame records.
        auto named = std::make_unique<CElementContext>();
        // Taken before the placement is moved into its frame, after which get() would give null.
        // Moving a unique_ptr leaves the record where it is, so this pointer stays good until the
        // import frees the records.
        named->m_placeRecord = placement.get();
        parsed->m_elementContexts.push_back(std::move(named));
        auto labelled = std::make_unique<CFrameContext>();
        labelled->m_frameRecord = layer->frames.front().get();
        parsed->m_frameContexts.push_back(std::move(labelled));
        layer->frames.front()->placements.push_back(std::move(placement));
        scene.m_layers.push_back(std::move(layer));
        // The reference stays valid after the move below, because only the owner of the movie
        // changes. It may be used as long as the importer lives.
        const CMovie& read = *parsed;

        auto movie = NewMovie();
        CSwfImporter importer(*movie, nullptr, "");
        importer.SetSwfMovie(std::move(parsed));
        ASSERT_NE(importer.Build(), nullptr);
        const CFrame* frame = movie->m_scenes.front()->m_layers.front()->GetFrame(1);
        ASSERT_EQ(frame->CountInstances(), 1);
        EXPECT_EQ(frame->FirstInstance()->FirstElementId(), 1);
        // The symbol itself has to stay in the list, for its id and its kind are still looked up
        // when it is placed; only the definition behind it is gone.
        const CSymbol& shape = *read.m_property->m_symbols.front();
        EXPECT_EQ(shape.GetKind(), kShape);
        EXPECT_EQ(shape.GetDefinition(), nullptr);
        EXPECT_TRUE(read.m_scenes.front()->m_frameTagContexts.empty());
        EXPECT_TRUE(read.m_elementContexts.empty());
        EXPECT_TRUE(read.m_frameContexts.empty());
        if (withClip) {
            EXPECT_TRUE(static_cast<const CMovieClip&>(*read.m_property->m_symbols[1]).m_frameTagContexts.empty());
        }
        // With the shape alone nothing is left that could point into the bytes, so they go. With a
        // clip they are kept, even though the tags of its frames are gone.
        EXPECT_EQ(read.m_fileBytes != nullptr, withClip);
    }
}

// Builds a button from three records and a sound. A button becomes a timeline of four frames for
// up, over, down and hit, with the layers taken from the depths of the records.
TEST(SwfImport, ButtonStatesLayersAndSounds) {
    std::vector<std::unique_ptr<CSymbol>> symbols;
    symbols.push_back(std::make_unique<CMovieClip>()); // 1
    auto button = std::make_unique<CBtn>();            // 2
    auto record = [](uint8_t states, uint16_t depth) {
        ButtonRecord r;
        r.stateFlags = states;
        r.characterId = 1;
        r.depth = depth;
        r.matrix.translateX = 40;
        return r;
    };
    // The two records at depth 5 share a layer and fill its frames 3 and 1, while frame 2 stays
    // empty. The one at depth 2 appears in frames 1 and 4.
    button->m_records = {record(ButtonRecord::kUp | ButtonRecord::kHitTest, 2), record(ButtonRecord::kDown, 5),
                         record(ButtonRecord::kUp, 5)};
    button->m_actionScript = "on (release) {\n}\n";
    // The sound belongs to the change from over to down, so it is expected in frame 3 of the sound
    // layer, the down state.
    button->m_sounds[CBtn::kOverUpToOverDown].soundIndex = 1;
    symbols.push_back(std::move(button));
    auto movie = NewMovie();
    CSwfImporter importer(*movie, nullptr, "");
    importer.SetSwfMovie(HandMovie(std::move(symbols)));
    ASSERT_NE(importer.Build(), nullptr);
    const CTimeline* timeline = movie->FindTimelineOfKind(TimelineKind::Button, 2);
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->m_timelineScript, "on (release) {\n}\n");
    ASSERT_EQ(timeline->m_layers.size(), 4u);
    std::vector<std::string> names;
    for (const auto& layer : timeline->m_layers) {
        names.push_back(layer->m_name);
        EXPECT_EQ(layer->GetFrameCount(), 4);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Layer 5", "Layer 2", "Layer 1", "Sound Layer"}));
    const CLayer& top = *timeline->m_layers[0];
    EXPECT_EQ(top.GetFrame(1)->CountInstances(), 1);
    EXPECT_EQ(top.GetFrame(2)->CountInstances(), 0);
    EXPECT_EQ(top.GetFrame(3)->CountInstances(), 1);
    const CInstance& placed = *timeline->m_layers[1]->GetFrame(4)->FirstInstance();
    // The 40 twips are 2 pixels, added to the origin at 2000. On the main timeline half the stage
    // width would be subtracted first, which would give 1802.
    EXPECT_DOUBLE_EQ(placed.m_positionX, 2002.0); // inside a symbol: around the symbol's origin
    EXPECT_FALSE(placed.m_instanceScript.IsMade()); // no script: no record of one
    const CLayer& sound = *timeline->m_layers[3];
    EXPECT_EQ(sound.GetFrame(3)->m_sound.m_soundId, 1);
    EXPECT_FALSE(sound.GetFrame(1)->HasSound());
}

// Class clips become class files under the chosen folder; names that would leave it are refused.
TEST(SwfImport, ClassFilesAndRegistrations) {
    TempFolderForTest folder;
    // A clip that carries a class: its export name has the package prefix before the class name,
    // and its init script is the text of the class.
    auto classClip = [](const std::string& name, const std::string& text) {
        auto clip = std::make_unique<CMovieClip>();
        clip->m_exportName = "1__Packages." + name;
        clip->m_initActionScript = text;
        return clip;
    };
    std::vector<std::unique_ptr<CSymbol>> symbols;
    symbols.push_back(classClip("com.site.Menu", "class com.site.Menu {\n}\n"));
    // This name and the three after it would give a path that is not plainly below the class
    // folder: one goes up, one goes further up, one is absolute and one has an empty part. Each is
    // expected to cost one message.
    symbols.push_back(classClip("..", "escape"));
    symbols.push_back(classClip("../../evil", "escape"));
    symbols.push_back(classClip("/tmp/evil", "escape"));
    symbols.push_back(classClip("a..b", "escape"));
    symbols.push_back(classClip("Reg", "Object . registerClass (\"x\", Reg);")); // not a class clip
    auto bound = std::make_unique<CMovieClip>();                                  // 7
    bound->m_exportName = "0btnA";
    // Registers two classes, but only the first names the clip's own identifier, "btnA". That
    // statement turns into the linkage and leaves the script; the other stays in it, together with
    // the line break between them.
    bound->m_initActionScript = "Object.registerClass(\"btnA\", ui.Button)  ;\nObject.registerClass(\"other\", X);\n";
    bound->m_layers.push_back(Layer(LayerRecord::kNormal));
    symbols.push_back(std::move(bound));

    auto movie = NewMovie();
    CSwfImporter importer(*movie, nullptr, "");
    importer.SetSwfMovie(HandMovie(std::move(symbols)));
    ASSERT_NE(importer.Build(), nullptr);
    EXPECT_TRUE(importer.HasClassClips());
    // Clip 1 holds nothing but a class, so it gets no timeline. Clip 6 has the same prefix but
    // does not declare a class, so it is kept as an ordinary clip.
    EXPECT_EQ(movie->FindTimelineOfKind(TimelineKind::MovieClip, 1), nullptr);
    EXPECT_NE(movie->FindTimelineOfKind(TimelineKind::MovieClip, 6), nullptr);
    const CTimeline* timeline = movie->FindTimelineOfKind(TimelineKind::MovieClip, 7);
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->m_timelineScript, "\nObject.registerClass(\"other\", X);\n");
    const CInstance* item = movie->FindLibraryItem(7);
    ASSERT_NE(item, nullptr);
    // The first character of the export name "0btnA" is not part of the identifier.
    EXPECT_EQ(item->m_linkage->m_identifier, "btnA");
    EXPECT_EQ(item->m_linkage->m_className, "ui.Button");

    const fs::path classes = folder.Path() / "classes";
    fs::create_directories(classes);
    // The folder has to be set before the class files are saved, as the paths are built from it
    // and checked against it.
    importer.SetClassFolder(classes.string());
    quarnel::RecordingMessageSink messages;
    // A refused name is reported and skipped without failing the save. A file the disk refuses
    // does fail the import, as the next test shows.
    EXPECT_EQ(importer.SaveClassFiles(), 1);
    EXPECT_EQ(ReadBytes(classes / "com" / "site" / "Menu.as"), "class com.site.Menu {\n}\n");
    EXPECT_EQ(messages.Texts().size(), 4u);
    for (const auto& text : messages.Texts())
        EXPECT_NE(text.find("outside the selected folder"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(folder.Path() / "evil.as"));
    size_t files = 0;
    // Counts from the folder above the class folder, so a file written beside it would be found as
    // well. Only Menu.as may be there.
    for (const auto& e : fs::recursive_directory_iterator(folder.Path()))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1u);
}

// Class files the disk refuses fail the import, each named with its class and the path refused; the
// import of a movie whose classes are written succeeds.
TEST(SwfImport, ClassFilesThatCannotBeWrittenFailTheImport) {
    TempFolderForTest folder;
    const fs::path swf = CorpusFolder() / "movieclip_init_object" / "test.swf";
    // A plain file with the name of a folder in the path: no directory can be made below it, so
    // each attempt to write a class there fails.
    std::ofstream(folder.Path() / "plain") << "a file where the class folder would go";
    const std::string blocked = (folder.Path() / "plain" / "classes").string();
    quarnel::RecordingMessageSink messages; // also answers the reader's question about what it cannot keep
    // The sink also holds what the reader asks, so only the texts that begin with the words of the
    // class file message are picked out.
    const auto classFileTexts = [&] {
        std::vector<std::string> texts;
        for (const auto& text : messages.Texts())
            if (text.rfind("The class '", 0) == 0)
                texts.push_back(text);
        return texts;
    };
    auto movie = NewMovie();
    EXPECT_EQ(ImportSwfToDocument(*movie, swf.string(), [&](const std::string&) { return blocked; }, RunHeadless), 0);
    ASSERT_FALSE(classFileTexts().empty());
    for (const auto& text : classFileTexts()) {
        EXPECT_NE(text.find("' was not saved.\n"), std::string::npos) << text;
        // The path in the message must begin with the chosen folder, which tells the user where
        // the writing failed.
        EXPECT_NE(text.find("'" + blocked), std::string::npos) << text;
    }
    // This folder does not exist yet; the import has to make it along with the files.
    const std::string open = (folder.Path() / "classes").string();
    // The sink collects over both imports, so the failures of the first have to go before the
    // second is judged.
    messages.Clear();
    auto again = NewMovie();
    EXPECT_EQ(ImportSwfToDocument(*again, swf.string(), [&](const std::string&) { return open; }, RunHeadless), 1);
    EXPECT_TRUE(classFileTexts().empty());
}

// The folder prompt: its answer decides whether a movie with classes is kept.
TEST(SwfImport, FolderPromptAndItsOk) {
    TempFolderForTest folder;
    quarnel::RecordingMessageSink messages;
    // The typed name is stripped of the spaces around it, taken relative to the given folder, and
    // the folder is made at once. A name of spaces alone gives no folder and a message instead.
    auto typed = AcceptSelectedFolder("  scripts ", folder.Path().string());
    ASSERT_TRUE(typed);
    EXPECT_EQ(*typed, (folder.Path() / "scripts").string());
    EXPECT_TRUE(fs::is_directory(*typed));
    EXPECT_FALSE(AcceptSelectedFolder("   ", folder.Path().string()));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{std::string(SelectFolderStrings::kSelectFolder)});

    // A corpus movie with classes: cancelling the prompt discards the import, a folder keeps it.
    fs::path withClasses;
    for (const auto& entry : fs::directory_iterator(CorpusFolder())) {
        auto movie = NewMovie();
        CSwfImporter importer(*movie, nullptr, (entry.path() / "test.swf").string());
        // The order of the conditions matters: the file has to exist before it is parsed, and be
        // parsed before its classes can be asked for.
        if (fs::exists(entry.path() / "test.swf") && importer.Parse() == 1 && importer.HasClassClips()) {
            withClasses = entry.path() / "test.swf";
            break;
        }
    }
    if (withClasses.empty())
        GTEST_SKIP() << "no corpus movie carries classes";
    {
        // Lives in a block of its own, so the previous prompt is back in place before the next one
        // is installed.
        FixedPrompt prompt(std::nullopt);
        auto movie = NewMovie();
        EXPECT_EQ(ImportSwfToDocument(*movie, withClasses.string(), RunHeadless), 0);
        // The folder suggested to the user is the one the movie lies in.
        EXPECT_EQ(prompt.m_base, withClasses.parent_path().string());
    }
    {
        FixedPrompt prompt((folder.Path() / "scripts").string());
        auto movie = NewMovie();
        EXPECT_EQ(ImportSwfToDocument(*movie, withClasses.string(), RunHeadless), 1);
        size_t files = 0;
        for (const auto& e : fs::recursive_directory_iterator(folder.Path() / "scripts"))
            files += e.path().extension() == ".as";
        EXPECT_GT(files, 0u);
    }
}

// A projector carries its movie before an eight-byte trailer; closing the progress dialog stops the
// import.
TEST(SwfImport, ProjectorFilesAndCancel) {
    TempFolderForTest folder;
    const std::string swf = ReadBytes(CorpusFolder() / "action_to_integer" / "test.swf");
    std::string projector = std::string(300, '\x7f') + swf;
    // The trailer is a marker word followed by the length of the movie. The movie is found by
    // counting back from the end: the file size less 8 less that length gives 300, just past the
    // bytes put in front.
    const uint32_t trailer[2] = {0xFA123456u, static_cast<uint32_t>(swf.size())};
    projector.append(reinterpret_cast<const char*>(trailer), sizeof trailer);
    const fs::path path = folder.Path() / "movie.exe";
    WriteBytes(path, projector);
    {
        // The bar only moves forward and ends full.
        class RecordingProgress : public CHeadlessProgress {
        public:
            std::vector<int> positions;
            void OnProgress(CProgressJob&, int position) override { positions.push_back(position); }
        };
        // Made outside the lambda, so the recorded positions are still there once the import has
        // returned.
        RecordingProgress progress;
        auto recording = [&](int, CProgressJob& job, quarnel::JobThread::Work work) {
            quarnel::JobThread thread(job, std::move(work));
            const bool ok = progress.Run(job);
            thread.Join();
            return ok;
        };
        auto movie = NewMovie();
        EXPECT_EQ(ImportSwfToDocument(*movie, path.string(), recording), 1);
        EXPECT_FALSE(movie->m_scenes.front()->m_layers.front()->m_frames.empty());
        ASSERT_FALSE(progress.positions.empty());
        // Equal neighbours count as sorted, so the bar may stand still between two reports but may
        // not go back.
        EXPECT_TRUE(std::is_sorted(progress.positions.begin(), progress.positions.end()));
        EXPECT_EQ(progress.positions.back(), 2000);
    }

    class CancellingProgress : public CHeadlessProgress {
        // Asks for the end at each report, the first one included. This is only a request: the
        // work has to notice it and stop, and the Join below waits for that.
        void OnProgress(CProgressJob& job, int) override { job.RequestCancel(); }
    };
    auto cancelling = [](int, CProgressJob& job, quarnel::JobThread::Work work) {
        quarnel::JobThread thread(job, std::move(work));
        CancellingProgress progress;
        const bool ok = progress.Run(job);
        thread.Join();
        return ok;
    };
    quarnel::RecordingMessageSink messages;
    auto movie = NewMovie();
    EXPECT_EQ(ImportSwfToDocument(*movie, (CorpusFolder() / "arguments" / "test.swf").string(), cancelling), 0);
    // The user closed the dialog and knows why there is no movie, so a cancelled import ends
    // without a message.
    EXPECT_TRUE(messages.Texts().empty());
}

// A sound symbol's object passes to its element; frames that start it get its settings.
TEST(SwfImport, SoundsPassToTheirElements) {
    auto sound = std::make_unique<CSoundImpl>();
    sound->m_sampleCount = 44100;
    sound->m_rate = 22050;
    sound->m_data = {1, 2, 3};
    // Kept so that the test can tell whether the very same object arrives in the element, since
    // the owning pointer is moved away next.
    CSoundImpl* object = sound.get();
    std::vector<std::unique_ptr<CSymbol>> symbols;
    symbols.push_back(std::move(sound));
    auto parsed = HandMovie(std::move(symbols));
    // One keyframe lasting three frames: the sound is set on the first, and the length must still
    // be 3 after the import.
    auto layer = Layer(LayerRecord::kNormal, 3);
    layer->frames.front()->sound = std::make_unique<SoundInfo>();
    layer->frames.front()->sound->soundIndex = 1;
    layer->frames.front()->sound->loopCount = 3;
    parsed->m_scenes.front()->m_layers.push_back(std::move(layer));

    auto movie = NewMovie();
    CSwfImporter importer(*movie, nullptr, "");
    importer.SetSwfMovie(std::move(parsed));
    ASSERT_NE(importer.Build(), nullptr);
    const CSoundElement* element = movie->FindSound(1);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_name, "Sound 1");
    // Compares addresses, not contents: the samples are handed over rather than copied.
    EXPECT_EQ(element->GetSound(), object);
    EXPECT_EQ(importer.SymbolAt(1), nullptr); // the parsed movie no longer owns it
    const CFrame* frame = movie->m_scenes.front()->m_layers.front()->GetFrame(1);
    ASSERT_NE(frame, nullptr);
    // The frame refers to the sound by the id of its symbol, the same one under which FindSound
    // gives the element.
    EXPECT_EQ(frame->m_sound.m_soundId, 1);
    EXPECT_EQ(frame->m_sound.m_loopCount, 3);
    EXPECT_EQ(movie->m_scenes.front()->m_layers.front()->GetFrameCount(), 3);
}
