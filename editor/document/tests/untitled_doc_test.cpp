/*
 * Runs documents through creation, saving, opening and closing, and checks the files, messages and
 * panel calls that come out. A recording shell and a recording message sink stand in for the
 * editor window and the error boxes, while a fake movie gives a body whose stored bytes can be
 * compared. The registry of movies is shared by the whole process, so the fixture checks before
 * and after each test that it is empty. Documents are therefore local to the test bodies and gone
 * by then.
 */
#include "editor/document/untitled_doc.h"

#include "editor/document/document_shell.h"
#include "editor/document/project_header.h"
#include "editor/document/tests/document_test_support.h"
#include "editor/document/untitled_view.h"
#include "model/current_movie.h"
#include "platform/message_sink.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

const char* const kUnexpected = "Unexpected file format.";

// A bare 16-byte header with the schema and the rest left at 0 and no movie body behind it. It
// suits files that are refused by their magic or version, before a body is read.
std::vector<uint8_t> Header(const char* magic, uint8_t major, uint8_t minor, uint8_t build) {
    std::vector<uint8_t> bytes(16, 0);
    std::copy(magic, magic + 3, bytes.begin());
    bytes[3] = major;
    bytes[4] = minor;
    bytes[5] = build;
    return bytes;
}

// Opening for output empties the file first, so a shorter case keeps nothing of a longer one
// before it, and an empty vector makes an empty file.
void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as empty, so a match with known contents also shows that the
// file is there.
std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DocumentTest : public ::testing::Test {
protected:
    // A movie left registered by an earlier test fails here, and the failed assertion keeps the
    // test body from running.
    void SetUp() override { ASSERT_TRUE(GetEditorState().GetRegisteredMovies().empty()); }
    void TearDown() override { EXPECT_TRUE(GetEditorState().GetRegisteredMovies().empty()); }

    DocumentTestFolders m_folders;
    RecordingDocumentShell m_shell;
    quarnel::RecordingMessageSink m_messages;
};

TEST_F(DocumentTest, NewDocumentRegistersItsMovieAndStartsItsHistory) {
    // The setting has to be on disk before the first document asks for it; 6 differs from the
    // built-in default of 7, so the check below cannot pass by chance.
    fs::create_directories(m_folders.Root() / "config" / "Dornwick" / "Quarnel");
    std::ofstream(m_folders.Root() / "config" / "Dornwick" / "Quarnel" / "settings.ini")
        << "[Option]\nDefault SWF Version=6\n";
    auto first = NewMovieDocument();
    auto second = NewMovieDocument();
    const std::string firstTitle = first->GetTitle().utf8_string();
    ASSERT_EQ(firstTitle.rfind("Movie ", 0), 0u);
    // The counter lives as long as the process and other tests use it too, so the first number is
    // read from the title and only the step of one is checked.
    const int number = std::stoi(firstTitle.substr(6));
    EXPECT_EQ(second->GetTitle().utf8_string(), "Movie " + std::to_string(number + 1));

    CMovieModel* movie = second->GetMovie();
    EXPECT_EQ(movie->m_name, second->GetTitle().utf8_string());
    EXPECT_EQ(movie->m_swfVersion, 6);
    EXPECT_EQ(GetCurrentMovie(), movie);
    EXPECT_EQ(movie->m_registryNumber, first->GetMovie()->m_registryNumber + 1);
    EXPECT_EQ(movie->m_scenes.size(), 1u);
    EXPECT_EQ(second->GetSchema(), 0);
    EXPECT_EQ(second->GetHistory().size(), 1u);
    EXPECT_EQ(second->GetHistoryIndex(), 0);
    EXPECT_FALSE(second->CanUndo());
    EXPECT_FALSE(second->CanRedo());
    EXPECT_FALSE(second->IsModified());
    EXPECT_EQ(m_shell.m_calls, (std::vector<std::string>{"SetNoDocumentState 0", "SetNoDocumentState 0"}));
}

