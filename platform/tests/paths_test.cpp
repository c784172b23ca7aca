#include "platform/file_io.h"
#include "platform/message_sink.h"
#include "platform/paths.h"
#include "temp_folder.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace quarnel {

namespace fs = std::filesystem;

TEST(Paths, JoinNameRefusesAnythingButOneName) {
    EXPECT_EQ(JoinName("/data/My Resources", "Shapes"), fs::path("/data/My Resources/Shapes"));
    EXPECT_EQ(JoinName("/d", "..hidden"), fs::path("/d/..hidden"));
    for (const std::string& bad :
         std::vector<std::string>{"", ".", "..", "a/b", "/etc", "a\\b", std::string("a\0b", 3)}) {
        EXPECT_FALSE(IsSafeName(bad)) << bad;
        EXPECT_THROW(JoinName("/d", bad), PathError) << bad;
    }
    try {
        JoinName("/d", "x/y");
        FAIL();
    } catch (const PathError& e) {
        EXPECT_STREQ(e.what(), "The name 'x/y' may not contain a folder separator ('/' or '\\').");
    }
}

TEST(Paths, JoinRelativeStaysInsideTheFolder) {
    struct Case {
        const char* relative;
        const char* expected; // nullptr: refused
    };
    const Case cases[] = {
        {"Templates/Wizard.ini", "/p/Templates/Wizard.ini"},
        {"Templates\\Wizard.ini", "/p/Templates/Wizard.ini"}, // as written in files from Windows
        {"./Effects//Entrance.ini", "/p/Effects/Entrance.ini"},
        {"a..b/c", "/p/a..b/c"},
        {"../secret", nullptr},
        {"Effects/../../secret", nullptr},
        {"Effects\\..\\x", nullptr},
        {"/etc/passwd", nullptr},
        {"\\Effects\\Effects.so", nullptr},
        {"C:\\Windows", nullptr},
        {"", nullptr},
        {".", nullptr},
    };
    for (const Case& c : cases) {
        if (c.expected)
            EXPECT_EQ(JoinRelative("/p", c.relative), fs::path(c.expected)) << c.relative;
        else
            EXPECT_THROW(JoinRelative("/p", c.relative), PathError) << c.relative;
    }
    try {
        JoinRelative("/p", "../x");
        FAIL();
    } catch (const PathError& e) {
        EXPECT_STREQ(e.what(), "The path '../x' leaves the folder '/p'.");
    }
}

TEST(Paths, UserFoldersFollowTheXdgVariables) {
    {
        ScopedEnv config("XDG_CONFIG_HOME", "/x/config");
        ScopedEnv data("XDG_DATA_HOME", "/x/data");
        ScopedEnv cache("XDG_CACHE_HOME", "/x/cache");
        EXPECT_EQ(ConfigFolder(), fs::path("/x/config/Dornwick/Quarnel"));
        EXPECT_EQ(DataFolder(), fs::path("/x/data/Quarnel"));
        EXPECT_EQ(CacheFolder(), fs::path("/x/cache/Quarnel"));
    }
    ScopedEnv home("HOME", "/home/me");
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnv data("XDG_DATA_HOME", "relative/is/ignored");
    ScopedEnv cache("XDG_CACHE_HOME", "");
    EXPECT_EQ(ConfigFolder(), fs::path("/home/me/.config/Dornwick/Quarnel"));
    EXPECT_EQ(DataFolder(), fs::path("/home/me/.local/share/Quarnel"));
    EXPECT_EQ(CacheFolder(), fs::path("/home/me/.cache/Quarnel"));
}

TEST(Paths, ProgramAndModuleFolders) {
    // This library lies in the program folder; the test program lies elsewhere.
    EXPECT_EQ(ModuleFolder(reinterpret_cast<const void*>(&JoinName)), fs::canonical(QUARNEL_PROGRAM_DIR));
    EXPECT_EQ(ThisModuleFolder(), fs::canonical("/proc/self/exe").parent_path());
    {
        ScopedEnv override("QUARNEL_PROGRAM_DIR", "/somewhere/else");
        EXPECT_EQ(ProgramFolder(), fs::path("/somewhere/else"));
    }
    ScopedEnv unset("QUARNEL_PROGRAM_DIR", std::nullopt);
    EXPECT_EQ(ProgramFolder(), fs::canonical(QUARNEL_PROGRAM_DIR));
    EXPECT_THROW(ModuleFolder(reinterpret_cast<const void*>(16)), PathError);
}

TEST(Paths, UserConfigFileIsSeededOnceFromTheProgramData) {
    TempFolderForTest program, config;
    ScopedEnv programDir("QUARNEL_PROGRAM_DIR", program.Path().string());
    ScopedEnv configHome("XDG_CONFIG_HOME", config.Path().string());
    fs::create_directories(program.Path() / "Templates");
    std::ofstream(program.Path() / "Templates" / "Wizard.ini") << "[Wizard]\nAuto Show Wizard At Startup=1\n";

    fs::path user = UserConfigFile("Templates/Wizard.ini");
    EXPECT_EQ(user, config.Path() / "Dornwick/Quarnel/Templates/Wizard.ini");
    EXPECT_EQ(ReadWholeFile(user), "[Wizard]\nAuto Show Wizard At Startup=1\n");
    std::ofstream(user) << "changed";
    EXPECT_EQ(ReadWholeFile(UserConfigFile("Templates/Wizard.ini")), "changed"); // never seeded again
    EXPECT_FALSE(fs::exists(UserConfigFile("Templates/None.ini")));              // nothing to seed from
    EXPECT_THROW(UserConfigFile("../escape.ini"), PathError);
}

