// Every way a file reaches the editor, through the application's routing, with the main frame up.
#include "editor/frames/movie_document.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/file_chooser.h"
#include "editor/shell/shell_strings.h"
#include "editor/shell/tests/app_test_support.h"
#include "model/movie_model.h"
#include "platform/message_sink.h"

#include <wx/filehistory.h>

namespace {

namespace fs = std::filesystem;

// A script document and view enough for the "txt" route, standing in for the script editor's template.
class CTestScriptDoc : public wxDocument {
    wxDECLARE_DYNAMIC_CLASS(CTestScriptDoc);
};
wxIMPLEMENT_DYNAMIC_CLASS(CTestScriptDoc, wxDocument);

class CTestScriptView : public wxView {
public:
    // OnDraw is pure virtual in wxView; without this empty body the template could not create the
    // view.
    void OnDraw(wxDC*) override {}
    wxDECLARE_DYNAMIC_CLASS(CTestScriptView);
};
wxIMPLEMENT_DYNAMIC_CLASS(CTestScriptView, wxView);

class RoutingTest : public AppTest {
protected:
    RoutingTest()
        : m_previous(CApp::SetScriptTemplateFactory([](wxDocManager& manager) {
              return new wxDocTemplate(&manager, "Script", "*.txt", "", "txt", "Script Document", "Script",
                                       wxCLASSINFO(CTestScriptDoc), wxCLASSINFO(CTestScriptView));
          })) {}
    ~RoutingTest() override { CApp::SetScriptTemplateFactory(m_previous); }

    // Initialising without files opens one untitled movie. It is closed here, so that the tests
    // count documents from zero. Call this before Project, which needs the running application to
    // make its document.
    void Start() {
        ASSERT_TRUE(App().InitInstance({}));
        App().GetDocManager()->CloseDocuments(true);
        guitest::Yield(50);
    }
    fs::path Project(const std::string& relative) {
        const fs::path path = Root() / relative;
        // SaveProject closes the document after writing it, so the project exists on disk but is
        // not open when the path is returned.
        SaveProject(path);
        return path;
    }
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (wxDocument* doc : Documents())
            titles.push_back(doc->GetTitle().utf8_string());
        return titles;
    }
    // The message list expected after n refused files. Tests compare it with the whole recorded
    // list, so an additional message of another kind fails them too.
    static std::vector<std::string> Refused(size_t n) {
        return std::vector<std::string>(n, std::string(ShellStrings::kUnknownExtension));
    }

    CApp::TemplateFactory m_previous;
    quarnel::RecordingMessageSink m_messages;
};

TEST_F(RoutingTest, ProjectsOpenOnceAndShortcutsAndQuotesLeadToThem) {
    Start();
    const fs::path project = Project("my projects/first.qnp");
    wxDocument* doc = App().OpenDocumentFile(project.string());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(App().OpenDocumentFile(project.string()), doc);
    EXPECT_EQ(App().OpenDocumentFile("\"" + project.string() + "\""), doc);
    EXPECT_EQ(Documents().size(), 1u);
    const fs::path link = Root() / "Shortcut to first";
    // The link's own name has no extension, so it can reach the open project only if it is
    // resolved to its target first.
    fs::create_symlink(project, link);
    EXPECT_EQ(App().OpenDocumentFile(link.string()), doc);

    const fs::path second = Project("second folder/second.qnp");
    wxDocument* opened = App().OpenDocumentFile("\"" + second.string() + "\"");
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetFilename().utf8_string(), second.string());
    // A project just opened starts with a single history entry, its state as loaded.
    EXPECT_EQ(static_cast<CUntitledDoc*>(opened)->GetHistory().size(), 1u);
    // A project already open that is not in front is brought to the front.
    EXPECT_EQ(App().GetDocManager()->GetCurrentDocument(), opened);
    EXPECT_EQ(App().OpenDocumentFile(project.string()), doc);
    EXPECT_EQ(App().GetDocManager()->GetCurrentDocument(), doc);
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(RoutingTest, ABrokenLinkAndPathsWithoutExtensionAreRefusedWith131) {
    Start();
    // The missing target is named like a project, yet the link is still refused: the extension of
    // a target that does not exist does not count.
    fs::create_symlink(Root() / "gone.qnp", Root() / "broken link");
    // The only dot in "dotted.folder/file" belongs to the folder, so the extension has to be
    // looked for in the last part of the path alone.
    fs::create_directories(Root() / "dotted.folder");
    for (const char* name : {"noextension", "dotted.folder/file"})
        quarnel::WriteFileAtomically(Root() / name, "text");
    for (const char* name : {"broken link", "noextension", "dotted.folder/file"})
        EXPECT_EQ(App().OpenDocumentFile((Root() / name).string()), nullptr) << name;
    EXPECT_EQ(m_messages.Texts(), Refused(3));
    EXPECT_TRUE(Documents().empty());
    // Script texts and the script files the script template saves go to the script template.
    for (const char* name : {"script.txt", "script.as"}) {
        quarnel::WriteFileAtomically(Root() / name, "trace(1);");
        wxDocument* script = App().OpenDocumentFile((Root() / name).string());
        ASSERT_NE(script, nullptr) << name;
        EXPECT_EQ(script->GetDocumentTemplate(), App().GetScriptTemplate()) << name;
    }
}

