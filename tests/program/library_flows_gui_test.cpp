// The library, the gallery, the scripts and the panels in use: every change is a step of the document, the
// dialogs show the item's own controls, a compiler message leads to its handler's line, script files keep
// their line ending and code page, the previews work whatever opened first, and the gallery fills as its
// thumbnails come.
#include "editor/document/history_step.h"
#include "editor/frames/movie_document.h"
#include "editor/library/image_list_ctr.h"
#include "editor/library/library_list_ctrl.h"
#include "editor/library/library_panel.h"
#include "editor/playback/player_view.h"
#include "editor/library/resource_dlg.h"
#include "editor/script/windows/action_panel.h"
#include "editor/script/windows/as_edit.h"
#include "editor/script/windows/as_view.h"
#include "editor/script/windows/compiler_inf_panel.h"
#include "editor/script/windows/script_doc.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/dock_pane.h"
#include "editor/shell/file_chooser.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/shell/preview_dlg.h"
#include "editor/stage/windows/wx_draw_view.h"
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/frame.h"
#include "model/instance.h"
#include "model/layer.h"
#include "model/linkage.h"
#include "model/movie_model.h"
#include "platform/file_io.h"
#include "platform/image_codec.h"
#include "tests/program/program_test.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <fstream>
#include <iterator>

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

// A WAV file of a short tone: 16-bit mono at 11025 Hz.
void WriteWav(const fs::path& path) {
    const int rate = 11025, samples = rate / 5;
    std::string bytes = "RIFF";
    const auto u32 = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k)
            bytes.push_back(char(v >> (8 * k) & 0xFF));
    };
    const auto u16 = [&](uint16_t v) {
        bytes.push_back(char(v & 0xFF));
        bytes.push_back(char(v >> 8));
    };
    u32(36 + samples * 2);
    bytes += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    bytes += "data";
    u32(samples * 2);
    for (int k = 0; k < samples; ++k)
        u16(uint16_t(int16_t(8000 * ((k / 12) % 2 ? 1 : -1))));
    quarnel::WriteFileAtomically(path, bytes);
}

// The user's gallery category "Photos": pictures of a colour each, and a sound.
fs::path Photos(ProgramTest& t) {
    return t.Root() / "data" / "Quarnel" / "My Resources" / "Photos";
}
void WritePhotos(ProgramTest& t) {
    fs::create_directories(Photos(t));
    for (int k = 0; k < 40; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "photo%02d.png", k);
        quarnel::SavePng(quarnel::Image(64, 48, 0xFF000000u | uint32_t(k * 6) << 16 | 0x4080), Photos(t) / name);
    }
    WriteWav(Photos(t) / "tone.wav");
}

CResourceDlg* Gallery() {
    return CMainFrame::PanelOf<CResourceDlg>(PanelDialogs::kResourceGallery);
}

// The gallery's tree item of that text.
wxPoint TreeItem(wxTreeCtrl* tree, const std::string& text) {
    std::function<wxTreeItemId(wxTreeItemId)> find = [&](wxTreeItemId item) -> wxTreeItemId {
        if (tree->GetItemText(item).utf8_string() == text)
            return item;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
             child = tree->GetNextChild(item, cookie))
            if (wxTreeItemId found = find(child); found.IsOk())
                return found;
        return {};
    };
    const wxTreeItemId item = find(tree->GetRootItem());
    wxRect rect;
    EXPECT_TRUE(item.IsOk() && tree->GetBoundingRect(item, rect, true)) << text;
    return tree->ClientToScreen(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
}

