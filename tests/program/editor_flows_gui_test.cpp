// The stage, the layer list and the timeline in use: drawing, selecting, moving, undo and redo of each.
#include "editor/document/builder/movie_builder.h"
#include "editor/document/builder/tests/fixture_projects.h"
#include "editor/frames/movie_document.h"
#include "editor/frames/movie_frame.h"
#include "editor/library/advanced_dlg.h"
#include "editor/library/replace_symbol_pane.h"
#include "editor/panels/modify_shape_dlg.h"
#include "editor/panels/instance_pane_core.h"
#include "editor/shell/command_ids.h"
#include "editor/panels/scene_properties_pane.h"
#include "editor/panels/scene_properties_pane_core.h"
#include "editor/panels/stroke_fill_core.h"
#include "editor/panels/stroke_fill_pane.h"
#include "editor/panels/timeline_buttons.h"
#include "editor/panels/timeline_view.h"
#include "editor/panels/transform_pane_core.h"
#include "editor/shell/color_palette_popup.h"
#include "editor/shell/color_palette.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/file_chooser.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/shell/preview_dlg.h"
#include "editor/stage/windows/wx_draw_view.h"
#include "editor/stage/windows/wx_stage_commands.h"
#include "model/current_movie.h"
#include "model/frame.h"
#include "model/instance.h"
#include "model/layer.h"
#include "model/movie_model.h"
#include "model/timeline.h"
#include "model/timeline_kind.h"
#include "tests/program/program_test.h"

#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>

namespace {

using namespace CommandIds;
namespace fs = std::filesystem;

// Drives the whole editor with simulated mouse and keyboard input and compares the movie, the
// selection and the painted stage with what a user would expect. The flows are entries of one
// table handed to the test fixture at the end. A flow works through the harness in named steps,
// and its steps share one running editor, so a later step depends on the tool, selection,
// displayed frame and undo history the earlier ones left. The helpers before the table read the
// current timeline and picture afresh at the call. An ASSERT inside a step's lambda leaves that
// lambda, not the flow around it.
class EditorFlows : public ProgramFlowTest {};

// The instances the current timeline shows at its displayed frame, over every layer.
int ShownInstances() {
    // A layer without a frame at the displayed position gives null and adds nothing. A group or a
    // symbol's instance counts as one whatever it holds, so converting three shapes to one symbol
    // takes the count from 3 to 1.
    int count = 0;
    for (const auto& layer : GetCurrentTimeline()->m_layers)
        if (const CFrame* frame = layer->GetFrame(GetDisplayedFrame()))
            count += int(frame->m_instances.size());
    return count;
}

// The screen point of a swatch of the stroke and fill pane that opens the palette.
wxPoint SwatchPoint(wxWindow& pane, const ShapePane::Rect& swatch) {
    // The swatch's rectangle is in the pane's own coordinates while clicks take screen points. The
    // point lies 14 pixels in from the right edge at half height: a swatch at (10, 5) of 60 by 20
    // gives (56, 15) before the conversion.
    return pane.ClientToScreen(wxPoint(swatch.x + swatch.width - 14, swatch.y + swatch.height / 2));
}

// The swatch of the stroke and fill pane opens the palette; a cell of it is the new colour.
void PickSwatch(ProgramTest& t, wxWindow& pane, const ShapePane::Rect& swatch, uint32_t colorref) {
    // The colour looked for is a COLORREF, with red in the low byte: red is 0x0000FF here, while
    // the stage's colours are read as 0xRRGGBB, where red is 0xFF0000.
    t.Click(SwatchPoint(pane, swatch));
    CColorPalatteDLG* palette = nullptr;
    // The palette is found by its class among the top-level windows, polled because it may not be
    // up when the click returns. A palette that exists but is hidden does not count.
    guitest::WaitFor(
        [&] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* p = dynamic_cast<CColorPalatteDLG*>(w); p && p->IsShownOnScreen())
                    palette = p;
            return palette != nullptr;
        },
        3000);
    // This leaves the helper alone: the caller's step runs on to its own colour check, which then
    // fails as well.
    ASSERT_NE(palette, nullptr) << "the palette opened";
    // It is placed by the swatch once shown.
    guitest::Yield(150);
    // The cell is looked up by its colour and clicked in its middle, so the test does not depend
    // on where the palette's layout puts it. The first cell with the colour is taken; a colour
    // missing from the table fails the test instead of clicking at random.
    for (const ColorPalette::SwatchCell& cell : ColorPalette::SwatchTable())
        if (cell.colour == colorref) {
            t.Click(palette->ClientToScreen(wxPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2)));
            return;
        }
    ADD_FAILURE() << "no such swatch";
}

// The stage's context menu opened at a point and its item of that label chosen, as from the menu; false
// when the menu has no such item or it is disabled.
bool ChooseFromStageMenu(ProgramTest& t, const wxPoint& at, const char* label) {
    // Stays wxNOT_FOUND unless the hook sees the item enabled, so a missing item, a disabled one
    // and a menu that never came up all end in false.
    int chosen = wxNOT_FOUND;
    CStageCommandRouter::SetContextMenuHook([&](wxMenu& menu) {
        const int id = menu.FindItem(label);
        if (id != wxNOT_FOUND && menu.IsEnabled(id))
            chosen = id;
    });
    t.Click(at, wxMOUSE_BTN_RIGHT);
    // The hook refers to this function's locals, so it has to be taken out before they go; a later
    // right-click would otherwise write through a dead reference.
    CStageCommandRouter::SetContextMenuHook({});
    if (chosen == wxNOT_FOUND)
        return false;
    // The command is sent once the click is over, straight to the stage's event handler.
    // ProcessEvent runs the handlers before it returns, so the model has changed by the time the
    // caller checks it.
    wxCommandEvent event(wxEVT_MENU, chosen);
    event.SetEventObject(t.Stage());
    t.Stage()->GetEventHandler()->ProcessEvent(event);
    t.Settle();
    return true;
}

