// quarnel-tool recompile on hand-assembled movies: each kind of action block is replaced by what the
// compiler makes of its decompiled text, everything else stays byte for byte; classes go through the class
// walk; unsafe class names and compile errors fail without writing a movie.
#include "compiler/swf_compiler.h"
#include "swf/action_block_walker.h"
#include "decompiler/scriptlens.h"
#include "editor/class_path/class_path.h"
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using quarnel::test::Quoted;
using quarnel::test::RunTool;

void Append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}
void U16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void U32(Bytes& out, uint32_t v) {
    U16(out, v & 0xFFFF);
    U16(out, v >> 16);
}

Bytes Tag(uint32_t code, const Bytes& body, bool longForm = false) {
    Bytes t;
    if (longForm || body.size() >= 0x3F) {
        U16(t, (code << 6) | 0x3F);
        U32(t, static_cast<uint32_t>(body.size()));
    } else {
        U16(t, (code << 6) | static_cast<uint32_t>(body.size()));
    }
    Append(t, body);
    return t;
}

// Push the string, Trace, End.
Bytes TraceActions(const std::string& s) {
    Bytes a = {0x96};
    U16(a, static_cast<uint32_t>(s.size() + 2));
    a.push_back(0);
    a.insert(a.end(), s.begin(), s.end());
    a.push_back(0);
    a.push_back(0x26);
    a.push_back(0);
    return a;
}

// The blocks of the test movie, in the form each tag holds them.
struct Blocks {
    Bytes frame;       // DoAction
    Bytes spriteFrame; // DoAction inside sprite 1 (long header)
    Bytes init;        // DoInitAction of sprite 1
    Bytes release;     // DefineButton 3
    Bytes conditions;  // DefineButton2 2
    Bytes clip;        // PlaceObject2 of sprite 1
    Bytes classInit;   // DoInitAction of sprite 4, exported as exportName
    std::string exportName = "__Packages.CustomClass";
};

Bytes Movie(const Blocks& b, int version = 7) {
    Bytes tags;
    Append(tags, Tag(9, {0xFF, 0xFF, 0xFF}, true)); // SetBackgroundColor, long form kept
    Bytes sprite = {1, 0, 1, 0};
    Append(sprite, Tag(12, b.spriteFrame, true));
    Append(sprite, Tag(1, {}));
    Append(sprite, Tag(0, {}));
    Append(tags, Tag(39, sprite));
    Bytes init = {1, 0};
    Append(init, b.init);
    Append(tags, Tag(59, init));
    // BUTTONRECORD: states, character 1, depth 1, an empty MATRIX; then the end flag.
    Bytes button1 = {3, 0, 0x0F, 1, 0, 1, 0, 0x00, 0};
    Append(button1, b.release);
    Append(tags, Tag(7, button1));
    // DefineButton2 records also carry an empty CXFORMWITHALPHA; ActionOffset counts from itself.
    Bytes button2 = {2, 0, 0, 10, 0, 0x0F, 1, 0, 1, 0, 0x00, 0x00, 0};
    Append(button2, b.conditions);
    Append(tags, Tag(34, button2));
    Bytes place = {0x82, 1, 0, 1, 0}; // PlaceObject2: HasClipActions | HasCharacter, depth 1, character 1
    Append(place, b.clip);
    Append(tags, Tag(26, place));
    Bytes classSprite = {4, 0, 0, 0};
    Append(classSprite, Tag(0, {}));
    Append(tags, Tag(39, classSprite));
    Bytes exported = {1, 0, 4, 0};
    exported.insert(exported.end(), b.exportName.begin(), b.exportName.end());
    exported.push_back(0);
    Append(tags, Tag(56, exported));
    Bytes classInit = {4, 0};
    Append(classInit, b.classInit);
    Append(tags, Tag(59, classInit));
    Append(tags, Tag(12, b.frame));
    Append(tags, Tag(1, {}));
    Append(tags, Tag(0, {}));
    // An empty frame RECT (field width 0: one byte), frame rate 24, frame count 1.
    Bytes file = {'F', 'W', 'S', static_cast<uint8_t>(version), 0, 0, 0, 0, 0x00, 0, 24, 1, 0};
    Append(file, tags);
    const uint32_t n = static_cast<uint32_t>(file.size());
    for (int k = 0; k < 4; ++k)
        file[4 + static_cast<size_t>(k)] = static_cast<uint8_t>(n >> (8 * k));
    return file;
}

