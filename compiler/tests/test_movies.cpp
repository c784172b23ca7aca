/*
 * Builds the sample movies: scripts are compiled first, then a TestMovie puts their bytecode
 * beside the shapes, buttons and clips they act on. Compiler messages are gathered in each result
 * instead of stopping the build, so callers have to check them. The class movies add one further
 * step between compiling and the frame actions, which turns the compiler's classes into sprites
 * that define them. The corpus builder does the same for a list of scripts on disk and writes each
 * movie that compiles to a file.
 */
#include "compiler/tests/test_movies.h"

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace scriptloom::test {

namespace {

namespace fs = std::filesystem;

// Scene 1 is frames 1 and 2, scene 2 starts at frame 3.
int SceneByName(void*, const char* name) {
    std::string n = name;
    return n == "Scene 1" ? 1 : n == "Scene 2" ? 3 : -1;
}
int SceneByIndex(void*, int index) { return index == 0 ? 1 : index == 1 ? 3 : -1; }
// No scene has labels, so each look-up fails.
int LabelInScene(void*, int, const char*) { return -1; }

// A file that cannot be opened gives an empty string and no error. MakeCorpusMovies relies on
// this: without test.toml its numbers take their fallbacks, and without output.txt nothing is
// expected.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Takes the first place where the key is followed by = and digits, whatever table it stands in:
// "swf_version = 6" gives 6. A quoted or negative value does not match and gives the fallback. The
// key becomes part of the pattern, so it must not hold regex characters.
int TomlNumber(const std::string& toml, const char* key, int fallback) {
    std::smatch m;
    if (std::regex_search(toml, m, std::regex(std::string(key) + R"(\s*=\s*(\d+))")))
        return std::stoi(m[1]);
    return fallback;
}

// Movies whose script uses what only the original movie has.
const std::set<std::string> kNeedOriginal = {
    "attach_movie_stop",                // attaches the library symbol "Test"
    "edittext_html_condensewhite_swf8", // the text field "text" is on the stage
    "focus_remove",                     // attaches the library symbol "CustomButton"
    "hittest_morph",                    // the clips "hitbox" and "bullet" are on the stage
    "place_and_lookup",                 // lists the objects placed on the stage
    "string_paths_hidden",              // the clips clip1 ... clip4 and their shapes are on the stage
};

} // namespace

// Creates the folders as needed and replaces an existing file. The stream is closed when the
// statement ends, so the file can be read as soon as this returns.
void WriteFile(const fs::path& path, const std::vector<unsigned char>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

ButtonMovie MakeButtonMovie() {
    SWFCompiler compiler(7, 2, false, false, "");
    // Has to come before the compiles, since the button script names a scene that is resolved
    // while it is compiled.
    compiler.initialize(SceneByName, SceneByIndex, LabelInScene, nullptr, nullptr, nullptr);
    ButtonMovie m;
    auto button = CompileText(compiler, CODE_BUTTON_ACTIONS, "on (release) { gotoAndStop(\"Scene 2\", 3); }", 1);
    auto first = CompileText(compiler, CODE_FRAME_ACTIONS, "stop();\ntrace(\"ready\");", 1);
    auto landed = CompileText(compiler, CODE_FRAME_ACTIONS, "trace(\"landed on frame \" + _currentframe);", 2);
    m.messages = button.messages + first.messages + landed.messages;
    m.buttonActions = button.bytes;
    TestMovie movie(7, 24);
    // Ids tie these steps together: shape 1 is defined first, button 2 shows it, and the placement
    // puts button 2 at depth 1.
    movie.Square(1, 100);
    movie.Button(2, 1, button.bytes);
    movie.Place(2, 1, 100, 100);
    // Belongs to frame 1, as no ShowFrame has been added yet. Its stop() holds the movie there
    // until the button is released.
    movie.DoAction(first.bytes);
    for (int frame = 1; frame <= 6; ++frame) {
        // Actions belong to the frame closed by the next ShowFrame, so adding them before the
        // fifth one makes them run on frame 5, where the button's jump lands.
        if (frame == 5)
            movie.DoAction(landed.bytes);
        movie.ShowFrame();
    }
    m.swf = movie.Bytes();
    return m;
}

// No callbacks are set, as neither script names a scene, a class or an include. The frame script
// sets n to 0 and the clip raises it before tracing, so the first line is "enter 1".
ClipMovie MakeClipMovie() {
    SWFCompiler compiler(7, 2, false, false, "");
    ClipMovie m;
    auto clip = CompileText(compiler, CODE_CLIP_ACTIONS, "onClipEvent (enterFrame) { trace(\"enter \" + (++_root.n)); }", 1);
    auto first = CompileText(compiler, CODE_FRAME_ACTIONS, "n = 0;\ntrace(\"start\");", 1);
    m.messages = clip.messages + first.messages;
    m.clipActions = clip.bytes;
    TestMovie movie(7, 24);
    movie.EmptySprite(1);
    movie.DoAction(first.bytes);
    movie.Place(1, 1, 0, 0, clip.bytes);
    movie.ShowFrame();
    m.swf = movie.Bytes();
    return m;
}

fs::path FixtureFolder() {
    return fs::path(QUARNEL_TEST_DATA_DIR);
}

std::unique_ptr<SWFCompiler> FixtureCompiler(int version) {
    // The movie "is" saved in the fixture folder, so that relative includes count from there.
    auto compiler = std::make_unique<SWFCompiler>(version, 2, false, false, (FixtureFolder() / "movie.fla").c_str());
    // This call takes no compiler, so the path is not tied to the one made here; MakeCorpusMovies
    // sets it again for each of its movies.
    SetClassPath({FixtureFolder() / "classes"});
    UseClassPath(*compiler);
    return compiler;
}

// Ids 1 and 2 are the square and the clip, so the class sprites start at 3. Tag order carries the
// logic: the classes are defined, then registerClass links "ball" to its class, and only then is
// the clip placed, so that ball1 is created as a Ball.
ClassMovie MakeBallMovie(int version) {
    auto compiler = FixtureCompiler(version);
    ClassMovie m;
    // As the movie builder does for a symbol whose linkage names a class.
    compiler->LoadClass("com.site.Ball");
    // Compiled as frame actions but added below as the init actions of sprite 2.
    auto init = CompileText(*compiler, CODE_FRAME_ACTIONS, "Object.registerClass(\"ball\", com.site.Ball);", 1);
    auto frame = CompileText(*compiler, CODE_FRAME_ACTIONS, "trace(\"frame 1: \" + ball1.describe());", 1);
    m.messages = init.messages + frame.messages;
    TestMovie movie(version, 24);
    movie.Square(1, 50);
    movie.SpriteOf(2, 1);
    movie.Export(2, "ball");
    movie.ClassSprites(*compiler, 3, m.messages, &m.classes);
    movie.InitAction(2, init.bytes);
    movie.Place(2, 1, 100, 100, {}, "ball1");
    movie.DoAction(frame.bytes);
    movie.ShowFrame();
    movie.ShowFrame();
    m.swf = movie.Bytes();
    return m;
}

// Nothing is loaded by name here: compiling the frame script brings in the classes it uses, so the
// walk has to come after it. The class sprites precede the frame actions because main() needs its
// class defined. With no other characters in the movie, their ids start at 1.
ClassMovie MakeFixtureMovie(int version) {
    auto compiler = FixtureCompiler(version);
    ClassMovie m;
    auto frame = CompileText(*compiler, CODE_FRAME_ACTIONS,
                             "#include \"includes/greet.as\"\n"
                             "trace(greet(\"fixtures\"));\n"
                             "org.fixtures.Main.main();\n",
                             1);
    m.messages = frame.messages;
    TestMovie movie(version, 24);
    movie.ClassSprites(*compiler, 1, m.messages, &m.classes);
    movie.DoAction(frame.bytes);
    movie.ShowFrame();
    m.swf = movie.Bytes();
    return m;
}

std::vector<CorpusMovie> MakeCorpusMovies(const fs::path& outDir) {
    const fs::path root = fs::path(QUARNEL_SOURCE_DIR) / "tests/corpus/player-tests";
    std::vector<CorpusMovie> movies;
    std::istringstream list(ReadText(root / "reproduced.txt"));
    std::string name;
    while (std::getline(list, name)) {
        const fs::path dir = root / name;
        // Blank lines and names without a script are passed over, so the result can be shorter
        // than the list.
        if (name.empty() || !fs::exists(dir / "test.as"))
            continue;
        CorpusMovie m;
        m.name = name;
        const std::string toml = ReadText(dir / "test.toml");
        // Caps the version at 8: a test that asks for 10 is compiled and built as 8.
        m.version = std::min(TomlNumber(toml, "swf_version", 8), 8);
        // Takes num_frames when present, else num_ticks, else a single frame.
        m.frames = TomlNumber(toml, "num_frames", TomlNumber(toml, "num_ticks", 1));
        m.needsOriginal = kNeedOriginal.count(name) > 0;
        std::istringstream out(ReadText(dir / "output.txt"));
        // Output files with CRLF line ends would leave a '\r' on each line, which is cut here so
        // that lines compare equal to traced text.
        for (std::string line; std::getline(out, line);)
            m.expected.push_back(line.size() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line);

        // With the program's declarations of the player's classes, which must accept every one of them, and
        // the movie's own classes where we have their files.
        SWFCompiler compiler(m.version, 2, false, false, "");
        const fs::path classes = FixtureFolder() / "corpus_classes" / name;
        // An empty list still leaves the program's own class folder, which SetClassPath puts
        // first.
        SetClassPath(fs::is_directory(classes) ? std::vector<fs::path>{classes} : std::vector<fs::path>{});
        UseClassPath(compiler);
        InfsMgr infs;
        BinCode bin;
        const std::string path = (dir / "test.as").string();
        int result = compiler.Build(CODE_FRAME_ACTIONS, path.c_str(), bin, infs, 1, nullptr);
        for (CompilationInf* i = infs.begin(); i != infs.end(); i = i->next)
            m.messages += std::to_string(i->line) + ": " + i->description + "\n";
        // Messages alone do not prevent a movie; only a failed result does. The entry is then
        // still returned, with its messages and an empty swf path.
        if (result != SWFCompiler::RESULT_FAILED) {
            TestMovie movie(m.version, 24);
            movie.ClassSprites(compiler, 1, m.messages);
            movie.DoAction(bin.bytes());
            // The script runs on frame 1 only; the other frames are empty and just give the movie
            // its length.
            for (int i = 0; i < m.frames; ++i)
                movie.ShowFrame();
            m.swf = outDir / (name + ".swf");
            WriteFile(m.swf, movie.Bytes());
        }
        movies.push_back(std::move(m));
    }
    return movies;
}

} // namespace scriptloom::test
