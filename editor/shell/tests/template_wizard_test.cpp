// The template wizard's run with a stand-in plug-in (tests/wizard_plugin): documents without windows.
#include "editor/document/document_shell.h"
#include "editor/document/tests/document_test_support.h"
#include "editor/document/untitled_doc.h"
#include "editor/shell/shell_strings.h"
#include "editor/shell/template_wizard.h"
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "model/undo_history.h"
#include "platform/file_io.h"
#include "platform/message_sink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

namespace fs = std::filesystem;

// "complete" gives tests/plugins/test_wizard_complete.so below the build directory.
fs::path Plugin(const char* variant) {
    return fs::path(QUARNEL_BINARY_DIR) / "tests" / "plugins" / (std::string("test_wizard_") + variant + ".so");
}

// New documents as the application makes them (without windows), kept for the test.
class DocumentHost : public ITemplateDocumentHost {
public:
    // Each document is closed while m_docs still owns it; the vector frees them only after this
    // body has run.
    ~DocumentHost() override {
        for (auto& doc : m_docs)
            doc->OnCloseDocument();
    }
    CUntitledDoc* NewMovieDocument() override {
        auto doc = std::make_unique<CUntitledDoc>();
        // A document that fails to open is freed on return and never reaches m_docs, so the
        // destructor closes only opened ones.
        if (!doc->OnNewDocument())
            return nullptr;
        m_docs.push_back(std::move(doc));
        // The caller gets a borrowed pointer. It stays valid when m_docs grows, because only the
        // unique_ptr moves, not the document.
        return m_docs.back().get();
    }
    std::vector<std::unique_ptr<CUntitledDoc>> m_docs;
};

class TemplateWizardTest : public ::testing::Test {
protected:
    // At the end the destructor body closes m_before first. The members then go in reverse order,
    // so m_host closes the new documents while the shell, the message sink and the log folder
    // still exist.
    TemplateWizardTest() {
        // The movie the editor works on before the run.
        m_before.OnNewDocument();
        // Drops what opening m_before recorded, so a test can compare the whole list with the
        // calls of its own run.
        m_shell.m_calls.clear();
    }
    ~TemplateWizardTest() override { m_before.OnCloseDocument(); }

    // The answer stays in the environment until the run has returned, since the plug-in reads it
    // only inside CreateTemplateByQuarnel.
    int Run(const char* variant, const std::string& answer) {
        ScopedEnv env("QUARNEL_TEST_WIZARD", answer);
        return RunTemplateWizard(Plugin(variant), m_host);
    }
    // The plug-in appends to the log, so several runs in one test add up. Before its first note
    // there is no file, which reads as an empty string.
    std::string Calls() const {
        std::error_code ec;
        return fs::exists(m_log, ec) ? quarnel::ReadWholeFile(m_log) : std::string();
    }

    DocumentTestFolders m_folders;
    fs::path m_log = m_folders.Root() / "calls.txt";
    // Needs m_log, which needs m_folders: members are initialised in the order of declaration, so
    // these three must keep theirs.
    ScopedEnv m_logEnv{"QUARNEL_TEST_WIZARD_LOG", m_log.string()};
    RecordingDocumentShell m_shell;
    quarnel::RecordingMessageSink m_messages;
    CUntitledDoc m_before;
    DocumentHost m_host;
};

