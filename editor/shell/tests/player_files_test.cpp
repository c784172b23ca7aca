/*
 * Checks when a program folder counts as holding a usable web player, and which language tag a
 * locale name gives. The presence tests add the files one by one and then spoil the version, so
 * each requirement is seen to matter. The build's own output is checked as well.
 */
#include "editor/shell/player_files.h"
#include "editor/shell/tests/shell_test_support.h"
#include "editor/playback/web_view_language.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayerFiles, VersionsCompareByTheirNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int result;
    };
    // The parts compare as numbers, so 0.10.0 is above 0.6.0 because 10 > 6. A suffix after a
    // hyphen is ignored, a missing part counts as 0, and an empty version is lower than 0.6.0.
    const Case cases[] = {
        {"0.6.0", "0.6.0", 0},
        {"0.10.0", "0.6.0", 1},
        {"0.5.9", "0.6.0", -1},
        {"1.0.0", "0.99.99", 1},
        {"0.6.0-nightly.2025", "0.6.0", 0},
        {"0.6", "0.6.0", 0},
        {"", "0.6.0", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComparePlayerVersions(c.a, c.b), c.result) << c.a << " " << c.b;
}

TEST(PlayerFiles, NeedTheScriptAModuleAndARecentEnoughVersion) {
    ShellTestFolders folders;
    EXPECT_FALSE(PlayerFilesPresent(folders.Program()));
    folders.WriteProgramFile("Ruffle/ruffle.js", "");
    folders.WriteProgramFile("Ruffle/package.json", R"({"name": "@ruffle-rs/ruffle", "version" : "0.6.0"})");
    EXPECT_FALSE(PlayerFilesPresent(folders.Program())); // no module
    folders.WriteProgramFile("Ruffle/core.wasm", "");
    EXPECT_TRUE(PlayerFilesPresent(folders.Program()));
    EXPECT_EQ(ReadPlayerVersion(folders.Program() / "Ruffle"), "0.6.0");
    // Script and module are still there, so the version alone turns the answer; an unreadable
    // package file does the same.
    folders.WriteProgramFile("Ruffle/package.json", R"({"version": "0.5.1"})");
    EXPECT_FALSE(PlayerFilesPresent(folders.Program()));
    folders.WriteProgramFile("Ruffle/package.json", "not json");
    EXPECT_FALSE(PlayerFilesPresent(folders.Program()));
}

TEST(PlayerFiles, TheBuildStagesThePinnedPlayerWithItsLicences) {
    // The folder is fixed at compile time, so this test needs the build to have staged the player
    // first.
    const std::filesystem::path program = QUARNEL_PROGRAM_DIR;
    EXPECT_TRUE(PlayerFilesPresent(program));
    EXPECT_EQ(ReadPlayerVersion(program / kPlayerFolder), "0.6.0");
    EXPECT_TRUE(std::filesystem::is_regular_file(program / kPlayerFolder / "LICENSE_MIT"));
    EXPECT_TRUE(std::filesystem::is_regular_file(program / kPlayerFolder / "LICENSE_APACHE"));
}

TEST(WebViewLanguage, ALocaleGivesItsTagAndACLocaleARealOne) {
    struct Case {
        const char* locale;
        const char* tag;
    };
    // The encoding and the @ modifier are cut off and the underscore becomes a hyphen. A region in
    // small letters is dropped, and a name without a valid language falls back to en-US.
    const Case cases[] = {
        {"de_DE.UTF-8", "de-DE"},
        {"pt_BR", "pt-BR"},
        {"sr_RS@latin", "sr-RS"},
        {"fr", "fr"},
        {"es_419.UTF-8", "es-419"},
        {"ast_ES.UTF-8", "ast-ES"},
        {"C", "en-US"},
        {"C.UTF-8", "en-US"},
        {"C.utf8", "en-US"},
        {"POSIX", "en-US"},
        {"", "en-US"},
        {"en_us", "en"},
        {"x", "en-US"},
        {"1a_B", "en-US"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageTagOfLocale(c.locale), c.tag) << '"' << c.locale << '"';
}

} // namespace
