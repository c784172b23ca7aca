// Every movie of the player-test corpus reads, writes back in keep mode (stored definitions unchanged),
// and reads again into the same display list and labels. Frame actions come back as text, which is
// not written again: the editor compiles scripts anew.
#include "movie_fixtures.h"
#include "swf/swf_file_reader.h"
#include "swf/swf_file_writer.h"

#include <gtest/gtest.h>

namespace {

using namespace swftest;

struct MovieDeleter {
    void operator()(CMovie* movie) const { DeleteMovie(movie); }
};
using MoviePtr = std::unique_ptr<CMovie, MovieDeleter>;

MoviePtr Read(const std::filesystem::path& path, int& result) {
    CMovie* movie = nullptr;
    result = ParseSWF(&movie, path.c_str(), nullptr, 1);
    return MoviePtr(movie);
}

// Layers with their frame records' starts, symbols and labels.
std::string Timeline(const CMovie& movie) {
    if (movie.m_scenes.empty())
        return "no scene";
    std::ostringstream s;
    for (const auto& layer : movie.m_scenes[0]->m_layers) {
        if (layer->name == "Action Layer")
            continue;
        // The writer gives the depths anew, in the same order.
        int depth = 0;
        s << (std::sscanf(layer->name.c_str(), "Layer %d", &depth) == 1 ? "Layer" : layer->name) << " " << layer->flags
          << " " << layer->frameCount << ":";
        for (const auto& f : layer->frames) {
            s << " " << f->startFrame << "[" << f->tweenKind << "]";
            for (const auto& p : f->placements)
                s << "=" << p->symbolIndex << p->instanceName;
            s << f->label;
        }
        s << "\n";
    }
    return s.str();
}

TEST(Corpus, EveryPlayerTestMovieReadsAndWritesBack) {
    const std::filesystem::path corpus = std::filesystem::path(QUARNEL_SOURCE_DIR) / "tests/corpus/player-tests";
    TempDir dir;
    int movies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        const std::filesystem::path swf = entry.path() / "test.swf";
        if (!std::filesystem::exists(swf))
            continue;
        SCOPED_TRACE(swf.string());
        ++movies;
        int result = 0;
        MoviePtr movie = Read(swf, result);
        ASSERT_EQ(result, 1);
        ASSERT_EQ(movie->m_scenes.size(), 1u);
        const std::string written = dir.File(entry.path().filename().string() + ".swf");
        ASSERT_EQ(BuildSWF(movie.get(), written.c_str(), nullptr, 1), 1);
        MoviePtr again = Read(written, result);
        ASSERT_EQ(result, 1);
        EXPECT_EQ(Timeline(*again), Timeline(*movie));
        EXPECT_EQ(again->m_property->m_version, movie->m_property->m_version);
        EXPECT_EQ(again->m_property->m_frameRate, movie->m_property->m_frameRate);
    }
    EXPECT_EQ(movies, 100);
}

} // namespace
