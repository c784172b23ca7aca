// Movies imported and built again play as the originals did in the real player: the corpus movies print
// their output.txt as far as they did, and a movie our builder made shows the same picture.
#include "editor/document/import/swf_importer.h"
#include "editor/document/import/swf_rebuild.h"

#include "editor/document/builder/movie_builder.h"
#include "editor/document/builder/tests/fixture_projects.h"
#include "model/movie_model.h"
#include "platform/message_sink.h"
#include "platform/tests/temp_folder.h"
#include "tests/player/corpus_movies.h"
#include "tests/player/player_harness.h"
#include "tests/player/tests/swf_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

namespace fs = std::filesystem;
namespace corpus = quarnel::player::corpus;
using build_fixtures::FixtureMovie;
using build_fixtures::Rgb;
using quarnel::player::PlayRequest;
using quarnel::player::PlayResult;

namespace {

struct MovieFacts {
    int version = 0;
    bool framesOnly = false; // every action is a frame script: no clip, button or init actions, no classes
};

MovieFacts ReadFacts(const fs::path& swf) {
    MovieFacts facts;
    CMovieModel movie;
    movie.CreateScene("");
    CSwfImporter importer(movie, nullptr, swf.string());
    if (importer.Parse() != 1)
        return facts;
    facts.version = importer.GetSwfMovie()->m_property->m_version;
    const bool classes = importer.HasClassClips();
    if (!importer.Build())
        return facts;
    bool other = classes;
    for (const auto* list : movie.AllTimelineLists())
        for (const auto& timeline : *list) {
            other = other || !timeline->m_timelineScript.empty();
            for (const auto& layer : timeline->m_layers)
                for (const auto& frame : layer->m_frames)
                    for (const auto& instance : frame->m_instances)
                        other = other || !instance->m_instanceScript->empty();
        }
    facts.framesOnly = !other;
    return facts;
}

// The fewest corpus movies whose actions are all frame scripts that must print their output.txt after the
// rebuild (50 of 61 when written: the others need SWF 8 features or SWF 4 semantics the version cap takes
// away, the morph shapes and videos the import drops, or scripts the decompiler does not give back intact).
constexpr int kAtLeastRebuilt = 50;

// The corpus movies of every kind that print their output.txt after the rebuild today; any of them that
// stops doing so is a regression.
const std::set<std::string> kRebuiltAsBefore = {
    "action_to_integer",
    "arguments",
    "array_prototyping",
    "array_trivial",
    "as2_super_via_manual_prototype",
    "as_set_prop_flags_version_swf6",
    "asnew",
    "attach_movie_stop",
    "bitmap_data_perlinnoise",
    "button_children",
    "conflicting_instance_names",
    "define_function_case_sensitive",
    "edittext_autosize",
    "edittext_focus_selection",
    "edittext_password",
    "edittext_scroll",
    "edittext_width_height",
    "execution_order3",
    "goto_frame",
    "goto_rewind3",
    "init_object_invalid",
    "is_prototype_of",
    "issue_2166",
    "issue_768",
    "lessthan2_swf7",
    "loadvars_tostring",
    "logical_ops_swf8",
    "looping_real_2_declared_1",
    "math_swf8",
    "movieclip_focusenabled",
    "movieclip_init_object",
    "nan_scale",
    "netconnection_close",
    "new_object_enumerate",
    "object_resolve",
    "recursive_prototypes",
    "rewind_depth",
    "selection",
    "set_target_2_swf7",
    "slash_syntax",
    "sound_setters",
    "stage_object_properties_get_var",
    "string_methods",
    "string_paths_hidden",
    "string_paths_variable_scopes",
    "swf7_global_funcs",
    "tell_target",
    "text_format_get_text_extent_undefined_width",
    "textfield_maxchars",
    "textfield_variable",
    "this_scoping",
    "uncaught_exception",
    "virtual_property_recursion_scope",
    "watch_proto_recursion",
    "watch_virtual_property_proto",
    "xml_attributes_read",
    "xml_idmap",
    "xml_inspect_xmldecl",
    "xml_unescaping",
};

} // namespace