TEST(Paths, TempFilesAreNewPrivateAndNamedByPrefix) {
    TempFolderForTest temp;
    ScopedEnv tmpdir("TMPDIR", temp.Path().string());
    const fs::path folder = TempFolder();
    EXPECT_EQ(folder, temp.Path() / ("Quarnel-" + std::to_string(::geteuid())));
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    std::set<fs::path> names;
    for (int i = 0; i < 50; ++i) {
        fs::path p = CreateTempFile("~as");
        EXPECT_EQ(p.parent_path(), folder);
        EXPECT_EQ(p.filename().string().rfind("~as", 0), 0u);
        EXPECT_EQ(p.extension(), ".tmp");
        EXPECT_TRUE(fs::is_regular_file(p));
        names.insert(p);
    }
    EXPECT_EQ(names.size(), 50u);
    fs::path sound = CreateTempFile("sound", "wav", temp.Path());
    EXPECT_EQ(sound.parent_path(), temp.Path());
    EXPECT_EQ(sound.extension(), ".wav");
    ::stat(sound.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(CreateTempFile("x", "").extension(), "");
    EXPECT_THROW(CreateTempFile("../x"), PathError);
    EXPECT_THROW(CreateTempFile("x", "a/b"), PathError);
    EXPECT_THROW(CreateTempFile("x", "tmp", temp.Path() / "missing"), PathError);
}

TEST(Paths, TempFoldersAreNewPrivateAndGoWithTheirScope) {
    TempFolderForTest temp;
    ScopedEnv tmpdir("TMPDIR", temp.Path().string());
    fs::path kept;
    {
        ScopedTempFolder a("~classes"), b("~classes");
        EXPECT_NE(a.Path(), b.Path());
        EXPECT_EQ(a.Path().parent_path(), TempFolder());
        EXPECT_EQ(a.Path().filename().string().rfind("~classes", 0), 0u);
        struct stat st {};
        ASSERT_EQ(::stat(a.Path().c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        fs::create_directories(a.Path() / "pkg");
        std::ofstream(a.Path() / "pkg" / "C.as") << "class C {}";
        kept = a.Path();
    }
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_THROW(CreateTempFolder("../x"), PathError);
    EXPECT_THROW(CreateTempFolder("x", temp.Path() / "missing"), PathError);
}

// The shared name taken by something not ours (a link to elsewhere, a file, another user's folder): a private
// folder under the runtime folder, else under the cache folder, serves instead, and the user is told once.
// Only when that cannot be made either is there no temporary folder.
TEST(Paths, TempFolderFallsBackToAPrivateFolderWhenTheSharedNameIsNotOurs) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& name, const fs::path& elsewhere)> take;
        bool runtime; // a runtime folder of the user's
    };
    const Case cases[] = {
        {"a link to elsewhere",
         [](const fs::path& name, const fs::path& to) { fs::create_directory_symlink(to, name); }, true},
        {"a file", [](const fs::path& name, const fs::path&) { std::ofstream(name) << "x"; }, false},
        {"another user's folder",
         [](const fs::path& name, const fs::path&) {
             fs::create_directory(name);
             EXPECT_EQ(::chown(name.c_str(), 1, 1), 0);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the superuser can give a folder to another user.
        if (std::string(c.what) == "another user's folder" && ::geteuid() != 0)
            continue;
        TempFolderForTest temp, elsewhere, runtime, cache;
        ScopedEnv tmpdir("TMPDIR", temp.Path().string());
        ::chmod(runtime.Path().c_str(), 0700);
        ScopedEnv runtimeDir("XDG_RUNTIME_DIR",
                             c.runtime ? std::optional<std::string>(runtime.Path().string()) : std::nullopt);
        ScopedEnv cacheHome("XDG_CACHE_HOME", cache.Path().string());
        const fs::path shared = temp.Path() / ("Quarnel-" + std::to_string(::geteuid()));
        c.take(shared, elsewhere.Path());
        RecordingMessageSink messages;
        const fs::path expected = c.runtime ? runtime.Path() / "Quarnel" : cache.Path() / "Quarnel" / "Temporary";
        EXPECT_EQ(TempFolder(), expected);
        EXPECT_EQ(CreateTempFile("~as").parent_path(), expected);
        struct stat st {};
        ASSERT_EQ(::lstat(expected.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        ASSERT_EQ(messages.Texts().size(), 1u) << "told once";
        EXPECT_EQ(messages.Texts()[0], "The temporary folder '" + shared.string() +
                                           "' is not a folder of this user. "
                                           "The private folder '" +
                                           expected.string() + "' is used instead.");
        EXPECT_TRUE(fs::is_empty(elsewhere.Path()));

        // No private folder either: none at all.
        fs::remove_all(expected);
        std::ofstream(expected) << "in the way";
        EXPECT_THROW(TempFolder(), PathError);
    }
}

} // namespace quarnel