wxPoint Thumbnail(CImageListCtr* list, long row) {
    wxRect rect;
    EXPECT_TRUE(list->GetItemRect(row, rect, wxLIST_RECT_ICON)) << row;
    return list->Body()->ClientToScreen(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
}

// No two controls of the dialog that show overlap.
void ExpectNoOverlaps(wxWindow& dialog) {
    std::vector<wxWindow*> shown;
    std::function<void(wxWindow*)> walk = [&](wxWindow* window) {
        for (wxWindow* child : window->GetChildren()) {
            if (!child->IsShownOnScreen())
                continue;
            if (!wxDynamicCast(child, wxStaticBox) && child->GetChildren().empty())
                shown.push_back(child);
            walk(child);
        }
    };
    walk(&dialog);
    for (size_t a = 0; a < shown.size(); ++a)
        for (size_t b = a + 1; b < shown.size(); ++b)
            EXPECT_FALSE(shown[a]->GetScreenRect().Intersects(shown[b]->GetScreenRect()))
                << "\"" << shown[a]->GetLabel() << "\" over \"" << shown[b]->GetLabel() << "\"";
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
         t.Step("duplicate", [&] { LibraryCommand(t, "Hero", CLibraryCore::kDuplicate); });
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
         t.Step("the handler's menu", [&] {
             const auto menu = t.Popup([&] { t.Click(ProgramTest::Middle(actions->GetEditor()), wxMOUSE_BTN_RIGHT); });
             ASSERT_TRUE(menu);
             EXPECT_TRUE(FindMenuItem(*menu, "&Find...\tCtrl+F"));
         });
         t.Step("test movie", [&] { t.Choose(kTestMovie); });
         CCompilerInfReportCtr* list = t.Main().GetCompilerPanel()->GetReportControl();
         ASSERT_TRUE(guitest::WaitFor([&] { return list->GetItemCount() > 0; }, 20000));
         const std::string place = list->GetTextValue(0, 0).utf8_string();
         EXPECT_EQ(place.rfind("Scene = Scene 1, Layer = ", 0), 0u) << place;
         EXPECT_NE(place.find("Line 2"), std::string::npos) << place;
         if (CPreviewDlg* preview = GetPreviewWindow())
             preview->CloseAndDelete();
         t.Step("the message's menu", [&] {
             t.Main().ShowOutputPane(0);
             const wxRect row = list->GetItemRect(list->RowToItem(0), list->GetColumn(0));
             const wxPoint at =
                 list->GetMainWindow()->ClientToScreen(row.GetPosition() + wxSize(row.width / 2, row.height / 2));
             const auto menu = t.Popup([&] { t.Click(at, wxMOUSE_BTN_RIGHT); });
             ASSERT_TRUE(menu);
             EXPECT_TRUE(FindMenuItem(*menu, "Copy"));
         });
         t.Step("a click elsewhere", [&] {
             t.ToolbarButton(kToolTransform);
             t.Click(t.OnStage(20, 20));
         });
         EXPECT_TRUE(GetCurrentSelection()->empty());
         t.Step("double-click the message", [&] {
             t.Main().ShowOutputPane(0);
             const wxRect row = list->GetItemRect(list->RowToItem(0), list->GetColumn(0));
             t.DoubleClick(
                 list->GetMainWindow()->ClientToScreen(row.GetPosition() + wxSize(row.width / 2, row.height / 2)));
         });
         ASSERT_EQ(GetCurrentSelection()->size(), 1u) << "the instance that holds the handler";
         EXPECT_EQ(actions->SelectedKey(), "release");
         EXPECT_EQ(actions->GetEditor()->GetCurrentLine(), 1) << "the second line of the handler";
     }},

    // A category shows its rows at once and fills in the thumbnails as they are made, all of them at once
    // the second time; a picture placed twice is one library picture; its Properties show only a picture's
    // controls; a sound exports under the name typed.
    {"TheGalleryFillsAsItsThumbnailsComeAndKeepsThem",
     [](ProgramTest& t) {
         CResourceDlg* gallery = nullptr;
         t.Step("show the gallery", [&] {
             if (!Gallery() || !Gallery()->IsShownOnScreen())
                 t.Choose(kToggleResource);
             gallery = Gallery();
             ASSERT_TRUE(gallery && gallery->IsShownOnScreen());
             ASSERT_NE(gallery, nullptr);
             t.Click(ProgramTest::Middle(gallery->FindWindow(CResourceDlg::kMyResources)));
         });
         ASSERT_NE(gallery, nullptr);
         CImageListCtr* list = gallery->GetList();
         t.Step("open Photos", [&] { t.Click(TreeItem(gallery->GetTree(), "Photos")); });
         EXPECT_EQ(list->GetItemCount(), 41) << "every row at once";
         ASSERT_TRUE(guitest::WaitFor([&] { return list->PendingThumbnails() == 0; }, 20000));
         EXPECT_GT(std::distance(fs::directory_iterator(t.Root() / "cache" / "Quarnel" / "Gallery Thumbnails"),
                                 fs::directory_iterator()),
                   39);
         t.Step("open My Resources again", [&] { t.Click(TreeItem(gallery->GetTree(), "My Resources")); });
         t.Step("and Photos", [&] { t.Click(TreeItem(gallery->GetTree(), "Photos")); });
         EXPECT_EQ(list->PendingThumbnails(), 0u) << "the kept thumbnails show at once";
         ASSERT_EQ(list->GetItemCount(), 41);
         const long first = list->FindPath((Photos(t) / "photo00.png").string());
         ASSERT_GE(first, 0);
         t.Step("place a picture", [&] { t.DoubleClick(Thumbnail(list, first)); });
         t.Step("place it again", [&] { t.DoubleClick(Thumbnail(list, first)); });
         ASSERT_EQ(t.MovieDoc()->GetMovie()->m_images.size(), 1u) << "one picture of that name";
         t.Step("its properties", [&] {
             t.OnNextDialog([](wxDialog& dialog) {
                 ExpectNoOverlaps(dialog);
                 dialog.EndModal(wxID_CANCEL);
             });
             t.DoubleClick(t.LibraryRow("photo00.png"));
         });
         const long tone = list->FindPath((Photos(t) / "tone.wav").string());
         ASSERT_GE(tone, 0);
         t.Step("place the sound", [&] {
             list->EnsureVisible(tone); // scrolled to, at the end of the list
             t.Settle();
             t.DoubleClick(Thumbnail(list, tone));
         });
         std::vector<FileChooserRequest> asked;
         const fs::path typed = t.Root() / "t.wav";
         const FileChooser previous = SetFileChooser([&](const FileChooserRequest& request) {
             asked.push_back(request);
             return std::vector<std::string>{typed.string()};
         });
         t.Step("export the sound", [&] { LibraryCommand(t, "tone.wav", CLibraryCore::kExport); });
         SetFileChooser(previous);
         ASSERT_EQ(asked.size(), 1u);
         EXPECT_EQ(asked[0].defaultName, "tone.wav");
         EXPECT_TRUE(fs::exists(typed));
         EXPECT_FALSE(fs::exists(t.Root() / "t.wav.wav"));
     },
     WritePhotos},

    // Return typed in a CR LF script file ends its line as the file's lines end; a Latin-1 file shows its
    // letters and saves back in its own code page.
    {"ScriptFilesKeepTheirLineEndingAndCodePage",
     [](ProgramTest& t) {
         const struct {
             const char* name;
             std::string bytes, shown, saved;
         } cases[] = {
             {"crlf.as", "a();\r\n", "a();\r\n", "a();\r\nb();\r\n"},
             {"latin.as", "s = \"caf\xE9\";\n", "s = \"caf\xC3\xA9\";\n", "s = \"caf\xE9\";\nb();\n"},
         };
         for (const auto& c : cases) {
             SCOPED_TRACE(c.name);
             const fs::path path = t.Root() / c.name;
             quarnel::WriteFileAtomically(path, c.bytes);
             const FileChooser previous =
                 SetFileChooser([&](const FileChooserRequest&) { return std::vector<std::string>{path.string()}; });
             t.Choose(kOpen);
             SetFileChooser(previous);
             CScriptDoc* doc = nullptr;
             for (wxDocument* d : t.Documents())
                 if (auto* script = dynamic_cast<CScriptDoc*>(d); script && script->GetFilename() == path.string())
                     doc = script;
             ASSERT_NE(doc, nullptr);
             CASEdit* edit = doc->GetScriptView()->GetEditCtrl();
             EXPECT_EQ(doc->GetText(), c.shown) << "shown in its own letters";
             t.Click(ProgramTest::Middle(edit));
             edit->DocumentEnd();
             t.Type("b();");
             t.Key(WXK_RETURN);
             t.Key('S', wxMOD_CONTROL);
             EXPECT_EQ(quarnel::ReadWholeFile(path), c.saved);
             doc->Close();
             doc->DeleteAllViews();
             t.Settle();
         }
     }},

    // The library's symbol preview after Test Movie: the symbol on the preview's background, which shows
    // beyond the symbol's own box too, with no black bars.
    {"ThePreviewsShowWhateverOpenedFirst",
     [](ProgramTest& t) {
         DrawSymbol(t, "Box", 2012);
         // The preview lies over the stage while it shows: the stage is looked at once it has closed.
         t.Choose(kTestMovie);
         CPreviewDlg* preview = GetPreviewWindow();
         ASSERT_NE(preview, nullptr);
         auto* movieView = dynamic_cast<CMoviePlayerView*>(preview->GetPlayer().GetView());
         ASSERT_NE(movieView, nullptr);
         EXPECT_TRUE(guitest::WaitFor([&] { return movieView->MovieWidth() > 0; }, 30000)) << "Test Movie plays";
         preview->CloseAndDelete();
         t.Settle();
         t.ExpectScreenShowsModel("test movie closed");
         t.Step("preview the symbol", [&] { t.Click(t.LibraryRow("Box")); });
         auto* view = dynamic_cast<CMoviePlayerView*>(t.Library()->GetPlayer().GetView());
         ASSERT_NE(view, nullptr);
         ASSERT_TRUE(guitest::WaitFor([&] { return view->MovieWidth() > 0; }, 30000)) << "the preview plays";
         // The box is wider than tall in a view whose shape differs: the space beside it is the background.
         wxWindow* window = view->GetWindow();
         const wxSize size = window->GetClientSize();
         ASSERT_TRUE(guitest::WaitFor(
             [&] {
                 const wxImage shot = guitest::GrabWindow(window);
                 const auto white = [&](int x, int y) {
                     return shot.GetRed(x, y) > 230 && shot.GetGreen(x, y) > 230 && shot.GetBlue(x, y) > 230;
                 };
                 return white(1, 1) && white(size.x - 2, size.y - 2) && white(size.x / 2, 1) && white(1, size.y / 2);
             },
             20000))
             << "the preview's corners are its background";
         guitest::SaveScreenshot(window, "library-preview");
     }},

    // The Reshape tool off the outlines moves a shape by its body, as the Transform tool does.
    {"ReshapeMovesAShapeByItsBody",
     [](ProgramTest& t) {
         t.Step("rectangle", [&] { t.DrawRectangle(60, 50, 140, 110); });
         const CInstance* shape = GetCurrentLayer()->GetFrame(1)->FirstInstance();
         ASSERT_NE(shape, nullptr);
         const double x = shape->m_positionX;
         t.Step("reshape", [&] {
             t.ToolbarButton(kToolReshape);
             t.Click(t.OnStage(100, 80));
         });
         // (The stage after a move, by this tool or the Transform tool, is left to the stage's own flows.)
         t.Drag(t.OnStage(100, 80), t.OnStage(130, 90));
         // The pointer leaves the stage, where a tip of the shape would show over it.
         wxUIActionSimulator().MouseMove(ProgramTest::Middle(t.Library()));
         t.Settle();
         shape = GetCurrentLayer()->GetFrame(1)->FirstInstance();
         ASSERT_NE(shape, nullptr);
         EXPECT_NEAR(shape->m_positionX - x, 30, 2);
         EXPECT_EQ(LastStep(t), "Move");
         t.Step("undo", [&] { t.Choose(kUndo); });
     }},

    // The tools panel's keys: L and S show the polygon's and the star's options (the main frame keeps which),
    // K takes the Paint Bucket.
    {"ToolKeysShowTheShapeOptionsAndTakeTheBucket",
     [](ProgramTest& t) {
         t.Step("polygon options", [&] {
             t.Click(t.OnStage(20, 20));
             t.Key('L');
         });
         EXPECT_EQ(t.Main().GetShapeOptionMode(), 3);
         t.Step("star options", [&] { t.Key('S'); });
         EXPECT_EQ(t.Main().GetShapeOptionMode(), 4);
         t.Step("paint bucket", [&] { t.Key('K'); });
         EXPECT_EQ(GetEditorState().m_tool, 32) << "the Paint Bucket";
     }},
};

QUARNEL_PROGRAM_FLOWS(LibraryFlows, kLibraryFlows);

} // namespace