// The first element shown at the displayed frame, over every layer from the top.
const CInstance* FirstShown() {
    // Layers are stored with the top row first. The result is null when nothing shows at the
    // frame, and it is a plain pointer into the frame's own list: callers ask again after a change
    // to the movie instead of keeping it.
    for (const auto& layer : GetCurrentTimeline()->m_layers)
        if (const CFrame* frame = layer->GetFrame(GetDisplayedFrame()); frame && !frame->m_instances.empty())
            return frame->m_instances.front().get();
    return nullptr;
}

// The pixels of the shown stage that are red (an antialiased red edge on white or blue too, not the orange
// ring of the transformation centre) within a rectangle of stage pixels.
int RedStagePixels(ProgramTest& t, int x0, int y0, int x1, int y1) {
    const wxImage shown = t.StageShown();
    // OnStage gives screen points; the picture is indexed by the stage window's client
    // coordinates, so both corners are converted. The loops then clamp them to the picture, and a
    // rectangle partly out of view counts its visible part.
    const wxPoint a = t.Stage()->ScreenToClient(t.OnStage(x0, y0)), b = t.Stage()->ScreenToClient(t.OnStage(x1, y1));
    int count = 0;
    // Red must lead both other channels by more than 60, and those two must be close to each
    // other. Half red on white, (255, 128, 128), leads by 127 with no difference and counts; an
    // orange (255, 165, 0) leads by 90 but differs by 165 and does not. Inside the test b is the
    // blue channel, while the loop bounds still mean the corner point.
    for (int y = std::max(a.y, 0); y < std::min(b.y, shown.GetHeight()); ++y)
        for (int x = std::max(a.x, 0); x < std::min(b.x, shown.GetWidth()); ++x)
            if (const int r = shown.GetRed(x, y), g = shown.GetGreen(x, y), b = shown.GetBlue(x, y);
                r - std::max(g, b) > 60 && std::abs(g - b) < 40)
                ++count;
    return count;
}

// The rows (top, bottom + 1) of a picture's dark ink within a rectangle, or (0, 0) when there is none.
std::pair<int, int> InkRows(const wxImage& picture, const wxRect& within) {
    // A top of -1 means no ink yet; the first dark row sets it and later ones only push the bottom
    // down. Ink on rows 12 to 20 gives (12, 21). With any ink the second value is at least 1,
    // which is why callers test it against 0.
    int top = -1, bottom = -1;
    // wxRect::GetBottom is the last row inside the rectangle, hence the + 1: a rectangle at y 185
    // with height 75 is read from row 185 to row 259.
    for (int y = std::max(within.y, 0); y < std::min(within.GetBottom() + 1, picture.GetHeight()); ++y)
        for (int x = std::max(within.x, 0); x < std::min(within.GetRight() + 1, picture.GetWidth()); ++x)
            if (picture.GetRed(x, y) < 100 && picture.GetGreen(x, y) < 100 && picture.GetBlue(x, y) < 100) {
                top = top < 0 ? y : top;
                bottom = y + 1;
            }
    return top < 0 ? std::pair{0, 0} : std::pair{top, bottom};
}

// Convert to Symbol on the selection, its dialog answered with OK.
void ConvertSelection(ProgramTest& t) {
    // The answer is set up before the key press that opens the dialog. Flows call this straight
    // after drawing, without a selecting step, so it relies on a freshly drawn shape being the
    // selection.
    t.OnNextDialog([&](wxDialog& d) { t.ClickButton(d, wxID_OK); });
    t.Key(WXK_F8);
}

