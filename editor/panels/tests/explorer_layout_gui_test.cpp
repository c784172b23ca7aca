// The movie explorer and the Layout pane as real windows under Xvfb, over a new movie: Find by Enter and
// by the button, the filter pop-up's boxes rebuilding the tree, and a Layout button recording its step.
// The program's application comes from the folder's timeline window test.
#include "editor/frames/movie_document.h"
#include "editor/panels/layout_pane.h"
#include "editor/panels/movie_explorer.h"
#include "editor/shell/tests/app_test_support.h"
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "model/timeline.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

class PanelsWindowTest : public AppTest {
protected:
    void Start() {
        ASSERT_TRUE(App().InitInstance({}));
        guitest::Yield(100);
        doc = dynamic_cast<CUntitledDoc*>(Documents().at(0));
        ASSERT_NE(doc, nullptr);
        CTimeline* scene = GetCurrentTimeline();
        scene->m_layers.front()->m_name = "Layer 1";
        scene->CreateLayer("Layer 2", 1, false);
        CTimeline* clip = GetCurrentMovie()->CreateTimeline(TimelineKind::MovieClip, "Clip");
        clip->m_layers.front()->m_name = "Inner layer";
        frame = new wxFrame(nullptr, wxID_ANY, "Panels", wxPoint(300, 100), wxSize(460, 420));
        explorer = new CMovieexplorer(frame);
        layout = new CLayout(frame);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(explorer, 1, wxEXPAND);
        row->Add(layout, 0);
        frame->SetSizer(row);
        frame->Show();
        ASSERT_TRUE(guitest::WaitFor([&] { return explorer->IsShownOnScreen(); }));
        explorer->Rebuild();
        explorer->GetTree()->ExpandAll();
        guitest::Yield(200);
    }
    void TearDown() override {
        if (frame)
            frame->Destroy();
        guitest::Yield(50);
    }
    std::string SelectedText() const {
        const wxTreeItemId item = explorer->GetTree()->GetSelection();
        return item.IsOk() ? explorer->GetTree()->GetItemText(item).utf8_string() : std::string();
    }

    CUntitledDoc* doc = nullptr;
    wxFrame* frame = nullptr;
    CMovieexplorer* explorer = nullptr;
    CLayout* layout = nullptr;
};

TEST_F(PanelsWindowTest, ExplorerFindsFiltersAndLayoutRecords) {
    Start();
    const std::string everything = explorer->GetItems().Outline();
    EXPECT_NE(everything.find("Inner layer"), std::string::npos) << everything;
    // Find: Enter in the edit, then the button, stepping through the layers and round again.
    ASSERT_TRUE(guitest::FocusOn(explorer->GetSearchEdit()));
    guitest::TypeText("ayer");
    guitest::PressKey(WXK_RETURN);
    ASSERT_TRUE(guitest::WaitFor([&] { return !SelectedText().empty(); }));
    std::vector<std::string> found = {SelectedText()};
    for (int press = 0; press < 3; ++press) {
        guitest::Click(explorer->FindWindow(CMovieexplorer::kFindButton));
        guitest::Yield(100);
        found.push_back(SelectedText());
    }
    EXPECT_EQ(found, (std::vector<std::string>{"Layer 2", "Layer 1", "Inner layer", "Layer 2"}));
    guitest::SaveScreenshot(frame, "found");

    // The filter: Show Layers off leaves no layer item; All brings them back.
    guitest::Click(explorer->FindWindow(CMovieexplorer::kFilterButton));
    ASSERT_TRUE(guitest::WaitFor([&] { return explorer->GetFilter() && explorer->GetFilter()->IsShownOnScreen(); }));
    guitest::SaveScreenshot(explorer->GetFilter(), "filter");
    guitest::Click(explorer->GetFilter()->GetBox(kShowLayers));
    ASSERT_TRUE(guitest::WaitFor([&] { return explorer->GetFilterFlags()[kShowLayers] == 0; }));
    EXPECT_EQ(explorer->GetItems().Outline().find("ayer"), std::string::npos) << explorer->GetItems().Outline();
    explorer->GetFilter()->OnAll();
    EXPECT_EQ(explorer->GetItems().Outline(), everything);
    explorer->GetFilter()->Dismiss();
    guitest::Yield(100);

    // A Layout button with nothing selected still records its step.
    const size_t steps = doc->GetHistory().size();
    guitest::Click(layout->GetButton(1002));
    ASSERT_TRUE(guitest::WaitFor([&] { return doc->GetHistory().size() == steps + 1; }));
    EXPECT_EQ(doc->GetHistory().back()->GetCaption(), "Transform");
}

} // namespace