TEST(SwfRebuildInThePlayer, CorpusMoviesPrintTheirOutput) {
    quarnel::RecordingMessageSink messages; // the reader's question about content it cannot keep
    TempFolderForTest folder;
    struct Entry {
        std::string name;
        MovieFacts facts;
        fs::path rebuilt;
        std::string problem;
    };
    std::vector<Entry> entries;
    for (const std::string& name : corpus::Listed("reproduced.txt")) {
        const fs::path swf = corpus::Folder() / name / "test.swf";
        Entry entry{name, ReadFacts(swf), folder.Path() / (name + ".swf"), {}};
        if (RebuildSwfFile(swf.string(), entry.rebuilt.string(), entry.problem) != 1)
            entry.rebuilt.clear();
        entries.push_back(entry);
    }
    std::vector<PlayRequest> requests;
    for (const Entry& entry : entries) {
        if (entry.rebuilt.empty())
            continue;
        PlayRequest request;
        request.swf = entry.rebuilt;
        request.frames = std::max(corpus::FrameCount(entry.name), 1);
        request.screenshot = false;
        requests.push_back(request);
    }
    const std::vector<PlayResult> results = quarnel::player::PlayAll(requests, 6);

    std::map<int, std::pair<int, int>> byVersion; // version: same, tried
    int same = 0, framesOnly = 0, sameFramesOnly = 0;
    size_t next = 0;
    for (const Entry& entry : entries) {
        auto& [versionSame, versionTried] = byVersion[entry.facts.version];
        ++versionTried;
        framesOnly += entry.facts.framesOnly;
        if (entry.rebuilt.empty()) {
            std::printf("not rebuilt  %s (SWF %d): %s\n", entry.name.c_str(), entry.facts.version, entry.problem.c_str());
            EXPECT_FALSE(kRebuiltAsBefore.count(entry.name)) << entry.name << ": " << entry.problem;
            continue;
        }
        const PlayResult& result = results.at(next++);
        const bool ok = result.Played() && result.traces == corpus::ExpectedLines(entry.name);
        same += ok;
        versionSame += ok;
        sameFramesOnly += ok && entry.facts.framesOnly;
        if (kRebuiltAsBefore.count(entry.name))
            EXPECT_TRUE(ok) << entry.name << " no longer prints its output.txt after the rebuild";
        else if (ok)
            std::printf("prints its output but is not listed: %s\n", entry.name.c_str());
        if (!ok) {
            // The first line that differs, to tell why.
            const std::vector<std::string> expected = corpus::ExpectedLines(entry.name);
            size_t k = 0;
            while (k < expected.size() && k < result.traces.size() && expected[k] == result.traces[k])
                ++k;
            const std::string want = k < expected.size() ? expected[k] : "(end)";
            const std::string got = k < result.traces.size() ? result.traces[k] : "(end)";
            std::printf("different    %s (SWF %d)%s: line %zu '%s', expected '%s'\n", entry.name.c_str(),
                        entry.facts.version, result.Played() ? "" : (": " + result.error).c_str(), k + 1,
                        got.substr(0, 60).c_str(), want.substr(0, 60).c_str());
        }
    }
    int low = 0, lowTried = 0;
    for (const auto& [version, counts] : byVersion) {
        std::printf("SWF %2d: %d of %d rebuilt movies print output.txt\n", version, counts.first, counts.second);
        if (version <= 7) {
            low += counts.first;
            lowTried += counts.second;
        }
    }
    std::printf("%d of %zu movies print output.txt after the rebuild (SWF 7 and below %d of %d; frame scripts only "
                "%d of %d)\n",
                same, entries.size(), low, lowTried, sameFramesOnly, framesOnly);
    EXPECT_GE(sameFramesOnly, kAtLeastRebuilt);
}

