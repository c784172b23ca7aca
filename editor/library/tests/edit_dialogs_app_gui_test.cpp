// Edit Shape and Edit Text under Xvfb in the editor: the stroke and fill pane borrowed into Edit Shape's tab,
// bound to the shape, shown with its styles and docked again after OK (a screenshot of it back in place);
// an unknown shape shows no pane; Edit Text hands back its changed values.
#include "editor/library/modify_shape_dlg.h"
#include "editor/library/modify_text_dlg.h"
#include "editor/panels/controls/number_edit.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/shell/panel_registry.h"
#include "editor/shell/panel_seams.h"
#include "editor/shell/tests/app_test_support.h"
#include "editor/stage/operations/main_frame_panes.h"
#include "editor/stage/view/wx_draw_view.h"
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "model/tests/render_fixture.h"
#include "model/text_element.h"
#include "model/text_run.h"

#include <wx/notebook.h>
#include <wx/tglbtn.h>

namespace {

// A stroke and fill pane that keeps its binding and the solid fill it was shown.
class BindingPane : public wxPanel, public IShapePane, public IShapePaneBinding {
public:
    explicit BindingPane(wxWindow* parent) : wxPanel(parent, PanelDialogs::kStrokeFill) {
        SetBackgroundColour(*wxLIGHT_GREY);
    }
    void ClearBitmapSelection() override {}
    void SetBitmapListReload() override {}
    void OnImageDeleted(int) override {}
    void SetSolidFill(uint32_t colour, uint8_t) override { fill = colour; }
    void SetShapeBinding(int32_t id, int32_t window) override {
        shapeId = id;
        notify = window;
    }
    void ResetShapeBinding() override { shapeId = 0, notify = 0; }
    int32_t shapeId = 0, notify = 0;
    uint32_t fill = 0;
};

class EditDialogsGuiTest : public AppTest {
protected:
    ScopedPanelFactory m_stageMaker{FrameViews::kStage, [](wxWindow* parent, wxDocument* document) -> wxWindow* {
                                        return new CDrawView(parent, document);
                                    }};
    ScopedPanelFactory m_shapeMaker{PanelDialogs::kStrokeFill, [](wxWindow* parent, wxDocument*) -> wxWindow* {
                                        return new BindingPane(parent);
                                    }};

    void Start() {
        ASSERT_TRUE(App().InitInstance({}));
        Frame().SetSize(0, 0, 1200, 900);
        // The stroke and fill pane as the Properties page, pinned open.
        Frame().GetBottomArea()->SetAutoHidden(false);
        Frame().GetBottomArea()->Expand();
        Frame().ShowPropertiesPages(3, 1);
        guitest::Yield(150);
        pane = dynamic_cast<BindingPane*>(Frame().FindPanel(PanelDialogs::kStrokeFill));
        ASSERT_NE(pane, nullptr);
    }
    BindingPane* pane = nullptr;
};

TEST_F(EditDialogsGuiTest, EditShapeBorrowsBindsAndDocksThePaneAgain) {
    Start();
    CMovieModel& movie = *GetCurrentMovie();
    const int32_t red = movie.m_fillStyles.AddSolidFill(0x0000FF, 100);
    const int32_t shapeId = render_fixture::AddRect(movie, 40, 20, red, 0)->m_id;
    wxWindow* home = pane->GetParent();

    const int32_t notify = 7;
    {
        CModifyShapeDlg dialog(&Frame(), shapeId, notify);
        dialog.CallAfter([&] {
            EXPECT_EQ(pane->GetParent(), dialog.GetTabs()->GetPage(0));
            EXPECT_TRUE(pane->IsShown());
            EXPECT_EQ(pane->shapeId, shapeId);
            EXPECT_EQ(pane->notify, notify);
            EXPECT_EQ(pane->fill, 0x0000FFu) << "the shape's styles shown";
            guitest::SaveScreenshot(&dialog, "edit-shape");
            dialog.EndModal(wxID_OK);
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    }
    EXPECT_EQ(pane->GetParent(), home) << "docked again";
    EXPECT_EQ(pane->shapeId, 0) << "binding cleared";
    EXPECT_EQ(Frame().FindPanel(PanelDialogs::kStrokeFill), pane);
    EXPECT_TRUE(pane->IsShownOnScreen());
    guitest::Yield(50);
    guitest::SaveScreenshot(&Frame(), "pane-docked-again");

    // A shape that does not exist: no pane shown, no binding.
    CModifyShapeDlg dialog(&Frame(), shapeId + 100, notify);
    dialog.CallAfter([&] {
        EXPECT_FALSE(pane->IsShown());
        EXPECT_EQ(pane->shapeId, 0);
        dialog.EndModal(wxID_CANCEL);
    });
    dialog.ShowModal();
    EXPECT_EQ(pane->GetParent(), home);
}

TEST_F(EditDialogsGuiTest, EditTextHandsBackItsChanges) {
    Start();
    CTextElement text;
    for (char16_t ch : std::u16string(u"Hi\ryo")) {
        auto run = std::make_unique<CTextRun>("Arial", 12);
        run->SetCharacter(ch);
        run->m_fontWeight = 400;
        run->m_italic = 0;
        run->m_alignment = 1;
        text.m_runs.push_back(std::move(run));
    }
    CModifyTextDlg dialog(&Frame(), &text);
    dialog.CallAfter([&] {
        EXPECT_EQ(dialog.SizeEdit()->GetValue(), "12");
        guitest::Click(dialog.BoldButton());
        guitest::Yield(50);
        guitest::SaveScreenshot(&dialog, "edit-text");
        dialog.OnOK();
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(dialog.IsChanged());
    EXPECT_EQ(dialog.GetResult().weight, 700);
    EXPECT_EQ(dialog.GetResult().text, "Hi") << "cut at the line break once something changed";
}

} // namespace