TEST_F(TemplateWizardTest, OkGivesADocumentOfTheMovieMergedIntoOneSymbol) {
    CMovieModel* current = GetEditorState().GetMovie();
    ASSERT_EQ(current, m_before.GetMovie());
    EXPECT_EQ(Run("complete", "ok"), 1);
    // Uninitialize frees the plug-in's movie, so what is checked below has to live in the
    // document's own movie.
    EXPECT_EQ(Calls(), "Initialize\nCreateTemplateByQuarnel\nUninitialize\n");
    ASSERT_EQ(m_host.m_docs.size(), 1u);
    CUntitledDoc& doc = *m_host.m_docs.front();
    CMovieModel* movie = doc.GetMovie();
    EXPECT_EQ(movie->m_name, "Built by the wizard");
    // Two scenes became one, showing the movie clip that holds them.
    EXPECT_EQ(movie->m_scenes.size(), 1u);
    EXPECT_EQ(movie->m_movieClips.size(), 1u);
    EXPECT_EQ(doc.GetHistory().size(), 1u);
    // Nothing of it is saved: closing it asks.
    EXPECT_TRUE(doc.IsModified());
    // The copy is the editor's: current and registered, the plug-in's own movie not.
    EXPECT_EQ(GetEditorState().GetMovie(), movie);
    const std::vector<CMovieModel*> movies = GetEditorState().GetRegisteredMovies();
    // The movie from before and the new one; a third would be the plug-in's registration left
    // behind.
    EXPECT_EQ(movies.size(), 2u);
    EXPECT_NE(std::find(movies.begin(), movies.end(), movie), movies.end());
    EXPECT_NE(std::find(movies.begin(), movies.end(), current), movies.end());
    EXPECT_EQ(GetUndoHistory(), &doc);
    EXPECT_EQ(m_shell.m_calls.back(), "ShowPropertiesPages 1 1");
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(TemplateWizardTest, TemplateTypesTwoAndThreeKeepTheirScenes) {
    for (const char* type : {"2", "3"}) {
        // "ok,type=2" makes the plug-in pass 2 to SetTemplate. Without the option it passes 1, the
        // type whose scenes are merged in the test above.
        EXPECT_EQ(Run("complete", std::string("ok,type=") + type), 1);
        EXPECT_EQ(m_host.m_docs.back()->GetMovie()->m_scenes.size(), 2u) << type;
        EXPECT_TRUE(m_host.m_docs.back()->GetMovie()->m_movieClips.empty()) << type;
    }
}

TEST_F(TemplateWizardTest, ASaveFolderBecomesThePathOfADocumentThatIsNotWritten) {
    const fs::path folder = m_folders.Root() / "album files";
    fs::create_directories(folder);
    EXPECT_EQ(Run("complete", "ok,save=" + folder.string()), 1);
    CUntitledDoc& doc = *m_host.m_docs.back();
    // The name comes from the title the new document was given, so it can be put together only
    // after the run.
    const fs::path expected = folder / (doc.GetTitle().utf8_string() + ".qnp");
    EXPECT_EQ(doc.GetFilename().utf8_string(), expected.string());
    EXPECT_FALSE(fs::exists(expected));
    // A folder that does not exist gives no path.
    EXPECT_EQ(Run("complete", "ok,save=" + (m_folders.Root() / "missing").string()), 1);
    EXPECT_EQ(m_host.m_docs.back()->GetFilename().utf8_string().find('/'), std::string::npos);
}

TEST_F(TemplateWizardTest, CancelMakesNothingAndLeavesTheEditorAsItWas) {
    CMovieModel* current = GetEditorState().GetMovie();
    IUndoHistory* history = GetUndoHistory();
    EXPECT_EQ(Run("complete", "cancel"), 0);
    // A cancelled run ends without Uninitialize, so the editor's state can't rely on the plug-in's
    // clean-up.
    EXPECT_EQ(Calls(), "Initialize\nCreateTemplateByQuarnel\n");
    EXPECT_TRUE(m_host.m_docs.empty());
    // The plug-in made its own movie current and registered it; the run put everything back.
    EXPECT_EQ(GetEditorState().GetMovie(), current);
    EXPECT_EQ(GetEditorState().GetRegisteredMovies(), std::vector<CMovieModel*>{current});
    EXPECT_EQ(GetUndoHistory(), history);
    EXPECT_EQ(m_shell.m_calls, std::vector<std::string>{"ShowPropertiesPages 1 1"});
}

TEST_F(TemplateWizardTest, AMissingPluginOrEntryGives191BeforeAnyCall) {
    // Two ways to fail: a library that lacks the entry with ordinal 3, and a path where there is
    // no file.
    for (const fs::path& plugin : {Plugin("damaged"), m_folders.Root() / "Wizard.so"}) {
        m_messages.Clear();
        m_shell.m_calls.clear();
        ScopedEnv env("QUARNEL_TEST_WIZARD", "ok");
        EXPECT_EQ(RunTemplateWizard(plugin, m_host), 0) << plugin;
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{std::string(ShellStrings::kWizardNotLoaded)});
        EXPECT_EQ(m_shell.m_calls, std::vector<std::string>{"ShowPropertiesPages 1 1"});
    }
    // The damaged plug-in does export Initialize, so an empty log shows that the entries are
    // checked before the first one is called.
    EXPECT_EQ(Calls(), "");
    EXPECT_TRUE(m_host.m_docs.empty());
}

} // namespace
