// The shell around the stage in use: every menu and list, the panes from the View menu, the splitters,
// the shortcuts the menus show, the dialogs' places and the starts of a second editor.
#include "editor/library/image_list_ctr.h"
#include "editor/panels/controls/color_button.h"
#include "editor/library/library_core.h"
#include "editor/library/library_list_ctrl.h"
#include "editor/library/library_panel.h"
#include "editor/library/resource_dlg.h"
#include "editor/panels/controls/shape_flyout.h"
#include "editor/panels/layout_pane.h"
#include "editor/panels/movie_explorer.h"
#include "editor/panels/scene_pane.h"
#include "editor/panels/timeline_buttons.h"
#include "editor/frames/movie_document.h"
#include "editor/frames/movie_frame.h"
#include "editor/script/windows/as_edit.h"
#include "editor/script/windows/as_view.h"
#include "editor/script/windows/script_frame.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/dock_pane.h"
#include "editor/shell/color_palette_popup.h"
#include "editor/shell/color_palette.h"
#include "editor/shell/convert_to_symbol_pane.h"
#include "editor/shell/ctrl_splitter_wnd.h"
#include "editor/shell/dock_manager.h"
#include "editor/shell/hand_over_channel.h"
#include "editor/shell/splash_screen.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/shell/shared_dialogs.h"
#include "editor/shell/output_panel.h"
#include "editor/shell/project_option_sheet.h"
#include "editor/shell/tab_client_wnd.h"
#include "editor/stage/operations/stage_commands.h"
#include "editor/stage/operations/tools.h"
#include "editor/stage/windows/wx_graphics_tool_dlg.h"
#include "editor/stage/windows/wx_draw_view.h"
#include "editor/stage/windows/wx_grid_pane.h"
#include "model/contour_set.h"
#include "model/editor_state.h"
#include "model/current_movie.h"
#include "model/instance.h"
#include "model/layer.h"
#include "model/timeline.h"
#include "model/movie_model.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/tests/temp_folder.h"
#include "tests/program/program_test.h"

#include <wx/aui/auibar.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