// An entry is a name and the function that plays the flow; the last one has a second function that
// makes the file its flow opens. Layer rows, library rows and thumbnails count from 0 at the top
// or start, frames from 1, and OnStage takes stage coordinates.
const ProgramFlow kEditorFlows[] = {
    {"DrawAndUndoRedo",
     [](ProgramTest& t) {
         t.Step("show the timeline", [&] { t.Choose(kTimeline); });
         t.Step("rectangle", [&] { t.DrawRectangle(40, 40, 160, 120); });
         t.Step("oval", [&] { t.DrawOval(200, 60, 320, 160); });
         // Undo takes the drawings back last first, and redo returns them in the order they were
         // drawn: the rectangle comes back before the oval.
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
             // The layer row and the Instance tab name what the layer holds now.
             EXPECT_NE(GetCurrentTimeline()->m_layers.front()->GetContentKind(), kContentShape);
         });
         t.Step("its library row", [&] { t.Click(t.LibraryRow(0)); });
         // The library row was clicked last, so a press on an empty part of the stage comes first
         // and the undo is given with the stage in use.
         t.Step("undo on the stage", [&] {
             t.Click(t.OnStage(300, 250));
             t.Undo();
         });
         // The same place is clicked after the undo took back the conversion that had filled this
         // row, whatever the library lists there now.
         t.Step("the row again", [&] { t.Click(t.LibraryRow(0)); });
     }},
    {"ConvertShapesOnThreeLayers",
     [](ProgramTest& t) {
         t.DrawRectangle(20, 20, 80, 80);
         t.DrawRectangle(100, 20, 160, 80);
         t.Step("third shape", [&] { t.DrawOval(180, 20, 240, 80); });
         t.Step("band selection", [&] {
             t.ToolbarButton(CommandIds::kToolTransform);
             // The band starts on bare stage, since a press on a shape would drag that shape, and
             // ends past the rightmost edge at 240 and the lowest at 80, so it takes in all three.
             t.Drag(t.OnStage(5, 5), t.OnStage(260, 100));
         });
         t.Step("convert to symbol", [&] {
             // The conversion is pointless unless the band caught all three shapes; this stops the
             // step before the dialog is opened for a smaller selection.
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
         // The oval that follows is meant for the new scene without choosing it first, so
         // inserting a scene has to make it the current one.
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
         // The drag before went 120 right and 80 down, so the rectangle now spans 160 to 280 by
         // 120 to 200. Its centre went from (100, 80) to (220, 160), which is where this press has
         // to land to catch the centre.
         t.Step("move the centre", [&] { t.Drag(t.OnStage(220, 160), t.OnStage(240, 170)); });
         // The press at (180, 140) is inside the moved rectangle and away from its centre. The
         // copy goes 100 left and 80 down, and the undo after it should take back the copy, not
         // the earlier move.
         t.Step("copy with Ctrl", [&] { t.Drag(t.OnStage(180, 140), t.OnStage(80, 220), wxMOD_CONTROL); });
         t.Step("undo copy", [&] { t.Undo(); });
         // Nothing is drawn around (380, 20), so the band selects nothing; the step covers a band
         // that ends empty.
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
         // The drag covers the very area where the second text box is drawn later. It must not
         // make a box of its own, which the count of two at the end of the flow would show.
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
             // One instance for each text typed. The point clicked lies below and to the right of
             // both boxes, so the press ends the edit without picking up either text.
             EXPECT_EQ(ShownInstances(), 2);
         });
     }},
    {"FillChangeUndoneAndRedone",
     [](ProgramTest& t) {
         t.DrawRectangle(40, 40, 160, 120);
         t.Step("select", [&] {
             t.ToolbarButton(CommandIds::kToolTransform);
             // The press is inside the rectangle but away from its centre at (100, 80), where the
             // transformation centre would take it.
             t.Click(t.OnStage(60, 60));
         });
         t.Step("the Shape tab", [&] { t.Click(t.BottomTab(MainFramePanes::kShape)); });
         CShape* pane = CMainFrame::PanelOf<CShape>(PanelDialogs::kStrokeFill);
         ASSERT_NE(pane, nullptr);
         ASSERT_TRUE(pane->IsShownOnScreen()) << "the stroke and fill pane shows for a selected shape";
         t.Step("fill red", [&] {
             // The same number stands for two colours in this flow: given to the palette, 0x0000FF
             // is red, and read from the stage further down, it is the blue the rectangle was
             // drawn with.
             PickSwatch(t, *pane, ShapePane::kFillSwatchRect, 0x0000FF);
             EXPECT_EQ(t.StageColourAt(60, 100), 0xFF0000u);
         });
         t.Step("undo fill", [&] {
             // A click beside the rectangle first, so the undo has to find the shape through the
             // history and not through the selection.
             t.Click(t.OnStage(300, 150));
             t.Undo();
             EXPECT_EQ(t.StageColourAt(60, 100), 0x0000FFu);
         });
         t.Step("redo fill", [&] {
             t.Redo();
             EXPECT_EQ(t.StageColourAt(60, 100), 0xFF0000u);
         });
     }},
    {"LayersReorderedByDragging",
     [](ProgramTest& t) {
         t.Step("show the timeline", [&] { t.Choose(kTimeline); });
         t.DrawRectangle(40, 40, 160, 120);
         t.Step("an oval over it", [&] { t.DrawOval(100, 80, 220, 160); });
         // The top row is the oval's layer: the rectangle's row dragged above it brings the rectangle up.
         t.Step("drag the lower row up", [&] {
             // The layer is remembered by its id, because the drag changes its place in the list:
             // the back of the list before, the front after.
             const int32_t lower = GetCurrentTimeline()->m_layers.back()->m_id;
             // The drop is six pixels above the point that stands for the top row, so it counts as
             // before that row and not as on it.
             t.Drag(t.LayerRow(1), t.LayerRow(0) - wxPoint(0, 6));
             EXPECT_EQ(GetCurrentTimeline()->m_layers.front()->m_id, lower);
         });
         t.Step("undo the move", [&] {
             t.Click(t.OnStage(300, 250));
             t.Undo();
         });
     }},
    {"EditASymbolAndReturn",
     [](ProgramTest& t) {
         t.DrawRectangle(40, 40, 160, 120);
         t.Step("convert to symbol", [&] {
             t.OnNextDialog([&](wxDialog& d) { t.ClickButton(d, wxID_OK); });
             t.Key(WXK_F8);
         });
         t.Step("double-click its library row to edit it", [&] {
             t.DoubleClick(t.LibraryRow(0));
             // The timeline being edited is now the symbol's, so the oval of the next step goes
             // into the symbol and not into the scene.
             EXPECT_NE(GetCurrentTimeline()->m_kind, TimelineKind::Scene);
         });
         t.Step("an oval in the symbol", [&] { t.DrawOval(200, 60, 320, 160); });
         t.Step("back to the scene by its thumbnail", [&] {
             t.Click(t.SceneThumbnail(0));
             EXPECT_EQ(GetCurrentTimeline()->m_kind, TimelineKind::Scene);
         });
     }},
    {"StageResizedByItsEdge",
     [](ProgramTest& t) {
         t.DrawRectangle(40, 40, 160, 120);
         t.Step("drag the stage's right edge", [&] {
             t.ToolbarButton(CommandIds::kToolTransform);
             const int32_t width = GetCurrentMovie()->m_stageWidth;
             // The edge is dragged 60 inwards. The check asks for a narrower stage and not for an
             // exact width; the old width is kept beforehand because the drag changes the movie in
             // place.
             t.Drag(t.OnStage(width, 150), t.OnStage(width - 60, 150));
             EXPECT_LT(GetCurrentMovie()->m_stageWidth, width);
         });
         t.Step("undo", [&] { t.Undo(); });
     }},
    {"AProjectOpenedWhileAnotherTabIsActive",
     [](ProgramTest& t) {
         t.DrawRectangle(40, 40, 160, 120);
         const std::string project = (t.Root() / "home" / "drawn.qnp").string();
         ASSERT_TRUE(t.MovieDoc()->OnSaveDocument(wxString::FromUTF8(project)));
         // The project is closed first, so the second start has to load it from the file and
         // cannot just bring an open tab forward.
         t.Step("close it", [&] { t.Choose(kCloseAll); });
         t.Step("a new movie", [&] { t.Choose(kNew); });
         t.Step("the project handed over by a second start", [&] {
             EXPECT_EQ(t.SecondStart({project}), 0);
             // The file name reaches the running program from another start, so it is polled for.
             // The document may be missing for a moment while tabs change, hence the null test
             // before its name is read.
             ASSERT_TRUE(guitest::WaitFor([&] { return t.MovieDoc() && t.MovieDoc()->GetFilename().utf8_string() == project; }));
             t.Settle();
             // The new movie is empty and the saved one holds a rectangle, so a count of 1 also
             // shows that the project's tab became the current one.
             EXPECT_EQ(ShownInstances(), 1);
         });
     }},
    {"RenameSceneUndone",
     [](ProgramTest& t) {
         t.Step("scene properties", [&] {
             t.Click(t.SceneThumbnail(0));
             t.Click(t.BottomTab(MainFramePanes::kProperties));
         });
         auto* pane = CMainFrame::PanelOf<CProperties4>(PanelDialogs::kSceneProperties);
         ASSERT_NE(pane, nullptr);
         ASSERT_TRUE(pane->IsShownOnScreen());
         t.Step("rename", [&] {
             wxWindow* name = pane->Control(ScenePropertiesPane::kName);
             // The box's rectangle is in screen coordinates already; the click goes 10 pixels in
             // from its left edge at half height. Ctrl+A then selects the old name so that the
             // typing replaces it, and Return commits it.
             t.Click(name->GetScreenRect().GetPosition() + wxPoint(10, name->GetSize().y / 2));
             t.Key('A', wxMOD_CONTROL);
             t.Type("Intro");
             t.Key(WXK_RETURN);
             EXPECT_EQ(GetCurrentTimeline()->m_name, "Intro");
         });
         t.Step("undo", [&] {
             // The click on the stage takes the keyboard out of the name box before the undo,
             // which is meant for the movie.
             t.Click(t.OnStage(300, 150));
             t.Undo();
             EXPECT_EQ(GetCurrentTimeline()->m_name, "Scene 1");
         });
     }},
    {"AFrameChosenInTheTimeline",
     [](ProgramTest& t) {
         t.Step("show the timeline", [&] { t.Choose(kTimeline); });
         t.DrawRectangle(40, 40, 160, 120);
         t.Step("frame 8 of its row", [&] {
             // Frame 8 lies past the content, which is one frame long. Choosing it moves the
             // displayed frame but must not lengthen the timeline, so the length stays 1.
             t.Click(t.FrameCell(0, 8));
             EXPECT_EQ(GetDisplayedFrame(), 8);
             EXPECT_EQ(GetCurrentTimeline()->GetGrid().m_timelineLength, 1);
         });
     }},
    {"GroupAndUngroupUndone",
     [](ProgramTest& t) {
         t.DrawRectangle(40, 40, 120, 100);
         t.DrawOval(160, 60, 260, 140);
         t.Step("band selection", [&] {
             t.ToolbarButton(kToolTransform);
             t.Drag(t.OnStage(5, 5), t.OnStage(300, 180));
             ASSERT_EQ(GetCurrentSelection()->size(), 2u);
         });
         // The stage's menu holds Group and UnGroup.
         t.Step("Group", [&] {
             ASSERT_TRUE(ChooseFromStageMenu(t, t.OnStage(80, 70), "Group"));
             // An ASSERT, because the next line follows the pointer FirstShown gives, which is
             // null when nothing shows.
             ASSERT_EQ(ShownInstances(), 1);
             EXPECT_EQ(FirstShown()->FirstKind(), ElementKind::Group);
         });
         t.Step("undo Group", [&] {
             t.Undo();
             EXPECT_EQ(ShownInstances(), 2);
         });
         t.Step("redo Group", [&] {
             t.Redo();
             EXPECT_EQ(ShownInstances(), 1);
         });
         // UnGroup works on the selection, and the flow does not count on redo having selected the
         // group again.
         t.Step("select the group", [&] { t.Click(t.OnStage(80, 70)); });
         t.Step("UnGroup", [&] {
             ASSERT_TRUE(ChooseFromStageMenu(t, t.OnStage(80, 70), "UnGroup"));
             EXPECT_EQ(ShownInstances(), 2);
         });
         t.Step("undo UnGroup", [&] {
             t.Undo();
             ASSERT_EQ(ShownInstances(), 1);
             EXPECT_EQ(FirstShown()->FirstKind(), ElementKind::Group);
         });
     }},
    {"SavedAndOpenedAgain",
     [](ProgramTest& t) {
         t.DrawRectangle(40, 40, 160, 120);
         const fs::path project = t.Root() / "home" / "saved.qnp";
         // The document's save names the file; Ctrl+S then saves to it.
         ASSERT_TRUE(t.MovieDoc()->OnSaveDocument(wxString::FromUTF8(project.string())));
         t.Step("an oval", [&] { t.DrawOval(200, 60, 320, 160); });
         t.Step("Ctrl+S", [&] {
             t.Key('S', wxMOD_CONTROL);
             EXPECT_FALSE(t.MovieDoc()->IsModified());
         });
         t.Step("close it", [&] { t.Choose(kCloseAll); });
         EXPECT_TRUE(t.TakeMessages().empty()) << "a saved movie closes without a question";
         t.Step("open it again", [&] {
             // The chooser is replaced by one that answers with the saved path, so no file dialog
             // opens. The previous one is put back right after the command, since this one refers
             // to a local of the flow.
             const FileChooser previous =
                 SetFileChooser([&](const FileChooserRequest&) { return std::vector<std::string>{project.string()}; });
             t.Choose(kOpen);
             SetFileChooser(previous);
             ASSERT_NE(t.MovieDoc(), nullptr);
             // The oval was drawn after the first save, so a count of 2 shows that Ctrl+S wrote
             // the later change too.
             EXPECT_EQ(ShownInstances(), 2) << "the rectangle and the oval";
         });
     }},
    {"TestMovieShowsThePlayer",
     [](ProgramTest& t) {
         t.DrawRectangle(40, 40, 160, 120);
         t.Step("a static text", [&] {
             t.ToolbarButton(kToolText);
             t.Drag(t.OnStage(60, 200), t.OnStage(300, 230));
             t.Type("Hello");
             t.ToolbarButton(kToolTransform);
             t.Click(t.OnStage(400, 150));
         });
         // The area goes from (50, 185) to (310, 260) on the stage and so holds the text box with
         // some margin. Its size is given in window pixels unscaled, so it takes one stage unit as
         // one pixel.
         const wxRect onStage(wxPoint(t.Stage()->ScreenToClient(t.OnStage(50, 185))), wxSize(260, 75));
         const auto stageInk = InkRows(t.StageShown(), onStage);
         ASSERT_GT(stageInk.second, 0) << "the stage shows the text";
         // The preview lies over the stage.
         wxUIActionSimulator().MouseMove(0, 0);
         t.Click(t.OnStage(400, 150));
         t.Key(WXK_RETURN, wxMOD_CONTROL);
         // The test passed in accepts a picture once the text's area has ink, so an early picture
         // without the text is not taken for the result.
         const wxImage picture = t.PreviewPicture(
             [&](const wxImage& shown) { return InkRows(shown, wxRect(50, 185, 260, 75)).second > 0; }, "test-movie");
         ASSERT_TRUE(picture.IsOk()) << "Test Movie showed no preview";
         // The text's glyphs stand where the stage showed them, to a pixel.
         const auto played = InkRows(picture, wxRect(50, 185, 260, 75));
         // The stage's rows are counted from the top of its window and the preview's from the top
         // of the movie, so the stage's offset is taken off: with the stage starting at row 30,
         // ink at 240 to 252 is compared with 210 to 222.
         const int stageTop = t.Stage()->ScreenToClient(t.OnStage(0, 0)).y;
         EXPECT_NEAR(played.first, stageInk.first - stageTop, 1);
         EXPECT_NEAR(played.second, stageInk.second - stageTop, 1);
         if (CPreviewDlg* preview = GetPreviewWindow())
             preview->Close();
         t.ExpectScreenShowsModel("the preview closed");
     }},
    // The Shape tab's hex box holds a whole "#RRGGBB": clicked, it is selected, and a colour typed replaces it.
    {"AFillTypedIntoTheShapeTabsHexBox",
     [](ProgramTest& t) {
         t.DrawRectangle(40, 40, 160, 120);
         t.Step("select", [&] {
             t.ToolbarButton(kToolTransform);
             t.Click(t.OnStage(60, 60));
         });
         t.Step("the Shape tab", [&] { t.Click(t.BottomTab(MainFramePanes::kShape)); });
         CShape* pane = CMainFrame::PanelOf<CShape>(PanelDialogs::kStrokeFill);
         ASSERT_TRUE(pane && pane->IsShownOnScreen());
         auto* hex = wxDynamicCast(pane->FindWindow(ShapePane::kHex), wxTextCtrl);
         ASSERT_TRUE(hex && hex->IsShownOnScreen());
         ASSERT_EQ(hex->GetValue().utf8_string(), "#0000ff");
         t.Step("a click into the hex box and a red typed", [&] {
             // The click selects the whole text, so the six digits typed replace the "#" as well;
             // the box puts it back when Return commits. The digits are in RRGGBB order, unlike
             // the colours given to the palette's swatches.
             t.Click(ProgramTest::Middle(hex));
             t.Type("ff0000");
             t.Key(WXK_RETURN);
             EXPECT_EQ(hex->GetValue().utf8_string(), "#ff0000");
             EXPECT_EQ(t.StageColourAt(60, 100), 0xFF0000u);
         });
         t.Step("undo", [&] {
             t.Click(t.OnStage(300, 150));
             t.Undo();
             EXPECT_EQ(t.StageColourAt(60, 100), 0x0000FFu);
         });
     }},
    {"ReplaceSymbolUndone",
     [](ProgramTest& t) {
         t.DrawRectangle(40, 40, 160, 120);
         t.Step("a symbol of the rectangle", [&] { ConvertSelection(t); });
         t.DrawOval(200, 60, 320, 160);
         t.Step("a symbol of the oval", [&] { ConvertSelection(t); });
         ASSERT_EQ(GetCurrentMovie()->m_libraryItems.size(), 2u);
         t.Step("select the rectangle", [&] {
             t.ToolbarButton(kToolTransform);
             t.Click(t.OnStage(100, 80));
         });
         const CInstance* selected = GetCurrentSelection()->front().GetInstance();
         ASSERT_NE(selected, nullptr);
         // The id of what the instance shows is kept, not the instance: replacing the symbol and
         // undoing that may leave another object in its place.
         const int32_t before = selected->FirstElementId();
         t.Step("the Instance tab", [&] { t.Click(t.BottomTab(MainFramePanes::kInstance)); });
         wxWindow* link = t.Main().FindPanel(PanelDialogs::kInstanceProperties)->FindWindow(InstancePane::kReplaceLink);
         ASSERT_TRUE(link && link->IsEnabled());
         t.Step("Replace symbol... with the oval's", [&] {
             t.OnNextDialog([&](wxDialog& d) {
                 auto* list = wxDynamicCast(d.FindWindow(CReplaceSymbolPane::kList), wxListCtrl);
                 ASSERT_TRUE(list && list->GetItemCount() > 0);
                 wxRect row;
                 // The last row is chosen, as the oval's symbol was made after the rectangle's.
                 // The row's rectangle is in the list's coordinates, so the point 20 pixels into
                 // it is converted for the click.
                 list->GetItemRect(list->GetItemCount() - 1, row);
                 guitest::ClickAt(list->ClientToScreen(row.GetPosition() + wxPoint(20, row.height / 2)));
                 guitest::Yield(200);
                 t.ClickButton(d, wxID_OK);
             });
             guitest::Click(link);
             t.Settle();
             EXPECT_NE(FirstShown()->FirstElementId(), before) << "the rectangle's instance shows the oval";
         });
         t.Step("undo", [&] {
             t.Click(t.OnStage(400, 150));
             t.Undo();
             ASSERT_NE(FirstShown(), nullptr);
         });
         // The rectangle's instance is not on the top layer, so the layers are all searched at
         // frame 1 for the id kept before the replacement.
         bool rectangle = false;
         for (const auto& layer : GetCurrentTimeline()->m_layers)
             if (const CFrame* frame = layer->GetFrame(1))
                 for (const auto& instance : frame->m_instances)
                     rectangle = rectangle || instance->FirstElementId() == before;
         EXPECT_TRUE(rectangle) << "the undo gives back the rectangle's symbol";
     }},
    {"StrokeChangeUndone",
     [](ProgramTest& t) {
         t.DrawRectangle(40, 40, 160, 120);
         t.Step("select", [&] {
             t.ToolbarButton(kToolTransform);
             t.Click(t.OnStage(60, 60));
         });
         t.Step("the Shape tab", [&] { t.Click(t.BottomTab(MainFramePanes::kShape)); });
         CShape* pane = CMainFrame::PanelOf<CShape>(PanelDialogs::kStrokeFill);
         ASSERT_TRUE(pane && pane->IsShownOnScreen());
         // The red already there is counted first, over an area 10 wider than the rectangle on
         // each side. The rectangle's outline is 400 long, so a gain of more than 100 pixels is
         // well within what a red stroke adds, and the undo has to return to exactly the first
         // count.
         const int red = RedStagePixels(t, 30, 30, 170, 130);
         t.Step("stroke red", [&] {
             PickSwatch(t, *pane, ShapePane::kStrokeSwatchRect, 0x0000FF);
             EXPECT_GT(RedStagePixels(t, 30, 30, 170, 130), red + 100) << "the red edge shown";
         });
         t.Step("undo stroke", [&] {
             t.Click(t.OnStage(300, 150));
             t.Undo();
             EXPECT_EQ(RedStagePixels(t, 30, 30, 170, 130), red);
         });
     }},
    {"TheContentReplacementsShapePage",
     [](ProgramTest& t) {
         t.DrawRectangle(40, 40, 160, 120);
         t.Step("a symbol of it", [&] { ConvertSelection(t); });
         // The Properties pane's right column (Advanced...) needs the width the docked tools panel takes in
         // the test's window.
         t.Step("the tools panel hidden", [&] { t.Choose(kToggleTools); });
         t.Step("the Properties tab", [&] { t.Click(t.BottomTab(MainFramePanes::kProperties)); });
         wxWindow* advanced = t.Main().FindPanel(PanelDialogs::kTransform)->FindWindow(TransformPane::kAdvanced);
         ASSERT_TRUE(advanced && advanced->IsEnabled());
         t.Step("Advanced..., Edit Shape... and a red fill", [&] {
             // The handlers are nested in the order the dialogs open: Advanced, then Edit Shape,
             // then the palette. Each is set up before the click that opens its dialog, because a
             // click that opens a modal dialog does not return until that dialog has closed.
             t.OnNextDialog([&](wxDialog& d) {
                 auto* dialog = dynamic_cast<CAdvancedDlg*>(&d);
                 ASSERT_TRUE(dialog && dialog->Tabs().ShapePage());
                 // Off the stage, which is compared with the model while the dialogs are open.
                 d.Move(t.Stage()->GetScreenRect().GetRight() + 4, 0);
                 t.OnNextDialog([&](wxDialog& e) {
                     auto* editShape = dynamic_cast<CModifyShapeDlg*>(&e);
                     ASSERT_TRUE(editShape && editShape->GetPane() && editShape->GetPane()->IsShownOnScreen());
                     e.Move(t.Stage()->GetScreenRect().GetRight() + 4, 0);
                     guitest::Yield(100);
                     // Over a modal dialog the palette runs a modal loop of its own: the colour is typed there
                     // into its hex edit, which has the keyboard, with the pointer kept still (moved, the
                     // pointer samples the colour under it into the edit).
                     bool picked = false;
                     // The flag is set as the handler's last act, so it stays false both when no
                     // palette came up and when an ASSERT in the handler left it early. The check
                     // after the click reports either case.
                     t.OnNextDialog([&](wxDialog& palette) {
                         auto* popup = dynamic_cast<CColorPalatteDLG*>(&palette);
                         ASSERT_NE(popup, nullptr);
                         t.Type("#FF0000");
                         EXPECT_EQ(popup->GetPendingColor(), 0x0000FFu);
                         t.Key(WXK_RETURN);
                         picked = true;
                     });
                     t.Click(SwatchPoint(*editShape->GetPane(), ShapePane::kFillSwatchRect));
                     EXPECT_TRUE(picked) << "the palette showed over Edit Shape";
                     // The new fill has to be on the stage while both dialogs are still open, and
                     // again once Edit Shape has closed, before Advanced is confirmed.
                     t.ExpectStageShowsModel("the fill picked in Edit Shape");
                     t.ClickButton(e, wxID_OK);
                 });
                 guitest::Click(d.FindWindow(CEditShapeDlg::kEdit));
                 t.Settle();
                 t.ExpectStageShowsModel("Edit Shape ended with OK");
                 t.ClickButton(d, wxID_OK);
             });
             guitest::Click(advanced);
             EXPECT_EQ(t.StageColourAt(60, 100), 0xFF0000u) << "the stage shows the new fill";
         });
         t.Step("undo", [&] {
             // Above the Properties pane, which the bottom area shows now.
             t.Click(t.OnStage(300, 150));
             t.Undo();
             EXPECT_EQ(t.StageColourAt(60, 100), 0x0000FFu);
         });
     }},
    {"TheTransformPageOfAnInstanceNotYetShown",
     [](ProgramTest& t) {
         t.Step("show the timeline", [&] { t.Choose(kTimeline); });
         t.DrawRectangle(40, 40, 160, 120);
         // An effect gives the rectangle's layer a span; dragged later, the rectangle starts at a later frame.
         t.Step("an effect", [&] {
             wxWindow* add = t.MovieFrame()->FindWindow(CTMBTNDlg::kAddEffects);
             ASSERT_TRUE(add && add->IsEnabled());
             const auto press = [&] { t.Click(ProgramTest::Middle(add)); };
             // The menu is opened twice: here to read its items, then with an id to choose one.
             // The first item of the first submenu is taken, so the flow does not depend on the
             // name of an effect.
             const auto menu = t.Popup(press);
             ASSERT_TRUE(menu && !menu->empty() && !menu->front().submenu.empty());
             t.Popup(press, menu->front().submenu.front().id);
             ASSERT_FALSE(GetCurrentTimeline()->m_layers.front()->GetFirstElement()->m_effects.empty());
         });
         t.Step("its span dragged five frames later", [&] {
             // From cell 2 to cell 7 is five frames, so a span that started at frame 1 starts at
             // frame 6. Frame 1 then no longer shows the rectangle, which the rest of the flow
             // relies on.
             t.Drag(t.FrameCell(0, 2), t.FrameCell(0, 7));
             EXPECT_EQ(GetCurrentTimeline()->m_layers.front()->GetFirstElement()->m_frameNumber, 6);
         });
         t.Step("frame 1", [&] { t.Click(t.FrameCell(0, 1)); });
         // The control is looked up again at each use, so a page that rebuilt its controls in the
         // meantime is still read correctly.
         const auto edit = [&](int id) {
             return wxDynamicCast(t.Main().FindPanel(PanelDialogs::kTransform)->FindWindow(id), wxTextCtrl);
         };
         // The page gives the centre of the element: the rectangle from (40, 40) to (160, 120)
         // reads "100,80", and the one from (220, 40) to (300, 100) reads "260,70".
         const auto position = [&] {
             return edit(TransformPane::kX)->GetValue().utf8_string() + "," +
                    edit(TransformPane::kY)->GetValue().utf8_string();
         };
         t.Step("another rectangle, selected", [&] {
             t.DrawRectangle(220, 40, 300, 100);
             t.ToolbarButton(kToolTransform);
             t.Click(t.OnStage(260, 70));
             EXPECT_EQ(position(), "260,70");
         });
         // The new rectangle's layer is the top row, the first one's the row under it.
         t.Step("the first rectangle's layer row", [&] {
             t.Click(t.LayerRow(1));
             ASSERT_EQ(GetCurrentSelection()->size(), 1u);
             // The selection names the frame where the element's span starts, not the frame
             // displayed, which is still 1.
             EXPECT_EQ(GetCurrentSelection()->front().m_frameNumber, 6);
             EXPECT_EQ(position(), "100,80") << "the Transform page shows the selected rectangle";
             // It does not show at frame 1: nothing there for the page's changes to move.
             EXPECT_FALSE(edit(TransformPane::kX)->IsEnabled());
         });
         t.Step("frame 6 and the rectangle there", [&] {
             // Choosing the cell moves the display to the first frame of the dragged span. The
             // element is the same as before, so its position reads the same, but now it shows and
             // can be edited.
             t.Click(t.FrameCell(1, 6));
             t.Click(t.OnStage(60, 60));
             EXPECT_EQ(position(), "100,80");
             EXPECT_TRUE(edit(TransformPane::kX)->IsEnabled());
         });
         // The other rectangle is in frame 1 alone.
         t.Step("the other rectangle's layer row at frame 6", [&] {
             t.Click(t.LayerRow(0));
             EXPECT_EQ(position(), "260,70");
             EXPECT_FALSE(edit(TransformPane::kX)->IsEnabled());
         });
         t.Step("the first rectangle's row again", [&] {
             t.Click(t.LayerRow(1));
             // The page was disabled for the other rectangle just before; choosing a shown element
             // has to enable it again, not just change its numbers.
             EXPECT_EQ(position(), "100,80");
             EXPECT_TRUE(edit(TransformPane::kX)->IsEnabled()) << "the page editable again";
         });
     }},
    // A click on the layer row that is selected already selects its layer's element again, after a click on
    // another element or on a frame cell took the Transform page elsewhere.
    {"TheSelectedLayerRowClickedAgain",
     [](ProgramTest& t) {
         t.Step("show the timeline", [&] { t.Choose(kTimeline); });
         t.DrawRectangle(40, 40, 160, 120);
         t.DrawRectangle(220, 40, 300, 100);
         t.ToolbarButton(kToolTransform);
         const auto position = [&] {
             const auto edit = [&](int id) {
                 return wxDynamicCast(t.Main().FindPanel(PanelDialogs::kTransform)->FindWindow(id), wxTextCtrl)
                     ->GetValue()
                     .utf8_string();
             };
             return edit(TransformPane::kX) + "," + edit(TransformPane::kY);
         };
         // Gives the layer of the one selected element, or -1 for none or several, so a selection
         // that grew instead of moving fails the comparison too.
         const auto selected = [&] {
             const auto* selection = GetCurrentSelection();
             return selection->size() == 1 ? selection->front().m_layerId : -1;
         };
         // The second rectangle's layer is the top row, the first one's the row under it.
         const int32_t first = GetCurrentTimeline()->m_layers.back()->m_id;
         const int32_t second = GetCurrentTimeline()->m_layers.front()->m_id;
         t.Step("the first rectangle's row", [&] {
             t.Click(t.LayerRow(1));
             EXPECT_EQ(selected(), first);
             EXPECT_EQ(position(), "100,80");
         });
         t.Step("the other rectangle on the stage", [&] {
             t.Click(t.OnStage(260, 70));
             EXPECT_EQ(selected(), second);
             EXPECT_EQ(position(), "260,70");
         });
         t.Step("the first rectangle's row again", [&] {
             // Row 1 was the last row clicked, and the click on the stage has since moved the
             // selection elsewhere. A list that reacts just to a change of row would leave the
             // other rectangle selected here.
             t.Click(t.LayerRow(1));
             EXPECT_EQ(selected(), first);
             EXPECT_EQ(position(), "100,80");
         });
         // The cell's row becomes the selected one.
         t.Step("a frame cell of the other row", [&] {
             t.Click(t.FrameCell(0, 1));
             EXPECT_EQ(selected(), second);
         });
         t.Step("the other row", [&] {
             t.Click(t.LayerRow(0));
             EXPECT_EQ(selected(), second);
             EXPECT_EQ(position(), "260,70");
         });
         t.Step("a frame cell of the first row", [&] {
             t.Click(t.FrameCell(1, 1));
             EXPECT_EQ(selected(), first);
         });
         // The cell click already selected this layer, so the row click brings no change of row;
         // it still has to bring the Transform page back to the first rectangle.
         t.Step("the first row", [&] {
             t.Click(t.LayerRow(1));
             EXPECT_EQ(selected(), first);
             EXPECT_EQ(position(), "100,80");
         });
     }},
    // An opened SWF on the stage, and its fills in the movie as stored and read back, as a saved project.
    {"AnOpenedSwfKeepsItsFillsWhenStored",
     [](ProgramTest& t) {
         t.Step("File > Open of a SWF", [&] {
             const FileChooser previous = SetFileChooser([&](const FileChooserRequest&) {
                 return std::vector<std::string>{(t.Root() / "home" / "made.swf").string()};
             });
             t.Choose(kOpen);
             SetFileChooser(previous);
             ASSERT_NE(t.MovieDoc(), nullptr);
         });
         // This is the picture drawn from the stored movie and not the one on the screen. It is
         // read at the same window coordinates as the stage, and the mask drops the top byte so
         // that plain 0xRRGGBB values can be compared.
         const quarnel::PixelBuffer stored = t.ModelAtStageView();
         const auto at = [&](double x, double y) {
             const wxPoint p = t.Stage()->ScreenToClient(t.OnStage(x, y));
             return stored.Pixel(p.x, p.y) & 0xFFFFFF;
         };
         EXPECT_EQ(at(60, 50), 0xFF0000u) << "the red rectangle";
         // The clip is placed at (200, 150) and its square at (0, 0) inside it, so this point is
         // reached through both placements. It lies in the fill, away from the black outline.
         EXPECT_EQ(at(200, 150), 0x00A000u) << "the green square inside its movie clip";
     },
     [](ProgramTest& t) {
         using namespace build_fixtures;
         // This makes the SWF before the flow opens it, under the same name in the same folder.
         // The movie is 400 by 300, with a red rectangle straight on the scene and a green square
         // inside a movie clip.
         FixtureMovie fixture(400, 300);
         const int32_t red = fixture.RectShape(60, 40, fixture.SolidFill(Rgb(255, 0, 0)));
         const int32_t green = fixture.RectShape(50, 50, fixture.SolidFill(Rgb(0, 160, 0)), fixture.LineStyle(2, Rgb(0, 0, 0)));
         CTimeline* clip = fixture.Symbol(TimelineKind::MovieClip, "Clip");
         // The square goes into the clip's own first frame. The scene then refers to the clip by
         // its id, not to the square.
         fixture.Place(clip, fixture.Layer(clip)->GetFrame(1), ElementKind::Shape, green, 0, 0);
         CTimeline* scene = fixture.Scene();
         fixture.Place(scene, fixture.Layer(scene)->GetFrame(1), ElementKind::Shape, red, 60, 50);
         fixture.Place(scene, fixture.Layer(scene)->GetFrame(1), ElementKind::MovieClip, clip->m_id, 200, 150);
         // The builder is given a pointer to the fixture's movie, so the fixture has to stay alive
         // until the file is written. The movie is built first, then written; WriteSwf answers 1
         // when it succeeds.
         CMovieBuilder builder(&fixture.Movie(), nullptr);
         ASSERT_NE(builder.BuildMovie(), nullptr);
         ASSERT_EQ(builder.WriteSwf((t.Root() / "home" / "made.swf").string()), 1);
     }},
};

QUARNEL_PROGRAM_FLOWS(EditorFlows, kEditorFlows);

} // namespace


