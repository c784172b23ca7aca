// The player-test scripts of the reproduced movies, compiled as the frame 1 script of a movie at the
// version their test.toml names (8 for none or a later one) and of their frame count. Each must compile;
// the movies and a list of them (name, frames, whether the original movie's stage or library is needed)
// are written to the build folder, where the player tests play them against output.txt.
#include "compiler/tests/test_movie.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int TomlNumber(const std::string& toml, const char* key, int fallback) {
    std::smatch m;
    if (std::regex_search(toml, m, std::regex(std::string(key) + R"(\s*=\s*(\d+))")))
        return std::stoi(m[1]);
    return fallback;
}

// Movies whose script uses what only the original movie has: clips placed by hand, library symbols,
// scripts of other frames, or a string the original was compiled from differently.
const std::set<std::string> kNeedOriginal = {
    "as2_super_via_manual_prototype",  // Base and Extended are defined by the movie's other scripts
    "attach_movie_stop",               // attaches the library symbol "Test"
    "edittext_html_condensewhite_swf8", // the text field "text" is on the stage
    "focus_remove",                    // attaches the library symbol "CustomButton"
    "hittest_morph",                   // the clips "hitbox" and "bullet" are on the stage
    "loadvars_tostring",               // the movie's string holds "}\`" where the script has "}\|`"
    "string_paths_hidden",             // the clips clip1 ... clip4 and shapes are on the stage
};

TEST(CorpusMovies, EveryReproducedScriptCompilesIntoAMovie) {
    const fs::path root = fs::path(QUARNEL_SOURCE_DIR) / "tests/corpus/player-tests";
    const fs::path outDir = fs::path(QUARNEL_BINARY_DIR) / "compiler" / "corpus_movies";
    fs::create_directories(outDir);
    std::istringstream list(ReadText(root / "reproduced.txt"));
    std::ofstream manifest(outDir / "movies.txt", std::ios::binary);
    std::string name;
    int compiled = 0;
    while (std::getline(list, name)) {
        const fs::path dir = root / name;
        if (name.empty() || !fs::exists(dir / "test.as"))
            continue;
        const std::string toml = ReadText(dir / "test.toml");
        const int version = std::min(TomlNumber(toml, "swf_version", 8), 8);
        const int frames = TomlNumber(toml, "num_frames", TomlNumber(toml, "num_ticks", 1));
        SWFCompiler compiler(version, 2, false, false, "");
        InfsMgr infs;
        BinCode bin;
        const std::string path = (dir / "test.as").string();
        int result = compiler.Build(CODE_FRAME_ACTIONS, path.c_str(), bin, infs, 1, nullptr);
        EXPECT_EQ(result, 0) << name;
        for (CompilationInf* m = infs.begin(); m != infs.end(); m = m->next)
            ADD_FAILURE() << name << ":" << m->line << ": " << m->description;
        if (result == SWFCompiler::RESULT_FAILED)
            continue;
        ++compiled;
        scriptloom::test::TestMovie movie(version, 24);
        movie.DoAction(bin.bytes());
        for (int i = 0; i < frames; ++i)
            movie.ShowFrame();
        std::vector<unsigned char> bytes = movie.Bytes();
        EXPECT_EQ(bytes[3], version) << name;
        std::ofstream(outDir / (name + ".swf"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        manifest << name << ' ' << frames << ' ' << (kNeedOriginal.count(name) ? "needs-original" : "expected-pass")
                 << '\n';
    }
    EXPECT_EQ(compiled, 21);
}

} // namespace
