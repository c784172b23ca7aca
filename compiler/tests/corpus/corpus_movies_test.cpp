// The reproduced player-test scripts compile into movies of their version and frame count.
#include "compiler/tests/test_movies.h"

#include <gtest/gtest.h>

namespace {

TEST(CorpusMovies, EveryReproducedScriptCompilesIntoAMovie) {
    auto movies = scriptloom::test::MakeCorpusMovies(std::filesystem::path(QUARNEL_BINARY_DIR) / "compiler" /
                                                     "corpus_movies");
    ASSERT_EQ(movies.size(), 22u);
    for (const auto& m : movies) {
        EXPECT_FALSE(m.swf.empty()) << m.name;
        EXPECT_EQ(m.messages, "") << m.name;
    }
}

} // namespace
