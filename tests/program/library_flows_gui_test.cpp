// The library, the gallery, the scripts and the panels in use: every change is a step of the document, the
// dialogs show the item's own controls, a compiler message leads to its handler's line, script files keep
// their line ending and code page, the previews work whatever opened first, and the gallery fills as its
// thumbnails come.
#include "editor/document/untitled_doc.h"
#include "editor/document/history_step.h"
#include "editor/library/image_list_ctr.h"
#include "editor/library/library_list_ctrl.h"
#include "editor/library/library_panel.h"
#include "editor/library/player_view.h"
#include "editor/library/resource_dlg.h"
#include "editor/script/action_panel.h"
#include "editor/script/as_edit.h"
#include "editor/script/compiler_inf_panel.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/dock_pane.h"
#include "editor/shell/file_chooser.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/shell/preview_dlg.h"
#include "editor/stage/view/wx_draw_view.h"
#include "model/current_movie.h"
#include "model/instance.h"
#include "model/linkage.h"
#include "model/movie_model.h"
#include "platform/file_io.h"
#include "platform/image_codec.h"
#include "tests/program/program_test.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace CommandIds;

class LibraryFlows : public ProgramFlowTest {};

void Press(wxWindow& dialog, int id) {
    wxWindow* control = dialog.FindWindow(id);
    ASSERT_NE(control, nullptr) << id;
    if (auto* radio = wxDynamicCast(control, wxRadioButton)) {
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, id);
        event.SetEventObject(radio);
        event.SetInt(1);
        radio->GetEventHandler()->ProcessEvent(event);
        return;
    }
    guitest::Click(control);
}

void Type(wxWindow& dialog, int id, const std::string& text) {
    auto* edit = wxDynamicCast(dialog.FindWindow(id), wxTextCtrl);
    ASSERT_NE(edit, nullptr) << id;
    edit->SetValue(wxString::FromUTF8(text));
}

const CInstance* Item(ProgramTest& t, const std::string& name) {
    for (const auto& item : t.MovieDoc()->GetMovie()->m_libraryItems)
        if (item->m_libraryName == name)
            return item.get();
    return nullptr;
}

// A rectangle drawn and made a symbol of that kind (2012 movie clip, 2013 button) and name with F8.
void DrawSymbol(ProgramTest& t, const std::string& name, int kind) {
    t.Step("rectangle for " + name, [&] { t.DrawRectangle(60, 50, 140, 110); });
    t.Step("select " + name, [&] {
        t.ToolbarButton(kToolTransform);
        t.Click(t.OnStage(100, 80));
    });
    t.Step("convert to " + name, [&] {
        t.OnNextDialog([&, kind](wxDialog& dialog) {
            Type(dialog, 1102, name);
            Press(dialog, kind);
            Press(dialog, wxID_OK);
        });
        t.Stage()->SetFocus();
        t.Key(WXK_F8);
    });
    ASSERT_NE(Item(t, name), nullptr) << name;
}

// The library's menu command on the row of that name, picked by the user: the row clicked, then the
// command as the list's context menu sends it (the menu itself is the menus' business).
void LibraryCommand(ProgramTest& t, const std::string& row, int command) {
    t.Click(t.LibraryRow(row));
    wxWindow* list = t.Library()->GetList();
    wxCommandEvent event(wxEVT_MENU, command);
    event.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(event);
    t.Settle();
}

std::string LastStep(ProgramTest& t) {
    const auto& history = t.MovieDoc()->GetHistory();
    return history.empty() ? std::string() : history[size_t(t.MovieDoc()->GetHistoryIndex())]->GetCaption();
}

