// The run of a template plug-in and its clean-up, with the stand-in plug-in of tests/plugin.
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "model/template_context.h"
#include "platform/file_io.h"
#include "platform/message_sink.h"
#include "platform/tests/temp_folder.h"
#include "templates/wizard_core/template_plugin.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace fs = std::filesystem;

// The variant completes the file name: "complete" gives test_template_complete.so, and "partial"
// names the build without Uninitialize.
fs::path TestPlugin(const char* variant) {
    return fs::path(QUARNEL_BINARY_DIR) / "tests" / "plugins" / (std::string("test_template_") + variant + ".so");
}

// The plug-in holder is declared last and so destroyed first. When a failed ASSERT ends a test
// early, its clean-up still finds the context, the log variable and the folder alive.
class TemplatePluginTest : public ::testing::Test {
protected:
    // The editor starts with a current, registered movie, so that a run has a state it could
    // disturb.
    TemplatePluginTest() {
        GetEditorState().RegisterMovie(&m_editorMovie);
        GetEditorState().SetMovie(&m_editorMovie);
    }
    // The editor state outlives the fixture, so both pointers to the member movie must be taken
    // out before that movie is destroyed.
    ~TemplatePluginTest() override {
        GetEditorState().UnregisterMovie(&m_editorMovie);
        GetEditorState().SetMovie(nullptr);
    }

    // The calls noted since the last look.
    std::string Calls() {
        // Removing the log after reading makes each look return only newer lines. The plug-in
        // reopens the file for every note, so it starts again by itself; no file means no calls.
        std::error_code ec;
        std::string text = fs::exists(m_log, ec) ? quarnel::ReadWholeFile(m_log) : std::string();
        fs::remove(m_log, ec);
        return text;
    }
    // The exact list catches both a plug-in movie left registered and an editor movie dropped.
    void ExpectEditorStateKept() {
        EXPECT_EQ(GetEditorState().GetMovie(), &m_editorMovie);
        EXPECT_EQ(GetEditorState().GetRegisteredMovies(), std::vector<CMovieModel*>{&m_editorMovie});
    }

    TempFolderForTest m_root;
    fs::path m_log = m_root.Path() / "calls.txt";
    ScopedEnv m_logEnv{"QUARNEL_TEST_TEMPLATE_LOG", m_log.string()};
    quarnel::RecordingMessageSink m_messages;
    CMovieModel m_editorMovie;
    CTemplateContext m_context{0, 0, "Quarnel"};
    CTemplatePlugin m_plugin;
};