// A movie our builder made (shapes, gradient, tween, mask, picture, sound, button, text), imported and
// built again, shows the same picture at chosen frames: at most one pixel in a hundred differs by more
// than 24 in a channel.
TEST(SwfRebuildInThePlayer, BuiltMovieImportedAndBuiltAgainLooksTheSame) {
    TempFolderForTest folder;
    const fs::path original = folder.Path() / "original.swf";
    {
        FixtureMovie f(100, 100);
        CTimeline* scene = f.Scene();
        CLayer* shapes = FixtureMovie::Layer(scene);
        FixtureMovie::Extend(shapes, 10);
        f.Place(scene, shapes->GetFrame(1), ElementKind::Shape, f.RectShape(20, 20, f.SolidFill(Rgb(255, 0, 0))), 15, 15);
        const int32_t gradient = f.GradientFill(FillType::LinearGradient, Rgb(0, 0, 0), Rgb(255, 255, 255));
        f.Place(scene, shapes->GetFrame(1), ElementKind::Shape, f.RectShape(30, 20, gradient), 80, 15);
        const int32_t picture = f.Picture(20, 10, 0xFFFF0000, 0xFF0000FF);
        f.Movie().FindImage(picture)->m_compression.SetLossless();
        f.Place(scene, shapes->GetFrame(1), ElementKind::Shape, f.PictureShape(picture), 15, 85);
        shapes->GetFrame(1)->m_sound.Set(f.Sound(folder.Path()), CFrameSound::Event, 1, CFrameSound::NoEffect);

        CLayer* tween = f.AddLayer(scene);
        const int32_t box = f.RectShape(10, 10, f.SolidFill(Rgb(0, 128, 0)));
        f.Place(scene, tween->GetFrame(1), ElementKind::Shape, box, 10, 50);
        f.Place(scene, f.Keyframe(tween, 10), ElementKind::Shape, box, 90, 50);
        FixtureMovie::Tween(tween, 1);

        CLayer* masked = f.AddLayer(scene);
        masked->m_kind = LayerKind::Masked;
        f.Place(scene, masked->GetFrame(1), ElementKind::Shape, f.RectShape(40, 20, f.SolidFill(Rgb(0, 0, 255))), 50, 80);
        CLayer* mask = f.AddLayer(scene, LayerKind::Mask);
        f.Place(scene, mask->GetFrame(1), ElementKind::Shape, f.RectShape(20, 10, f.SolidFill(Rgb(0, 255, 0))), 50, 80);
        masked->m_maskId = mask->m_id;
        FixtureMovie::Extend(masked, 10);
        FixtureMovie::Extend(mask, 10);

        // A button showing a square in its up state, and a text.
        CTimeline* button = f.Symbol(TimelineKind::Button, "Button");
        CLayer* states = FixtureMovie::Layer(button);
        f.Place(button, states->GetFrame(1), ElementKind::Shape, f.RectShape(10, 10, f.SolidFill(Rgb(255, 0, 255))), 0, 0);
        f.Keyframe(states, 4);
        CLayer* top = f.AddLayer(scene);
        f.Place(scene, top->GetFrame(1), ElementKind::Button, button->m_id, 50, 30);
        auto text = std::make_unique<CTextElement>();
        text->SetPlainText("Hi", "Arial", 20, 0, 0, 0, 0);
        const int32_t textId = f.Movie().AddLibraryObject(std::move(text));
        f.Place(scene, top->GetFrame(1), ElementKind::Text, textId, 60, 60);
        FixtureMovie::Extend(top, 10);

        CMovieBuilder builder(&f.Movie(), nullptr);
        ASSERT_NE(builder.BuildMovie(), nullptr);
        ASSERT_EQ(builder.WriteSwf(original.string()), 1);
    }
    const fs::path rebuilt = folder.Path() / "rebuilt.swf";
    std::string problem;
    ASSERT_EQ(RebuildSwfFile(original.string(), rebuilt.string(), problem), 1) << problem;

    const int frames[] = {1, 5, 10};
    std::vector<PlayRequest> requests;
    for (const fs::path& swf : {original, rebuilt})
        for (int n : frames) {
            PlayRequest request;
            request.swf = swf;
            request.frames = n;
            requests.push_back(request);
        }
    const std::vector<PlayResult> results = quarnel::player::PlayAll(requests, 4);
    ASSERT_EQ(results.size(), 2 * std::size(frames));
    for (size_t k = 0; k < std::size(frames); ++k) {
        const PlayResult& a = results[k];
        const PlayResult& b = results[k + std::size(frames)];
        ASSERT_TRUE(a.Played() && b.Played()) << a.error << b.error;
        ASSERT_EQ(a.screenshot.width, b.screenshot.width);
        ASSERT_EQ(a.screenshot.height, b.screenshot.height);
        int differing = 0;
        for (size_t p = 0; p < a.screenshot.pixels.size(); ++p) {
            const auto& x = a.screenshot.pixels[p];
            const auto& y = b.screenshot.pixels[p];
            differing += std::abs(x.r - y.r) > 24 || std::abs(x.g - y.g) > 24 || std::abs(x.b - y.b) > 24;
        }
        EXPECT_LE(differing, static_cast<int>(a.screenshot.pixels.size() / 100)) << "frame " << frames[k];
        // Both show the movie at all: the red square in the top left corner.
        for (const PlayResult* r : {&a, &b}) {
            const auto red = r->screenshot.At(15, 15);
            EXPECT_TRUE(red.r > 200 && red.g < 60 && red.b < 60) << "frame " << frames[k];
        }
    }
}

