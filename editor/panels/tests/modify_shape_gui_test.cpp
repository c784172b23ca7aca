// Edit Shape under Xvfb in the editor with the real stroke and fill pane: borrowed into the dialog's tab,
// bound to the shape and shown with its styles; a colour picked in it changes the shape; after OK the pane
// is docked again in the Properties page (a screenshot of it back in place) and unbound; an unknown shape
// shows no pane. The program's application comes from the folder's timeline window test.
#include "editor/panels/modify_shape_dlg.h"
#include "editor/panels/stroke_fill_pane.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/shell/panel_registry.h"
#include "editor/shell/tests/app_test_support.h"
#include "editor/stage/windows/wx_draw_view.h"
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "model/tests/render_fixture.h"

#include <wx/notebook.h>

namespace {

class ModifyShapeGuiTest : public AppTest {
protected:
    ScopedPanelFactory m_stageMaker{FrameViews::kStage, [](wxWindow* parent, wxDocument* document) -> wxWindow* {
                                        return new CDrawView(parent, document);
                                    }};

    void Start() {
        ASSERT_TRUE(App().InitInstance({}));
        Frame().SetSize(0, 0, 1200, 900);
        // The stroke and fill pane as the Properties page, pinned open.
        Frame().GetBottomArea()->SetAutoHidden(false);
        Frame().GetBottomArea()->Expand();
        Frame().ShowPropertiesPages(3, 1);
        guitest::Yield(150);
        pane = dynamic_cast<CShape*>(Frame().FindPanel(PanelDialogs::kStrokeFill));
        ASSERT_NE(pane, nullptr);
    }
    CShape* pane = nullptr;
};

TEST_F(ModifyShapeGuiTest, BorrowsBindsAndDocksThePaneAgain) {
    Start();
    CMovieModel& movie = *GetCurrentMovie();
    const int32_t red = movie.m_fillStyles.AddSolidFill(0x0000FF, 100);
    CShapeElement* shape = render_fixture::AddRect(movie, 40, 20, red, 0);
    const int32_t shapeId = shape->m_id;
    wxWindow* home = pane->GetParent();
    {
        CModifyShapeDlg dialog(&Frame(), shapeId, nullptr);
        dialog.CallAfter([&] {
            EXPECT_EQ(pane->GetParent(), dialog.GetTabs()->GetPage(0));
            EXPECT_TRUE(pane->IsShown());
            EXPECT_EQ(pane->Core().BoundShapeId(), shapeId);
            pane->TakePickedColour(0x00FF00);
            guitest::Yield(50);
            guitest::SaveScreenshot(&dialog, "edit-shape");
            dialog.EndModal(wxID_OK);
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    }
    const CFillStyle* fill = movie.m_fillStyles.GetFillStyle(movie.FindShape(shapeId)->m_fillStyleId);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->m_colour & 0xFFFFFF, 0x00FF00u) << "the picked colour went to the shape";
    EXPECT_EQ(pane->GetParent(), home) << "docked again";
    EXPECT_EQ(pane->Core().BoundShapeId(), 0) << "binding cleared";
    guitest::Yield(80);
    EXPECT_TRUE(pane->IsShownOnScreen());
    guitest::SaveScreenshot(&Frame(), "pane-docked-again");

    CModifyShapeDlg unknown(&Frame(), shapeId + 100, nullptr);
    unknown.CallAfter([&] {
        EXPECT_FALSE(pane->IsShown());
        EXPECT_EQ(pane->Core().BoundShapeId(), 0);
        unknown.EndModal(wxID_CANCEL);
    });
    unknown.ShowModal();
    EXPECT_EQ(pane->GetParent(), home);
}

} // namespace
