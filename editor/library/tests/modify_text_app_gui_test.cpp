// Edit Text under Xvfb in the editor: a value changed with the mouse comes back in the result, the text cut
// at its line break.
#include "editor/library/modify_text_dlg.h"
#include "editor/control_kit/number_edit.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/shell/panel_registry.h"
#include "editor/shell/panel_seams.h"
#include "editor/shell/tests/app_test_support.h"
#include "editor/stage/operations/main_frame_panes.h"
#include "editor/stage/windows/wx_draw_view.h"
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "model/tests/render_fixture.h"
#include "model/text_element.h"
#include "model/text_run.h"

#include <wx/notebook.h>
#include <wx/tglbtn.h>

namespace {

class EditTextGuiTest : public AppTest {
protected:
    // As a fixture member this is constructed before the test body runs, so the stage factory is
    // in place when Start() calls InitInstance.
    ScopedPanelFactory m_stageMaker{FrameViews::kStage, [](wxWindow* parent, wxDocument* document) -> wxWindow* {
                                        return new CDrawView(parent, document);
                                    }};

    void Start() {
        ASSERT_TRUE(App().InitInstance({}));
        Frame().SetSize(0, 0, 1200, 900);
        guitest::Yield(100);
    }
};

TEST_F(EditTextGuiTest, EditTextHandsBackItsChanges) {
    Start();
    CTextElement text;
    // One run per character, the line break included: five runs in all. The weight of 400 leaves
    // the Bold button something to change.
    for (char16_t ch : std::u16string(u"Hi\ryo")) {
        auto run = std::make_unique<CTextRun>("Arial", 12);
        run->SetCharacter(ch);
        run->m_fontWeight = 400;
        run->m_italic = 0;
        run->m_alignment = 1;
        text.m_runs.push_back(std::move(run));
    }
    CModifyTextDlg dialog(&Frame(), &text);
    // ShowModal below blocks, so the steps are queued first and run inside its event loop.
    // Capturing by reference holds because the dialog outlives that loop.
    dialog.CallAfter([&] {
        EXPECT_EQ(dialog.SizeEdit()->GetValue(), "12");
        guitest::Click(dialog.BoldButton());
        guitest::Yield(50);
        guitest::SaveScreenshot(&dialog, "edit-text");
        // Ends the modal loop with wxID_OK; without it ShowModal would not return.
        dialog.OnOK();
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(dialog.IsChanged());
    // The runs start at 400 and one click on Bold makes it 700, the single edit behind both the
    // changed flag and the cut text.
    EXPECT_EQ(dialog.GetResult().weight, 700);
    EXPECT_EQ(dialog.GetResult().text, "Hi") << "cut at the line break once something changed";
}

} // namespace
