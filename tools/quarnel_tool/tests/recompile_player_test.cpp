// The round trip through the decompiler and the compiler: reproduced corpus movies, recompiled by quarnel-tool
// recompile, must still print their output.txt in the real player. The movies whose actions all lie in frame
// scripts are one tally, those with init actions (classes among them) or button actions another.
#include "swf/action_block_walker.h"
#include "tests/player/corpus_movies.h"
#include "tests/player/player_harness.h"
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>

namespace {

namespace fs = std::filesystem;
using namespace quarnel::player::corpus;
using quarnel::test::Quoted;
using quarnel::test::RunTool;

bool OnlyFrameScripts(const fs::path& swf) {
    std::ifstream in(swf, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    scriptlens::CActionBlockWalker walker;
    if (!walker.Open(file) || !walker.Skipped().empty())
        return false;
    return std::all_of(walker.Blocks().begin(), walker.Blocks().end(),
                       [](const scriptlens::ActionBlock& b) { return b.owner == "DoAction"; });
}

// The movies whose round trip prints output.txt today; any of them that stops doing so is a regression.
const std::set<std::string> kPassingFrameScripts = {
    "action_to_integer",
    "edittext_html_condensewhite_swf8",
    "loadvars_tostring",
    "swf7_global_funcs",
    "arguments",
    "array_prototyping",
    "array_trivial",
    "as_set_prop_flags_version_swf6",
    "bitmapdata_channels",
    "button_children",
    "conflicting_instance_names",
    "define_function_case_sensitive",
    "displacementmapfilter_mappoint_throw_error",
    "edittext_autosize",
    "edittext_focus_selection",
    "edittext_scroll",
    "edittext_width_height",
    "equals_swf4",
    "execution_order3",
    "external_interface_jsquotestring",
    "focus_remove",
    "globals_swf8",
    "goto_frame",
    "goto_rewind3",
    "hittest_morph",
    "is_prototype_of",
    "issue_2166",
    "issue_768",
    "lessthan2_swf7",
    "looping_real_2_declared_1",
    "movieclip_focusenabled",
    "nan_scale",
    "netconnection_close",
    "new_object_enumerate",
    "place_and_lookup",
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
    "text_format_get_text_extent_undefined_width",
    "textfield_maxchars",
    "textfield_variable",
    "trace",
    "uncaught_exception",
    "virtual_property_recursion_scope",
    "watch_proto_recursion",
    "xml_attributes_read",
    "xml_idmap",
    "xml_inspect_xmldecl",
};

// Recompiles and plays the reproduced movies that `frameScriptsOnly` selects; the listed ones must pass.
void RoundTrip(bool frameScriptsOnly, const std::set<std::string>& kPassing) {
    const fs::path outDir = fs::path(QUARNEL_BINARY_DIR) / "tools" / "recompile_player";
    fs::create_directories(outDir);
    std::vector<std::string> names;
    std::vector<std::string> notCompiled;
    std::vector<quarnel::player::PlayRequest> requests;
    for (const std::string& name : Listed("reproduced.txt")) {
        const fs::path swf = Folder() / name / "test.swf";
        if (OnlyFrameScripts(swf) != frameScriptsOnly)
            continue;
        const fs::path out = outDir / (name + ".swf");
        fs::remove(out);
        const auto run = RunTool("recompile " + Quoted(swf.string()) + " " + Quoted(out.string()));
        if (run.exitCode != 0) {
            notCompiled.push_back(name);
            std::printf("does not compile again: %s\n%s", name.c_str(), run.output.c_str());
            EXPECT_FALSE(kPassing.count(name)) << name << "\n" << run.output;
            continue;
        }
        names.push_back(name);
        for (const fs::path& movie : {swf, out}) {
            quarnel::player::PlayRequest r;
            r.swf = movie;
            r.frames = std::max(FrameCount(name), 1);
            r.screenshot = false;
            requests.push_back(r);
        }
    }
    const auto results = quarnel::player::PlayAll(requests, 6);
    int passed = 0, originalsDiffer = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        const auto& name = names[i];
        const auto expected = ExpectedLines(name);
        const auto& original = results[2 * i];
        const auto& recompiled = results[2 * i + 1];
        const bool originalSame = original.Played() && original.traces == expected;
        const bool same = recompiled.Played() && recompiled.traces == expected;
        originalsDiffer += !originalSame;
        passed += same;
        if (!same) {
            std::printf("differs after the round trip: %s%s\n", name.c_str(),
                        recompiled.Played() ? "" : (" (" + recompiled.error + ")").c_str());
            const auto& got = recompiled.traces;
            const size_t n = std::min(got.size(), expected.size());
            const size_t at =
                std::mismatch(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(n), expected.begin()).first -
                got.begin();
            std::printf("  line %zu: expected %s, printed %s\n", at + 1,
                        at < expected.size() ? ::testing::PrintToString(expected[at]).c_str() : "nothing",
                        at < got.size() ? ::testing::PrintToString(got[at]).c_str() : "nothing");
        }
        if (kPassing.count(name))
            EXPECT_TRUE(same) << name << (recompiled.Played() ? "" : ": " + recompiled.error) << "\n"
                              << ::testing::PrintToString(recompiled.traces);
        else if (same)
            std::printf("passes but is not listed as passing: %s\n", name.c_str());
    }
    std::printf("%zu reproduced movies %s: %zu do not compile again, %d of the %zu recompiled "
                "print their output.txt (%d originals did not)\n",
                names.size() + notCompiled.size(),
                frameScriptsOnly ? "have frame scripts only" : "have init actions or button actions",
                notCompiled.size(), passed, names.size(), originalsDiffer);
    EXPECT_EQ(originalsDiffer, 0);
}

TEST(RecompilePlayer, FrameScriptMoviesPrintTheirOutputAfterTheRoundTrip) {
    RoundTrip(true, kPassingFrameScripts);
}

// Classes go through the class walk; init actions that are no class and button actions compile in place.
const std::set<std::string> kPassingOthers = {
    "as2_super_via_manual_prototype",
    "asnew",
    "attach_movie_stop",
    "bitmap_data_copypixels",
    "bitmap_data_perlinnoise",
    "edittext_password",
    "math_swf8",
    "movieclip_init_object",
    "object_resolve",
    "watch_virtual_property_proto",
    "xml_unescaping",
};

TEST(RecompilePlayer, MoviesWithInitOrButtonActionsPrintTheirOutputAfterTheRoundTrip) {
    RoundTrip(false, kPassingOthers);
}

} // namespace