TEST_F(RoutingTest, ASwfFileOpensAsATildeDocumentMergedWithOneHistoryStep) {
    Start();
    const fs::path swf = Root() / "movie.swf";
    // The copy gives the import a known name, "movie.swf", from which the title "~movie" follows.
    fs::copy_file(fs::path(QUARNEL_SOURCE_DIR) / "tests/corpus/player-tests/action_to_integer/test.swf", swf);
    auto* doc = dynamic_cast<CUntitledDoc*>(App().OpenDocumentFile(swf.string()));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), "~movie");
    EXPECT_EQ(doc->GetMovie()->m_scenes.size(), 1u);
    EXPECT_FALSE(doc->GetMovie()->m_movieClips.empty());
    EXPECT_EQ(doc->GetHistory().size(), 1u);
    // While this is false, wxDocument's own Save asks for a file name, so the import does not
    // count as a file already written.
    EXPECT_FALSE(doc->GetDocumentSaved());
    // The import's own question on what it cannot keep was the only message.
    EXPECT_EQ(m_messages.Texts().size(), 1u);
    // Imported again, it makes a second document; a missing SWF makes none and says nothing.
    EXPECT_NE(App().OpenDocumentFile(swf.string()), doc);
    // Clears what the two imports reported, so that the check below covers the missing file alone.
    m_messages.Clear();
    EXPECT_EQ(App().OpenDocumentFile((Root() / "missing.swf").string()), nullptr);
    EXPECT_EQ(Documents().size(), 2u);
    EXPECT_TRUE(m_messages.Texts().empty());
    guitest::SaveScreenshot(&Frame(), "imported");
}

TEST_F(RoutingTest, ARecentEntryThatFailsIsRemovedAndTheOthersStay) {
    Start();
    const fs::path good = Project("good.qnp");
    quarnel::WriteFileAtomically(Root() / "notes.xyz", "x");
    // Entries may already be present from the start or from saving the project; the indexes and
    // counts below need an empty list. Each removal at 0 moves the next entry up.
    wxFileHistory* history = App().GetDocManager()->GetFileHistory();
    while (history->GetCount())
        history->RemoveFileFromHistory(0);
    history->AddFileToHistory(wxString::FromUTF8(good.string()));
    history->AddFileToHistory(wxString::FromUTF8((Root() / "notes.xyz").string()));
    ASSERT_EQ(history->GetCount(), 2u);
    // The newest entry is the first: the unknown file, refused and removed.
    wxCommandEvent first(wxEVT_MENU, CommandIds::kRecentFirst);
    // ProcessEvent runs the handler before it returns, so the results can be checked at once
    // without waiting for the event loop.
    Frame().GetEventHandler()->ProcessEvent(first);
    EXPECT_EQ(m_messages.Texts(), Refused(1));
    ASSERT_EQ(history->GetCount(), 1u);
    // With the unknown file gone, the project has moved from index 1 to 0, and the same command id
    // now opens it.
    EXPECT_EQ(history->GetHistoryFile(0).utf8_string(), good.string());
    wxCommandEvent again(wxEVT_MENU, CommandIds::kRecentFirst);
    Frame().GetEventHandler()->ProcessEvent(again);
    EXPECT_EQ(OpenFiles(), std::vector<std::string>{good.string()});
    EXPECT_EQ(history->GetCount(), 1u);
}