// What the timeline does survives the import and the build, as the player shows it: an object removed in
// the last frame (the movie keeps its three frames, so it loops as before and places the clip again each
// time round), and a clip removed and placed again at one depth (it starts again, running its first frame
// once more, where a move would not). The clip traces "in" from its first frame, the main timeline "main".
TEST(SwfRebuildInThePlayer, RemovalsAndReplacementsPlayAsBefore) {
    using namespace swf_bytes;
    TempFolderForTest folder;
    const Bytes clip = DefineSprite(1, 1, {DoAction(TraceText("in")), ShowFrame()});
    const struct {
        const char* name;
        Bytes movie;
        int frames;
        std::vector<std::string> traces; // the original's, sorted: the player orders a frame's clip and
                                         // timeline actions differently from run to run
    } cases[] = {
        {"last", Movie(6, 100, 100, 12, 3, {clip, PlaceObject2(1, 1, 400, 400), DoAction(TraceText("main")), ShowFrame(),
                                            ShowFrame(), RemoveObject2(1), ShowFrame()}),
         6, {"in", "in", "main", "main"}},
        {"again", Movie(6, 100, 100, 12, 3, {clip, PlaceObject2(1, 1, 400, 400), ShowFrame(), RemoveObject2(1),
                                             PlaceObject2(1, 1, 400, 400), ShowFrame(), DoAction(Stop()), ShowFrame()}),
         3, {"in", "in"}},
    };
    std::vector<PlayRequest> requests;
    for (const auto& c : cases) {
        const fs::path original = swf_bytes::Write(folder.Path() / (std::string(c.name) + ".swf"), c.movie);
        const fs::path rebuilt = folder.Path() / (std::string(c.name) + "-rebuilt.swf");
        std::string problem;
        ASSERT_EQ(RebuildSwfFile(original.string(), rebuilt.string(), problem), 1) << c.name << ": " << problem;
        for (const fs::path& swf : {original, rebuilt}) {
            PlayRequest request;
            request.swf = swf;
            request.frames = c.frames;
            request.screenshot = false;
            requests.push_back(request);
        }
    }
    const std::vector<PlayResult> results = quarnel::player::PlayAll(requests, 4);
    ASSERT_EQ(results.size(), 2 * std::size(cases));
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].name);
        const PlayResult& original = results[2 * k];
        const PlayResult& rebuilt = results[2 * k + 1];
        ASSERT_TRUE(original.Played() && rebuilt.Played()) << original.error << rebuilt.error;
        std::vector<std::string> before = original.traces, after = rebuilt.traces;
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(before, cases[k].traces);
        EXPECT_EQ(after, before);
        EXPECT_EQ(rebuilt.frameCount, original.frameCount);
    }
}