namespace {

using namespace CommandIds;
namespace fs = std::filesystem;

// Fixture of the flows listed in kShellFlows. It adds nothing to ProgramFlowTest; its own type
// gives the parameterized tests their own suite. The flow functions take the fixture as a
// ProgramTest&, which is the signature ProgramFlow::run asks for, and build on state from step to
// step: what one step draws, selects or shows is what the next one clicks.
class ShellFlows : public ProgramFlowTest {};

// A click on the arrow of a toolbar button with a list.
void ToolbarArrow(ProgramTest& t, int id) {
    // The arrow has no rectangle of its own here: it is taken as the right end of the tool's
    // rectangle, hit 4 pixels in from the right edge at half height. For a tool at x 10 that is 40
    // wide, GetRight() is 49 and the click lands at x 45.
    wxAuiToolBar* bar = t.Main().GetAuiToolBar();
    const wxRect rect = bar->GetToolRect(id);
    t.Click(bar->ClientToScreen(wxPoint(rect.GetRight() - 4, rect.y + rect.height / 2)));
}

// The rectangle is in the window's client coordinates, and so may be a part of the window that is
// no window itself, such as a tab, a list row or a sash. Halves are rounded down: a rectangle at
// (10, 20) of 30 by 15 gives client point (25, 27).
wxPoint Middle(wxWindow* window, const wxRect& rect) {
    return window->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
}

// Looks a panel up by its dialog id through the running main frame, so the program must have been
// started. The result is null when the panel found is of another type than Panel, and callers
// assert it before use.
template <class Panel> Panel* PanelOf(int dialog) {
    return dynamic_cast<Panel*>(CMainFrame::Get()->FindPanel(dialog));
}

// The dialog's OK button pressed with the pointer.
void PressOk(wxDialog& dialog) {
    // Without an OK button nothing is clicked; a modal dialog then stays open, and OnNextDialog's
    // handling cancels it with a failure, so the miss is still reported.
    if (wxWindow* ok = dialog.FindWindow(wxID_OK))
        guitest::Click(ok);
}

// Each menu, popup and toolbar list of the program opened as a user opens it: none may raise a wx check,
// and every item has an id wx takes and a label.
void OpenEveryMenu(ProgramTest& t) {
    t.Step("the movie window's menus", [&] {
        const auto menus = t.OpenMenuBar(t.Main());
        // The number of menus depends on the active window: 7 here with a movie, 5 further down
        // with a script in front, 3 with no document open.
        EXPECT_EQ(menus.size(), 7u);
    });
    // The layer list and the timeline cells are clicked on the screen in later steps, so the
    // timeline has to be in view from here on.
    t.Step("show the timeline", [&] { t.Choose(kTimeline); });
    t.Step("draw", [&] { t.DrawRectangle(40, 40, 160, 120); });
    // Point (100, 80) is the middle of the rectangle just drawn, 40 to 160 across and 40 to 120
    // down. The steps that follow click the same point to reach the shape and, later, the symbol
    // made from it.
    t.Step("select it", [&] {
        t.ToolbarButton(CommandIds::kToolTransform);
        t.Click(t.OnStage(100, 80));
    });
    // Each list is opened in a step of its own, so a failure names the command whose list did not
    // come up. Nothing is chosen from it: Popup gets no command here and its result only tells
    // whether a menu showed.
    for (int id : {kNew, kUndo, kToolRectangle, kPreview, kExport})
        t.Step("toolbar list " + std::to_string(id), [&] { EXPECT_TRUE(t.Popup([&] { ToolbarArrow(t, id); })) << id; });
    t.Step("the stage's menu", [&] {
        const auto menu = t.Popup([&] { t.Click(t.OnStage(100, 80), wxMOUSE_BTN_RIGHT); });
        ASSERT_TRUE(menu);
        EXPECT_TRUE(FindMenuItem(*menu, "Gr&oup"));
    });
    // The dialog script is queued before F8 is pressed, because the key's step waits inside the
    // dialog's loop until the dialog closes. The symbol made here gives the library the row that
    // the library and instances steps below click.
    t.Step("convert to a symbol", [&] {
        t.Click(t.OnStage(100, 80));
        t.OnNextDialog([](wxDialog& dialog) { PressOk(dialog); });
        t.Key(WXK_F8);
    });
    // The click on the Add button opens the dialog, so the script is set first. It types the
    // category's name and presses OK; the two gallery steps that follow need a category to save
    // into and to select.
    t.Step("a category of the gallery", [&] {
        auto* gallery = PanelOf<CResourceDlg>(PanelDialogs::kResourceGallery);
        ASSERT_TRUE(gallery);
        t.OnNextDialog([](wxDialog& dialog) {
            guitest::FocusOn(static_cast<CAddNewCategory&>(dialog).GetEdit());
            guitest::TypeText("Shapes");
            PressOk(dialog);
        });
        wxWindow* add = gallery->GetButton(CResourceDlg::kAdd);
        t.Click(Middle(add, add->GetClientRect()));
    });
    t.Step("save it as a resource", [&] {
        // Given a command, Popup chooses that item from the menu instead of just reporting the
        // menu. The item for the first category depends on the category added in the step before.
        t.Popup([&] { t.Click(t.OnStage(100, 80), wxMOUSE_BTN_RIGHT); }, StageCommand::kFirstCategory);
    });
    t.Step("the gallery's menu", [&] {
        auto* gallery = PanelOf<CResourceDlg>(PanelDialogs::kResourceGallery);
        ASSERT_TRUE(gallery);
        // The category is clicked before the list is read, since the list shows the resources of
        // the selected category. The bounding rectangle is asked for the label alone (the last
        // argument), so that its middle falls on the text and not on empty space beside it.
        wxTreeCtrl* tree = gallery->GetTree();
        wxTreeItemIdValue cookie;
        const wxTreeItemId category = tree->GetFirstChild(tree->GetRootItem(), cookie);
        ASSERT_TRUE(category.IsOk());
        wxRect place;
        tree->GetBoundingRect(category, place, true);
        t.Click(Middle(tree, place));
        // A list with no items would have no rectangle for item 0, so the count is asserted first;
        // it also shows that the resource saved in the step before arrived.
        ASSERT_GT(gallery->GetList()->GetItemCount(), 0);
        wxRect rect;
        gallery->GetList()->GetItemRect(0, rect, wxLIST_RECT_ICON);
        const auto menu = t.Popup([&] { t.Click(Middle(gallery->GetList()->Body(), rect), wxMOUSE_BTN_RIGHT); });
        ASSERT_TRUE(menu);
        EXPECT_TRUE(FindMenuItem(*menu, "&Add to Scene"));
    });
    t.Step("the layer list's menu", [&] {
        const auto menu = t.Popup([&] { t.Click(t.LayerRow(0), wxMOUSE_BTN_RIGHT); });
        ASSERT_TRUE(menu);
        EXPECT_TRUE(FindMenuItem(*menu, "Move &Up"));
    });
    t.Step("the timeline's menu", [&] {
        // A plain click first makes the cell the current one; the right click then asks for the
        // menu of that same cell.
        t.Click(t.FrameCell(0, 1));
        EXPECT_TRUE(t.Popup([&] { t.Click(t.FrameCell(0, 1), wxMOUSE_BTN_RIGHT); }));
    });
    t.Step("the timeline's widths", [&] {
        wxWindow* timeline = reinterpret_cast<wxWindow*>(t.Timeline());
        // The spot that opens the widths list is addressed by position, 8 pixels in from the right
        // edge and 10 down from the top, so it follows the view's width but not a change in the
        // spot's own size.
        const wxSize size = timeline->GetClientSize();
        const auto menu = t.Popup([&] { t.Click(timeline->ClientToScreen(wxPoint(size.x - 8, 10))); });
        ASSERT_TRUE(menu);
        EXPECT_TRUE(FindMenuItem(*menu, "&Wide"));
    });
    t.Step("the scene pane's menu", [&] {
        auto* scenes = PanelOf<CScene>(PanelDialogs::kScene);
        ASSERT_TRUE(scenes);
        CListCtrlEx* list = scenes->GetList();
        const auto menu = t.Popup([&] { t.Click(Middle(list, list->GetItemRect(0)), wxMOUSE_BTN_RIGHT); });
        ASSERT_TRUE(menu);
        EXPECT_TRUE(FindMenuItem(*menu, "&Insert Scene"));
    });
    t.Step("the library's menu", [&] {
        CLibraryListCtrl* list = t.Library()->GetList();
        // The row is there because the shape was converted to a symbol earlier; with an empty
        // library the row's origin would mean nothing.
        ASSERT_GT(t.Library()->Core().Rows().GetCount(), 0);
        // Row origins are in the coordinates of the list's body, not of the whole list, hence the
        // conversion through GetBody(). The point lies 30 pixels into the row at half its height.
        const wxPoint row = list->GetBody()->ClientToScreen(list->RowOrigin(0) + wxPoint(30, list->RowHeight() / 2));
        const auto menu = t.Popup([&] { t.Click(row, wxMOUSE_BTN_RIGHT); });
        ASSERT_TRUE(menu);
        EXPECT_TRUE(FindMenuItem(*menu, "&New Symbol..."));
        EXPECT_TRUE(FindMenuItem(*menu, "&Graphic"));
    });
    t.Step("the instances list's menu", [&] {
        CLibraryListCtrl* list = t.Library()->GetList();
        const wxPoint row = list->GetBody()->ClientToScreen(list->RowOrigin(0) + wxPoint(30, list->RowHeight() / 2));
        // The menu is opened inside the dialog's script but checked after the dialog has gone, so
        // it is kept out here. It stays empty when the dialog or its button did not show, and the
        // assertion below then fails.
        std::optional<ShownMenu> replace;
        t.OnNextDialog([&](wxDialog& dialog) {
            wxWindow* button = dialog.FindWindow(2083); // Replace Symbol...
            ASSERT_TRUE(button);
            // The button's menu is opened while the dialog is still in its modal loop. Closing
            // that menu can end the dialog as well, which is why its modal state is asked before
            // EndModal: ending a dialog that is no longer modal would raise a wx check.
            replace = t.Popup([&] { guitest::Click(button); });
            // The Escape that closed the menu may have closed the list too.
            if (dialog.IsModal())
                dialog.EndModal(wxID_CANCEL);
        });
        t.Popup([&] { t.Click(row, wxMOUSE_BTN_RIGHT); }, Cmd(CLibraryCore::kViewAllInstances));
        ASSERT_TRUE(replace);
        EXPECT_TRUE(FindMenuItem(*replace, "Replace Symbol of &All Instances..."));
    });
    t.Step("the document tab's menu", [&] {
        CTabClientWnd* tabs = t.Main().GetTabClient();
        // The movie is the sole document at this point, so its tab is tab 0.
        const wxRect tab = tabs->GetTabRect(0);
        const auto menu = t.Popup([&] { t.Click(Middle(tabs, tab), wxMOUSE_BTN_RIGHT); });
        ASSERT_TRUE(menu);
        EXPECT_TRUE(FindMenuItem(*menu, "&Close"));
    });
    t.Step("the output panel's menu", [&] {
        CBottomArea* bottom = t.Main().GetBottomArea();
        CPaneTabStrip* strip = bottom->GetStrip();
        // The output panel shares the bottom area with other panes and is on the screen only while
        // its tab is the chosen one; the click on the tab has to come before the text's rectangle
        // is used.
        t.Click(Middle(strip, strip->GetTabRect(MainFramePanes::kOutput)));
        COutputPanel* output = t.Main().GetOutputPanel();
        ASSERT_TRUE(output && output->IsShownOnScreen());
        wxWindow* text = output->GetOutputControl();
        const auto menu = t.Popup([&] { t.Click(Middle(text, text->GetClientRect()), wxMOUSE_BTN_RIGHT); });
        ASSERT_TRUE(menu);
        EXPECT_TRUE(FindMenuItem(*menu, "Select All"));
    });
    t.Step("a script's window and its menus", [&] {
        const fs::path script = t.Root() / "script.txt";
        quarnel::WriteFileAtomically(script, "trace(1);\n");
        // The second start hands the script over to this running editor and ends with 0. The
        // script's window then is the active child, which the cast below and the menu count rely
        // on.
        EXPECT_EQ(t.SecondStart({script.string()}), 0);
        auto* frame = dynamic_cast<CScriptFrame*>(t.Main().GetActiveChild());
        ASSERT_TRUE(frame);
        EXPECT_EQ(t.OpenMenuBar(t.Main()).size(), 5u);
        wxWindow* edit = frame->GetScriptView()->GetEditCtrl();
        const auto menu = t.Popup([&] { t.Click(Middle(edit, edit->GetClientRect()), wxMOUSE_BTN_RIGHT); });
        ASSERT_TRUE(menu);
        EXPECT_TRUE(FindMenuItem(*menu, "&Find...\tCtrl+F"));
        // The movie's changes are not kept.
        t.AnswerNextMessage(wxID_NO);
        // The movie was changed by the steps above, so closing asks whether to save. Without the
        // queued No, the box would be answered with Cancel if it has that button, the documents
        // would stay open and the next step's first assertion would fail.
        t.Choose(kCloseAll);
    });
    t.Step("the menus with no document open", [&] {
        ASSERT_TRUE(t.Documents().empty());
        EXPECT_EQ(t.OpenMenuBar(t.Main()).size(), 3u);
        // The New list has to work with no document at all, as it is one of the ways back to
        // having one.
        EXPECT_TRUE(t.Popup([&] { ToolbarArrow(t, kNew); }));
        // A new movie for the steps after.
        t.ToolbarButton(kNew);
        ASSERT_TRUE(t.Stage());
    });
    // A text being typed is not in the movie until it is committed.
    t.ToolbarButton(kToolText);
    // These actions run outside Step: its comparison of the stage with a stored copy of the movie
    // would find letters on the screen that the movie does not hold yet.
    t.Click(t.OnStage(220, 200));
    t.Type("abc");
    {
        // The point is 4 pixels right and 6 down from where the text was begun, so it falls on the
        // text being edited and brings up the menu of the edit rather than the stage's own.
        const auto menu = t.Popup([&] { t.Click(t.OnStage(224, 206), wxMOUSE_BTN_RIGHT); });
        ASSERT_TRUE(menu);
        EXPECT_TRUE(FindMenuItem(*menu, "Paste"));
    }

}

// The keys the menus and the stage's table show do what their items do.
void PressTheShortcuts(ProgramTest& t) {
    // The mail program is one of the test's own, which notes what it was given.
    const std::filesystem::path bin = t.Root() / "bin";
    // The folder goes to the front of PATH below, so that a program started by name is looked for
    // here before the system's folders.
    std::filesystem::create_directories(bin);
    quarnel::WriteFileAtomically(bin / "xdg-email", "#!/bin/sh\necho \"$@\" > \"$HOME/mail.txt\"\n");
    // A file without execute permission would be passed over in the search of PATH, so the owner
    // is given it before anything is started.
    std::filesystem::permissions(bin / "xdg-email", std::filesystem::perms::owner_all);
    // This guard lives until the flow function returns, so the changed PATH also covers the last
    // check, where no mail may be sent.
    ScopedEnv path("PATH", bin.string() + ":" + std::getenv("PATH"));

    t.Step("draw two", [&] {
        t.DrawRectangle(40, 40, 120, 100);
        t.DrawOval(200, 60, 300, 140);
    });
    t.Step("Ctrl+A selects all", [&] {
        t.ToolbarButton(CommandIds::kToolTransform);
        // Point (150, 250) lies below both shapes, whose lowest edges are at 100 and 140, so the
        // click clears the selection. Checking that it is empty first makes the count of 2
        // afterwards the work of Ctrl+A.
        t.Click(t.OnStage(150, 250));
        ASSERT_TRUE(GetCurrentSelection());
        EXPECT_TRUE(GetCurrentSelection()->empty());
        t.Key('A', wxMOD_CONTROL);
        EXPECT_EQ(GetCurrentSelection()->size(), 2u);
    });
    t.Step("Enter in Convert to Symbol's name presses OK", [&] {
        // Set inside the dialog's script and checked outside it. It stays false if no dialog came
        // up, or if Return left it modal for 5 seconds, so both cases fail the step.
        bool closed = false;
        t.OnNextDialog([&](wxDialog& dialog) {
            auto& pane = static_cast<CConvertToSymbolPane&>(dialog);
            guitest::FocusOn(pane.GetNameEdit());
            // The dialog may offer a name of its own; selecting it all lets the typed name replace
            // it rather than be added to it.
            pane.GetNameEdit()->SelectAll();
            guitest::TypeText("Pair");
            guitest::PressKey(WXK_RETURN);
            closed = guitest::WaitFor([&] { return !dialog.IsModal(); }, 5000);
        });
        t.Key(WXK_F8);
        EXPECT_TRUE(closed);
        // The two shapes became one instance of the new symbol, selected.
        ASSERT_EQ(GetCurrentSelection()->size(), 1u);
        // The new symbol is expected at the back of the library's items, and the selected instance
        // must refer to it: the two are matched by the id of their first element. The name is then
        // looked for among all the items.
        EXPECT_EQ(GetCurrentSelection()->front().GetInstance()->FirstElementId(),
                  GetCurrentMovie()->m_libraryItems.back()->FirstElementId());
        EXPECT_TRUE(std::any_of(GetCurrentMovie()->m_libraryItems.begin(), GetCurrentMovie()->m_libraryItems.end(),
                                [](const auto& item) { return item->m_libraryName == "Pair"; }));
    });
    t.Step("Shift+M sends the movie by mail", [&] {
        t.ToolbarButton(CommandIds::kToolTransform);
        t.Click(t.OnStage(150, 280));
        t.Key('M', wxMOD_SHIFT);
        // The mail program is a process of its own and writes its file at some later moment, so
        // the file is waited for instead of being checked at once.
        EXPECT_TRUE(guitest::WaitFor([&] { return std::filesystem::exists(t.Root() / "home/mail.txt"); }));
        EXPECT_NE(quarnel::ReadWholeFile(t.Root() / "home/mail.txt").find("--attach"), std::string::npos);
    });
    // A capital M typed into a text on the stage is a letter of the text.
    std::filesystem::remove(t.Root() / "home/mail.txt");
    // The file left by Shift+M was removed just above, so if one is found after typing, it can
    // only come from the capital M of this text.
    t.ToolbarButton(kToolText);
    t.Click(t.OnStage(60, 200));
    t.Type("aMa");
    // There is no event to wait for when nothing should happen: the half second gives a mail
    // program started by mistake the time to leave its file.
    guitest::Yield(500);
    EXPECT_FALSE(std::filesystem::exists(t.Root() / "home/mail.txt"));
}

// Ctrl+S saves after the effect wizard, opened from the timeline's Add Effects button, has come and gone.
void SaveAfterTheEffectWizard(ProgramTest& t) {
    // The selection is needed for the wizard: the next step asserts that the Add Effects button is
    // enabled.
    t.Step("draw and select", [&] {
        t.DrawRectangle(40, 40, 120, 100);
        t.ToolbarButton(CommandIds::kToolTransform);
        t.Click(t.OnStage(80, 70));
    });
    t.Step("the effect wizard from Add Effects", [&] {
        wxWindow* add = t.MovieFrame()->FindWindow(CTMBTNDlg::kAddEffects);
        ASSERT_TRUE(add && add->IsEnabled());
        // Pressed twice: first to read what the list offers, then to choose from it, since the id
        // of the last item is not known until the list has been seen.
        const auto press = [&] { t.Click(Middle(add, add->GetClientRect())); };
        const auto menu = t.Popup(press);
        ASSERT_TRUE(menu);
        ASSERT_FALSE(menu->empty());
        // Shows that the wizard really opened and that cancelling it was part of the flow;
        // otherwise the Ctrl+S step would prove nothing about what the wizard leaves behind.
        bool shown = false;
        t.OnNextDialog([&](wxDialog& dialog) {
            shown = true;
            if (wxWindow* cancel = dialog.FindWindow(wxID_CANCEL))
                guitest::Click(cancel);
        });
        // The list's last item, "Select...", opens the wizard.
        t.Popup(press, menu->back().id);
        EXPECT_TRUE(shown);
    });
    t.Step("Ctrl+S", [&] {
        // The movie has no file yet, so saving has to ask for one. The wxFD_SAVE flag tells a save
        // dialog from one that opens files, and cancelling leaves the movie untitled.
        bool saveDialog = false;
        t.OnNextDialog([&](wxDialog& dialog) {
            auto* files = wxDynamicCast(&dialog, wxFileDialog);
            saveDialog = files && files->HasFlag(wxFD_SAVE);
            dialog.EndModal(wxID_CANCEL);
        });
        t.Key('S', wxMOD_CONTROL);
        EXPECT_TRUE(saveDialog);
    });
}

// The folder a file dialog of the command starts in (empty when none showed); the dialog is cancelled.
std::string StartFolderOf(ProgramTest& t, int command) {
    // Filled from within the dialog's script, before anyone could have changed folder. It stays
    // empty when another kind of dialog comes up, which then is no match for the folder the caller
    // expects.
    std::string folder;
    t.OnNextDialog([&](wxDialog& dialog) {
        if (auto* files = wxDynamicCast(&dialog, wxFileDialog))
            folder = files->GetDirectory().utf8_string();
        dialog.EndModal(wxID_CANCEL);
    });
    t.Choose(command);
    return folder;
}

// Export, Publish and Open start in the project's folder, in the user's documents folder for an untitled
// movie.
void StartFileDialogsInTheProjectFolder(ProgramTest& t) {
    // The folder is created as well as named in user-dirs.dirs, where the desktop's convention
    // keeps the user's folders; $HOME in that entry stands for Root()/home here.
    const std::filesystem::path documents = t.Root() / "home/Documents";
    std::filesystem::create_directories(documents);
    quarnel::WriteFileAtomically(t.Root() / "config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
    // The failure message carries the command's number, as the four commands share this one check.
    for (int command : {kExportMovie, kExportProjector, kPublish, kOpen})
        t.Step("untitled " + std::to_string(command),
               [&] { EXPECT_EQ(StartFolderOf(t, command), documents.string()) << command; });
    // The space in the folder's name takes such a path through the dialogs too. The folder is made
    // beforehand, so the save dialog can be pointed at a file in it.
    const std::filesystem::path project = t.Root() / "work/project one/Movie.qnp";
    std::filesystem::create_directories(project.parent_path());
    t.Step("saved", [&] {
        t.OnNextDialog([&](wxDialog& dialog) {
            auto* files = wxDynamicCast(&dialog, wxFileDialog);
            ASSERT_TRUE(files);
            files->SetPath(wxString::FromUTF8(project.string()));
            // Gives the dialog a moment to take in the path set from the program before it is
            // ended with OK; the assertion on the file after the key shows that the path was used.
            guitest::Yield(200);
            dialog.EndModal(wxID_OK);
        });
        t.Key('S', wxMOD_CONTROL);
        ASSERT_TRUE(std::filesystem::exists(project));
    });
    // The movie now has a file, and the expected folder changes from the documents folder to the
    // one that holds Movie.qnp.
    for (int command : {kExportMovie, kExportProjector, kOpen})
        t.Step("saved " + std::to_string(command),
               [&] { EXPECT_EQ(StartFolderOf(t, command), project.parent_path().string()) << command; });
}

// The grid dialog's colour button opens the palette, whose colour the dialog takes.
void PickTheGridColourFromThePalette(ProgramTest& t) {
    t.Step("the grid's colour from the palette", [&] {
        bool paletteShown = false;
        uint32_t taken = 0;
        t.OnNextDialog([&](wxDialog& dialog) {
            auto& grid = static_cast<CGridPane&>(dialog);
            // Scripts are nested as the dialogs are: the grid dialog's script queues the palette's
            // before it clicks the colour button, so the palette finds its script waiting when it
            // shows.
            t.OnNextDialog([&](wxDialog& shown) {
                auto* palette = dynamic_cast<CColorPalatteDLG*>(&shown);
                paletteShown = palette != nullptr;
                if (!palette)
                    return;
                // The red swatch clicked.
                const auto& cells = ColorPalette::SwatchTable();
                const auto red =
                    std::find_if(cells.begin(), cells.end(), [](const auto& c) { return c.colour == 0x0000FFu; });
                ASSERT_NE(red, cells.end());
                // A swatch is a rectangle in the palette's client area and no window of its own,
                // so the middle is worked out and turned into a screen point.
                guitest::ClickAt(
                    palette->ClientToScreen(wxPoint((red->left + red->right) / 2, (red->top + red->bottom) / 2)));
            });
            guitest::Click(grid.GetColourButton());
            // Read from the dialog after the palette has closed and before OK is pressed. Together
            // with the editor state checked at the end it tells a palette that did not pass its
            // colour on from a dialog that did not apply it.
            taken = grid.GetValues().colour;
            guitest::Click(grid.FindWindow(wxID_OK));
        });
        t.Choose(kEditGrid);
        EXPECT_TRUE(paletteShown);
        EXPECT_EQ(taken, 0x0000FFu);
        EXPECT_EQ(GetEditorState().m_gridColour, 0x0000FFu);
    });
}

// The caption the Undo button's list shows first: the step the last command recorded.
std::string LastUndoCaption(ProgramTest& t) {
    // The list is opened and closed without choosing an entry, so nothing is undone. No list or an
    // empty one gives an empty string, which matches none of the captions expected by the callers.
    const auto menu = t.Popup([&] { ToolbarArrow(t, kUndo); });
    return menu && !menu->empty() ? menu->front().label : std::string();
}

// Each command's undo step is named for that command in the Undo list.
void NameEachUndoStep(ProgramTest& t) {
    // Point (80, 70) is the middle of the first rectangle, 40 to 120 by 40 to 100. The cases after
    // it that use this menu count on that point still lying on the shape, the group or its parts.
    const auto stageMenu = [&](int command) {
        t.Popup([&] { t.Click(t.OnStage(80, 70), wxMOUSE_BTN_RIGHT); }, Cmd(command));
    };
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* caption;
    };
    // The order matters, since each case works on what the ones before left: grouping needs the
    // second shape, and breaking apart needs the group that was made again after the ungroup.
    const Case cases[] = {
        {"draw", [&] { t.DrawRectangle(40, 40, 120, 100); }, "Draw"},
        {"scale by a handle",
         [&] {
             t.ToolbarButton(CommandIds::kToolTransform);
             t.Click(t.OnStage(80, 70));
             // Drags the lower right corner of the rectangle from (120, 100) to (150, 130), which
             // is 30 pixels each way; the shape has to be selected by the click before for the
             // handle to be there.
             t.Drag(t.OnStage(120, 100), t.OnStage(150, 130));
         },
         "Transform"},
        {"align", [&] { t.Choose(kAlignLeft); }, "Transform"},
        {"a second shape", [&] { t.DrawOval(180, 40, 260, 100); }, "Draw"},
        {"group",
         [&] {
             t.ToolbarButton(CommandIds::kToolTransform);
             t.Click(t.OnStage(150, 250));
             // Takes in both shapes, after a click on an empty part of the stage has cleared the
             // earlier selection.
             t.Key('A', wxMOD_CONTROL);
             stageMenu(StageCommand::kGroup);
         },
         "Group"},
        {"ungroup", [&] { stageMenu(StageCommand::kUngroup); }, "Ungroup"},
        {"group again", [&] { stageMenu(StageCommand::kGroup); }, "Group"},
        {"break apart", [&] { stageMenu(StageCommand::kBreakApart); }, "Ungroup"},
        {"convert to symbol",
         [&] {
             t.OnNextDialog([](wxDialog& dialog) { PressOk(dialog); });
             t.Key(WXK_F8);
         },
         "Convert to Symbol"},
    };
    // The captions alone: what the panels show after grouping is the business of another flow.
    for (const Case& c : cases) {
        // The action is followed by Settle so that idle work is done and the command's step is
        // recorded before the Undo list is opened. A failure is reported by the case's name and
        // the loop goes on.
        c.act();
        t.Settle();
        EXPECT_EQ(LastUndoCaption(t), c.caption) << c.name;
    }
}

// A button of a docked panel, clicked.
void ClickControl(ProgramTest& t, wxWindow* control) {
    // IsShownOnScreen also asks the parents, so a control in a hidden panel fails here instead of
    // having the click land on whatever covers its place. The assertion leaves this helper alone;
    // the calling step goes on.
    ASSERT_TRUE(control && control->IsShownOnScreen());
    t.Click(Middle(control, control->GetClientRect()));
}

// Searches the menus in order and takes the first item with that label, so a label used in two
// menus is read from the earlier one.
bool IsChecked(const std::vector<std::pair<std::string, ShownMenu>>& menus, const std::string& label) {
    for (const auto& [title, menu] : menus)
        if (const ShownMenuItem* item = FindMenuItem(menu, label))
            return item->checked;
    // A label that is not found is a failure in itself; without it, a renamed item would let a
    // check for "not ticked" pass.
    ADD_FAILURE() << "no menu item " << label;
    return false;
}

// The tool numbers come back through reference parameters. The sub-tool and the shape settings
// have to be received too, but the callers compare the tool alone.
int32_t CurrentTool() {
    int32_t tool = 0, subTool = 0, radius = 0, sides = 0, points = 0;
    GetToolSettings(tool, subTool, radius, sides, points);
    return tool;
}

// The tools panel, its shape flyout, the movie explorer and the Layout pane: shown from the View menu,
// docked in the main window and used.
void UseThePanesFromTheViewMenu(ProgramTest& t) {
    // The pointer is fetched once and used to the end of the flow: hiding and showing the panel is
    // expected to keep the same window.
    auto* tools = PanelOf<CGraphicsToolDlg>(PanelDialogs::kTools);
    ASSERT_TRUE(tools);
    t.Step("the tools panel is there from the start", [&] {
        EXPECT_TRUE(tools->IsShownOnScreen());
        EXPECT_TRUE(IsChecked(t.OpenMenuBar(t.Main()), "&Tools"));
        // A button smaller than the theme's padding around its icon or label shows a sliver of it: so for the
        // tools panel's buttons and the Resources pane's beside it.
        auto* resources = PanelOf<CResourceDlg>(PanelDialogs::kResourceGallery);
        ASSERT_TRUE(resources && resources->IsShownOnScreen());
        ASSERT_TRUE(resources->GetButton(CResourceDlg::kLoadResource)->IsShown());
        for (wxWindow* panel : {static_cast<wxWindow*>(tools), static_cast<wxWindow*>(resources)})
            for (wxWindow* child : panel->GetChildren())
                if (auto* button = wxDynamicCast(child, wxButton); button && button->IsShown()) {
                    // Each button's actual size is held against the size it asks for itself, so
                    // the check needs no pixel numbers and follows the theme in use.
                    const wxSize size = button->GetSize(), best = button->GetBestSize();
                    const wxString name = button->GetToolTipText() + button->GetLabelText();
                    EXPECT_GE(size.x, best.x) << name;
                    EXPECT_GE(size.y, best.y) << name;
                }
        // The Resources pane's action buttons lie inside it, clear of one another and below its list.
        const wxRect pane(resources->GetClientSize());
        // Starts with the list's rectangle and takes in each button once it has been checked, so
        // every pair is compared once: 1, 2 and 3 comparisons for the three buttons, 6 in all.
        std::vector<wxRect> placed{resources->GetList()->GetRect()};
        for (int id : {CResourceDlg::kAdd, CResourceDlg::kDelete, CResourceDlg::kLoadResource}) {
            const wxRect rect = resources->GetButton(id)->GetRect();
            EXPECT_TRUE(pane.Contains(rect)) << id;
            for (const wxRect& other : placed)
                EXPECT_FALSE(rect.Intersects(other)) << id;
            placed.push_back(rect);
        }
    });
    t.Step("View > Tools hides and shows it", [&] {
        // Chosen twice, hidden and then shown again, because the steps after this one click
        // buttons in the panel.
        t.Choose(kToggleTools);
        EXPECT_FALSE(tools->IsShownOnScreen());
        EXPECT_FALSE(IsChecked(t.OpenMenuBar(t.Main()), "&Tools"));
        t.Choose(kToggleTools);
        EXPECT_TRUE(tools->IsShownOnScreen());
    });
    t.Step("the toolbar's pressed tool follows the tool in use", [&] {
        wxAuiToolBar* bar = t.Main().GetAuiToolBar();
        // Collects every marked tool among the eight buttons, in this order. Comparing the whole
        // list catches a second button that stayed pressed as well as a missing mark.
        const auto pressed = [&] {
            std::vector<int> ids;
            for (int id : {CommandIds::kToolTransform, CommandIds::kToolReshape, kToolLine, kToolPencil, kToolOval,
                           kToolRectangle, kToolPen, kToolText})
                if (bar->GetToolSticky(id))
                    ids.push_back(id);
            return ids;
        };
        t.ToolbarButton(kToolRectangle);
        EXPECT_EQ(pressed(), std::vector<int>{kToolRectangle});
        // A tool chosen elsewhere takes the mark along.
        ClickControl(t, tools->Control(ToolPanelState::kTransform));
        EXPECT_EQ(pressed(), std::vector<int>{CommandIds::kToolTransform});
        // The ink bottle is none of the eight tools asked about, so choosing it must leave them
        // all unmarked.
        ClickControl(t, tools->Control(ToolPanelState::kInkBottle));
        EXPECT_EQ(pressed(), std::vector<int>{});
        t.ToolbarButton(CommandIds::kToolTransform);
    });
    t.Step("Draw As from the shape button", [&] {
        // The shape tool is chosen first, and both Draw As buttons must then be on the screen, as
        // ClickControl asserts. The choice is read back from the movie's third tool option: 1 for
        // graphics, 0 for shape.
        ClickControl(t, tools->Control(ToolPanelState::kShape));
        ClickControl(t, tools->Control(ToolPanelState::kDrawAsGraphics));
        EXPECT_EQ(GetCurrentMovie()->m_toolOptions[2], 1);
        ClickControl(t, tools->Control(ToolPanelState::kDrawAsShape));
        EXPECT_EQ(GetCurrentMovie()->m_toolOptions[2], 0);
    });
    t.Step("the shape flyout held open, Polygon chosen", [&] {
        wxWindow* shape = tools->Control(ToolPanelState::kShape);
        wxUIActionSimulator simulator;
        // The simulator is used directly because Click would release the button at once, while the
        // flyout opens from a press that is held. The short wait lets the move arrive before the
        // press.
        simulator.MouseMove(Middle(shape, shape->GetClientRect()));
        guitest::Yield(50);
        simulator.MouseDown();
        ASSERT_TRUE(guitest::WaitFor([&] { return tools->GetFlyout() && tools->GetFlyout()->IsShownOnScreen(); }, 3000));
        simulator.MouseUp();
        t.Settle();
        // Fetched after the wait above, as there may be no flyout before the button has been held.
        CToolsPopMenuPane* flyout = tools->GetFlyout();
        const int width = flyout->GetClientSize().x;
        // The flyout's rows are painted, not windows of their own, so the place of row 2 is
        // computed from the same layout function and the flyout's current width.
        const ShapeFlyout::Rect row = ShapeFlyout::RowRect(2, width);
        t.Click(flyout->ClientToScreen(wxPoint((row.left + row.right) / 2, (row.top + row.bottom) / 2)));
        EXPECT_EQ(flyout->GetMarkedRow(), ToolPanelState::kPolygon);
        // Draws with the polygon just chosen, so the step's comparison covers it. The shape also
        // stays on the stage as the first of the two that the Layout step aligns.
        t.DrawRectangle(40, 40, 120, 110);
    });
    for (const auto& entry : std::vector<std::pair<int, int32_t>>{{ToolPanelState::kInkBottle, kToolInkBottle},
                                                                  {ToolPanelState::kPaintBucket, kToolPaintBucket},
                                                                  {ToolPanelState::kFillTransform, kToolFillTransform},
                                                                  {ToolPanelState::kEyedropper, kToolEyedropper},
                                                                  {ToolPanelState::kZoomIn, kToolZoomIn},
                                                                  {ToolPanelState::kZoomOut, kToolZoomOut},
                                                                  {ToolPanelState::kHand, kToolHand}})
        t.Step("tools panel button " + std::to_string(entry.first), [&] {
            // The pair holds the panel's button and the tool number it must set. Each pair is a
            // step of its own, so the screen is compared after every change of tool.
            ClickControl(t, tools->Control(entry.first));
            EXPECT_EQ(CurrentTool(), entry.second) << entry.first;
        });
    t.Step("Lock Current Tool", [&] {
        // Pressed a second time to release it again, so the lock does not carry over into the
        // steps that change tools.
        ClickControl(t, tools->Control(ToolPanelState::kLockTool));
        EXPECT_TRUE(tools->State().IsPressed(ToolPanelState::kLockTool));
        ClickControl(t, tools->Control(ToolPanelState::kLockTool));
        EXPECT_FALSE(tools->State().IsPressed(ToolPanelState::kLockTool));
        ClickControl(t, tools->Control(ToolPanelState::kTransform));
    });

    auto* explorer = PanelOf<CMovieexplorer>(PanelDialogs::kMovieExplorer);
    ASSERT_TRUE(explorer);
    t.Step("View > Movie Explorer", [&] {
        // The explorer starts out hidden; checking that first means the single menu choice is what
        // brings it up.
        EXPECT_FALSE(explorer->IsShownOnScreen());
        t.Choose(kToggleMovieExplorer);
        EXPECT_TRUE(explorer->IsShownOnScreen());
        EXPECT_TRUE(IsChecked(t.OpenMenuBar(t.Main()), "Movie E&xplorer"));
    });
    t.Step("the explorer shows the scene", [&] {
        wxTreeCtrl* tree = explorer->GetTree();
        wxTreeItemIdValue cookie;
        // The first entry under the root is expected to be the scene, named as the current
        // timeline is.
        const wxTreeItemId scene = tree->GetFirstChild(tree->GetRootItem(), cookie);
        ASSERT_TRUE(scene.IsOk());
        EXPECT_EQ(tree->GetItemText(scene).utf8_string(), GetCurrentTimeline()->m_name);
    });

    auto* layout = PanelOf<CLayout>(PanelDialogs::kLayout);
    ASSERT_TRUE(layout);
    t.Step("View > Layout", [&] {
        EXPECT_FALSE(layout->IsShownOnScreen());
        t.Choose(kToggleLayout);
        EXPECT_TRUE(layout->IsShownOnScreen());
        EXPECT_TRUE(IsChecked(t.OpenMenuBar(t.Main()), "&Layout"));
    });
    t.Step("two shapes aligned left from the Layout pane", [&] {
        // The second shape; the polygon drawn from the flyout is the first. Without that earlier
        // step the selection below would hold one element instead of two.
        t.DrawOval(200, 150, 280, 200);
        t.ToolbarButton(CommandIds::kToolTransform);
        t.Click(t.OnStage(300, 250));
        t.Key('A', wxMOD_CONTROL);
        ASSERT_EQ(GetCurrentSelection()->size(), 2u);
        ClickControl(t, layout->GetButton(1002));
        // The elements' resolved contours carry the boxes to compare. Both are asserted, as an
        // element without one would give nothing to read.
        const CContourSet* a = (*GetCurrentSelection())[0].GetResolvedItem();
        const CContourSet* b = (*GetCurrentSelection())[1].GetResolvedItem();
        ASSERT_TRUE(a && b);
        // The left edges must agree to within half a unit, which leaves room for rounding but not
        // for the 160 units between the places where the shapes were drawn, x 40 and x 200.
        EXPECT_NEAR(a->m_values[CContourSet::kModelBoxX], b->m_values[CContourSet::kModelBoxX], 0.5);
        EXPECT_EQ(LastUndoCaption(t), "Transform");
    });
    t.Step("Zoom In on the stage", [&] {
        ClickControl(t, tools->Control(ToolPanelState::kZoomIn));
        // Read after the tool has been chosen, so the increase can come only from the click on the
        // stage and not from picking the tool.
        const double before = GetCurrentTimeline()->GetViewTransform().zoom;
        t.Click(t.OnStage(80, 70));
        EXPECT_GT(GetCurrentTimeline()->GetViewTransform().zoom, before);
    });
}

// The stage's tip over an element: framed and as big as its text, beside the element (not over it), gone
// at a press, a key, a menu or a dialog, naming what lies under the pointer now.
void ShowTheStageTipAsATip(ProgramTest& t) {
    CDrawView* stage = t.Stage();
    wxUIActionSimulator simulator;
    // Moves to a point 2 pixels short first and then onto the target, so that a motion arrives
    // even if the pointer already rested there. The result is false if no tip is on the screen
    // within 3 seconds.
    const auto hover = [&](double x, double y) {
        simulator.MouseMove(t.OnStage(x - 2, y - 2));
        guitest::Yield(50);
        simulator.MouseMove(t.OnStage(x, y));
        return guitest::WaitFor([&] { return stage->GetTip() && stage->GetTip()->IsShownOnScreen(); }, 3000);
    };
    // A tip that was not created yet counts as not shown, so this can be asked at any time in the
    // flow.
    const auto shown = [&] { return stage->GetTip() && stage->GetTip()->IsShown(); };
    t.Step("draw two", [&] {
        t.DrawRectangle(40, 40, 160, 120);
        t.DrawOval(200, 40, 300, 120);
        t.ToolbarButton(CommandIds::kToolTransform);
    });
    // A tip on the screen is none of the model's: the steps after the first check what the tip does.
    const auto step = [](const std::string&, const std::function<void()>& action) { action(); };
    step("hover the rectangle", [&] {
        EXPECT_TRUE(hover(100, 80));
        CStageTip* tip = stage->GetTip();
        EXPECT_EQ(tip->GetText(), "Shape");
        guitest::SaveScreenshot(&t.Main(), "stage-tip");
        // Small, and clear of the rectangle it names.
        EXPECT_LT(tip->GetSize().x, 100);
        EXPECT_LT(tip->GetSize().y, 30);
        // Built from two corners on the screen, since the tip's rectangle is a screen rectangle as
        // well.
        const wxRect rectangle(t.OnStage(40, 40), t.OnStage(160, 120));
        EXPECT_FALSE(tip->GetScreenRect().Intersects(rectangle));
    });
    step("a press puts it away, and a drag shows none", [&] {
        // If the drag carries the rectangle along, it moves by 10 each way to 50 to 170 by 50 to
        // 130, which still holds the points (100, 80) and (104, 84) used further down.
        t.Drag(t.OnStage(100, 80), t.OnStage(110, 90));
        EXPECT_FALSE(shown());
    });
    step("a key puts it away", [&] {
        // Point (250, 80) is the middle of the oval. Shift is a key that does nothing by itself
        // here, so the tip goes because of the key press and not because of a command.
        EXPECT_TRUE(hover(250, 80));
        t.Key(WXK_SHIFT);
        EXPECT_FALSE(shown());
    });
    step("a menu puts it away", [&] {
        EXPECT_TRUE(hover(250, 80));
        t.Popup([&] { ToolbarArrow(t, kExport); });
        EXPECT_FALSE(shown());
    });
    step("a dialog puts it away", [&] {
        EXPECT_TRUE(hover(250, 80));
        // Read from inside the dialog's script, while the dialog is up. Asked after Choose has
        // returned, it would say nothing about the time the dialog was open.
        bool hidden = false;
        t.OnNextDialog([&](wxDialog& dialog) {
            hidden = !shown();
            dialog.EndModal(wxID_CANCEL);
        });
        t.Choose(kEditGrid);
        EXPECT_TRUE(hidden) << "the tip stayed over the grid dialog";
    });
    step("grouped, it names the group", [&] {
        t.Click(t.OnStage(150, 250));
        t.Key('A', wxMOD_CONTROL);
        t.Popup([&] { t.Click(t.OnStage(100, 80), wxMOUSE_BTN_RIGHT); }, Cmd(StageCommand::kGroup));
        // A little away from (100, 80), where the menu was opened, so the pointer really moves.
        // The same spot named a shape before and has to name the group now.
        EXPECT_TRUE(hover(104, 84));
        EXPECT_EQ(stage->GetTip()->GetText(), "Group");
    });
    step("none over a text being typed", [&] {
        t.ToolbarButton(kToolText);
        t.Click(t.OnStage(60, 200));
        guitest::TypeText("abc");
        // Fixed waits, as the absence of a tip gives nothing to wait for. The first covers a
        // pointer at rest while letters are typed, the second a move over the text.
        guitest::Yield(300);
        EXPECT_FALSE(shown());
        simulator.MouseMove(t.OnStage(70, 205));
        guitest::Yield(300);
        EXPECT_FALSE(shown());
    });
}

// The palette a colour button opens keeps that button's tip away while it shows, so that no tip covers its
// hex edit.
void KeepTheButtonsTipOffThePalette(ProgramTest& t) {
    // The button must have a tip to begin with, or its absence later would prove nothing.
    wxWindow* back = t.Library()->FindWindow(CLibrary::kBackColor);
    ASSERT_TRUE(back && back->GetToolTip());
    const wxString tip = back->GetToolTipText();
    t.Click(Middle(back, back->GetClientRect()));
    // The palette does not hold up the click that opened it, so no dialog script is needed: it is
    // taken from the library panel and worked with from here.
    CColorPalatteDLG* palette = t.Library()->GetPalette();
    ASSERT_TRUE(palette && palette->IsShownOnScreen());
    EXPECT_FALSE(back->GetToolTip());
    guitest::Yield(1200); // longer than a tip waits
    EXPECT_FALSE(back->GetToolTip());
    t.Key(WXK_ESCAPE);
    EXPECT_FALSE(palette->IsShown());
    // The text saved at the start is compared, so the tip must come back as it was and not merely
    // come back.
    EXPECT_EQ(back->GetToolTipText(), tip);
}

// The splitter between the timeline and the stage, the layer list's, and the docked panes': collapsed and
// given back from their buttons, the layer list held between 108 and 600 pixels.
void UseTheSplitters(ProgramTest& t) {
    CUntitledFrame* frame = t.MovieFrame();
    // The inner splitter divides layer list and timeline; its parent divides that area from the
    // stage. The cast is asserted because every step below measures or clicks the outer one.
    auto* outer = dynamic_cast<CCtrlSplitterWnd*>(frame->GetInnerSplitter()->GetParent());
    ASSERT_TRUE(outer);
    // Opens the menu bar anew at each call, so the tick is what a user would see at that moment.
    const auto timelineTicked = [&] { return IsChecked(t.OpenMenuBar(t.Main()), "Ti&meline"); };
    t.Step("show the timeline", [&] {
        t.Choose(kTimeline);
        EXPECT_TRUE(timelineTicked());
    });
    // Taken with the timeline in view and before anything is collapsed; both ways back, the button
    // and the View menu, must restore exactly this height.
    const int height = outer->GetFirstPaneSize();
    wxWindow* button = outer->GetBarButton();
    t.Step("its button collapses the timeline area", [&] {
        t.Click(Middle(button, button->GetClientRect()));
        EXPECT_LE(outer->GetFirstPaneSize(), CSplitterCollapse::kCollapsedHeight);
        EXPECT_FALSE(frame->GetInnerSplitter()->IsShownOnScreen());
        EXPECT_FALSE(timelineTicked());
        // The way back stays in view.
        EXPECT_TRUE(button->IsShownOnScreen());
    });
    t.Step("and gives it back", [&] {
        t.Click(Middle(button, button->GetClientRect()));
        EXPECT_EQ(outer->GetFirstPaneSize(), height);
        EXPECT_TRUE(frame->GetInnerSplitter()->IsShownOnScreen());
        EXPECT_TRUE(timelineTicked());
    });
    t.Step("View > Timeline gives a collapsed one back", [&] {
        // Collapsed by the button but brought back by the menu: the item is not ticked while the
        // area is collapsed, so choosing it must show the timeline rather than hide it.
        t.Click(Middle(button, button->GetClientRect()));
        t.Choose(kTimeline);
        EXPECT_EQ(outer->GetFirstPaneSize(), height);
        EXPECT_TRUE(timelineTicked());
    });
    wxSplitterWindow* inner = frame->GetInnerSplitter();
    const auto dragLayerList = [&](int to) {
        // Grabs the sash in its middle: a sash at 200 that is 6 wide is taken at 203. The position
        // after the drag is returned, not the one aimed at, because the limits are what the
        // callers check.
        const int sash = inner->GetSashPosition() + inner->GetSashSize() / 2;
        const int y = inner->GetClientSize().y / 2;
        t.Drag(inner->ClientToScreen(wxPoint(sash, y)), inner->ClientToScreen(wxPoint(to, y)));
        return inner->GetSashPosition();
    };
    t.Step("the layer list no wider than 600", [&] {
        // Room for more than 600 pixels: the side panes away.
        t.Choose(kHidePanels);
        t.Choose(kToggleTools);
        // The drag aims 20 pixels short of the right edge. With more than 640 pixels of width that
        // target is beyond 620, so stopping at 600 is the limit's doing and not the window's.
        ASSERT_GT(inner->GetClientSize().x, 640);
        EXPECT_EQ(dragLayerList(inner->GetClientSize().x - 20), 600);
    });
    t.Step("the layer list no narrower than 108", [&] {
        // Aimed at 40, well below the limit, and must stop at 108. The two commands after it are
        // chosen a second time to bring back the panes, whose width is measured next.
        EXPECT_EQ(dragLayerList(40), 108);
        t.Choose(kHidePanels);
        t.Choose(kToggleTools);
    });

    CDockManager& docks = t.Main().GetAuiManager();
    wxWindow* scene = t.Main().GetLeftPane();
    const int sceneWidth = scene->GetSize().x;
    const auto clickToggle = [&] {
        // The sash is asked for at each click because it moves when the panes collapse; a
        // rectangle kept from the first click would miss the toggle the second time.
        const wxRect sash = docks.SashRect(wxAUI_DOCK_LEFT, 1);
        ASSERT_FALSE(sash.IsEmpty());
        t.Click(Middle(&t.Main(), CDockManager::ToggleRect(sash, wxAUI_DOCK_LEFT)));
    };
    t.Step("the left panes' toggle collapses them to a strip", [&] {
        clickToggle();
        EXPECT_LE(scene->GetSize().x, 12);
    });
    t.Step("and gives them their width back", [&] {
        clickToggle();
        EXPECT_EQ(scene->GetSize().x, sceneWidth);
    });
    t.Step("a drag to the far end leaves a strip too", [&] {
        const wxRect sash = docks.SashRect(wxAUI_DOCK_LEFT, 1);
        const wxPoint from = t.Main().ClientToScreen(wxPoint(sash.x + sash.width / 2, sash.y + sash.height / 4));
        // The drag is 40 pixels longer than the pane is wide: for a pane of 200 the pointer goes
        // 240 to the left, past the pane's far edge. What remains must be a strip that can still
        // be grabbed.
        t.Drag(from, from - wxPoint(sceneWidth + 40, 0));
        EXPECT_LE(scene->GetSize().x, 12);
    });
}

// A file dialog that shows next is answered with this path and OK; the name it offered is kept.
void AnswerFileDialog(ProgramTest& t, const fs::path& path, std::string* offered = nullptr) {
    // The path is captured by value because the script runs after this function has returned. The
    // string behind the offered pointer is written at that time too, so the caller has to keep it
    // alive until the dialog has closed.
    t.OnNextDialog([path, offered](wxDialog& dialog) {
        auto* files = wxDynamicCast(&dialog, wxFileDialog);
        ASSERT_TRUE(files);
        // Read before SetPath, which would replace the name the program offered.
        if (offered)
            *offered = files->GetFilename().utf8_string();
        // An empty path means that the caller wants just the offered name: the dialog is cancelled
        // and nothing is saved.
        if (path.empty()) {
            dialog.EndModal(wxID_CANCEL);
            return;
        }
        files->SetPath(wxString::FromUTF8(path.string()));
        guitest::Yield(200);
        dialog.EndModal(wxID_OK);
    });
}

// An open script window follows the Options' "Show line numbers" at once; an opened SWF is named "~name" in
// its tab and in what Save As offers.
void FollowTheOptionsAndNameAnOpenedSwf(ProgramTest& t) {
    const fs::path swf = t.Root() / "home/Clip.swf";
    t.Step("draw and export", [&] {
        t.DrawRectangle(40, 40, 120, 100);
        AnswerFileDialog(t, swf);
        t.Choose(kExportMovie);
        ASSERT_TRUE(fs::exists(swf));
    });
    // The opened movie by its names only: a stored copy of an imported movie draws no stage area yet.
    EXPECT_EQ(t.SecondStart({swf.string()}), 0);
    // The second start opened the exported file in this editor, so the active document is now the
    // imported movie and no longer the drawn one.
    ASSERT_TRUE(t.MovieDoc());
    EXPECT_EQ(t.MovieDoc()->GetUserReadableName().utf8_string(), "~Clip");
    std::string offered;
    AnswerFileDialog(t, {}, &offered);
    t.Choose(kSaveAs);
    EXPECT_EQ(offered, "~Clip.qnp");
    const fs::path script = t.Root() / "script.txt";
    quarnel::WriteFileAtomically(script, "trace(1);\n");
    EXPECT_EQ(t.SecondStart({script.string()}), 0);
    auto* frame = dynamic_cast<CScriptFrame*>(t.Main().GetActiveChild());
    ASSERT_TRUE(frame);
    CASEdit* edit = frame->GetScriptView()->GetEditCtrl();
    // The numbers must be showing at first, or the check at the end could pass without the option
    // having done anything. The edit is kept across the change of tabs, as it is the already open
    // window that has to follow.
    ASSERT_TRUE(edit->AreLineNumbersShown());
    // The Options are the movie window's: its tab first.
    CTabClientWnd* tabs = t.Main().GetTabClient();
    t.Click(Middle(tabs, tabs->GetTabRect(0)));
    ASSERT_TRUE(t.MovieFrame());
    // Starts as true so that the check below fails when the dialog did not show or its script
    // stopped early.
    bool ticked = true;
    t.OnNextDialog([&](wxDialog& dialog) {
        auto& sheet = static_cast<CProjectOptionSheet&>(dialog);
        // The page is turned to before its check box is used, since a control on a hidden page
        // cannot take the focus and the Space key that follows.
        sheet.GetBookCtrl()->SetSelection(3); // the ActionScript page
        wxCheckBox* box = sheet.m_actionScript->m_lineNumbers;
        ASSERT_TRUE(box);
        ASSERT_TRUE(guitest::WaitFor([&] { return box->IsShownOnScreen(); }, 3000));
        guitest::Yield(200);
        guitest::FocusOn(box);
        guitest::PressKey(WXK_SPACE);
        guitest::Yield(100);
        // Read while the dialog still exists, before OK closes it. It tells a box that did not
        // change from a change that did not reach the script's window.
        ticked = sheet.m_actionScript->m_lineNumbers->GetValue();
        t.ClickButton(dialog, wxID_OK);
    });
    t.Choose(kOptions);
    EXPECT_FALSE(ticked);
    EXPECT_FALSE(edit->AreLineNumbersShown()) << "the open script still shows its line numbers";
}

// The names become parts of test names, so they must be unique and made of characters that a test
// name may have. The program is started afresh for each entry, so their order is free and no flow
// sees what another left.
const ProgramFlow kShellFlows[] = {
    {"Splitters", UseTheSplitters},
    {"PaletteKeepsItsButtonsTipAway", KeepTheButtonsTipOffThePalette},
    {"StageTip", ShowTheStageTipAsATip},
    {"PanesFromTheViewMenu", UseThePanesFromTheViewMenu},
    {"UndoStepsNameTheirCommands", NameEachUndoStep},
    {"GridColourFromThePalette", PickTheGridColourFromThePalette},
    {"FileDialogsStartInTheProjectFolder", StartFileDialogsInTheProjectFolder},
    {"SaveAfterTheEffectWizard", SaveAfterTheEffectWizard},
    {"EveryMenuAndList", OpenEveryMenu},
    {"ShortcutsTheMenusShow", PressTheShortcuts},
    {"OptionsReachScriptsAndAnSwfIsNamedForItsFile", FollowTheOptionsAndNameAnOpenedSwf},
};

// Makes one test out of each entry, for example
// Flows/ShellFlows.TheScreenShowsTheModelAfterEveryStep/Splitters, by which a single flow can be
// picked with a test filter.
QUARNEL_PROGRAM_FLOWS(ShellFlows, kShellFlows);

} // namespace

