// The built plug-in, loaded from the program folder beside its staged catalogue and files, as the movie
// builder and the effect wizard load it.
#include "effect_fixture.h"

#include "compiler/scriptloom.h"
#include "effects/effects/effect_files.h"
#include "model/effects_config.h"
#include "platform/file_io.h"
#include "platform/ini_file.h"
#include "platform/plugin_library.h"

#include <gmock/gmock.h>

#include <set>

namespace {

using CreateEffectFn = int(CMovieModel*, CInstance*, CSymbolBundle*, int);
using GetDefaultEffectInfFn = int(CEffectInf*);
using UninitializeFn = int(CSymbolBundle*);
using GetEffectSymbolListFn = int(CMovieModel*, CInstance*, std::vector<CInstance*>*);
using ClearEffectSymbolListFn = void(std::vector<CInstance*>*);

class EffectsPlugin : public ::testing::Test {
protected:
    quarnel::PluginLibrary library{ProgramEffectsFolder() / "Effects.so"};
    CreateEffectFn* createEffect = library.Entry<CreateEffectFn>(1);
    GetDefaultEffectInfFn* getDefaultEffectInf = library.Entry<GetDefaultEffectInfFn>(2);
    UninitializeFn* uninitialize = library.Entry<UninitializeFn>(3);
    GetEffectSymbolListFn* getEffectSymbolList = library.Entry<GetEffectSymbolListFn>(4);
    ClearEffectSymbolListFn* clearEffectSymbolList = library.Entry<ClearEffectSymbolListFn>(5);
    EffectMovie fixture;
};

TEST_F(EffectsPlugin, ExportsItsEntriesByOrdinalAndName) {
    const std::pair<int, const char*> entries[] = {{1, "CreateEffect"},
                                                   {2, "GetDefaultEffectInf"},
                                                   {3, "Uninitialize"},
                                                   {4, "GetEffectSymbolList"},
                                                   {5, "ClearEffectSymbolList"}};
    for (const auto& [ordinal, name] : entries) {
        EXPECT_TRUE(library.HasEntry(ordinal)) << ordinal;
        EXPECT_TRUE(library.HasEntry(name)) << name;
    }
}

// Every effect of the shipped catalogue, on a shape, a five-letter text and a three-member group, builds a
// clip as long as the frame count it returns, and the entry's range follows it.
TEST_F(EffectsPlugin, EveryCatalogueEffectBuildsOnEveryKindOfObject) {
    const EffectsConfig catalogue = ReadEffectsConfig(ProgramEffectsFolder() / "EffectsConfig.xml");
    ASSERT_EQ(catalogue.size(), 3u);
    int built = 0;
    for (const auto& [type, category] : catalogue) {
        EXPECT_GE(category.m_effects.size(), 10u) << category.m_name;
        for (const auto& [style, name] : category.m_effects) {
            struct Object {
                const char* kind;
                std::unique_ptr<CInstance> instance;
            } objects[] = {{"shape", fixture.Shape()}, {"text", fixture.Text("HELLO")}, {"group", fixture.Group(3)}};
            for (auto& object : objects) {
                SCOPED_TRACE(category.m_name + " " + std::to_string(style) + " " + name + " on a " + object.kind);
                std::unique_ptr<CInstance> instance = WithEffect(std::move(object.instance), type, style, 0, 5);
                // Bundle ids continue from the movie's, as the movie builder prepares them.
                CSymbolBundle bundle;
                bundle.m_shapeIdCounter = fixture.movie->m_shapeIdCounter;
                bundle.m_timelineIdCounter = fixture.movie->m_timelineIdCounter;
                const int frames = createEffect(fixture.movie.get(), instance.get(), &bundle, 0);
                EXPECT_GT(frames, 0);
                EXPECT_EQ(ClipFrames(bundle.GetRootTimeline()), frames);
                EXPECT_EQ(instance->m_effects[0].m_params.m_frameCount, frames);
                EXPECT_EQ(instance->m_effects[0].m_endFrame, 5 + frames - 1);
                // Every frame of the clip shows something; every instance names a bundle item that exists.
                for (const auto& layer : bundle.GetRootTimeline()->m_layers)
                    for (const auto& frame : layer->m_frames)
                        for (const auto& shown : frame->m_instances) {
                            const int kind = shown->FirstKind();
                            if (kind == ElementKind::Shape) {
                                EXPECT_TRUE(bundle.FindShape(shown->FirstElementId()) ||
                                            fixture.movie->FindShape(shown->FirstElementId()));
                            } else if (kind == ElementKind::MovieClip) {
                                EXPECT_TRUE(bundle.FindTimeline(TimelineKind::MovieClip, shown->FirstElementId()));
                            }
                        }
                uninitialize(&bundle);
                EXPECT_EQ(bundle.GetRootTimeline(), nullptr);
                EXPECT_TRUE(bundle.m_shapes.empty());
                ++built;
            }
        }
    }
    EXPECT_GE(built, 3 * 30);
}

TEST_F(EffectsPlugin, TypewriterOnFourLettersTakesFifteenFrames) {
    // The shipped typewriter has no frame count of its own and an interval of 6, which the entry's
    // default interval of 5 makes 3: (4 + 1) × 3 frames.
    std::unique_ptr<CInstance> instance = WithEffect(fixture.Text("TYPE"), CEffectInf::Entrance, 7);
    CSymbolBundle bundle;
    EXPECT_EQ(createEffect(fixture.movie.get(), instance.get(), &bundle, 0), 15);
    const CLayer& layer = *bundle.GetRootTimeline()->m_layers.front();
    ASSERT_EQ(layer.GetFrameCount(), 15);
    // Four letters and the cursor while typing, then the letters alone.
    EXPECT_EQ(layer.GetFrame(1)->CountInstances(), 5);
    EXPECT_EQ(layer.GetFrame(15)->CountInstances(), 4);
    uninitialize(&bundle);
}

TEST_F(EffectsPlugin, DefaultsComeFromTheFlaggedKeysOfTheCategoryFile) {
    // The shipped fly-outs fix an accelerating move; everything else stays unset.
    CEffectInf info(CEffectInf::Exit, 2);
    info.m_scaleX = 40;
    EXPECT_EQ(getDefaultEffectInf(&info), 0);
    EXPECT_EQ(info.m_moveEase, 100);
    EXPECT_EQ(info.m_scaleX, 40);
    EXPECT_EQ(info.m_rotateType, 1);
}

TEST_F(EffectsPlugin, SymbolListsAreMadeAndFreedByThePlugin) {
    std::unique_ptr<CInstance> group = WithEffect(fixture.Group(3), CEffectInf::Entrance, 1);
    std::vector<CInstance*> list;
    EXPECT_EQ(getEffectSymbolList(fixture.movie.get(), group.get(), &list), 0);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_LT(list[0]->m_positionX, list[1]->m_positionX);
    EXPECT_LT(list[1]->m_positionX, list[2]->m_positionX);
    clearEffectSymbolList(&list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.capacity(), 0u);
}

// The files of the catalogue: every effect has its section, every file a section names is there, and the
// segments of every transform file share out the whole effect.
TEST(EffectCatalogue, EveryEffectHasItsSectionAndFiles) {
    const std::filesystem::path folder = ProgramEffectsFolder();
    const EffectsConfig catalogue = ReadEffectsConfig(folder / "EffectsConfig.xml");
    std::set<std::string> transformFiles;
    for (const auto& [type, category] : catalogue) {
        const quarnel::IniFile file(CategoryFilePath(folder, type));
        for (const auto& [style, name] : category.m_effects) {
            SCOPED_TRACE(category.m_name + " " + std::to_string(style) + " " + name);
            const std::string section = std::to_string(style);
            ASSERT_TRUE(file.HasSection(section));
            const int count = file.GetInt(section, "FileCount", 0);
            EXPECT_GE(file.GetInt(section, "EffectCount", 0), 0);
            for (int k = 0; k < count; ++k) {
                const std::string name = file.GetString(section, "FileName" + std::to_string(k));
                EXPECT_TRUE(std::filesystem::is_regular_file(EffectFilePath(folder, name))) << name;
                if (name.ends_with(".ini"))
                    transformFiles.insert(name);
            }
        }
    }
    for (const std::string& name : transformFiles) {
        SCOPED_TRACE(name);
        const quarnel::IniFile file(folder / name);
        const int count = file.GetInt("Initialize", "TransformCount", 0);
        EXPECT_GE(count, 1);
        int percent = 0;
        for (int i = 0; i < count; ++i)
            percent += file.GetInt("Transform" + std::to_string(i), "Percent", 0);
        // A file of a two-file sequence takes half of the effect.
        EXPECT_TRUE(percent == 100 || percent == 50) << percent;
    }
}

// The board script's file, after the numbers the board clip's frame gets, is a frame script our compiler
// accepts.
TEST(EffectCatalogue, BoardScriptCompiles) {
    const std::filesystem::path folder = ProgramEffectsFolder();
    const quarnel::IniFile file(folder / "Entrance.ini");
    const std::string name = file.GetString("18", "FileName0");
    ASSERT_FALSE(name.empty());
    const std::string script = "count = 10;boardUnitWidth = 40.000000;boardUnitHeight = 10.000000;" +
                               quarnel::ReadWholeFile(EffectFilePath(folder, name));
    EffectFolder scratch;
    scratch.Write("board.as", script);
    SWFCompiler compiler(7, 2, false, false, "");
    compiler.initialize(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    const std::string path = (scratch.Path() / "board.as").string();
    InfsMgr messages;
    EXPECT_EQ(compiler.CheckSyntax(CODE_FRAME_ACTIONS, path.c_str(), messages, -1, nullptr), 0);
    BinCode code;
    EXPECT_EQ(compiler.Build(CODE_FRAME_ACTIONS, path.c_str(), code, messages, 1, nullptr), 0);
    for (const CompilationInf& message : messages)
        ADD_FAILURE() << message.line << ": " << message.description << " in " << message.source;
}

} // namespace