TEST_F(DocumentTest, SavedFileIsTheHeaderThenTheMovieBody) {
    auto doc = NewMovieDocument();
    FakeMovie& movie = InstallFakeMovie(*doc);
    movie.m_payload = "frames";
    const fs::path file = m_folders.Root() / "intro.qnp";
    ASSERT_TRUE(doc->OnSaveDocument(wxString(file.string())));
    // Three bytes of magic, three of version and the schema at byte 6, filled with zeros to 16;
    // the movie body starts right there.
    std::vector<uint8_t> expected = {'Q', 'N', 'P', 1, 0, ProjectHeader::kBuild, kModelSchema};
    expected.resize(16, 0);
    const std::vector<uint8_t> body = StoredBytes(movie);
    expected.insert(expected.end(), body.begin(), body.end());
    EXPECT_EQ(ReadFile(file), expected);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(DocumentTest, FailedSaveKeepsTheOldFileAndTellsTheUser) {
    auto doc = NewMovieDocument();
    FakeMovie& movie = InstallFakeMovie(*doc);
    const fs::path file = m_folders.Root() / "keep.qnp";
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    WriteFile(file, old);
    doc->Modify(true);
    m_messages.Clear();

    movie.m_failStoring = true; // the movie cannot be written
    EXPECT_FALSE(doc->OnSaveDocument(wxString(file.string())));
    movie.m_failStoring = false;
    // keep.qnp is a plain file, so nothing can be created below it.
    const fs::path blocked = m_folders.Root() / "keep.qnp" / "below.qnp"; // the disk refuses the file
    EXPECT_FALSE(doc->OnSaveDocument(wxString(blocked.string())));

    EXPECT_EQ(ReadFile(file), old);
    EXPECT_TRUE(doc->IsModified());
    const auto texts = m_messages.Texts();
    ASSERT_EQ(texts.size(), 2u);
    for (const auto& t : texts)
        EXPECT_EQ(t.rfind("Failed to save document.\n", 0), 0u) << t;
    // The dot at the end of the searched text leaves out keep.qnp itself, which has to stay.
    for (const auto& e : fs::directory_iterator(m_folders.Root()))
        EXPECT_EQ(e.path().filename().string().find("keep.qnp."), std::string::npos) << "a temporary file stayed";
}

TEST_F(DocumentTest, VersionRule) {
    struct Case {
        const char* magic;
        uint8_t major, minor, build;
        const char* message; // null: accepted; "": refused with no message of its own
    } cases[] = {
        {"QNP", 1, 0, 1, nullptr},
        {"QNP", 1, 0, 6, nullptr},
        {"QNP", 1, 0, 7, nullptr},
        {"QNP", 1, 0, 8, nullptr},
        {"qnp", 1, 0, 3, nullptr},
        {"JWP", 4, 0, 3, nullptr},
        {"jWp", 4, 0, 6, nullptr},
        {"QNP", 1, 0, 0, "This file is too old to open. Please try to open it by Quarnel 1.0.0."},
        {"QNP", 0, 9, 9, "This file is too old to open. Please try to open it by Quarnel 0.9.9."},
        {"JWP", 3, 0, 1, "This file is too old to open. Please try to open it by Quarnel 0.0.1."},
        {"QNP", 1, 0, 9,
         "Quarnel version is too low to open this file that was created by Quarnel 1.0.9. Please install the last "
         "version and try again."},
        {"QNP", 1, 1, 0,
         "Quarnel version is too low to open this file that was created by Quarnel 1.1.0. Please install the last "
         "version and try again."},
        {"JWP", 2, 0, 1,
         "Quarnel version is too low to open this file that was created by Quarnel 65535.0.1. Please install the "
         "last version and try again."},
        {"ABC", 1, 0, 6, ""},
        {"QN\0", 1, 0, 6, ""},
    };
    for (const auto& c : cases) {
        // The length is given because one magic holds a zero byte, at which a plain conversion
        // would stop.
        SCOPED_TRACE(std::string(c.magic, 3) + " " + std::to_string(c.major) + "." + std::to_string(c.minor) + "." +
                     std::to_string(c.build));
        m_messages.Clear();
        const std::array<char, 3> magic{c.magic[0], c.magic[1], c.magic[2]};
        if (!c.message) {
            EXPECT_EQ(CUntitledDoc::CheckFileVersion(magic, c.major, c.minor, c.build), 1);
            EXPECT_TRUE(m_messages.Messages().empty());
            continue;
        }
        try {
            CUntitledDoc::CheckFileVersion(magic, c.major, c.minor, c.build);
            ADD_FAILURE() << "accepted";
        } catch (const quarnel::ArchiveError& e) {
            // A refused version and a foreign magic carry different causes, though
            // ReportOpenFailure gives both the same text.
            EXPECT_EQ(e.GetCause(), *c.message ? quarnel::ArchiveError::BadSchema : quarnel::ArchiveError::BadIndex);
        }
        const auto messages = m_messages.Messages();
        if (*c.message) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, c.message);
            EXPECT_EQ(messages[0].kind, quarnel::MessageKind::Error);
        } else {
            EXPECT_TRUE(messages.empty());
        }
    }
}

