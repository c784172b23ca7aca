// The reproduced player-test scripts, compiled by us, print their output.txt in the real player; those
// that need the original movie's stage or library are played too and listed.
#include "compiler/tests/test_movies.h"
#include "tests/player/player_harness.h"

#include <gtest/gtest.h>

namespace {

TEST(CorpusPlayer, CompiledScriptsPrintTheirOutput) {
    auto movies = scriptloom::test::MakeCorpusMovies(std::filesystem::path(QUARNEL_BINARY_DIR) / "compiler" /
                                                     "corpus_player");
    std::vector<quarnel::player::PlayRequest> requests;
    for (const auto& m : movies) {
        ASSERT_FALSE(m.swf.empty()) << m.name << "\n" << m.messages;
        quarnel::player::PlayRequest r;
        r.swf = m.swf;
        r.frames = m.frames;
        r.screenshot = false;
        requests.push_back(r);
    }
    auto results = quarnel::player::PlayAll(requests);
    int passed = 0;
    for (size_t i = 0; i < movies.size(); ++i) {
        const auto& m = movies[i];
        const auto& r = results[i];
        bool same = r.Played() && r.traces == m.expected;
        passed += same;
        if (m.needsOriginal)
            std::printf("needs the original movie: %s (%s)\n", m.name.c_str(), same ? "prints its output" : "differs");
        else
            EXPECT_TRUE(same) << m.name << (r.Played() ? "" : ": " + r.error) << "\n"
                              << ::testing::PrintToString(r.traces);
    }
    std::printf("%d of %zu movies print their output.txt\n", passed, movies.size());
}

} // namespace
