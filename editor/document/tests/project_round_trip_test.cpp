#include "editor/document/untitled_doc.h"

#include "editor/document/document_shell.h"
#include "editor/document/tests/document_test_support.h"
#include "model/current_movie.h"
#include "platform/message_sink.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Edits of a real movie, each as the editing operations make it.
std::vector<std::function<void(CMovieModel&)>> TenEdits() {
    return {
        [](CMovieModel& m) { m.m_stageWidth = 640; },
        [](CMovieModel& m) { m.CreateScene(""); },
        [](CMovieModel& m) { m.m_scenes.front()->m_layers.front()->AddFrame(12); },
        [](CMovieModel& m) { m.m_scenes.front()->CreateLayer("", 2, false); },
        [](CMovieModel& m) { m.m_scenes.front()->m_layers.front()->GetFrame(5)->m_label = "intro"; },
        [](CMovieModel& m) {
            auto instance = std::make_unique<CInstance>();
            instance->m_refs.emplace_back(ElementKind::Shape, 1);
            instance->m_positionX = 120;
            m.m_scenes.front()->m_layers.front()->GetFrame(1)->AddInstance(std::move(instance), m);
        },
        [](CMovieModel& m) { m.CreateTimeline(TimelineKind::MovieClip, "walk"); },
        [](CMovieModel& m) {
            auto text = std::make_unique<CTextElement>();
            text->SetPlainText("Hello", "DejaVu Sans", 24, 10, 10, 0, 0);
            m.AddLibraryObject(std::move(text));
        },
        [](CMovieModel& m) { m.m_scenes.front()->m_layers.front()->GetFrame(1)->m_script = "stop();"; },
        [](CMovieModel& m) {
            auto folder = m.NewFolder();
            folder->m_name = "Characters";
            m.AddFolder(std::move(folder));
        },
    };
}

class ProjectRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_doc = NewMovieDocument();
        m_messages.Clear();
    }
    void TearDown() override {
        m_doc.reset();
        EXPECT_TRUE(GetEditorState().GetRegisteredMovies().empty());
    }
    fs::path Save(CUntitledDoc& doc, const char* name) {
        const fs::path file = m_folders.Root() / name;
        EXPECT_TRUE(doc.OnSaveDocument(wxString(file.string())));
        return file;
    }

    DocumentTestFolders m_folders;
    RecordingDocumentShell m_shell;
    quarnel::RecordingMessageSink m_messages;
    std::unique_ptr<CUntitledDoc> m_doc;
};

TEST_F(ProjectRoundTripTest, AProjectSavedAndReopenedStoresTheSameBytes) {
    for (auto& edit : TenEdits())
        edit(*m_doc->GetMovie());
    const fs::path first = Save(*m_doc, "movie.qnp");
    const std::vector<uint8_t> bytes = ReadFile(first);
    ASSERT_GT(bytes.size(), 16u);

    CUntitledDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(wxString(first.string()))) << ::testing::PrintToString(m_messages.Texts());
    EXPECT_EQ(reopened.GetSchema(), 0);
    EXPECT_EQ(GetCurrentMovie(), reopened.GetMovie());
    EXPECT_EQ(GetEditorState().GetRegisteredMovies().size(), 2u);
    EXPECT_FALSE(reopened.IsModified());
    EXPECT_EQ(ReadFile(Save(reopened, "again.qnp")), bytes);
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(ProjectRoundTripTest, AMergedMovieSavesAndReopensWhole) {
    for (auto& edit : TenEdits())
        edit(*m_doc->GetMovie());
    ASSERT_EQ(m_doc->MergeScenesIntoSymbol(), 1);
    m_doc->ResetHistory();
    const std::vector<uint8_t> bytes = ReadFile(Save(*m_doc, "merged.qnp"));
    CUntitledDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(wxString((m_folders.Root() / "merged.qnp").string())));
    EXPECT_EQ(reopened.GetMovie()->m_scenes.size(), 1u);
    EXPECT_EQ(reopened.GetMovie()->m_movieClips.size(), 2u);
    EXPECT_EQ(ReadFile(Save(reopened, "again.qnp")), bytes);
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(ProjectRoundTripTest, OlderMagicAndLowerCaseOpen) {
    const std::vector<uint8_t> bytes = ReadFile(Save(*m_doc, "movie.qnp"));
    struct Case {
        const char* magic;
        uint8_t major, build;
    } cases[] = {{"JWP", 4, 3}, {"qnp", 1, 1}};
    for (const auto& c : cases) {
        std::vector<uint8_t> older = bytes;
        std::copy(c.magic, c.magic + 3, older.begin());
        older[3] = c.major;
        older[5] = c.build;
        WriteFile(m_folders.Root() / "older.qnp", older);
        CUntitledDoc doc;
        EXPECT_TRUE(doc.OnOpenDocument(wxString((m_folders.Root() / "older.qnp").string()))) << c.magic;
    }
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(ProjectRoundTripTest, ATruncatedFileGivesItsMessageAndLeavesOpenDocumentsAlone) {
    for (auto& edit : TenEdits())
        edit(*m_doc->GetMovie());
    m_doc->ResetHistory();
    const std::vector<uint8_t> bytes = ReadFile(Save(*m_doc, "movie.qnp"));
    const std::vector<uint8_t> before = StoredBytes(*m_doc->GetMovie());
    const auto registered = GetEditorState().GetRegisteredMovies();
    for (size_t cut : {size_t{16}, size_t{17}, bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        WriteFile(m_folders.Root() / "cut.qnp", std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
        m_messages.Clear();
        {
            CUntitledDoc doc;
            EXPECT_FALSE(doc.OnOpenDocument(wxString((m_folders.Root() / "cut.qnp").string())));
        }
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Unexpected file format."});
        EXPECT_EQ(GetEditorState().GetRegisteredMovies(), registered);
        EXPECT_EQ(GetCurrentMovie(), m_doc->GetMovie());
        EXPECT_EQ(StoredBytes(*m_doc->GetMovie()), before);
        EXPECT_EQ(m_doc->GetHistory().size(), 1u);
    }
}

TEST_F(ProjectRoundTripTest, UndoAndRedoWalkTenRealEditsToTheSameBytes) {
    CMovieModel& movie = *m_doc->GetMovie();
    m_doc->ResetHistory();
    std::vector<std::vector<uint8_t>> states{StoredBytes(movie)};
    for (auto& edit : TenEdits()) {
        edit(movie);
        m_doc->RecordHistory(205);
        states.push_back(StoredBytes(movie));
    }
    EXPECT_EQ(m_folders.SnapshotFiles().size(), 11u);
    for (int k = 9; k >= 0; --k) {
        ASSERT_EQ(m_doc->Undo(1), 1);
        EXPECT_EQ(StoredBytes(movie), states[static_cast<size_t>(k)]) << k;
    }
    for (int k = 1; k <= 10; ++k) {
        ASSERT_EQ(m_doc->Redo(1), 1);
        EXPECT_EQ(StoredBytes(movie), states[static_cast<size_t>(k)]) << k;
    }
    EXPECT_TRUE(m_messages.Texts().empty());
    EXPECT_TRUE(m_doc->OnCloseDocument());
    EXPECT_TRUE(m_folders.SnapshotFiles().empty());
}

} // namespace