TEST_F(DocumentTest, RefusedFilesGiveTheirMessagesAndLeaveOpenDocumentsAlone) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<std::string> messages;
    } cases[] = {
        {"wrong magic", Header("ABC", 1, 0, 6), {kUnexpected}},
        {"newer version",
         Header("QNP", 1, 0, 9),
         {"Quarnel version is too low to open this file that was created by Quarnel 1.0.9. Please install the last "
          "version and try again.",
          kUnexpected}},
        {"older version",
         Header("QNP", 1, 0, 0),
         {"This file is too old to open. Please try to open it by Quarnel 1.0.0.", kUnexpected}},
        {"truncated header", {'Q', 'N', 'P', 1, 0}, {kUnexpected}},
        {"empty", {}, {kUnexpected}},
    };
    auto open = NewMovieDocument();
    FakeMovie& movie = InstallFakeMovie(*open);
    movie.m_payload = "mine";
    open->RecordHistory(194);
    const std::vector<uint8_t> before = StoredBytes(movie);
    const auto registered = GetEditorState().GetRegisteredMovies();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = m_folders.Root() / "refused.qnp";
        WriteFile(file, c.bytes);
        m_messages.Clear();
        m_shell.m_calls.clear();
        {
            // Looked at while the refused document still exists: its empty movie must not have
            // been registered. The block then ends it, and the checks after the block show that
            // its destructor leaves the other document's movie current.
            CUntitledDoc refused;
            EXPECT_FALSE(refused.OnOpenDocument(wxString(file.string())));
            // A refused version gives two messages in this order, the one from CheckFileVersion
            // and then the one from DoOpenDocument.
            EXPECT_EQ(m_messages.Texts(), c.messages);
            EXPECT_TRUE(m_shell.m_calls.empty());
            EXPECT_EQ(GetEditorState().GetRegisteredMovies(), registered);
        }
        EXPECT_EQ(GetCurrentMovie(), &movie);
        EXPECT_EQ(StoredBytes(movie), before);
        EXPECT_EQ(open->GetHistory().size(), 2u);
        EXPECT_EQ(GetEditorState().GetRegisteredMovies(), registered);
    }
    m_messages.Clear();
    CUntitledDoc missing;
    EXPECT_FALSE(missing.OnOpenDocument(wxString((m_folders.Root() / "absent.qnp").string())));
    ASSERT_EQ(m_messages.Texts().size(), 1u);
    // Only the beginning is compared, since the reason after it comes from the error itself.
    EXPECT_EQ(m_messages.Texts()[0].rfind("Failed to open document.\n", 0), 0u);
}

TEST_F(DocumentTest, TheFrameworkDiscardsADocumentThatFailedToOpen) {
    wxDocManager& manager = *wxDocManager::GetDocumentManager();
    wxDocTemplate* movies = CreateMovieDocTemplate(manager);
    EXPECT_EQ(movies->GetDefaultExtension(), "qnp");
    EXPECT_EQ(movies->GetFileFilter(), "*.qnp");
    auto open = NewMovieDocument();
    const fs::path file = m_folders.Root() / "foreign.qnp";
    WriteFile(file, Header("ABC", 1, 0, 6));
    m_messages.Clear();
    EXPECT_EQ(manager.CreateDocument(wxString(file.string()), wxDOC_SILENT), nullptr);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{kUnexpected});
    EXPECT_TRUE(manager.GetDocuments().IsEmpty());
    EXPECT_EQ(GetCurrentMovie(), open->GetMovie());
    // The manager is shared by the process, so the template leaves its list before it is deleted.
    manager.DisassociateTemplate(movies);
    delete movies;
}

TEST_F(DocumentTest, ClosingTheLastMovieDocumentResetsThePanels) {
    auto first = NewMovieDocument();
    auto second = NewMovieDocument();
    InstallFakeMovie(*first);
    InstallFakeMovie(*second);
    first->RecordHistory(201);
    // One opening snapshot for each document and one for the recorded edit.
    ASSERT_EQ(m_folders.SnapshotFiles().size(), 3u);
    m_shell.m_calls.clear();

    EXPECT_TRUE(second->OnCloseDocument());
    EXPECT_EQ(m_shell.m_calls, std::vector<std::string>{"ShowPropertiesPages 1 1"});
    EXPECT_EQ(m_folders.SnapshotFiles().size(), 2u);
    m_shell.m_calls.clear();

    EXPECT_TRUE(first->OnCloseDocument());
    // With no registered movie left the panels are emptied, and the calls must come in this very
    // order.
    EXPECT_EQ(m_shell.m_calls, (std::vector<std::string>{"EnablePanels 0", "ReloadLibraryItems", "ClearSceneList",
                                                         "ClearSoundList", "SetNoDocumentState 1"}));
    EXPECT_TRUE(m_folders.SnapshotFiles().empty());
    EXPECT_EQ(GetCurrentMovie(), nullptr);
    EXPECT_EQ(GetUndoHistory(), nullptr);
}

TEST_F(DocumentTest, SaveModifiedEndsTheTextEditFirst) {
    auto doc = NewMovieDocument();
    m_shell.m_calls.clear();
    // Ending the edit must not depend on the modified mark, which is clear here.
    m_shell.m_textEditActive = true;
    EXPECT_TRUE(doc->OnSaveModified()); // not modified: nothing to ask
    EXPECT_EQ(m_shell.m_calls, std::vector<std::string>{"EndTextEditing"});
}

} // namespace