TEST_F(RoutingTest, ThreeDroppedFilesWithAnUnknownSecondOpenTwoAndShow131Once) {
    Start();
    const fs::path a = Project("a.qnp");
    const fs::path c = Project("c.qnp");
    quarnel::WriteFileAtomically(Root() / "b.doc", "x");
    // The event owns its names.
    auto* names = new wxString[3]{wxString::FromUTF8(a.string()), wxString::FromUTF8((Root() / "b.doc").string()),
                                  wxString::FromUTF8(c.string())};
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 3, names);
    Frame().GetEventHandler()->ProcessEvent(drop);
    EXPECT_EQ(m_messages.Texts(), Refused(1));
    // The refusal in the middle does not end the loop over the names: the file after it still
    // opens, and the order of the drop is kept.
    EXPECT_EQ(OpenFiles(), (std::vector<std::string>{a.string(), c.string()}));
    // Dropped on a document frame, the files take the same road.
    m_messages.Clear();
    wxWindow* child = Documents()[0]->GetFirstView()->GetFrame();
    auto* more = new wxString[2]{wxString::FromUTF8((Root() / "b.doc").string()), wxString::FromUTF8(a.string())};
    wxDropFilesEvent onChild(wxEVT_DROP_FILES, 2, more);
    child->GetEventHandler()->ProcessEvent(onChild);
    EXPECT_EQ(m_messages.Texts(), Refused(1));
    // "a.qnp" was already open, so dropping it again adds no document and the count stays at two.
    EXPECT_EQ(Documents().size(), 2u);
}

TEST_F(RoutingTest, OpenOpensEveryChosenFileAndNoneWhenNothingIsChosen) {
    Start();
    const fs::path a = Project("a.qnp");
    const fs::path b = Project("b.qnp");
    std::vector<std::string> answer = {a.string(), b.string()};
    std::vector<FileChooserRequest> asked;
    // The chooser captures "answer" by reference, so clearing that list further down makes the
    // same chooser act as if the user had chosen nothing.
    SetFileChooser([&](const FileChooserRequest& request) {
        asked.push_back(request);
        return answer;
    });
    wxCommandEvent open(wxEVT_MENU, CommandIds::kOpen);
    Frame().GetEventHandler()->ProcessEvent(open);
    EXPECT_EQ(OpenFiles(), (std::vector<std::string>{a.string(), b.string()}));
    App().GetDocManager()->CloseDocuments(true);
    answer.clear();
    wxCommandEvent decompile(wxEVT_MENU, CommandIds::kDecompileSwf);
    Frame().GetEventHandler()->ProcessEvent(decompile);
    EXPECT_TRUE(Documents().empty());
    // The installed chooser refers to this test's local variables, so it is taken out before the
    // ASSERT below, which could leave the function early.
    SetFileChooser({});
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[0].multiple);
    EXPECT_EQ(asked[0].filter, ShellStrings::kProjectFilter);
    EXPECT_EQ(asked[1].filter, ShellStrings::kSwfFilter);
}

TEST_F(RoutingTest, SaveAllWritesEveryDocumentEvenUnchangedAndCloseAllClosesThem) {
    Start();
    const fs::path a = Project("a.qnp");
    const fs::path b = Project("b.qnp");
    ASSERT_NE(App().OpenDocumentFile(a.string()), nullptr);
    ASSERT_NE(App().OpenDocumentFile(b.string()), nullptr);
    // Both documents are unchanged since they were opened. With their files deleted, the files can
    // exist again only if Save All wrote them regardless of the modified state.
    fs::remove(a);
    fs::remove(b);
    wxCommandEvent saveAll(wxEVT_MENU, CommandIds::kSaveAll);
    Frame().GetEventHandler()->ProcessEvent(saveAll);
    EXPECT_TRUE(fs::exists(a));
    EXPECT_TRUE(fs::exists(b));
    wxCommandEvent closeAll(wxEVT_MENU, CommandIds::kCloseAll);
    Frame().GetEventHandler()->ProcessEvent(closeAll);
    // Lets pending window events run, so that the closed documents' frames are gone before the
    // active movie frame is checked.
    guitest::Yield(50);
    EXPECT_TRUE(Documents().empty());
    EXPECT_EQ(Frame().ActiveMovieFrame(), nullptr);
}

} // namespace
