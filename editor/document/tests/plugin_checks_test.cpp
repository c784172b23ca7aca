/*
 * Tests the checks for the templates and effects modules, which look for certain files and folders
 * below a program folder and warn on request when something is lacking. Each test lays out a
 * pretended installation in a temporary folder, runs the checks on it and compares their results
 * and the messages caught by a recording sink.
 */
#include "editor/document/plugin_checks.h"

#include "platform/message_sink.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

const char* const kTemplatesMessage =
    "Quarnel cann't detect any templates modules, please install templates modules and try again.";
const char* const kEffectsMessage =
    "Quarnel cann't detect any effects modules, please install effects modules and try again.";

// A program folder made for one test and removed with it. The files hold a single character, so
// only their presence can decide a check.
struct Installation {
    TempFolderForTest folder;

    void File(const char* name) {
        // Parent folders are made first, since opening a stream creates no folders.
        fs::create_directories((folder.Path() / name).parent_path());
        std::ofstream(folder.Path() / name) << "x";
    }
    void Folder(const char* name) { fs::create_directories(folder.Path() / name); }
};

TEST(PluginChecks, PresenceOfEachFile) {
    struct Case {
        std::vector<const char*> files;
        std::vector<const char*> folders;
        int templates, effects, effectsLibrary;
    } cases[] = {
        {{"Wizard.so"}, {"Templates"}, 1, 0, 0},
        {{"Wizard.so"}, {}, 0, 0, 0},
        {{"Wizard.so", "Templates"}, {}, 0, 0, 0}, // a file named Templates is no folder
        {{"Effects/Glintcraft.so", "Effects/Effects.so", "Effects/EffectsConfig.xml"}, {}, 0, 1, 1},
        {{"Effects/Effects.so", "Effects/EffectsConfig.xml"}, {}, 0, 0, 1},
        {{"Effects/Glintcraft.so", "Effects/Effects.so"}, {}, 0, 0, 0},
        {{"Wizard.dll", "Effects/Effects.dll", "Effects/EffectsConfig.xml"}, {"Templates"}, 0, 0, 0},
    };
    // Templates need Wizard.so together with a folder Templates. Effects need Glintcraft.so,
    // Effects.so and EffectsConfig.xml; the effects library needs the last two only, so without
    // Glintcraft.so it alone is found. Names ending in .dll do not count.
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        Installation install;
        for (const char* f : cases[k].files)
            install.File(f);
        for (const char* d : cases[k].folders)
            install.Folder(d);
        quarnel::RecordingMessageSink sink;
        EXPECT_EQ(CheckTemplatesInstalled(false, install.folder.Path()), cases[k].templates);
        EXPECT_EQ(CheckEffectsInstalled(false, install.folder.Path()), cases[k].effects);
        EXPECT_EQ(CheckEffectsLibraryInstalled(false, install.folder.Path()), cases[k].effectsLibrary);
        // With false as the first argument even a failed check stays silent.
        EXPECT_TRUE(sink.Messages().empty());
    }
}

TEST(PluginChecks, MessageNamesTheKindOfModuleWhenAsked) {
    Installation install;
    // Effects.so alone satisfies none of the three checks, as its configuration file is absent.
    install.File("Effects/Effects.so");
    quarnel::RecordingMessageSink sink;
    EXPECT_EQ(CheckTemplatesInstalled(true, install.folder.Path()), 0);
    EXPECT_EQ(CheckEffectsInstalled(true, install.folder.Path()), 0);
    EXPECT_EQ(CheckEffectsLibraryInstalled(true, install.folder.Path()), 0);
    const auto messages = sink.Messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text, kTemplatesMessage);
    EXPECT_EQ(messages[1].text, kEffectsMessage);
    EXPECT_EQ(messages[2].text, kEffectsMessage);
    for (const auto& m : messages)
        EXPECT_EQ(m.kind, quarnel::MessageKind::Warning);
}

TEST(PluginChecks, ProgramFolderByDefault) {
    Installation install;
    install.File("Wizard.so");
    install.Folder("Templates");
    // Without a folder argument the check looks in the program folder, which this variable
    // redirects until the end of the test.
    ScopedEnv program("QUARNEL_PROGRAM_DIR", install.folder.Path().string());
    EXPECT_EQ(CheckTemplatesInstalled(false), 1);
}

} // namespace
