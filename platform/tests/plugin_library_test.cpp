#include "platform/paths.h"
#include "platform/plugin_library.h"
#include "platform/progress_job.h"

#include "platform/file_io.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quarnel {

namespace {

const std::filesystem::path kPluginDir = QUARNEL_TEST_PLUGIN_DIR;

std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const PluginError& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(PluginLibrary, EntriesByOrdinalAndByName) {
    PluginLibrary plugin(kPluginDir / "platform_test_plugin1.so");
    EXPECT_EQ(plugin.Entry<int()>(1)(), 1);
    EXPECT_EQ(plugin.Entry<int(int, int)>(2)(40, 2), 42);
    EXPECT_STREQ(plugin.Entry<const char*()>("Describe")(), "first");
    EXPECT_EQ(plugin.Entry<int(int, int)>("Add"), plugin.Entry<int(int, int)>(2));
    EXPECT_TRUE(plugin.HasEntry(5));
    EXPECT_FALSE(plugin.HasEntry(4));
    EXPECT_FALSE(plugin.HasEntry("Initialise"));
}

TEST(PluginLibrary, MissingOrMistypedEntriesAreReported) {
    PluginLibrary plugin(kPluginDir / "platform_test_plugin1.so");
    const std::string file = "'" + plugin.Path().string() + "'";
    EXPECT_EQ(ErrorOf([&] { plugin.Entry<int()>(4); }), "The plug-in " + file + " has no entry point with ordinal 4.");
    EXPECT_EQ(ErrorOf([&] { plugin.Entry<int()>("ReadAS"); }),
              "The plug-in " + file + " has no entry point named 'ReadAS'.");
    EXPECT_EQ(ErrorOf([&] { plugin.Entry<int(int)>(2); }),
              "The entry point 2 'Add' of the plug-in " + file + " has another type than its caller expects.");
    EXPECT_EQ(plugin.FindEntry<int()>(4), nullptr);
    EXPECT_EQ(plugin.FindEntry<int(int)>(2), nullptr);
    EXPECT_NE(plugin.FindEntry<int(int, int)>(2), nullptr);
    plugin.Unload();
    EXPECT_FALSE(plugin.IsLoaded());
    EXPECT_EQ(ErrorOf([&] { plugin.Entry<int()>(1); }), "The plug-in " + file + " is not loaded.");
}

TEST(PluginLibrary, FilesThatAreNoPlugInAreRefused) {
    const auto missing = kPluginDir / "Effects.so";
    EXPECT_EQ(ErrorOf([&] { PluginLibrary p(missing); }),
              "The plug-in file '" + missing.string() + "' does not exist.");
    // A shared library without an entry table: this platform library itself.
    const auto platform = ModuleFolder(reinterpret_cast<const void*>(&JoinName)) / "libQuarnelPlatform.so";
    EXPECT_EQ(ErrorOf([&] { PluginLibrary p(platform); }),
              "The plug-in '" + platform.string() + "' is not a plug-in of this program (it has no entry table).");
    const auto source = std::filesystem::path(QUARNEL_SOURCE_DIR) / "platform" / "README.md";
    EXPECT_NE(ErrorOf([&] { PluginLibrary p(source); }).find("cannot be loaded"), std::string::npos);
}

TEST(PluginLibrary, PlugInsKeepTheirOwnSymbols) {
    // Both builds export TestPluginVariant; each one's entries must still reach its own.
    PluginLibrary first(kPluginDir / "platform_test_plugin1.so");
    PluginLibrary second(kPluginDir / "platform_test_plugin2.so");
    EXPECT_EQ(first.Entry<int()>(1)(), 1);
    EXPECT_EQ(second.Entry<int()>(1)(), 2);
    EXPECT_STREQ(second.Entry<const char*()>(3)(), "second");
    PluginLibrary moved = std::move(second);
    EXPECT_FALSE(second.IsLoaded());
    EXPECT_EQ(moved.Entry<int()>(1)(), 2);
}

TEST(PluginLibrary, TheUnloadHookRunsWhenTheLastHolderUnloads) {
    ScopedTempFolder temp("plugin-log-");
    const std::filesystem::path log = temp.Path() / "log.txt";
    ::setenv("QUARNEL_TEST_PLUGIN_LOG", log.c_str(), 1);
    const auto read = [&] { return std::filesystem::exists(log) ? ReadWholeFile(log) : std::string(); };
    {
        PluginLibrary first(kPluginDir / "platform_test_plugin1.so");
        auto second = std::make_unique<PluginLibrary>(kPluginDir / "platform_test_plugin1.so");
        PluginLibrary other(kPluginDir / "platform_test_plugin2.so");
        second.reset();
        EXPECT_EQ(read(), ""); // the first still holds it
        first.Unload();
        EXPECT_EQ(read(), "unload 1\n");
        first.Unload(); // once only
        EXPECT_EQ(read(), "unload 1\n");
        // Loaded again, it is unloaded again.
        PluginLibrary again(kPluginDir / "platform_test_plugin1.so");
        PluginLibrary moved = std::move(again);
    }
    EXPECT_EQ(read(), "unload 1\nunload 1\nunload 2\n");
    ::unsetenv("QUARNEL_TEST_PLUGIN_LOG");
}

TEST(PluginLibrary, ACancelThrownInAPlugInIsCaughtByItsCaller) {
    PluginLibrary plugin(kPluginDir / "platform_test_plugin1.so");
    CProgressJob job(0, 100);
    auto cancelWork = plugin.Entry<void(CProgressJob*)>(5);
    EXPECT_THROW(cancelWork(&job), CWorkCancel);
    EXPECT_TRUE(job.IsCancelled());
}

} // namespace quarnel
