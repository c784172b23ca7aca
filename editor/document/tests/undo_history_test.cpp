#include "editor/document/untitled_doc.h"

#include "editor/document/document_shell.h"
#include "editor/document/tests/document_test_support.h"
#include "model/current_movie.h"
#include "platform/message_sink.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

class UndoHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_doc = NewMovieDocument();
        m_movie = &InstallFakeMovie(*m_doc);
        m_messages.Clear();
    }
    void TearDown() override { m_doc.reset(); }

    // One edit: the movie changes, then the step is recorded.
    void Edit(const std::string& payload, int operationId = 205) {
        m_movie->m_payload = payload;
        m_doc->RecordHistory(operationId);
    }
    std::vector<std::string> Captions() const {
        std::vector<std::string> out;
        for (const auto& step : m_doc->GetHistory())
            out.push_back(step->GetCaption());
        return out;
    }

    DocumentTestFolders m_folders;
    RecordingDocumentShell m_shell;
    quarnel::RecordingMessageSink m_messages;
    std::unique_ptr<CUntitledDoc> m_doc;
    FakeMovie* m_movie = nullptr;
};

TEST_F(UndoHistoryTest, StepsCaptionsAndSnapshotFiles) {
    EXPECT_EQ(Captions(), std::vector<std::string>{"Open"});
    EXPECT_EQ(m_folders.SnapshotFiles(), std::vector<std::string>{"~Movie0.qnp"});
    EXPECT_EQ(m_doc->GetHistory()[0]->GetSnapshotPath(), m_folders.SnapshotFolder() / "~Movie0.qnp");

    Edit("a", 194);
    Edit("b", 201);
    Edit("c", 249);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Open", "Align", "Delete", "Add Text"}));
    EXPECT_TRUE(m_doc->IsModified());
    ASSERT_EQ(m_doc->Undo(1), 1);
    ASSERT_EQ(m_doc->Undo(1), 1);
    EXPECT_EQ(m_doc->GetHistory().size(), 4u);
    EXPECT_EQ(m_doc->GetHistoryIndex(), 1);
    EXPECT_EQ(m_movie->m_payload, "a");
    EXPECT_TRUE(m_doc->CanUndo());
    EXPECT_TRUE(m_doc->CanRedo());

    // A change after undoing drops what could have been redone.
    Edit("d", 202);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Open", "Align", "Paste"}));
    EXPECT_EQ(m_doc->GetHistoryIndex(), 2);
    EXPECT_FALSE(m_doc->CanRedo());
    EXPECT_EQ(m_folders.SnapshotFiles().size(), 3u);
    EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_F(UndoHistoryTest, TenEditsWalkBackAndForthToTheSameBytes) {
    std::vector<std::vector<uint8_t>> states{StoredBytes(*m_movie)};
    for (int k = 1; k <= 10; ++k) {
        m_movie->m_stageWidth = 400 + k;
        Edit("edit " + std::to_string(k));
        states.push_back(StoredBytes(*m_movie));
    }
    CMovieModel* const object = m_movie;
    for (int k = 9; k >= 0; --k) {
        ASSERT_EQ(m_doc->Undo(1), 1);
        EXPECT_EQ(StoredBytes(*m_movie), states[static_cast<size_t>(k)]) << k;
    }
    EXPECT_FALSE(m_doc->CanUndo());
    for (int k = 1; k <= 10; ++k) {
        ASSERT_EQ(m_doc->Redo(1), 1);
        EXPECT_EQ(StoredBytes(*m_movie), states[static_cast<size_t>(k)]) << k;
    }
    EXPECT_FALSE(m_doc->CanRedo());
    ASSERT_EQ(m_doc->Undo(4), 1); // several steps at once, from the drop-down list
    EXPECT_EQ(StoredBytes(*m_movie), states[6]);
    EXPECT_EQ(m_doc->GetMovie(), object) << "the movie object stays, only its contents change";
    EXPECT_EQ(GetCurrentMovie(), object);
}

TEST_F(UndoHistoryTest, AtMost101StepsAreKept) {
    for (int k = 1; k <= 101; ++k)
        Edit("edit " + std::to_string(k));
    EXPECT_EQ(m_doc->GetHistory().size(), CUntitledDoc::kMaxHistorySteps);
    EXPECT_EQ(m_folders.SnapshotFiles().size(), 101u);
    EXPECT_EQ(m_doc->Undo(1000), 1); // clamped to the oldest step kept
    EXPECT_EQ(m_movie->m_payload, "edit 1");
    EXPECT_EQ(m_doc->Redo(1000), 1);
    EXPECT_EQ(m_movie->m_payload, "edit 101");
}

TEST_F(UndoHistoryTest, SnapshotNamesAreFreedAndNeverShared) {
    Edit("a");
    ASSERT_EQ(m_doc->Undo(1), 1);
    ASSERT_TRUE(m_doc->DropRedoSteps());
    EXPECT_FALSE(m_doc->DropRedoSteps());
    EXPECT_EQ(m_folders.SnapshotFiles(), std::vector<std::string>{"~Movie0.qnp"});
    Edit("b");
    EXPECT_EQ(m_doc->GetHistory().back()->GetSnapshotPath().filename(), "~Movie1.qnp");

    // A name another process holds is skipped and its file left alone.
    std::ofstream(m_folders.SnapshotFolder() / "~Movie2.qnp") << "theirs";
    Edit("c");
    EXPECT_EQ(m_doc->GetHistory().back()->GetSnapshotPath().filename(), "~Movie3.qnp");
    m_doc.reset();
    EXPECT_EQ(m_folders.SnapshotFiles(), std::vector<std::string>{"~Movie2.qnp"});
}

TEST_F(UndoHistoryTest, EditingOperationsRecordThroughTheModel) {
    m_doc->Modify(false);
    m_movie->m_payload = "aligned";
    EXPECT_EQ(AddUndoStep(194), 1);
    EXPECT_EQ(Captions().back(), "Align");
    EXPECT_TRUE(m_doc->IsModified());
    m_doc.reset();
    EXPECT_EQ(AddUndoStep(194), 0) << "no document, no step";
}

// The modified mark says whether the movie differs from the file: after a save, stepping away from the
// saved position (either way) marks the document, stepping back to it clears the mark.
TEST_F(UndoHistoryTest, TheModifiedMarkFollowsTheSavedPosition) {
    const fs::path file = m_folders.Root() / "marked.qnp";
    Edit("a");
    Edit("b");
    ASSERT_TRUE(m_doc->OnSaveDocument(wxString(file.string())));
    EXPECT_FALSE(m_doc->IsModified());
    struct Step {
        int undo; // steps back (negative: forward)
        bool modified;
    };
    for (const Step& step : {Step{1, true}, Step{-1, false}, Step{2, true}, Step{-2, false}}) {
        ASSERT_EQ(step.undo > 0 ? m_doc->Undo(step.undo) : m_doc->Redo(-step.undo), 1);
        EXPECT_EQ(m_doc->IsModified(), step.modified) << step.undo;
    }

    // Saved after an undo: redoing leaves the saved state, and a new edit drops the saved step's
    // followers without ever matching the file again until saved.
    ASSERT_EQ(m_doc->Undo(1), 1);
    ASSERT_TRUE(m_doc->OnSaveDocument(wxString(file.string())));
    ASSERT_EQ(m_doc->Redo(1), 1);
    EXPECT_TRUE(m_doc->IsModified());
    ASSERT_EQ(m_doc->Undo(1), 1);
    EXPECT_FALSE(m_doc->IsModified());
    Edit("c");
    EXPECT_TRUE(m_doc->IsModified());
    ASSERT_EQ(m_doc->Undo(1), 1);
    EXPECT_FALSE(m_doc->IsModified()) << "back at the state the file holds";
    ASSERT_EQ(m_doc->Redo(1), 1);
    EXPECT_TRUE(m_doc->IsModified());

    // A change no step records, made at the saved position, leaves no position that matches the file.
    ASSERT_EQ(m_doc->Undo(1), 1);
    m_doc->Modify(true);
    Edit("d");
    ASSERT_EQ(m_doc->Undo(1), 1);
    EXPECT_TRUE(m_doc->IsModified());

    // The saved step dropped as the oldest of a full history: nothing matches the file any more.
    ASSERT_TRUE(m_doc->OnSaveDocument(wxString(file.string())));
    for (size_t k = 0; k < CUntitledDoc::kMaxHistorySteps; ++k)
        Edit("e" + std::to_string(k));
    EXPECT_EQ(m_doc->Undo(1000), 1);
    EXPECT_TRUE(m_doc->IsModified());
}

TEST_F(UndoHistoryTest, AStepWithoutASnapshotKeepsTheMovie) {
    // The snapshot folder cannot be made: a file holds its name, and the private folder that would stand in.
    const fs::path aside = m_folders.Root() / "aside";
    fs::rename(m_folders.SnapshotFolder(), aside);
    std::ofstream(m_folders.SnapshotFolder()) << "in the way";
    const fs::path standIn = m_folders.Root() / "cache" / "Quarnel" / "Temporary";
    fs::create_directories(standIn.parent_path());
    std::ofstream(standIn) << "in the way";
    Edit("unsaved");
    ASSERT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_EQ(m_messages.Texts()[0].rfind("The undo snapshot of the movie could not be saved.", 0), 0u);
    EXPECT_FALSE(m_doc->GetHistory().back()->HasSnapshot());
    fs::remove(m_folders.SnapshotFolder());
    fs::rename(aside, m_folders.SnapshotFolder());

    Edit("saved");
    m_messages.Clear();
    EXPECT_EQ(m_doc->Undo(1), 0);
    EXPECT_EQ(m_movie->m_payload, "saved");
    EXPECT_EQ(m_doc->GetHistoryIndex(), 2);
    EXPECT_EQ(m_messages.Texts().size(), 1u);
    // Past it, further back, works.
    EXPECT_EQ(m_doc->Undo(2), 1);
    EXPECT_EQ(m_movie->m_payload, "");
}

TEST_F(UndoHistoryTest, ASnapshotDamagedOrRemovedFromOutsideKeepsTheMovie) {
    Edit("one");
    Edit("two");
    const std::vector<uint8_t> present = StoredBytes(*m_movie);
    std::ofstream(m_doc->GetHistory()[1]->GetSnapshotPath(), std::ios::trunc) << "xy";
    EXPECT_EQ(m_doc->Undo(1), 0);
    EXPECT_EQ(StoredBytes(*m_movie), present);
    EXPECT_EQ(m_doc->GetHistoryIndex(), 2);

    fs::remove(m_doc->GetHistory()[0]->GetSnapshotPath());
    EXPECT_EQ(m_doc->Undo(2), 0);
    EXPECT_EQ(StoredBytes(*m_movie), present);
    const auto texts = m_messages.Texts();
    ASSERT_EQ(texts.size(), 2u);
    for (const auto& t : texts)
        EXPECT_EQ(t.rfind("The movie could not be restored from its undo snapshot", 0), 0u) << t;
    m_doc.reset(); // the destructor passes over the missing file
    EXPECT_TRUE(m_folders.SnapshotFiles().empty());
}

// The snapshot to go back to and the one of the present state both damaged: the movie keeps its present
// state, and the next edit records that, not an emptied movie.
TEST_F(UndoHistoryTest, NoSnapshotThatLoadsLeavesTheMovieWhole) {
    Edit("one");
    Edit("two");
    const std::vector<uint8_t> present = StoredBytes(*m_movie);
    for (size_t k : {size_t{1}, size_t{2}})
        std::ofstream(m_doc->GetHistory()[k]->GetSnapshotPath(), std::ios::trunc) << "xy";
    EXPECT_EQ(m_doc->Undo(1), 0);
    EXPECT_EQ(StoredBytes(*m_movie), present);
    EXPECT_EQ(m_movie->m_payload, "two");
    EXPECT_EQ(m_doc->GetHistoryIndex(), 2);
    EXPECT_EQ(m_messages.Texts().size(), 1u);
    Edit("three");
    EXPECT_EQ(m_doc->Undo(1), 0) << "the damaged step is still there";
    EXPECT_EQ(m_movie->m_payload, "three");
    EXPECT_EQ(m_doc->Undo(3), 1);
    EXPECT_EQ(m_movie->m_payload, "");
}

} // namespace
