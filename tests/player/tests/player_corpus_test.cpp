#include "tests/player/player_corpus.h"
#include "tests/player/player_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

// Movies from another player's test suite, each with the lines a real Flash Player printed while playing it
// (tests/corpus/player-tests/README.md): the harness must print the same.

namespace {

namespace fs = std::filesystem;
using quarnel::player::PlayAll;
using quarnel::player::PlayRequest;
using quarnel::player::PlayResult;

using namespace quarnel::player::corpus;

int FrameCountOf(const std::string& movie) {
    const int frames = FrameCount(movie);
    if (frames <= 0)
        ADD_FAILURE() << movie << ": test.toml gives no frame count";
    return frames > 0 ? frames : 1;
}

std::vector<PlayResult> PlayCorpus(const std::vector<std::string>& movies) {
    std::vector<PlayRequest> requests;
    for (const std::string& m : movies) {
        PlayRequest r;
        r.swf = Folder() / m / "test.swf";
        r.frames = FrameCountOf(m);
        r.screenshot = false;
        requests.push_back(r);
    }
    return PlayAll(requests, 6);
}

// Chosen to cover multi-line and empty traces, player warnings, several frames with gotos and rewinds,
// SWF versions 4 to 15, compressed and plain files, and long outputs.
TEST(PlayerCorpus, ChosenMoviesPrintWhatTheRealPlayerPrinted) {
    const std::vector<std::string> movies = {
        "trace",        "uncaught_exception", "execution_order3",   "goto_frame",
        "rewind_depth", "tell_target",        "textfield_variable", "looping_real_2_declared_1",
        "equals_swf4",  "swf7_global_funcs",  "logical_ops_swf8",   "string_methods",
        "xml_idmap",
    };
    std::vector<PlayResult> results = PlayCorpus(movies);
    ASSERT_EQ(results.size(), movies.size());
    for (std::size_t i = 0; i < movies.size(); ++i) {
        SCOPED_TRACE(movies[i]);
        ASSERT_TRUE(results[i].Played()) << results[i].error;
        EXPECT_EQ(results[i].traces, ExpectedLines(movies[i]));
    }
}

// The whole corpus takes about a minute, so it runs only when asked for (QUARNEL_PLAYER_CORPUS_ALL=1). It prints
// which movies reproduce and checks that every movie in reproduced.txt still does.
TEST(PlayerCorpus, WholeCorpusTally) {
    if (!std::getenv("QUARNEL_PLAYER_CORPUS_ALL")) {
        GTEST_SKIP() << "set QUARNEL_PLAYER_CORPUS_ALL=1 to play all movies";
    }
    std::vector<std::string> movies;
    for (const auto& entry : fs::directory_iterator(Folder()))
        if (entry.is_directory())
            movies.push_back(entry.path().filename().string());
    std::sort(movies.begin(), movies.end());
    std::vector<PlayResult> results = PlayCorpus(movies);

    const std::vector<std::string> listed = Listed("reproduced.txt");
    int same = 0;
    for (std::size_t i = 0; i < movies.size(); ++i) {
        const bool reproduced = results[i].Played() && results[i].traces == ExpectedLines(movies[i]);
        same += reproduced;
        std::cout << (reproduced ? "same      " : "different ") << movies[i]
                  << (results[i].Played() ? "" : " (" + results[i].error + ")") << "\n";
        if (std::find(listed.begin(), listed.end(), movies[i]) != listed.end()) {
            EXPECT_TRUE(reproduced) << movies[i] << " is listed in reproduced.txt";
        }
    }
    std::cout << same << " of " << movies.size() << " movies print exactly output.txt\n";
}

} // namespace