// Both rounds use the same holder and context, so the second also proves that a released module
// can be loaded and run again.
TEST_F(TemplatePluginTest, TheMovieComesBackAndOnlyTheCleanUpFreesItInsideThePlugin) {
    ScopedEnv answer("QUARNEL_TEST_TEMPLATE", "ok");
    m_context.SetTemplate(3, 2);
    for (const bool editorMode : {true, false}) {
        SCOPED_TRACE(editorMode);
        ASSERT_TRUE(m_plugin.Run(TestPlugin("complete"), "Album", m_context, editorMode));
        // Editor mode selects the ByQuarnel entry. The choice needs its brackets, because + binds
        // tighter than ?:.
        EXPECT_EQ(Calls(), std::string("Initialize\n") + (editorMode ? "CreateTestByQuarnel" : "CreateTest") +
                               " type=3 id=2 product=Quarnel\n");
        ASSERT_NE(m_context.GetMovie(), nullptr);
        EXPECT_EQ(m_context.GetMovie()->m_name, "Made from template 2");
        // The plug-in made its movie current and registered it; the call put the editor's state back.
        ExpectEditorStateKept();
        EXPECT_TRUE(m_plugin.IsLoaded());
        EXPECT_EQ(m_plugin.GetContext(), &m_context);

        m_plugin.Release();
        // The order matters: the movie's destructor is code of the module, so the movie must be
        // gone before the unload.
        EXPECT_EQ(Calls(), "Uninitialize\nmovie deleted\nunload\n");
        EXPECT_EQ(m_context.GetMovie(), nullptr);
        EXPECT_FALSE(m_plugin.IsLoaded());
        m_plugin.Release(); // nothing left to do
        EXPECT_EQ(Calls(), "");
    }
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(TemplatePluginTest, ACancelledPluginStaysLoadedUntilItsCleanUpAndASecondRunReleasesTheFirst) {
    {
        ScopedEnv answer("QUARNEL_TEST_TEMPLATE", "cancel");
        // Run returns true although the plug-in answered -1: the result tells that it was loaded
        // and called, and whether a movie was made shows only in the context.
        ASSERT_TRUE(m_plugin.Run(TestPlugin("complete"), "Album", m_context, true));
    }
    EXPECT_EQ(m_context.GetMovie(), nullptr);
    EXPECT_TRUE(m_plugin.IsLoaded());
    EXPECT_EQ(Calls(), "Initialize\nCreateTestByQuarnel type=0 id=0 product=Quarnel\n");

    ScopedEnv answer("QUARNEL_TEST_TEMPLATE", "ok");
    ASSERT_TRUE(m_plugin.Run(TestPlugin("complete"), "Album", m_context, true));
    // The second Run cleans up the first before loading again. No deletion is noted, as the
    // cancelled call made no movie.
    EXPECT_EQ(Calls(), "Uninitialize\nunload\nInitialize\nCreateTestByQuarnel type=0 id=0 product=Quarnel\n");
    EXPECT_NE(m_context.GetMovie(), nullptr);
    ExpectEditorStateKept();
    m_plugin.Release();
    EXPECT_EQ(Calls(), "Uninitialize\nmovie deleted\nunload\n");
}

// The answer is "ok" throughout, so a creation entry called by mistake would leave a movie and a
// log line.
TEST_F(TemplatePluginTest, APluginThatCannotBeLoadedOrLacksAnEntryIsNeverCalled) {
    const fs::path notAPlugin = m_root.Path() / "text.so";
    quarnel::WriteFileAtomically(notAPlugin, "not a library");
    struct Case {
        fs::path module;
        bool editorMode;
    };
    // The partial plug-in has both creation entries but no Uninitialize.
    for (const Case& c : {Case{TestPlugin("partial"), true}, Case{TestPlugin("partial"), false},
                          Case{m_root.Path() / "missing.so", true}, Case{notAPlugin, true}}) {
        SCOPED_TRACE(c.module);
        ScopedEnv answer("QUARNEL_TEST_TEMPLATE", "ok");
        // The sink serves all the cases, so the previous message has to go first.
        m_messages.Clear();
        EXPECT_FALSE(m_plugin.Run(c.module, "Banner", m_context, c.editorMode));
        // The text is compared exactly, including the two blanks after "loading".
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Failed in loading  '" + c.module.string() +
                                                               "', so can not create the template of 'Banner'."});
        EXPECT_EQ(m_messages.Messages()[0].kind, quarnel::MessageKind::Error);
        // The partial plug-in was loaded and is unloaded again at once; none of its entries was called.
        EXPECT_EQ(Calls(), c.module == TestPlugin("partial") ? "unload\n" : "");
        EXPECT_FALSE(m_plugin.IsLoaded());
        EXPECT_EQ(m_context.GetMovie(), nullptr);
    }
}

TEST_F(TemplatePluginTest, DestroyingThePluginHolderRunsTheCleanUp) {
    ScopedEnv answer("QUARNEL_TEST_TEMPLATE", "ok");
    {
        // A local holder ends before the fixture's context, which can then still be examined.
        CTemplatePlugin plugin;
        ASSERT_TRUE(plugin.Run(TestPlugin("complete"), "Album", m_context, true));
        // Discards the lines of the creation, leaving those of the clean-up for the check below.
        Calls();
    }
    EXPECT_EQ(Calls(), "Uninitialize\nmovie deleted\nunload\n");
    EXPECT_EQ(m_context.GetMovie(), nullptr);
}

// A movie that tells when it is deleted.
class CountedMovie : public CMovieModel {
public:
    // The counter belongs to the caller and must outlive the movie, whose destructor writes to it.
    explicit CountedMovie(int& deletions) : m_deletions(deletions) {}
    ~CountedMovie() override { ++m_deletions; }

private:
    int& m_deletions;
};

TEST(TemplateContext, TheDestructorLeavesAHeldMovieAloneAndReleaseMovieFreesItOnce) {
    int deletions = 0;
    auto movie = std::make_unique<CountedMovie>(deletions);
    {
        CTemplateContext context(0, 0, "Quarnel");
        // The context only borrows the movie here. If its destructor deleted it, the count would
        // be 1 and the unique_ptr would free it a second time.
        context.SetMovie(movie.get());
    }
    EXPECT_EQ(deletions, 0);
    CTemplateContext context(0, 0, "Quarnel");
    // Ownership is given up here, so the delete in ReleaseMovie is the only one.
    context.SetMovie(movie.release());
    context.ReleaseMovie();
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(context.GetMovie(), nullptr);
    // The pointer is already null, so a repeated call must change nothing.
    context.ReleaseMovie();
    EXPECT_EQ(deletions, 1);
}

} // namespace
