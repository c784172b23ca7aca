// The Undo and Redo lists of the toolbar inside the editor: built from the active movie's history when
// the drop-down opens, and undoing several steps at once.
#include "editor/document/tests/document_test_folders.h"
#include "editor/frames/movie_document.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/tests/app_test_support.h"
#include "model/current_movie.h"
#include "model/movie_model.h"

#include <wx/aui/auibar.h>
#include <wx/menu.h>

namespace {

using namespace CommandIds;

class UndoListTest : public AppTest {
protected:
    // The observer is shared by the class and refers to a local of OpenList, so it must not stay
    // set if a test ends early.
    ~UndoListTest() override { CMainFrame::SetPopupObserver(nullptr); }
    // Valid only after InitInstance has opened the first document.
    CUntitledDoc& Doc() { return *static_cast<CUntitledDoc*>(Documents()[0]); }
    // The captions of the drop-down the button's arrow opens, as it is shown.
    std::vector<std::pair<int, std::string>> OpenList(int button) {
        std::vector<std::pair<int, std::string>> items;
        CMainFrame::SetPopupObserver([&](wxMenu& menu, const wxPoint&) {
            for (wxMenuItem* item : menu.GetMenuItems())
                items.emplace_back(item->GetId(), item->GetItemLabelText().utf8_string());
        });
        wxAuiToolBar* bar = Frame().GetAuiToolBar();
        // Brings the button's state in line with the history before the click.
        bar->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        guitest::Yield(30);
        const wxRect rect = bar->GetToolRect(button);
        // Three pixels inside the right edge hits the arrow, not the button's main part.
        guitest::ClickAt(bar->ClientToScreen(wxPoint(rect.GetRight() - 3, rect.y + rect.height / 2)));
        guitest::Yield(50);
        CMainFrame::SetPopupObserver(nullptr);
        return items;
    }
    void Send(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        Frame().GetEventHandler()->ProcessEvent(event);
        guitest::Yield(30);
    }
};

TEST_F(UndoListTest, ThreeEditsAndOneUndoListTwoAndTheSecondGoesBackToTheOpenedMovie) {
    ASSERT_TRUE(App().InitInstance({}));
    guitest::Yield(100);
    // Bytes of the untouched movie, compared at the end to show that undo restores it fully.
    const std::vector<uint8_t> opened = StoredBytes(*Doc().GetMovie());
    EXPECT_TRUE(OpenList(kUndo).empty());
    EXPECT_TRUE(OpenList(kRedo).empty());
    for (const char* name : {"first", "second", "third"}) {
        GetCurrentMovie()->CreateScene(name);
        ASSERT_EQ(AddUndoStep(1), 1);
    }
    Send(kUndo);
    // Three edits lead from index 0 to 3, and one undo leads back to 2.
    ASSERT_EQ(Doc().GetHistoryIndex(), 2);
    const auto& steps = Doc().GetHistory();
    const auto undo = OpenList(kUndo);
    // The newest step comes first. Entry 0 is the opened state, not an edit, so it is not listed.
    const std::vector<std::pair<int, std::string>> expectedUndo = {{kUndoListFirst, steps[2]->GetCaption()},
                                                                   {kUndoListFirst + 1, steps[1]->GetCaption()}};
    EXPECT_EQ(undo, expectedUndo);
    const std::vector<std::pair<int, std::string>> expectedRedo = {{kRedoListFirst, steps[3]->GetCaption()}};
    EXPECT_EQ(OpenList(kRedo), expectedRedo);
    guitest::SaveScreenshot(&Frame(), "undo-list");

    ASSERT_EQ(undo.size(), 2u);
    // The second item undoes two steps at once, from index 2 to 0.
    Send(undo[1].first);
    EXPECT_EQ(Doc().GetHistoryIndex(), 0);
    EXPECT_EQ(StoredBytes(*Doc().GetMovie()), opened);
    // With everything undone, all three edits can be redone.
    EXPECT_EQ(OpenList(kRedo).size(), 3u);
}

} // namespace