Bytes Compressed(const Bytes& plain) {
    uLongf size = compressBound(static_cast<uLong>(plain.size() - 8));
    Bytes out(plain.begin(), plain.begin() + 8);
    out[0] = 'C';
    out.resize(8 + size);
    EXPECT_EQ(compress2(out.data() + 8, &size, plain.data() + 8, static_cast<uLong>(plain.size() - 8), 9), Z_OK);
    out.resize(8 + size);
    return out;
}

std::string Decompiled(const Bytes& block, uint32_t kind, int version = 7) {
    char* text = ReadAS(block.data(), static_cast<uint32_t>(block.size()), kind, static_cast<uint32_t>(version),
                        kActionTextFormatted);
    std::string s = text ? text : "";
    FreeAS(text);
    return s;
}

class Recompile : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("quarnel-recompile-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir / "classes");
        SetClassPath({(fs::path(QUARNEL_PROGRAM_DIR) / "Classes" / "FP7").string(), (m_dir / "classes").string()});
        FreshCompiler();
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Scripts compile as ActionScript 1 and classes as 2, each with a compiler of its own, as in the tool.
    void FreshCompiler() {
        m_compiler = std::make_unique<SWFCompiler>(7, 1, false, false, (m_dir / "movie.fla").c_str());
        m_classCompiler = std::make_unique<SWFCompiler>(7, 2, false, false, (m_dir / "movie.fla").c_str());
        for (SWFCompiler* c : {m_compiler.get(), m_classCompiler.get()})
            c->initialize(nullptr, nullptr, nullptr, ClassFileCallback, IncludeFileCallback, nullptr);
    }

    std::string File(const std::string& name) const { return (m_dir / name).string(); }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(m_dir / name, std::ios::binary) << text;
    }
    void WriteBytes(const std::string& name, const Bytes& bytes) const {
        std::ofstream(m_dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Bytes ReadBytes(const std::string& name) const {
        std::ifstream in(m_dir / name, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // What the compiler makes of a text.
    Bytes Compile(_CODE_TYPE type, const std::string& text) {
        Write("script.as", text);
        BinCode bin;
        InfsMgr infs;
        EXPECT_NE(m_compiler->Build(type, File("script.as").c_str(), bin, infs, 1, nullptr), SWFCompiler::RESULT_FAILED)
            << text;
        return bin.bytes();
    }
    // The init actions the class walk gives for a class file.
    Bytes CompileClass(const std::string& name, const std::string& text) {
        Write("classes/" + name + ".as", text);
        m_classCompiler->LoadClass(name.c_str());
        Bytes bytes;
        for (void* pos = m_classCompiler->GetFirstClassPosition(); pos;) {
            SWFClassInf record;
            m_classCompiler->GetNextClass(record, pos);
            if (record.className == name)
                bytes = record.bin.bytes();
        }
        EXPECT_FALSE(bytes.empty()) << name;
        return bytes;
    }

    // The init actions of class CustomClass in a corpus movie, as the other compiler wrote them.
    static Bytes CorpusClass() {
        std::ifstream in(fs::path(QUARNEL_SOURCE_DIR) / "tests/corpus/player-tests/movieclip_init_object/test.swf",
                         std::ios::binary);
        const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        scriptlens::CActionBlockWalker walker;
        EXPECT_TRUE(walker.Open(file));
        for (const auto& b : walker.Blocks())
            if (b.owner == "DoInitAction sprite 2")
                return Bytes(walker.Bytes(b), walker.Bytes(b) + b.length);
        ADD_FAILURE() << "no class block";
        return {};
    }

    Blocks Original() {
        Blocks b;
        b.frame = TraceActions("frame");
        b.spriteFrame = TraceActions("sprite frame");
        b.init = TraceActions("init");
        b.release = TraceActions("release");
        b.conditions = {0, 0, 0x08, 0}; // the last condition, OverDownToOverUp (release)
        Append(b.conditions, TraceActions("condition"));
        b.clip = {0, 0, 0x01, 0, 0, 0}; // reserved, all events: load
        const Bytes clipActions = TraceActions("clip");
        Append(b.clip, {0x01, 0, 0, 0});
        U32(b.clip, static_cast<uint32_t>(clipActions.size()));
        Append(b.clip, clipActions);
        Append(b.clip, {0, 0, 0, 0});
        b.classInit = CorpusClass();
        return b;
    }

    fs::path m_dir;
    std::unique_ptr<SWFCompiler> m_compiler;
    std::unique_ptr<SWFCompiler> m_classCompiler;
};

TEST_F(Recompile, EachBlockBecomesTheCompiledTextOfItsDecompilationAndTheRestStays) {
    const Blocks original = Original();
    // A compiler of its own for the expected bytes, as the tool has.
    FreshCompiler();
    Blocks expected = original;
    expected.frame = Compile(CODE_FRAME_ACTIONS, Decompiled(original.frame, kActionBlockFrame));
    expected.spriteFrame = Compile(CODE_FRAME_ACTIONS, Decompiled(original.spriteFrame, kActionBlockFrame));
    expected.init = Compile(CODE_FRAME_ACTIONS, Decompiled(original.init, kActionBlockFrame));
    expected.conditions = Compile(CODE_BUTTON_ACTIONS, Decompiled(original.conditions, kActionBlockButtonConditions));
    expected.clip = Compile(CODE_CLIP_ACTIONS, Decompiled(original.clip, kActionBlockClipActions));
    const Bytes release = Compile(CODE_BUTTON_ACTIONS, Decompiled(original.release, kActionBlockButtonRelease));
    ASSERT_GT(release.size(), 4u);
    expected.release.assign(release.begin() + 4, release.end());
    const std::string classText = Decompiled(original.classInit, kActionBlockFrame);
    ASSERT_EQ(classText.rfind("class CustomClass", 0), 0u) << classText;
    expected.classInit = CompileClass("CustomClass", classText);
    // The round trip changes the sizes, so the lengths of the tags, the sprite and the file are recounted.
    ASSERT_NE(expected.spriteFrame.size(), original.spriteFrame.size());

    WriteBytes("in.swf", Movie(original));
    auto run = RunTool("recompile " + Quoted(File("in.swf")) + " " + Quoted(File("out.swf")));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadBytes("out.swf"), Movie(expected));

    // A compressed movie comes back compressed, with the same contents.
    WriteBytes("in.swf", Compressed(Movie(original)));
    run = RunTool("recompile " + Quoted(File("in.swf")) + " " + Quoted(File("out.swf")));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Bytes out = ReadBytes("out.swf");
    ASSERT_GE(out.size(), 8u);
    EXPECT_EQ(out[0], 'C');
    scriptlens::CActionBlockWalker walker;
    ASSERT_TRUE(walker.Open(out)) << walker.Error();
    Bytes plain(walker.Data().begin(), walker.Data().end());
    plain[0] = 'F';
    EXPECT_EQ(plain, Movie(expected));
}

TEST_F(Recompile, AProjectorIsReadAsTheMovieItCarries) {
    // Player bytes, the movie, then the marker and the movie's length, as swf-info and rebuild read it.
    const Bytes movie = Movie(Original());
    Bytes projector(300, 0x90);
    Append(projector, movie);
    U32(projector, 0xFA123456);
    U32(projector, static_cast<uint32_t>(movie.size()));
    WriteBytes("in.swf", movie);
    WriteBytes("in.exe", projector);

    const auto decompiled = RunTool("decompile " + Quoted(File("in.exe")));
    ASSERT_EQ(decompiled.exitCode, 0) << decompiled.output;
    EXPECT_EQ(decompiled.output, RunTool("decompile " + Quoted(File("in.swf"))).output);
    // The movie comes out as a SWF file, as rebuild writes one.
    ASSERT_EQ(RunTool("recompile " + Quoted(File("in.swf")) + " " + Quoted(File("plain.swf"))).exitCode, 0);
    const auto run = RunTool("recompile " + Quoted(File("in.exe")) + " " + Quoted(File("out.swf")));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadBytes("out.swf"), ReadBytes("plain.swf"));
}

TEST_F(Recompile, AButtonWithoutActionsKeepsItsEmptyActionList) {
    Blocks b = Original();
    b.release = {0};
    WriteBytes("in.swf", Movie(b));
    const auto run = RunTool("recompile " + Quoted(File("in.swf")) + " " + Quoted(File("out.swf")));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    scriptlens::CActionBlockWalker walker;
    ASSERT_TRUE(walker.Open(ReadBytes("out.swf")));
    const auto& blocks = walker.Blocks();
    const auto button =
        std::find_if(blocks.begin(), blocks.end(), [](const auto& k) { return k.owner == "DefineButton 3"; });
    ASSERT_NE(button, blocks.end());
    EXPECT_EQ(Bytes(walker.Bytes(*button), walker.Bytes(*button) + button->length), Bytes{0});
}

TEST_F(Recompile, ClassTextOutsideAPackagesSpriteIsNamedByItsHeader) {
    Blocks b = Original();
    b.exportName = "clip";
    WriteBytes("in.swf", Movie(b));
    const auto run = RunTool("recompile " + Quoted(File("in.swf")) + " " + Quoted(File("out.swf")));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    scriptlens::CActionBlockWalker walker;
    ASSERT_TRUE(walker.Open(ReadBytes("out.swf")));
    const auto& blocks = walker.Blocks();
    const auto init =
        std::find_if(blocks.begin(), blocks.end(), [](const auto& k) { return k.owner == "DoInitAction sprite 4"; });
    ASSERT_NE(init, blocks.end());
    FreshCompiler();
    EXPECT_EQ(Bytes(walker.Bytes(*init), walker.Bytes(*init) + init->length),
              CompileClass("CustomClass", Decompiled(b.classInit, kActionBlockFrame)));
}

TEST_F(Recompile, AClassNameThatLeavesTheClassFolderIsRefused) {
    Blocks b = Original();
    b.exportName = "__Packages.a/../../escaped";
    WriteBytes("in.swf", Movie(b));
    const auto run = RunTool("recompile " + Quoted(File("in.swf")) + " " + Quoted(File("out.swf")));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("the class name \"a/../../escaped\" is refused"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(File("out.swf")));
}

TEST_F(Recompile, ACompileErrorNamesTheBlockAndWritesNothing) {
    // The class text defines CustomClass, which the class walk does not accept from the file of Other.
    Blocks b = Original();
    b.exportName = "__Packages.Other";
    WriteBytes("in.swf", Movie(b));
    auto run = RunTool("recompile " + Quoted(File("in.swf")) + " " + Quoted(File("out.swf")));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("class Other:"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("did not compile again; nothing written"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(File("out.swf")));

    EXPECT_EQ(RunTool("recompile " + Quoted(File("missing.swf")) + " " + Quoted(File("out.swf"))).exitCode, 1);
    EXPECT_EQ(RunTool("recompile " + Quoted(File("in.swf"))).exitCode, 1);
}

} // namespace
