// The stage, the layer list and the timeline in use: drawing, selecting, moving, undo and redo of each.
#include "editor/shell/command_ids.h"
#include "editor/panels/stroke_fill_core.h"
#include "editor/panels/stroke_fill_pane.h"
#include "editor/shell/color_palatte_dlg.h"
#include "editor/shell/color_palette.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/main_frame_tables.h"
#include "model/current_movie.h"
#include "model/frame.h"
#include "model/instance.h"
#include "model/layer.h"
#include "model/movie_model.h"
#include "model/timeline.h"
#include "tests/program/program_test.h"

#include <wx/dialog.h>

namespace {

using namespace CommandIds;

class EditorFlows : public ProgramFlowTest {};

// The instances the current timeline shows at its displayed frame, over every layer.
int ShownInstances() {
    int count = 0;
    for (const auto& layer : GetCurrentTimeline()->m_layers)
        if (const CFrame* frame = layer->GetFrame(GetDisplayedFrame()))
            count += int(frame->m_instances.size());
    return count;
}

const ProgramFlow kEditorFlows[] = {
    {"DrawAndUndoRedo",
     [](ProgramTest& t) {
         t.Step("show the timeline", [&] { t.Choose(kTimeline); });
         t.Step("rectangle", [&] { t.DrawRectangle(40, 40, 160, 120); });
         t.Step("oval", [&] { t.DrawOval(200, 60, 320, 160); });
         t.Step("undo oval", [&] { t.Undo(); });
         t.Step("undo rectangle", [&] { t.Undo(); });
         t.Step("redo rectangle", [&] { t.Redo(); });
         t.Step("redo oval", [&] { t.Redo(); });
     }},
    {"ConvertThenUndoWithTheLibraryShown",
     [](ProgramTest& t) {
         t.Step("rectangle", [&] { t.DrawRectangle(40, 40, 160, 120); });
         t.Step("convert to symbol", [&] {
             t.OnNextDialog([&](wxDialog& d) { t.ClickButton(d, wxID_OK); });
             t.Key(WXK_F8);
             EXPECT_EQ(GetCurrentMovie()->m_libraryItems.size(), 1u);
             EXPECT_EQ(ShownInstances(), 1);
         });
         t.Step("its library row", [&] { t.Click(t.LibraryRow(0)); });
         t.Step("undo on the stage", [&] {
             t.Click(t.OnStage(300, 250));
             t.Undo();
         });
         t.Step("the row again", [&] { t.Click(t.LibraryRow(0)); });
     }},
    {"ConvertShapesOnThreeLayers",
     [](ProgramTest& t) {
         t.DrawRectangle(20, 20, 80, 80);
         t.DrawRectangle(100, 20, 160, 80);
         t.Step("third shape", [&] { t.DrawOval(180, 20, 240, 80); });
         t.Step("band selection", [&] {
             t.ToolbarButton(CommandIds::kToolTransform);
             t.Drag(t.OnStage(5, 5), t.OnStage(260, 100));
         });
         t.Step("convert to symbol", [&] {
             ASSERT_EQ(GetCurrentSelection()->size(), 3u);
             t.OnNextDialog([&](wxDialog& d) { t.ClickButton(d, wxID_OK); });
             t.Key(WXK_F8);
             EXPECT_EQ(GetCurrentMovie()->m_libraryItems.size(), 1u);
             EXPECT_EQ(ShownInstances(), 1) << "the new symbol's instance in place of the three shapes";
         });
     }},
    {"ScenesByThumbnail",
     [](ProgramTest& t) {
         t.Step("rectangle in scene 1", [&] { t.DrawRectangle(40, 40, 160, 120); });
         t.Step("insert scene", [&] { t.Choose(kInsertScene); });
         t.Step("oval in scene 2", [&] { t.DrawOval(200, 60, 320, 160); });
         t.Step("scene 1 by its thumbnail", [&] { t.Click(t.SceneThumbnail(0)); });
         t.Step("scene 2 by its thumbnail", [&] { t.Click(t.SceneThumbnail(1)); });
     }},
    {"MoveAndCopyByDragging",
     [](ProgramTest& t) {
         t.DrawRectangle(40, 40, 160, 120);
         t.Step("select", [&] {
             t.ToolbarButton(CommandIds::kToolTransform);
             t.Click(t.OnStage(100, 80));
         });
         // Pressed away from the transformation centre, which a press there would move instead.
         t.Step("move", [&] { t.Drag(t.OnStage(60, 60), t.OnStage(180, 140)); });
         t.Step("move the centre", [&] { t.Drag(t.OnStage(220, 160), t.OnStage(240, 170)); });
         t.Step("copy with Ctrl", [&] { t.Drag(t.OnStage(180, 140), t.OnStage(80, 220), wxMOD_CONTROL); });
         t.Step("undo copy", [&] { t.Undo(); });
         t.Step("empty band", [&] { t.Drag(t.OnStage(380, 20), t.OnStage(395, 40)); });
     }},
    {"TypeTextAndFinish",
     [](ProgramTest& t) {
         t.Step("text box", [&] {
             t.ToolbarButton(CommandIds::kToolText);
             t.Drag(t.OnStage(60, 60), t.OnStage(220, 90));
         });
         t.Step("type", [&] { t.Type("Hello"); });
         // Esc leaves the editor running; another tool ends it.
         t.Step("Esc", [&] { t.Key(WXK_ESCAPE); });
         t.Step("another tool", [&] { t.ToolbarButton(CommandIds::kToolTransform); });
         // The Text tool with the text selected edits it; a press outside ends that.
         t.Step("text tool on the selected text", [&] { t.ToolbarButton(CommandIds::kToolText); });
         t.Step("a press outside", [&] { t.Drag(t.OnStage(60, 160), t.OnStage(220, 190)); });
         // Ending the edit pressed the Transform tool, and the press outside selected nothing.
         t.Step("second text box", [&] {
             t.ToolbarButton(CommandIds::kToolText);
             t.Drag(t.OnStage(60, 160), t.OnStage(220, 190));
         });
         t.Step("type again", [&] { t.Type("World"); });
         t.Step("ended by a press outside", [&] {
             t.ToolbarButton(CommandIds::kToolTransform);
             t.Click(t.OnStage(300, 260));
             EXPECT_EQ(ShownInstances(), 2);
         });
     }},
    {"FillChangeUndoneAndRedone",
     [](ProgramTest& t) {
         t.DrawRectangle(40, 40, 160, 120);
         t.Step("select", [&] {
             t.ToolbarButton(CommandIds::kToolTransform);
             t.Click(t.OnStage(60, 60));
         });
         t.Step("the Shape tab", [&] { t.Click(t.BottomTab(MainFramePanes::kShape)); });
         CShape* pane = CMainFrame::PanelOf<CShape>(PanelDialogs::kStrokeFill);
         ASSERT_NE(pane, nullptr);
         ASSERT_TRUE(pane->IsShownOnScreen()) << "the stroke and fill pane shows for a selected shape";
         // The swatch opens the palette; a cell of it is the new colour.
         auto pick = [&](const ShapePane::Rect& swatch, uint32_t colorref) {
             t.Click(pane->ClientToScreen(wxPoint(swatch.x + swatch.width - 14, swatch.y + swatch.height / 2)));
             CColorPalatteDLG* palette = nullptr;
             guitest::WaitFor(
                 [&] {
                     for (wxWindow* w : wxTopLevelWindows)
                         if (auto* p = dynamic_cast<CColorPalatteDLG*>(w); p && p->IsShownOnScreen())
                             palette = p;
                     return palette != nullptr;
                 },
                 3000);
             ASSERT_NE(palette, nullptr) << "the palette opened";
             for (const ColorPalette::SwatchCell& cell : ColorPalette::SwatchTable())
                 if (cell.colour == colorref) {
                     t.Click(palette->ClientToScreen(wxPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2)));
                     return;
                 }
             ADD_FAILURE() << "no such swatch";
         };
         t.Step("fill red", [&] {
             pick(ShapePane::kFillSwatchRect, 0x0000FF);
             EXPECT_EQ(t.StageColourAt(60, 100), 0xFF0000u);
         });
         t.Step("undo fill", [&] {
             t.Click(t.OnStage(300, 150));
             t.Undo();
             EXPECT_EQ(t.StageColourAt(60, 100), 0x0000FFu);
         });
         t.Step("redo fill", [&] {
             t.Redo();
             EXPECT_EQ(t.StageColourAt(60, 100), 0xFF0000u);
         });
     }},
};

QUARNEL_PROGRAM_FLOWS(EditorFlows, kEditorFlows);

} // namespace


