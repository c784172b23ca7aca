// Texts on the stage in use: part of a text formatted from the text pane while it is edited, the pane on a
// selected text, clicks on a text's glyphs, the content replacement's text page.
#include "editor/library/advanced_dlg.h"
#include "editor/control_kit/number_edit.h"
#include "editor/panels/text_pane.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/dock_pane.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/stage/text/text_editor.h"
#include "editor/stage/windows/wx_draw_view.h"
#include "editor/stage/windows/wx_stage_commands.h"
#include "model/contour.h"
#include "model/contour_set.h"
#include "model/current_movie.h"
#include "model/instance.h"
#include "model/layer.h"
#include "model/movie_model.h"
#include "model/text_element.h"
#include "model/text_run.h"
#include "model/timeline.h"
#include "tests/program/program_test.h"

#include <wx/dialog.h>
#include <wx/scrolbar.h>
#include <wx/textctrl.h>

namespace {

using namespace CommandIds;
using MainFramePanes::kFormat;
using MainFramePanes::kProperties;

class TextFlows : public ProgramFlowTest {};

// The movie's only text.
CTextElement& TheText() {
    for (const auto& item : GetCurrentMovie()->m_libraryItems)
        if (item->FirstKind() == ElementKind::Text)
            return *FindMovieLibraryObject(item->FirstElementId());
    throw std::runtime_error("no text in the movie");
}

// The runs' weights (B bold, . normal) and sizes.
std::string Weights(const TextRunList& runs) {
    std::string s;
    for (const auto& run : runs)
        s += run->m_fontWeight == 700 ? 'B' : '.';
    return s;
}
std::vector<int32_t> Sizes(const TextRunList& runs) {
    std::vector<int32_t> sizes;
    for (const auto& run : runs)
        sizes.push_back(run->m_fontSize);
    return sizes;
}
std::string Characters(const CTextElement& text) {
    std::string s;
    for (const auto& run : text.m_runs)
        s += run->GetCharacterText();
    return s;
}

// A text typed into a new box, ended by a press outside it with the Transform tool.
void TypeNewText(ProgramTest& t, const std::string& characters) {
    t.ToolbarButton(kToolText);
    t.Drag(t.OnStage(60, 60), t.OnStage(300, 90));
    t.Type(characters);
    t.ToolbarButton(kToolTransform);
    t.Click(t.OnStage(200, 250));
}

// The display items of the current frame, over every layer.
std::vector<const CContourSet*> ShownSets() {
    std::vector<const CContourSet*> sets;
    for (const auto& layer : GetCurrentTimeline()->m_layers)
        for (const auto& set : layer->m_displayResult)
            sets.push_back(set.get());
    return sets;
}

// A tab of the bottom area.
wxPoint Tab(ProgramTest& t, int pane) {
    CPaneTabStrip* strip = t.Main().GetBottomArea()->GetStrip();
    const wxRect r = strip->GetTabRect(pane);
    return strip->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
}

// The text pane's button clicked, and a size typed into its size box with Enter.
void ClickPaneButton(ProgramTest& t, int id) {
    wxWindow* button = FindTextPropertiesPane()->Control(id);
    ASSERT_TRUE(button->IsShownOnScreen());
    t.Click(button->GetScreenRect().GetPosition() + wxPoint(8, 8));
}
void TypePaneSize(ProgramTest& t, const std::string& size) {
    CNumberEdit* edit = FindTextPropertiesPane()->Edit(TextPane::kSize);
    ASSERT_TRUE(edit->IsShownOnScreen());
    t.Click(edit->GetScreenRect().GetPosition() + wxPoint(10, 8));
    edit->SelectAll();
    t.Type(size);
    t.Key(WXK_RETURN);
}

// The screen point inside a text's glyphs that lies farthest from their edges, looked for on the screen
// within a rectangle of stage pixels.
wxPoint DeepestInk(ProgramTest& t, int x0, int y0, int x1, int y1) {
    const wxImage shown = t.StageShown();
    const wxPoint a = t.Stage()->ScreenToClient(t.OnStage(x0, y0)), b = t.Stage()->ScreenToClient(t.OnStage(x1, y1));
    const auto dark = [&](int x, int y) { return shown.GetRed(x, y) < 90 && shown.GetGreen(x, y) < 90; };
    wxPoint best = a;
    int depth = -1;
    for (int y = a.y; y < b.y; ++y)
        for (int x = a.x; x < b.x; ++x) {
            int d = 0;
            while (d < 12 && dark(x - d, y) && dark(x + d, y) && dark(x, y - d) && dark(x, y + d))
                ++d;
            if (d > depth)
                depth = d, best = wxPoint(x, y);
        }
    return t.Stage()->ClientToScreen(best);
}

// Whether the window shows dark ink beside white somewhere: a black text on white.
bool ShowsInk(wxWindow* window) {
    const wxImage shown = ProgramTest::Shown(window);
    for (int y = 0; y < shown.GetHeight(); ++y)
        for (int x = 1; x < shown.GetWidth(); ++x)
            if (shown.GetRed(x, y) < 60 && shown.GetGreen(x, y) < 60 && shown.GetBlue(x, y) < 60 &&
                shown.GetRed(x - 1, y) > 200 && shown.GetGreen(x - 1, y) > 200)
                return true;
    return false;
}

const ProgramFlow kTextFlows[] = {
    {"PartOfATextFormattedWhileItIsEdited",
     [](ProgramTest& t) {
         t.Step("a text", [&] { TypeNewText(t, "Hello World"); });
         t.Step("double-click it", [&] { t.DoubleClick(DeepestInk(t, 60, 60, 300, 100)); });
         ASSERT_TRUE(t.Stage()->HasTextEditor());
         CTextEditor& editor = *t.Stage()->TextEditing().GetTextEditor();
         t.Step("select Hello", [&] {
             t.Key(WXK_HOME);
             for (int i = 0; i < 5; ++i)
                 t.Key(WXK_RIGHT, wxMOD_SHIFT);
         });
         // The pane's tab, its buttons and its size box take the focus; the editor runs on.
         t.Step("the Properties tab", [&] { t.Click(Tab(t, kProperties)); });
         ASSERT_TRUE(t.Stage()->HasTextEditor());
         t.Step("Bold", [&] { ClickPaneButton(t, TextPane::kBold); });
         ASSERT_TRUE(t.Stage()->HasTextEditor());
         EXPECT_EQ(Weights(editor.Runs()), "BBBBB......");
         t.Step("the Properties tab again", [&] { t.Click(Tab(t, kProperties)); });
         t.Step("size 40", [&] { TypePaneSize(t, "40"); });
         ASSERT_TRUE(t.Stage()->HasTextEditor());
         EXPECT_EQ(Sizes(editor.Runs()), (std::vector<int32_t>{40, 40, 40, 40, 40, 30, 30, 30, 30, 30, 30}));
         // From the pane the focus moves on to another panel: that ends the editing as leaving the stage does.
         t.Step("the Properties tab, then the library", [&] {
             t.Click(Tab(t, kProperties));
             t.Click(t.LibraryRow(0));
         });
         EXPECT_FALSE(t.Stage()->HasTextEditor());
         EXPECT_EQ(Weights(TheText().m_runs), "BBBBB......");
         EXPECT_EQ(Sizes(TheText().m_runs), (std::vector<int32_t>{40, 40, 40, 40, 40, 30, 30, 30, 30, 30, 30}));
     }},
    {"ThePaneOnASelectedText",
     [](ProgramTest& t) {
         t.Step("a text", [&] { TypeNewText(t, "Hello World"); });
         t.Step("select it", [&] { t.Click(DeepestInk(t, 60, 60, 300, 100)); });
         ASSERT_EQ(GetCurrentSelection()->size(), 1u);
         // Each change shows on the stage at once.
         t.Step("the Format tab", [&] { t.Click(Tab(t, kFormat)); });
         t.Step("Bold", [&] { ClickPaneButton(t, TextPane::kBold); });
         EXPECT_EQ(Weights(TheText().m_runs), "BBBBBBBBBBB");
         t.Step("the Format tab again", [&] { t.Click(Tab(t, kFormat)); });
         t.Step("size 60", [&] { TypePaneSize(t, "60"); });
         EXPECT_EQ(Sizes(TheText().m_runs), std::vector<int32_t>(11, 60));
     }},
    {"ClicksOnATextsGlyphs",
     [](ProgramTest& t) {
         // Bold at 60 pixels: the middle of a stroke lies farther from the glyph's edges than the outline's
         // reach.
         TypeNewText(t, "Hello");
         t.Click(DeepestInk(t, 60, 60, 300, 100));
         t.Click(Tab(t, kFormat));
         ClickPaneButton(t, TextPane::kBold);
         t.Click(Tab(t, kFormat));
         TypePaneSize(t, "60");
         for (const int button : {wxMOUSE_BTN_LEFT, wxMOUSE_BTN_RIGHT}) {
             t.Step("away", [&] { t.Click(t.OnStage(380, 180)); });
             EXPECT_TRUE(GetCurrentSelection()->empty());
             int menus = 0;
             CStageCommandRouter::SetContextMenuHook([&](wxMenu&) { ++menus; });
             t.Step(button == wxMOUSE_BTN_LEFT ? "a click inside a stroke" : "a right click inside a stroke",
                    [&] { t.Click(DeepestInk(t, 60, 60, 300, 160), button); });
             CStageCommandRouter::SetContextMenuHook({});
             EXPECT_EQ(GetCurrentSelection()->size(), 1u) << "the text selected";
             EXPECT_EQ(menus, button == wxMOUSE_BTN_RIGHT ? 1 : 0);
         }
     }},
    {"TheContentReplacementsTextPage",
     [](ProgramTest& t) {
         TypeNewText(t, "Hello");
         t.Click(DeepestInk(t, 60, 60, 300, 100));
         t.Step("a symbol of it", [&] {
             t.OnNextDialog([&](wxDialog& d) { t.ClickButton(d, wxID_OK); });
             t.Key(WXK_F8);
         });
         // The Properties pane's right column (Advanced...) needs the width the docked tools panel takes in
         // the test's window.
         t.Step("the tools panel hidden", [&] { t.Choose(kToggleTools); });
         t.Step("the Properties tab", [&] { t.Click(Tab(t, kProperties)); });
         wxWindow* advanced = t.Main().FindPanel(PanelDialogs::kTransform)->FindWindow(2155);
         ASSERT_TRUE(advanced && advanced->IsEnabled());
         t.Step("Advanced...", [&] {
             t.OnNextDialog([&](wxDialog& d) {
                 auto* dialog = dynamic_cast<CAdvancedDlg*>(&d);
                 ASSERT_TRUE(dialog && dialog->Tabs().TextPage());
                 wxWindow* preview = dialog->Tabs().TextPage()->GetPlayer().GetWindow();
                 ASSERT_NE(preview, nullptr);
                 EXPECT_TRUE(guitest::WaitFor([&] { return ShowsInk(preview); })) << "the preview shows the text";
                 // Off the stage, which is compared with the model while the dialog is open.
                 d.Move(t.Stage()->GetScreenRect().GetRight() + 4, 0);
                 t.OnNextDialog([&](wxDialog& e) {
                     wxDynamicCast(e.FindWindow(1102), wxTextCtrl)->SetValue("World");
                     t.ClickButton(e, wxID_OK);
                 });
                 guitest::Click(d.FindWindow(2162));
                 t.Settle();
                 t.ExpectStageShowsModel("edited in the dialog");
                 t.ClickButton(d, wxID_OK);
             });
             guitest::Click(advanced);
         });
         EXPECT_EQ(Characters(TheText()), "World");
     }},
};

QUARNEL_PROGRAM_FLOWS(TextFlows, kTextFlows);

// The stage's scroll bars and drawing tools.
class StageFlows : public ProgramFlowTest {};

const ProgramFlow kStageFlows[] = {
    {"ClicksInTheScrollBar",
     [](ProgramTest& t) {
         t.DrawRectangle(40, 40, 160, 120);
         wxScrollBar* bar = t.Stage()->GetScrollBar(0);
         const wxRect r = bar->GetScreenRect();
         // The left button puts the thumb where it is pressed, the middle one pages; the stage follows each.
         for (const int button : {wxMOUSE_BTN_MIDDLE, wxMOUSE_BTN_LEFT})
             for (int i = 0; i < 2; ++i) {
                 const double scroll = GetCurrentTimeline()->GetViewTransform().scrollX;
                 t.Step(button == wxMOUSE_BTN_LEFT ? "a click right of the thumb" : "a middle click right of the thumb",
                        [&] {
                            const int x = button == wxMOUSE_BTN_LEFT ? r.x + r.width * (75 + 15 * i) / 100 : r.GetRight() - 8;
                            t.Click(wxPoint(x, r.y + r.height / 2), button);
                        });
                 EXPECT_GT(GetCurrentTimeline()->GetViewTransform().scrollX, scroll);
             }
     }},
    {"PolygonSidesFromThePane",
     [](ProgramTest& t) {
         t.Step("the Polygon tool", [&] { t.Choose(kToolPolygon); });
         t.Step("the Properties tab", [&] { t.Click(Tab(t, kProperties)); });
         auto* sides = wxDynamicCast(t.Main().FindPanel(PanelDialogs::kStrokeFill)->FindWindow(2150), wxTextCtrl);
         ASSERT_TRUE(sides && sides->IsShownOnScreen());
         t.Step("8 sides", [&] {
             t.Click(sides->GetScreenRect().GetPosition() + wxPoint(10, 8));
             sides->SelectAll();
             t.Type("8");
             t.Key(WXK_RETURN);
         });
         // From the centre to a corner 160 pixels right and down.
         t.Step("a drag", [&] { t.Drag(t.OnStage(200, 200), t.OnStage(360, 360)); });
         ASSERT_EQ(ShownSets().size(), 1u);
         const CContourSet& polygon = *ShownSets().front();
         ASSERT_FALSE(polygon.Contours().empty());
         EXPECT_EQ(polygon.Contours().front()->m_edges.size(), 8u);
         const double width = polygon.m_values[CContourSet::kModelBoxX + 2] - polygon.m_values[CContourSet::kModelBoxX];
         EXPECT_GT(width, 2 * 160.0) << "the polygon spans the drag";
     }},
    {"APenPathEndedByTheToolbar",
     [](ProgramTest& t) {
         // The open path's rubber band is the stage's preview, not yet the model's.
         t.ToolbarButton(kToolPen);
         t.Click(t.OnStage(40, 40));
         t.Click(t.OnStage(160, 60));
         t.Click(t.OnStage(120, 160));
         t.Step("the Transform tool", [&] { t.ToolbarButton(kToolTransform); });
         EXPECT_FALSE(t.Stage()->IsDragging()) << "the path ended";
         ASSERT_EQ(ShownSets().size(), 1u);
         const CContourSet& path = *ShownSets().front();
         // Its points are the three clicks: the toolbar, above the stage, added none.
         const ViewTransform view = GetCurrentTimeline()->GetViewTransform();
         EXPECT_NEAR(path.m_values[CContourSet::kModelBoxY] - view.originY, 40, 2);
         EXPECT_NEAR(path.m_values[CContourSet::kModelBoxY + 2] - view.originY, 160, 2);
     }},
};

QUARNEL_PROGRAM_FLOWS(StageFlows, kStageFlows);

} // namespace