namespace {
namespace fs = std::filesystem;

// Based on ProgramTest without a table, because these tests are about the start itself: they call
// Start on their own, some of them after setting up what has to happen while it runs.
class ShellStarts : public ProgramTest {};

// A file handed to a second start while this editor is still on its splash screen opens once the main window
// is ready.
TEST_F(ShellStarts, AFileHandedOverDuringTheSplashOpensWhenTheWindowIsReady) {
    const fs::path script = Root() / "handed over.txt";
    quarnel::WriteFileAtomically(script, "trace(1);\n");
    // Empty until the second start has ended. It serves as the guard against a second run in the
    // observer and, in the check below, as the proof that the hand-over took place.
    std::optional<int> handedOver;
    // Installed before Start, since the splash screen comes and goes within that call.
    CSplashScreen::SetStageObserver([&](CSplashScreen&, const CSplashScreen::Stage& stage) {
        // One chosen stage of the splash makes the hand-over; the second condition keeps it to one
        // even if that stage is reported again.
        if (stage.position != 55 || handedOver)
            return;
        ProgramStart second({script.string()});
        // The observer does not return before Wait does, so the second start is over, or has timed
        // out, while the splash is still at this stage.
        handedOver = second.Wait();
    });
    // The script's window is the active one then, not a movie's: the start waits for the main window alone.
    Start({}, true);
    // The observer is set on the class and refers to this test's local variables, so it is taken
    // away before they go out of scope.
    CSplashScreen::SetStageObserver({});
    EXPECT_EQ(handedOver, std::optional<int>(0));
    const wxDocVector docs = Documents();
    // The documents are searched for the full path and not counted, so the check does not depend
    // on what else the start opened.
    EXPECT_TRUE(std::any_of(docs.begin(), docs.end(), [&](wxDocument* doc) {
        return doc->GetFilename().utf8_string() == script.string();
    })) << "the file handed over during the splash is not open";
}

// A start on another display of the same user runs an editor of its own there, and hands nothing here.
TEST_F(ShellStarts, ASecondStartOnAnotherDisplayRunsItsOwnEditor) {
    Start();
    const size_t before = Documents().size();
    // The second argument asks for a display of its own; the assertion below makes sure that it
    // differs from this test's, as the start would otherwise just hand over to the editor already
    // running.
    ProgramStart other({}, true);
    ASSERT_NE(other.Display(), std::string(std::getenv("DISPLAY")));
    // Its editor listens for the starts on its own display.
    EXPECT_TRUE(guitest::WaitFor(
        [&] { return fs::exists(quarnel::TempFolder() / HandOverSocketNameFor(other.Display())); }, 60000));
    // Wait gives an empty result for a program that is still running after 2 seconds. Any exit
    // code fails the check, 0 included, as that is how a start that handed its work over ends.
    EXPECT_FALSE(other.Wait(2000)) << "the start on the other display ended instead of running its editor";
    EXPECT_EQ(Documents().size(), before);
}

// The start-up wizard shows centred on the main window.
TEST_F(ShellStarts, TheStartUpWizardShowsCentredOnTheMainWindow) {
    wxRect sheet, main;
    // Queued before Start because the wizard shows during that call. Both rectangles are taken
    // inside the script, while the wizard is still on the screen.
    OnNextDialog([&](wxDialog& dialog) {
        sheet = dialog.GetScreenRect();
        main = Main().GetScreenRect();
        guitest::SaveScreenshot(&Main(), "wizard");
        dialog.EndModal(wxID_CANCEL);
    });
    Start({}, true);
    // The rectangle is still empty if no dialog came up; without this check two empty rectangles
    // would count as centred.
    ASSERT_FALSE(sheet.IsEmpty());
    const wxPoint centre = sheet.GetPosition() + sheet.GetSize() / 2;
    const wxPoint mainCentre = main.GetPosition() + main.GetSize() / 2;
    // Up to 8 pixels are allowed each way: a main window from 0 to 1000 has its centre at 500, and
    // a 600 wide wizard at 204 has its own at 504, which passes.
    EXPECT_LE(std::abs(centre.x - mainCentre.x), 8);
    EXPECT_LE(std::abs(centre.y - mainCentre.y), 8);
}

} // namespace