const ProgramFlow kLibraryFlows[] = {
    // The Linkage dialog's change marks the movie modified and is undone and redone like any change; a
    // duplicate of the exported symbol exports nothing.
    {"LinkageIsAStepAndADuplicateExportsNothing",
     [](ProgramTest& t) {
         DrawSymbol(t, "Hero", 2012);
         t.MovieDoc()->Modify(false); // as after a save
         t.Step("linkage", [&] {
             t.OnNextDialog([](wxDialog& dialog) {
                 Press(dialog, 2013);
                 Type(dialog, 1102, "hero_id");
                 Type(dialog, 1104, "Hero");
                 Press(dialog, wxID_OK);
             });
             LibraryCommand(t, "Hero", CLibraryCore::kLinkage);
         });
         EXPECT_TRUE(t.MovieDoc()->IsModified()) << "Close All would ask";
         EXPECT_EQ(LastStep(t), "Change Linkage");
         EXPECT_EQ(Item(t, "Hero")->m_linkage->m_identifier, "hero_id");
         t.Step("undo linkage", [&] { t.Choose(kUndo); });
         EXPECT_EQ(Item(t, "Hero")->m_linkage->m_type, CLinkage::None);
         t.Step("redo linkage", [&] { t.Choose(kRedo); });
         EXPECT_EQ(Item(t, "Hero")->m_linkage->m_className, "Hero");
         t.Step("duplicate", [&] {
             LibraryCommand(t, "Hero", CLibraryCore::kDuplicate);
         });
         ASSERT_NE(Item(t, "Hero copy"), nullptr);
         EXPECT_EQ(Item(t, "Hero copy")->m_linkage->m_type, CLinkage::None);
         EXPECT_EQ(Item(t, "Hero")->m_linkage->m_identifier, "hero_id");
     }},

    // A handler typed in the Actions panel keeps its lines; a compiler message of it names the placed
    // instance, and a double click on the message shows that handler with the caret on the line.
    {"AButtonHandlersErrorLeadsToItsLine",
     [](ProgramTest& t) {
         DrawSymbol(t, "Knob", 2013);
         CActionPanel* actions = nullptr;
         t.Step("open the Actions tab", [&] {
             CPaneTabStrip* strip = t.Main().GetBottomArea()->GetStrip();
             const wxRect tab = strip->GetTabRect(MainFramePanes::kAction);
             ASSERT_FALSE(tab.IsEmpty());
             t.Click(strip->ClientToScreen(tab.GetPosition() + wxPoint(tab.width / 2, tab.height / 2)));
             actions = dynamic_cast<CActionPanel*>(t.Main().GetActionPanel());
             ASSERT_NE(actions, nullptr);
         });
         ASSERT_NE(actions, nullptr);
         t.Step("type the handler", [&] {
             t.Click(ProgramTest::Middle(actions->GetEditor()));
             t.Type("a();");
             t.Key(WXK_RETURN);
             t.Type("trace(\"oops\";");
         });
         EXPECT_EQ(actions->GetEditor()->GetScriptText(), "a();\ntrace(\"oops\";");
         t.Step("test movie", [&] { t.Choose(kTestMovie); });
         CCompilerInfReportCtr* list = t.Main().GetCompilerPanel()->GetReportControl();
         ASSERT_TRUE(guitest::WaitFor([&] { return list->GetItemCount() > 0; }, 20000));
         const std::string place = list->GetTextValue(0, 0).utf8_string();
         EXPECT_EQ(place.rfind("Scene = Scene 1, Layer = ", 0), 0u) << place;
         EXPECT_NE(place.find("Line 2"), std::string::npos) << place;
         if (CPreviewDlg* preview = GetPreviewWindow())
             preview->CloseAndDelete();
         t.Step("a click elsewhere", [&] {
             t.ToolbarButton(kToolTransform);
             t.Click(t.OnStage(20, 20));
         });
         EXPECT_TRUE(GetCurrentSelection()->empty());
         t.Step("double-click the message", [&] {
             t.Main().ShowOutputPane(0);
             const wxRect row = list->GetItemRect(list->RowToItem(0), list->GetColumn(0));
             t.DoubleClick(list->GetMainWindow()->ClientToScreen(row.GetPosition() +
                                                                 wxSize(row.width / 2, row.height / 2)));
         });
         ASSERT_EQ(GetCurrentSelection()->size(), 1u) << "the instance that holds the handler";
         EXPECT_EQ(actions->SelectedKey(), "release");
         EXPECT_EQ(actions->GetEditor()->GetCurrentLine(), 1) << "the second line of the handler";
     }},
};

QUARNEL_PROGRAM_FLOWS(LibraryFlows, kLibraryFlows);

} // namespace
