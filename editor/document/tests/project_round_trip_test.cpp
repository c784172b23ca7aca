/*
 * Tests that a movie document survives storage: saved and reopened, undone and redone, it must
 * give the same bytes or the same values, and a file that cannot be opened must leave the open
 * documents alone. Edits go straight into the document's movie; RecordHistory then takes the state
 * that Undo and Redo return to. The documents share the editor state, which holds the registered
 * movies and the current one, so the fixture checks after each test that no movie is left
 * registered.
 */
#include "editor/document/untitled_doc.h"

#include "editor/document/document_shell.h"
#include "editor/document/project_header.h"
#include "editor/document/tests/document_test_support.h"
#include "model/current_movie.h"
#include "platform/message_sink.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>

namespace fs = std::filesystem;

namespace {

// The bytes are read unformatted, so none are skipped as white space; a file that cannot be opened
// gives an empty vector.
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
    // The order counts, as all ten run on one movie: frame 12 is added before frame 5 gets its
    // label. The functions capture nothing and take the movie as argument, so a test can apply the
    // list to any movie.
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
        // The document is released here and not with the fixture, so that the check below sees the
        // editor state after its movie has gone. Documents opened inside a test are locals and
        // have ended by now.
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
    // Saving works on the movie as it is, so the edits need no history entry first.
    const fs::path first = Save(*m_doc, "movie.qnp");
    const std::vector<uint8_t> bytes = ReadFile(first);
    // The header alone takes 16 bytes, so more than that means a movie body was written.
    ASSERT_GT(bytes.size(), 16u);

    CUntitledDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(wxString(first.string()))) << ::testing::PrintToString(m_messages.Texts());
    EXPECT_EQ(reopened.GetSchema(), kModelSchema);
    // Opening makes the new document's movie the current one, while the fixture's movie stays
    // registered: two in all.
    EXPECT_EQ(GetCurrentMovie(), reopened.GetMovie());
    EXPECT_EQ(GetEditorState().GetRegisteredMovies().size(), 2u);
    EXPECT_FALSE(reopened.IsModified());
    // Equal bytes after load and save show that loading drops nothing that is stored, and that
    // storing the same movie twice gives the same file.
    EXPECT_EQ(ReadFile(Save(reopened, "again.qnp")), bytes);
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(ProjectRoundTripTest, AMergedMovieSavesAndReopensWhole) {
    for (auto& edit : TenEdits())
        edit(*m_doc->GetMovie());
    // The edits leave two scenes and the clip "walk". Merging puts the scenes into a new clip, so
    // one scene and two clips are expected after reopening.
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
        // Only the header is altered, bytes 0 to 2 for the letters and bytes 3 and 5 for the
        // version numbers; the body stays as just saved. Each round starts again from the saved
        // bytes.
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
    // The cuts leave the header alone, the header and one byte of the body, half of the file, and
    // all but the last byte.
    for (size_t cut : {size_t{16}, size_t{17}, bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        WriteFile(m_folders.Root() / "cut.qnp", std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
        m_messages.Clear();
        {
            // The block ends the failed document before the editor state is compared, so that
            // nothing of it may remain registered or current.
            CUntitledDoc doc;
            EXPECT_FALSE(doc.OnOpenDocument(wxString((m_folders.Root() / "cut.qnp").string())));
        }
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Unexpected file format."});
        EXPECT_EQ(GetEditorState().GetRegisteredMovies(), registered);
        EXPECT_EQ(GetCurrentMovie(), m_doc->GetMovie());
        EXPECT_EQ(StoredBytes(*m_doc->GetMovie()), before);
        // The one entry is the state ResetHistory took; a failed opening elsewhere adds none.
        EXPECT_EQ(m_doc->GetHistory().size(), 1u);
    }
}

// A chain of clips nested deeper than any movie may hold (only a crafted file has one) is refused with a
// message naming its outermost clip, and the open documents stay as they were; one as deep as that opens.
// A document holding such a chain is not saved, with the same message: the program writes no project it
// would refuse to open.
TEST_F(ProjectRoundTripTest, SymbolsNestedDeeperThanTheLimitAreRefusedNamingTheOutermost) {
    CMovieModel& movie = *m_doc->GetMovie();
    // Makes a clip, enters it in the library as "Clip" and its id, and places the inner clip, if
    // there is one, on its first frame. The name is what the refusal quotes. Called with its own
    // last result, it builds a chain from the inside out, the newest clip being the outermost.
    const auto clipPlacing = [&](const CTimeline* inner) {
        CTimeline* clip = movie.CreateTimeline(TimelineKind::MovieClip, "");
        auto item = std::make_unique<CInstance>();
        item->m_refs.emplace_back(ElementKind::MovieClip, clip->m_id);
        item->m_libraryName = "Clip " + std::to_string(clip->m_id);
        movie.AssignSymbolName(std::move(item));
        if (inner) {
            auto instance = std::make_unique<CInstance>();
            instance->m_refs.emplace_back(ElementKind::MovieClip, inner->m_id);
            clip->m_layers.front()->GetFrame(1)->AddInstance(std::move(instance), movie);
        }
        return clip;
    };
    const CTimeline* top = nullptr;
    // The first call gets a null pointer and makes the innermost clip. With the limit of 256 the
    // loop ends at a chain of exactly 256, which must still save and open.
    for (size_t k = 0; k < kMaxSymbolNesting; ++k)
        top = clipPlacing(top);
    const fs::path asDeep = Save(*m_doc, "as-deep.qnp");
    // One more clip makes the chain 257 deep. The expected message is built after this step, since
    // it names this clip by its id.
    top = clipPlacing(top);
    const std::string refusal =
        "The symbol \"Clip " + std::to_string(top->m_id) + "\" holds symbols nested more than 256 deep.";
    const fs::path deeper = m_folders.Root() / "deeper.qnp";
    EXPECT_FALSE(m_doc->OnSaveDocument(wxString(deeper.string())));
    // A refused save must leave no file behind.
    EXPECT_FALSE(fs::exists(deeper));
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Failed to save document.\narchive error: " + refusal});
    m_messages.Clear();
    {
        // The project is written directly, because the document's own save has just refused it;
        // this gives the opening side a file to refuse. The archive is closed before the file is
        // opened.
        quarnel::Archive ar(quarnel::Archive::Mode::Store, deeper);
        WriteProject(ar, movie);
        ar.Close();
    }
    const auto registered = GetEditorState().GetRegisteredMovies();
    {
        CUntitledDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(wxString(deeper.string())));
    }
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Failed to open document.\narchive error: " + refusal});
    // The list was taken just before the attempt, so it shows that the refused movie did not stay
    // registered.
    EXPECT_EQ(GetEditorState().GetRegisteredMovies(), registered);
    EXPECT_EQ(GetCurrentMovie(), m_doc->GetMovie());

    m_messages.Clear();
    CUntitledDoc doc;
    EXPECT_TRUE(doc.OnOpenDocument(wxString(asDeep.string())));
    EXPECT_TRUE(m_messages.Texts().empty());
}

// A stage or frame rate no SWF file states (only a damaged or crafted file holds one) refuses the project
// with its reason; the largest stage an imported movie may have opens.
TEST_F(ProjectRoundTripTest, AStageOrFrameRateNoSwfFileStatesRefusesTheProject) {
    // SWF counts lengths in twentieths of a pixel in 32 bits: 107374182 px are 2147483640 units,
    // below the limit of 2147483647, and one pixel more would pass it. Frame rates have eight bits
    // before and eight after the point, so the highest is 255 + 255/256, about 255.996. The lowest
    // width is written as a subtraction because 2147483648 does not fit an int before the minus
    // sign is applied.
    struct Case {
        const char* what;
        int32_t width;
        float rate;
        std::string refusal; // empty: opens
    } cases[] = {
        {"a stage 2^31 - 1 px wide", INT32_MAX, 12,
         "The stage of 2147483647 x 400 px is beyond what a SWF file states (0 to 107374182 px a side)."},
        {"a stage of negative width", -2147483647 - 1, 12,
         "The stage of -2147483648 x 400 px is beyond what a SWF file states (0 to 107374182 px a side)."},
        {"no number as the rate", 550, std::numeric_limits<float>::quiet_NaN(),
         "The frame rate of nan fps is beyond what a SWF file states (0 to 255.996 fps)."},
        {"a rate of 1000 fps", 550, 1000,
         "The frame rate of 1000 fps is beyond what a SWF file states (0 to 255.996 fps)."},
        {"the largest stage a SWF file states", 107374182, 255.99f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A bare movie outside any document is filled and written with WriteProject, which stores
        // these numbers as they are; the refusal has to come from the opening.
        CMovieModel movie;
        movie.CreateScene("");
        movie.m_stageWidth = c.width;
        // The same valid height in each case, so it is the width or the rate that decides; the
        // messages quote it.
        movie.m_stageHeight = 400;
        movie.m_frameRate = c.rate;
        const fs::path file = m_folders.Root() / "settings.qnp";
        {
            quarnel::Archive ar(quarnel::Archive::Mode::Store, file);
            WriteProject(ar, movie);
            ar.Close();
        }
        m_messages.Clear();
        CUntitledDoc doc;
        // The document opens exactly when the case names no refusal, and then without a message.
        EXPECT_EQ(doc.OnOpenDocument(wxString(file.string())), c.refusal.empty());
        EXPECT_EQ(m_messages.Texts(), c.refusal.empty() ? std::vector<std::string>{}
                                                        : std::vector<std::string>{"Failed to open document.\narchive "
                                                                                   "error: " +
                                                                                   c.refusal});
    }
}

// A text run's opacity (a fill alpha applied to a text, or an imported one) lives through undo, redo,
// save and reopen; a file written before it was stored (build 6, schema 0) opens with its runs opaque.
TEST_F(ProjectRoundTripTest, TextOpacityLivesThroughUndoRedoSaveAndReopen) {
    CMovieModel& movie = *m_doc->GetMovie();
    auto text = std::make_unique<CTextElement>();
    text->SetPlainText("Hi", "DejaVu Sans", 24, 10, 10, 0, 0);
    // There is one run for each character, so "Hi" has two, and the expected list below has two
    // entries.
    for (auto& run : text->m_runs)
        run->m_opacity = 40;
    const int32_t id = movie.AddLibraryObject(std::move(text));
    m_doc->RecordHistory(205);
    // The second history entry differs only in the width. Undoing it leads back to the entry with
    // the text, so the opacity must come out of a stored state, not from the object set above.
    movie.m_stageWidth = 640;
    m_doc->RecordHistory(205);
    // The text is looked up by its id each time, because undo and opening build the objects anew.
    // If it is not found the list stays empty, which fails the comparison.
    const auto opacities = [id](const CMovieModel& m) {
        std::vector<int> out;
        if (const CTextElement* t = m.FindLibraryObject(id))
            for (const auto& run : t->m_runs)
                out.push_back(run->m_opacity);
        return out;
    };
    const std::vector<int> translucent{40, 40};
    ASSERT_EQ(m_doc->Undo(1), 1);
    EXPECT_EQ(opacities(*m_doc->GetMovie()), translucent);
    ASSERT_EQ(m_doc->Redo(1), 1);
    EXPECT_EQ(opacities(*m_doc->GetMovie()), translucent);

    const fs::path file = Save(*m_doc, "text.qnp");
    CUntitledDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(wxString(file.string())));
    EXPECT_EQ(opacities(*reopened.GetMovie()), translucent);

    // A header written by hand: three letters, the version bytes 1, 0 and 6, and zeros up to 16
    // bytes. The body behind it is stored in schema 0, which has no opacity, so the runs must come
    // back with 100 and not 40.
    std::vector<uint8_t> older = {'Q', 'N', 'P', 1, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<uint8_t> body = StoredBytes(*m_doc->GetMovie(), 0);
    older.insert(older.end(), body.begin(), body.end());
    WriteFile(m_folders.Root() / "older.qnp", older);
    CUntitledDoc old;
    ASSERT_TRUE(old.OnOpenDocument(wxString((m_folders.Root() / "older.qnp").string())));
    EXPECT_EQ(old.GetSchema(), 0);
    EXPECT_EQ(opacities(*old.GetMovie()), (std::vector<int>{100, 100}));
    EXPECT_TRUE(m_messages.Texts().empty());
}

// The stage guide lines are not stored, and undo goes through the stored movie: every timeline keeps
// the guides it has while edits are undone and redone.
TEST_F(ProjectRoundTripTest, GuideLinesStayThroughUndoAndRedo) {
    CMovieModel& movie = *m_doc->GetMovie();
    CTimeline* scene = movie.m_scenes.front().get();
    CTimeline* clip = movie.CreateTimeline(TimelineKind::MovieClip, "walk");
    // Recorded with the clip already made, so that the undo below does not take the clip away.
    m_doc->RecordHistory(205);
    scene->AddGuideLine(0, 120);
    scene->AddGuideLine(80, 0);
    clip->AddGuideLine(0, 2010);
    // Guides and ids are copied before the undo, and the timelines are found again by id
    // afterwards; the pointers above are not used once the movie has been read back.
    const std::vector<CGuideLine> sceneGuides = scene->m_guideLines, clipGuides = clip->m_guideLines;
    const int32_t sceneId = scene->m_id, clipId = clip->m_id;
    movie.m_stageWidth = 640;
    m_doc->RecordHistory(205);
    // The first round undoes the change of width and expects the 400 of a new movie, the second
    // redoes it and expects 640. The width proves that a step was really taken while the guides
    // stayed.
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(k == 0 ? m_doc->Undo(1) : m_doc->Redo(1), 1);
        const CMovieModel& now = *m_doc->GetMovie();
        EXPECT_EQ(now.m_stageWidth, k == 0 ? 400 : 640);
        ASSERT_NE(now.FindTimeline(sceneId), nullptr);
        EXPECT_EQ(now.FindTimeline(sceneId)->m_guideLines, sceneGuides) << k;
        EXPECT_EQ(now.FindTimeline(clipId)->m_guideLines, clipGuides) << k;
    }
}

TEST_F(ProjectRoundTripTest, UndoAndRedoWalkTenRealEditsToTheSameBytes) {
    CMovieModel& movie = *m_doc->GetMovie();
    m_doc->ResetHistory();
    // Entry 0 is the movie before any edit and entry k the movie after k edits, eleven in all.
    std::vector<std::vector<uint8_t>> states{StoredBytes(movie)};
    for (auto& edit : TenEdits()) {
        edit(movie);
        // Recorded after each edit, so that one undo step takes back exactly one edit.
        m_doc->RecordHistory(205);
        states.push_back(StoredBytes(movie));
    }
    // One snapshot file from ResetHistory and one for each of the ten edits.
    EXPECT_EQ(m_folders.SnapshotFiles().size(), 11u);
    // The first undo leaves nine edits and the tenth none, so k runs from 9 to 0. The redo loop
    // then climbs from 1 to 10, meeting the same states in the opposite order.
    for (int k = 9; k >= 0; --k) {
        ASSERT_EQ(m_doc->Undo(1), 1);
        EXPECT_EQ(StoredBytes(movie), states[static_cast<size_t>(k)]) << k;
    }
    for (int k = 1; k <= 10; ++k) {
        ASSERT_EQ(m_doc->Redo(1), 1);
        EXPECT_EQ(StoredBytes(movie), states[static_cast<size_t>(k)]) << k;
    }
    EXPECT_TRUE(m_messages.Texts().empty());
    // Closing removes the history's snapshot files at once, while the document object itself lives
    // on until TearDown.
    EXPECT_TRUE(m_doc->OnCloseDocument());
    EXPECT_TRUE(m_folders.SnapshotFiles().empty());
}

} // namespace
