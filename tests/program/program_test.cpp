/*
 * Drives the editor from inside the test process with simulated pointer and key input, then
 * compares what the screen shows with the movie model. The constructor prepares a private home
 * folder, the environment and the hooks for dialogs, popups and message boxes, so it has to come
 * before Start, which brings the editor up and waits for a painted stage. Input helpers end in
 * Settle, so the next step meets a quiet event queue. Step runs an action and then compares the
 * stage with a drawing of a stored copy, and the panels with the model's lists. ProgramStart runs
 * the editor as a separate process.
 */
#include "tests/program/program_test.h"

#include "editor/frames/movie_document.h"
#include "editor/frames/movie_frame.h"
#include "editor/library/library_core.h"
#include "editor/library/library_list_ctrl.h"
#include "editor/library/library_panel.h"
#include "editor/panels/scene_pane.h"
#include "editor/panels/layer_view.h"
#include "editor/panels/timeline_view.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/dock_pane.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/shell/preview_dlg.h"
#include "editor/shell/program_parts.h"
#include "editor/stage/operations/tools.h"
#include "editor/stage/view/stage_renderer.h"
#include "editor/stage/windows/wx_draw_view.h"
#include "model/contour_set.h"
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/geometry.h"
#include "model/effect_entry.h"
#include "model/frame.h"
#include "model/instance.h"
#include "model/layer.h"
#include "model/movie_model.h"
#include "model/tests/model_test_util.h"
#include "model/timeline.h"
#include "platform/file_io.h"

#include <wx/aui/auibar.h>
#include <wx/statusbr.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves this declaration to the program; ProgramStart reads it to build the child's
// environment.
extern char** environ;

namespace fs = std::filesystem;

// The cast is unchecked and holds because the application object set up at the end of the file is
// a CApp.
static CApp& App() {
    return *static_cast<CApp*>(wxTheApp);
}

namespace {

// Installed once for the test program, as the program does before it starts.
void InstallPartsOnce() {
    // The initialiser of a local static runs once per process, however many tests call this. The
    // comma expression turns the call into the bool that is stored.
    static const bool installed = (InstallProgramParts(), true);
    (void)installed;
}

// Runs a script in the loop of the next dialog shown (the step that opened it waits inside that loop).
// One watcher for the test program, told of each test's script in turn (a test's own goes with it).
class DialogWatcher : public wxEventFilter {
public:
    // A filter sees an event before its normal handlers do, in whichever window it arises, so no
    // dialog has to be known beforehand.
    DialogWatcher() { wxEvtHandler::AddFilter(this); }
    ~DialogWatcher() override { wxEvtHandler::RemoveFilter(this); }
    // The running test's script (null between tests).
    void Watch(std::function<void(wxDialog&)>* script) { m_script = script; }
    // Each path returns Event_Skip, so the watcher only looks on and the event goes on to its
    // usual handlers.
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() != wxEVT_SHOW || !m_script || !*m_script)
            return Event_Skip;
        auto* dialog = wxDynamicCast(event.GetEventObject(), wxDialog);
        // wxEVT_SHOW also comes when a window hides. The cast to wxShowEvent rests on the type
        // test above.
        if (!dialog || !static_cast<wxShowEvent&>(event).IsShown())
            return Event_Skip;
        // The slot is emptied before the script runs, so a script can set the one for a further
        // dialog, and that dialog does not get this script again. A moved-from std::function has
        // no specified content, hence the explicit null.
        auto script = std::move(*m_script);
        *m_script = nullptr;
        // The event arrives while the dialog is still being shown. Deferring the call lets it run
        // from the dialog's own loop, and the script is captured by value because this local is
        // gone by then.
        dialog->CallAfter([dialog, script] {
            guitest::WaitFor([&] { return dialog->IsShownOnScreen(); });
            guitest::Yield(100);
            script(*dialog);
            // A modal dialog that the script leaves open would block the step that opened it.
            // After 5 seconds this records a failure and ends the dialog with Cancel, so the test
            // goes on. A modeless dialog may stay open.
            if (dialog->IsModal() && !guitest::WaitFor([&] { return !dialog->IsModal(); }, 5000)) {
                ADD_FAILURE() << "the dialog \"" << dialog->GetTitle().utf8_string() << "\" stayed open";
                dialog->EndModal(wxID_CANCEL);
            }
        });
        return Event_Skip;
    }

private:
    // Points at the fixture's own member, so a script assigned there later is found without
    // another Watch. It has to be reset before the fixture goes.
    std::function<void(wxDialog&)>* m_script = nullptr;
};

DialogWatcher* s_watcher = nullptr;

// Runs a script on the next popup menu when it opens (inside the popup's own loop), and keeps the item the
// desktop highlighted last.
class PopupWatcher : public wxEventFilter {
public:
    PopupWatcher() { wxEvtHandler::AddFilter(this); }
    ~PopupWatcher() override { wxEvtHandler::RemoveFilter(this); }
    // The running test's script (null between tests).
    void Watch(std::function<void(wxMenu&)>* script) { m_script = script; }
    int FilterEvent(wxEvent& event) override {
        // Recorded with or without a script, because the script has already been taken out of its
        // slot by the time ChooseWithKeys reads the highlight.
        if (event.GetEventType() == wxEVT_MENU_HIGHLIGHT)
            m_highlighted = event.GetId();
        if (event.GetEventType() != wxEVT_MENU_OPEN || !m_script || !*m_script)
            return Event_Skip;
        wxMenu* menu = static_cast<wxMenuEvent&>(event).GetMenu();
        // A popup's own menu; a menu of a menu bar or a submenu opening inside the popup is none.
        if (!menu || menu->GetMenuBar() || menu->GetParent())
            return Event_Skip;
        // Taking the script out also tells Popup that a menu came: it stops waiting once the slot
        // is empty.
        auto script = std::move(*m_script);
        *m_script = nullptr;
        // A highlight left from the last popup would count as reached if the same item were chosen
        // again, and Enter would be pressed without any move.
        m_highlighted = 0;
        // Runs after this event has been handled, when the popup's loop is going and can take
        // keys. The menu is held by pointer and must still be open then.
        wxTheApp->CallAfter([menu, script] { script(*menu); });
        return Event_Skip;
    }
    // The id of the last highlighted item, or 0 when the present popup has highlighted none yet.
    int Highlighted() const { return m_highlighted; }

private:
    std::function<void(wxMenu&)>* m_script = nullptr;
    int m_highlighted = 0;
};

PopupWatcher* s_popupWatcher = nullptr;

// The ids of the items from the menu's top to the item: each submenu's item, then the item itself.
bool PathToItem(wxMenu& menu, int id, std::vector<int>& path) {
    // Searches depth first in menu order, so the first item with the id wins.
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        // A submenu's own id is not compared, so a submenu cannot be chosen as the target, only
        // passed through.
        if (item->IsSubMenu()) {
            // The submenu goes on the path before its items are searched and comes off again if
            // the target is not inside. For item 7 within submenu 3 the path ends as {3, 7};
            // submenus searched in vain leave nothing behind.
            path.push_back(item->GetId());
            if (PathToItem(*item->GetSubMenu(), id, path))
                return true;
            path.pop_back();
        } else if (item->GetId() == id) {
            path.push_back(id);
            return true;
        }
    }
    return false;
}

// Walks the open popup with the keys to the item on the path, as the desktop highlights each, and presses
// Enter; false when an item of the path never came.
bool ChooseWithKeys(const std::vector<int>& path) {
    // The pointer away from the popup, so that only the keys move the highlight.
    wxUIActionSimulator().MouseMove(0, 0);
    // Lets the pointer's move be handled first, as it can itself change the highlight.
    guitest::Yield(50);
    for (size_t level = 0; level < path.size(); ++level) {
        // The highlight is tested before each press, so an item that is already highlighted costs
        // no key. The limit of 64 ends the walk when the item never gets the highlight.
        for (int tries = 0; tries < 64 && s_popupWatcher->Highlighted() != path[level]; ++tries)
            guitest::PressKey(WXK_DOWN);
        if (s_popupWatcher->Highlighted() != path[level])
            return false;
        // The last id on the path is the item itself, which gets Enter below; the ids before it
        // are submenus to open.
        if (level + 1 < path.size())
            guitest::PressKey(WXK_RIGHT); // the submenu opens with its first item highlighted
    }
    guitest::PressKey(WXK_RETURN);
    return true;
}

// Answers each message box before it shows, from the queue or with its Cancel, No or OK, and keeps it.
class MessageAnswers : public wxModalDialogHook {
public:
    // Both containers are held by reference: answers queued after this point are still found, and
    // the containers must outlive the hook.
    MessageAnswers(std::deque<int>& answers, std::vector<ProgramTest::ShownMessage>& shown)
        : m_answers(answers), m_shown(shown) {
        // wxWidgets calls Enter only for registered hooks; the base class takes the hook out again
        // when it is destroyed.
        Register();
    }

protected:
    // Called as a dialog is about to go modal. wxID_NONE lets it show as usual; any other value
    // becomes the result of ShowModal and the box never appears.
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        // Other dialogs show normally and are left to the DialogWatcher's script.
        if (!box)
            return wxID_NONE;
        // Kept before the answer is chosen, so boxes answered from the queue and by default are
        // both on record.
        m_shown.push_back({box->GetMessage().utf8_string(), box->GetCaption().utf8_string(), box->GetParent()});
        // Each box uses up one answer, in the order they were queued.
        if (!m_answers.empty()) {
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        }
        const long style = box->GetMessageDialogStyle();
        // Cancel is looked for first: a box with Yes, No and Cancel gets Cancel, one with Yes and
        // No gets No, and one with OK alone gets OK.
        return style & wxCANCEL ? wxID_CANCEL : style & wxYES_NO ? wxID_NO : wxID_OK;
    }

private:
    std::deque<int>& m_answers;
    std::vector<ProgramTest::ShownMessage>& m_shown;
};

// Compares a screen pixel with a colour packed as 0xRRGGBB, allowing 24 per channel. With 0x102030
// expected, red is 16: a shown red of 40 still passes, 41 differs.
bool Differs(const wxImage& shown, int x, int y, uint32_t expected) {
    const int r = int(expected >> 16 & 0xFF), g = int(expected >> 8 & 0xFF), b = int(expected & 0xFF);
    return std::abs(shown.GetRed(x, y) - r) > 24 || std::abs(shown.GetGreen(x, y) - g) > 24 ||
           std::abs(shown.GetBlue(x, y) - b) > 24;
}

// Drops the alpha byte, since the picture is only saved for looking at beside the screen's.
wxImage ImageOf(const quarnel::PixelBuffer& pixels) {
    wxImage image(pixels.Width(), pixels.Height());
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x) {
            const uint32_t p = pixels.Pixel(x, y);
            image.SetRGB(x, y, p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF);
        }
    return image;
}

} // namespace

// Everything that InitInstance may read from the environment has to be in place here, before
// Start.
ProgramTest::ProgramTest() {
    const fs::path root = m_root.Path();
    for (const char* folder : {"home", "config", "data", "cache", "run", "tmp"})
        fs::create_directories(root / folder);
    // The XDG rules ask for a runtime folder that only its owner can enter.
    fs::permissions(root / "run", fs::perms::owner_all, fs::perm_options::replace);
    const std::pair<const char*, fs::path> env[] = {
        {"HOME", root / "home"},           {"XDG_CONFIG_HOME", root / "config"}, {"XDG_DATA_HOME", root / "data"},
        {"XDG_CACHE_HOME", root / "cache"}, {"XDG_RUNTIME_DIR", root / "run"},  {"TMPDIR", root / "tmp"},
        {"QUARNEL_PROGRAM_DIR", QUARNEL_PROGRAM_DIR}};
    // The settings are kept in a member, so they hold for the whole test and not just for this
    // constructor.
    for (const auto& [name, value] : env)
        m_env.push_back(std::make_unique<ScopedEnv>(name, value.string()));
    std::error_code ignored;
    // With an error_code the call does not throw, so a folder that is missing or cannot be removed
    // does not stop the test.
    fs::remove_all(guitest::OutputFolder(), ignored);
    // The watchers live for the test program and serve the running test.
    if (!s_watcher)
        s_watcher = new DialogWatcher;
    // The watcher gets the member's address, not its present value. OnNextDialog can therefore
    // assign a script later without telling the watcher.
    s_watcher->Watch(&m_dialogScript);
    if (!s_popupWatcher)
        s_popupWatcher = new PopupWatcher;
    s_popupWatcher->Watch(&m_popupScript);
    m_messageHook = std::make_unique<MessageAnswers>(m_messageAnswers, m_messages);
}

ProgramTest::~ProgramTest() {
    // Scripts go first, so a dialog or popup that comes up during the shutdown below cannot run
    // one whose test is over.
    m_dialogScript = nullptr;
    m_popupScript = nullptr;
    s_watcher->Watch(nullptr);
    s_popupWatcher->Watch(nullptr);
    // A text being typed goes into its movie first: nothing may change a document after this.
    EndTextEditing();
    // wxWidgets asks about saving only for a document marked as modified. Clearing the mark lets
    // the documents close without a question. The manager may be null if the start did not get
    // that far.
    if (App().GetDocManager())
        for (wxDocument* doc : App().GetDocManager()->GetDocumentsVector())
            doc->Modify(false);
    App().ExitInstance();
    if (wxFrame* frame = App().GetMainFrame())
        frame->Destroy();
    // Destroy only queues a top-level window for deletion; running the event loop here gives it
    // the chance to go before the next test starts.
    guitest::Yield(50);
}

// Its ASSERT checks return from this method alone, so a caller has to look at HasFatalFailure
// before going on, as RunFlow does.
void ProgramTest::Start(const std::vector<std::string>& args, bool wizard) {
    InstallPartsOnce();
    // Written before InitInstance, under the folder that XDG_CONFIG_HOME names, so the setting is
    // there when the editor starts.
    if (!wizard)
        quarnel::WriteFileAtomically(Root() / "config/Dornwick/Quarnel/Templates/Wizard.ini",
                                     "[Wizard]\nAuto Show Wizard At Startup=0\n");
    ASSERT_TRUE(App().InitInstance(args));
    ASSERT_TRUE(guitest::WaitFor([&] { return CMainFrame::Get() && CMainFrame::Get()->IsShownOnScreen(); }));
    // With the wizard wanted there may be no movie yet, so there is no stage to wait for.
    if (wizard)
        return;
    // A visible frame is not enough: OnStage needs the timeline's view to be set, and a filled
    // back buffer shows that the stage has drawn once.
    ASSERT_TRUE(guitest::WaitFor([&] {
        CTimeline* timeline = GetCurrentTimeline();
        return Stage() && timeline && timeline->m_viewSet && !Stage()->Renderer().BackBuffer().IsEmpty();
    }));
    Settle();
}

// Returns a copy of the list, so a caller can go through it while documents open or close, but a
// pointer in it is good only as long as its document.
wxDocVector ProgramTest::Documents() const {
    return App().GetDocManager()->GetDocumentsVector();
}

CUntitledFrame* ProgramTest::MovieFrame() const {
    return CUntitledFrame::GetActive();
}

CUntitledDoc* ProgramTest::MovieDoc() const {
    CUntitledFrame* frame = MovieFrame();
    return frame ? frame->GetUntitledDoc() : nullptr;
}

// Null without an active movie frame or when its stage is another kind of view. Start polls this
// while the frame is being built, so null is an expected answer.
CDrawView* ProgramTest::Stage() const {
    CUntitledFrame* frame = MovieFrame();
    return frame ? dynamic_cast<CDrawView*>(frame->GetStage()) : nullptr;
}

CLayerView* ProgramTest::Layers() const {
    CUntitledFrame* frame = MovieFrame();
    return frame ? dynamic_cast<CLayerView*>(frame->GetLayerView()) : nullptr;
}

CTimeLineView* ProgramTest::Timeline() const {
    CUntitledFrame* frame = MovieFrame();
    return frame ? dynamic_cast<CTimeLineView*>(frame->GetTimelineView()) : nullptr;
}

CLibrary* ProgramTest::Library() const {
    return CMainFrame::PanelOf<CLibrary>(PanelDialogs::kLibrary);
}

// ---- The user's input ----

void ProgramTest::Click(const wxPoint& screen, int button) {
    guitest::ClickAt(screen, button);
    Settle();
}

void ProgramTest::DoubleClick(const wxPoint& screen) {
    wxUIActionSimulator simulator;
    // The move is sent and handled on its own, so the window under the pointer knows of it before
    // the buttons go down.
    simulator.MouseMove(screen);
    guitest::Yield(30);
    simulator.MouseDblClick();
    Settle();
}

// Holds Control and Shift as asked and passes over other modifiers. They go down before the press
// and come up after the release, so the whole drag happens under them.
void ProgramTest::Drag(const wxPoint& from, const wxPoint& to, int modifiers) {
    wxUIActionSimulator simulator;
    if (modifiers & wxMOD_CONTROL)
        simulator.KeyDown(WXK_CONTROL);
    if (modifiers & wxMOD_SHIFT)
        simulator.KeyDown(WXK_SHIFT);
    simulator.MouseMove(from);
    guitest::Yield(30);
    simulator.MouseDown();
    guitest::Yield(30);
    // In steps, as a hand moves: a jump from press to release reads as a click.
    for (int step = 1; step <= 12; ++step) {
        // Multiplying before dividing keeps the whole-number steps even. Over a distance of 100
        // the offsets are 8 at step 1, 50 at step 6 and exactly 100 at step 12, so the release
        // falls on the target.
        simulator.MouseMove(from + (to - from) * step / 12);
        guitest::Yield(15);
    }
    simulator.MouseUp();
    guitest::Yield(30);
    if (modifiers & wxMOD_SHIFT)
        simulator.KeyUp(WXK_SHIFT);
    if (modifiers & wxMOD_CONTROL)
        simulator.KeyUp(WXK_CONTROL);
    Settle();
}

void ProgramTest::Key(int keyCode, int modifiers) {
    guitest::PressKey(keyCode, modifiers);
    Settle();
}

void ProgramTest::Type(const std::string& text) {
    guitest::TypeText(text);
    Settle();
}

// Sends the command straight to the main frame without opening a menu, so the item's enabled state
// plays no part. Handling is synchronous: if the command opens a modal dialog, this returns only
// after it closes, so OnNextDialog has to be called first.
void ProgramTest::Choose(int commandId) {
    wxCommandEvent event(wxEVT_MENU, commandId);
    event.SetEventObject(&Main());
    Main().GetEventHandler()->ProcessEvent(event);
    Settle();
}

void ProgramTest::ToolbarButton(int commandId) {
    wxAuiToolBar* bar = Main().GetAuiToolBar();
    ASSERT_NE(bar, nullptr);
    // Unlike Choose, this goes through the pointer, so the button must have a place in the bar; an
    // unknown id gives an empty rectangle.
    const wxRect rect = bar->GetToolRect(commandId);
    ASSERT_FALSE(rect.IsEmpty()) << "no toolbar button " << commandId;
    Click(bar->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
}

// Scales stage coordinates by the zoom from the stage's corner. With the corner at 50 and a zoom
// of 2, x = 10 lands 70 pixels into the view. Fractions are cut off, and the point may lie outside
// the visible part.
wxPoint ProgramTest::OnStage(double x, double y) const {
    const ViewTransform view = GetCurrentTimeline()->GetViewTransform();
    const double left = view.StageLeft(), top = view.StageTop();
    return Stage()->ClientToScreen(wxPoint(int(left + x * view.zoom), int(top + y * view.zoom)));
}

// Rows count from 0 here while m_firstVisibleRow counts from 1, hence the minus one. Scrolled so
// that it is 3, row 2 is the top one; with rows 20 high its middle lies 10 below the header band.
wxPoint ProgramTest::LayerRow(int row) const {
    CTimelineGrid& grid = GetCurrentTimeline()->GetGrid();
    const int y = LayerViewCore::kHeaderBand + (row - (grid.m_firstVisibleRow - 1)) * grid.m_rowHeight +
                  grid.m_rowHeight / 2;
    return Layers()->ClientToScreen(wxPoint(Layers()->GetClientSize().x / 2, y));
}

// Frames use the same count as m_firstVisibleFrame, so only rows need the shift by one. With frame
// 1 first and cells 8 wide, frame 5 is at 4 * 8 + 4 = 36 pixels from the pane's left.
wxPoint ProgramTest::FrameCell(int row, int frame) const {
    CTimelineGrid& grid = GetCurrentTimeline()->GetGrid();
    const int x = grid.m_framePaneLeft + (frame - grid.m_firstVisibleFrame) * grid.m_cellWidth + grid.m_cellWidth / 2;
    const int y = LayerViewCore::kHeaderBand + (row - (grid.m_firstVisibleRow - 1)) * grid.m_rowHeight +
                  grid.m_rowHeight / 2;
    return Timeline()->ClientToScreen(wxPoint(x, y));
}

// The name goes into failure messages and into the file names of saved pictures, so it should tell
// the steps of a test apart.
void ProgramTest::Step(const std::string& name, const std::function<void()>& action) {
    action();
    ExpectScreenShowsModel(name);
}

void ProgramTest::DrawRectangle(double x0, double y0, double x1, double y1) {
    ToolbarButton(CommandIds::kToolRectangle);
    Drag(OnStage(x0, y0), OnStage(x1, y1));
}

void ProgramTest::DrawOval(double x0, double y0, double x1, double y1) {
    ToolbarButton(CommandIds::kToolOval);
    Drag(OnStage(x0, y0), OnStage(x1, y1));
}

// The optional "before" part runs ahead of Start, so it can put files into the home folder that
// the editor finds as it comes up.
void ProgramFlowTest::RunFlow() {
    if (GetParam().before)
        GetParam().before(*this);
    Start();
    // A fatal check inside Start leaves only Start, so without this the flow would run on an
    // editor that is not up.
    if (HasFatalFailure())
        return;
    GetParam().run(*this);
    guitest::SaveScreenshot(&Main(), "end");
}

// Takes an index among the shown rows and aims 40 pixels in from the row's left, half way down.
wxPoint ProgramTest::LibraryRow(int row) const {
    CLibraryListCtrl* list = Library()->GetList();
    return list->GetBody()->ClientToScreen(list->RowOrigin(row) + wxPoint(40, list->RowHeight() / 2));
}

// Aims at a third of the item's height: 30 pixels down in an item 90 high.
wxPoint ProgramTest::SceneThumbnail(int index) const {
    CScene* scenes = CMainFrame::PanelOf<CScene>(PanelDialogs::kScene);
    const wxRect rect = scenes->GetList()->GetItemRect(index);
    return scenes->GetList()->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 3));
}

wxPoint ProgramTest::BottomTab(int paneId) const {
    CPaneTabStrip* strip = CMainFrame::Get()->GetBottomArea()->GetStrip();
    const wxRect rect = strip->GetTabRect(paneId);
    return strip->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
}

// Gives -1 both when the process does not end in time and when it ends without an exit code. One
// still running is stopped by ProgramStart's destructor on return.
int ProgramTest::SecondStart(const std::vector<std::string>& args, int timeoutMs) {
    ProgramStart start(args);
    const std::optional<int> code = start.Wait(timeoutMs);
    Settle();
    return code.value_or(-1);
}

void ProgramTest::ClickButton(wxDialog& dialog, int id) {
    wxWindow* button = dialog.FindWindow(id);
    ASSERT_NE(button, nullptr) << "no button " << id << " in \"" << dialog.GetTitle().utf8_string() << "\"";
    guitest::Click(button);
    guitest::Yield(50);
}

// Has to be called before the step that opens the dialog. The script serves one dialog, and a
// second call replaces a script not yet used.
void ProgramTest::OnNextDialog(std::function<void(wxDialog&)> script) {
    m_dialogScript = std::move(script);
}

// ---- Menus ----

const ShownMenuItem* FindMenuItem(const ShownMenu& menu, const std::string& label) {
    // Looks into each submenu right after its own item, so the first match in reading order wins.
    // Labels are compared as ReadMenu kept them, with mnemonic and accelerator text. The result
    // points into the menu passed in and lives no longer than it.
    for (const ShownMenuItem& item : menu) {
        if (item.label == label)
            return &item;
        if (const ShownMenuItem* inner = FindMenuItem(item.submenu, label))
            return inner;
    }
    return nullptr;
}

// Copies the menu into plain data, since a popup's wxMenu may be gone by the time the test looks
// at it.
ShownMenu ProgramTest::ReadMenu(wxMenu& menu) {
    ShownMenu shown;
    for (wxMenuItem* item : menu.GetMenuItems()) {
        ShownMenuItem entry;
        entry.id = item->GetId();
        entry.separator = item->IsSeparator();
        entry.label = item->GetItemLabel().utf8_string();
        entry.enabled = item->IsEnabled();
        // Only a checkable item has a check state, so IsCheckable is asked first.
        entry.checked = item->IsCheckable() && item->IsChecked();
        if (item->IsSubMenu())
            entry.submenu = ReadMenu(*item->GetSubMenu());
        shown.push_back(std::move(entry));
    }
    return shown;
}

void ProgramTest::ExpectMenuSound(const ShownMenu& menu, const std::string& what) {
    EXPECT_FALSE(menu.empty()) << what << " has no items";
    for (const ShownMenuItem& item : menu) {
        if (item.separator)
            continue;
        EXPECT_FALSE(item.label.empty()) << what << ": an item without a label, id " << item.id;
        // A submenu's own id is not tested, as choosing it opens the submenu and sends no command.
        // A submenu without items gets past this and is tested like a plain item.
        if (!item.submenu.empty()) {
            ExpectMenuSound(item.submenu, what + " > " + item.label);
            continue;
        }
        EXPECT_TRUE(item.id > 0 && item.id <= CommandIds::kHighestCommandId)
            << what << ": \"" << item.label << "\" has the id " << item.id << ", which wx does not take";
    }
}

// Sets the script, opens the popup and returns what it held, or nothing if none came. With choose
// at 0 the menu is only read and closed again; otherwise the keys walk to that item and press
// Enter.
std::optional<ShownMenu> ProgramTest::Popup(const std::function<void()>& open, int choose) {
    std::optional<ShownMenu> shown;
    bool closed = false;
    // Captures this call's locals by reference, so it must have run or been cleared before Popup
    // returns.
    m_popupScript = [&](wxMenu& menu) {
        shown = ReadMenu(menu);
        guitest::Yield(150); // the popup takes the keyboard as it maps
        std::vector<int> path;
        if (choose && !PathToItem(menu, choose, path))
            ADD_FAILURE() << "the popup has no item " << choose << " to choose";
        if (path.empty() || !ChooseWithKeys(path)) {
            if (!path.empty())
                ADD_FAILURE() << "the keys did not reach the popup's item " << choose;
            // Escape closes one level at a time and the walk may have stopped inside a submenu.
            // Three presses close a popup with two submenus open.
            for (int level = 0; level < 3; ++level)
                guitest::PressKey(WXK_ESCAPE);
        }
        closed = true;
    };
    open();
    // If no popup came, the script is still in its slot and this waits out the 5 seconds.
    guitest::WaitFor([&] { return closed || !m_popupScript; }, 5000);
    // A script left over would run on some later popup and write to locals that no longer exist.
    m_popupScript = nullptr;
    Settle();
    if (shown)
        ExpectMenuSound(*shown, "a popup menu");
    return shown;
}

// Reads the menus without showing them, by sending the events that opening them would cause.
std::vector<std::pair<std::string, ShownMenu>> ProgramTest::OpenMenuBar(wxFrame& frame) {
    std::vector<std::pair<std::string, ShownMenu>> menus;
    wxMenuBar* bar = frame.GetMenuBar();
    if (!bar)
        return menus;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        wxMenu* menu = bar->GetMenu(i);
        // As the frame does when the menu opens.
        wxMenuEvent opening(wxEVT_MENU_OPEN, 0, menu);
        // The PopupWatcher sees this event too and passes over it, since the menu belongs to a
        // menu bar.
        opening.SetEventObject(menu);
        frame.GetEventHandler()->ProcessEvent(opening);
        // Asks the update handlers for the items' present state; without it ReadMenu would copy
        // enabled and checked marks left from earlier.
        menu->UpdateUI(&frame);
        const std::string title = wxStripMenuCodes(bar->GetMenuLabel(i)).utf8_string();
        menus.emplace_back(title, ReadMenu(*menu));
        ExpectMenuSound(menus.back().second, "the menu " + title);
    }
    return menus;
}

// ---- A second start ----

ProgramStart::ProgramStart(const std::vector<std::string>& args, bool ownDisplay) {
    // Copied into strings at once, since the setenv calls below can invalidate what getenv
    // returned.
    std::string authority = std::getenv("XAUTHORITY") ? std::getenv("XAUTHORITY") : "";
    m_display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    if (ownDisplay) {
        // The server names itself in the environment: that is the start's alone, the test's stays.
        const std::string display = m_display, keptAuthority = authority;
        m_server = std::make_unique<guitest::XvfbServer>();
        m_display = m_server->Display();
        // Read between the server's start and the restoring below, the only time the new server's
        // value is in the environment.
        authority = std::getenv("XAUTHORITY") ? std::getenv("XAUTHORITY") : "";
        ::setenv("DISPLAY", display.c_str(), 1);
        ::setenv("XAUTHORITY", keptAuthority.c_str(), 1);
    }
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // rfind at position 0 tests the start of the entry alone. The equals sign belongs to the
        // test, so a longer name that merely begins with DISPLAY stays. Taking the old entries out
        // keeps each name from appearing twice.
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("XAUTHORITY=", 0) != 0)
            environment.push_back(entry);
    }
    environment.push_back("DISPLAY=" + m_display);
    environment.push_back("XAUTHORITY=" + authority);
    std::vector<std::string> argv = {(fs::path(QUARNEL_PROGRAM_DIR) / "Quarnel").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    // These arrays point into the strings of argv and environment, which must not change from here
    // until the spawn.
    std::vector<char*> argp, envp;
    for (std::string& a : argv)
        argp.push_back(a.data());
    // The array has to end with a null pointer, which marks its end for the new process; envp
    // needs the same.
    argp.push_back(nullptr);
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    // posix_spawn returns an error number rather than setting errno, and leaves the pid
    // unspecified on failure. The -1 tells Wait and the destructor that there is no process.
    if (::posix_spawn(&m_pid, argp[0], nullptr, nullptr, argp.data(), envp.data()) != 0)
        m_pid = -1;
    EXPECT_GT(m_pid, 0) << "the program did not start";
}

ProgramStart::~ProgramStart() {
    // Skipped once Wait has collected the process, because Wait then sets the pid to -1.
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        // Tests whether there is a result, not its value, so an exit code of 0 counts as ended. A
        // process that ignores SIGTERM for 5 seconds is killed and then collected, so no zombie
        // stays behind.
        if (!Wait(5000)) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
}

std::optional<int> ProgramStart::Wait(int timeoutMs) {
    // Also the answer to a second Wait after the process was collected: the exit code is handed
    // out once.
    if (m_pid <= 0)
        return -1;
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the process runs and its pid once it has ended. On a
    // timeout the pid is kept, so the caller may wait again.
    if (!guitest::WaitFor([&] { return ::waitpid(m_pid, &status, WNOHANG) == m_pid; }, timeoutMs))
        return std::nullopt;
    // The system may give a collected pid to another process, so it must not be signalled or
    // waited for again.
    m_pid = -1;
    // Exit codes run from 0 to 255, so -1 is free to stand for an end by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Takes a wx id such as wxID_YES. Answers queue up, and one that is not used waits for the next
// message box.
void ProgramTest::AnswerNextMessage(int answer) {
    m_messageAnswers.push_back(answer);
}

std::vector<ProgramTest::ShownMessage> ProgramTest::TakeMessages() {
    // Empties the record as it hands it over, so each call gives only the messages since the last
    // one.
    return std::exchange(m_messages, {});
}

// Polls the preview until the caller's test accepts a picture. On a timeout the last picture taken
// is returned all the same, so the caller has to judge it; the picture is empty if the window
// never came.
wxImage ProgramTest::PreviewPicture(const std::function<bool(const wxImage&)>& shows, const std::string& name,
                                    int timeoutMs) {
    if (!guitest::WaitFor([] { return GetPreviewWindow() && GetPreviewWindow()->IsShownOnScreen(); }))
        return {};
    wxImage picture;
    guitest::WaitFor(
        [&] {
            // Looked up afresh at each try, because the preview can close or change its player
            // while this waits.
            CPreviewDlg* preview = GetPreviewWindow();
            wxWindow* player = preview ? preview->GetPlayer().GetWindow() : nullptr;
            if (!player)
                return false;
            picture = Shown(player);
            return picture.IsOk() && shows(picture);
        },
        timeoutMs);
    if (picture.IsOk())
        picture.SaveFile(wxString::FromUTF8((guitest::OutputFolder() / (name + ".png")).string()), wxBITMAP_TYPE_PNG);
    return picture;
}

wxPoint ProgramTest::Middle(const wxWindow* window) {
    const wxSize size = window->GetClientSize();
    return window->ClientToScreen(wxPoint(size.x / 2, size.y / 2));
}

wxPoint ProgramTest::LibraryRow(const std::string& name) const {
    CLibrary* library = Library();
    if (!library)
        return {};
    // Searches the shown rows only, since RowOrigin counts by them. The first row with the name
    // wins, and a row without an item is passed over.
    const std::vector<CLibraryRow*>& shown = library->Core().Rows().Shown();
    for (size_t index = 0; index < shown.size(); ++index)
        if (shown[index]->m_item && shown[index]->m_item->m_text == name) {
            CLibraryListCtrl* list = library->GetList();
            const wxPoint origin = list->RowOrigin(int(index));
            return list->GetBody()->ClientToScreen(origin + wxPoint(40, list->RowHeight() / 2));
        }
    ADD_FAILURE() << "no library row \"" << name << "\"";
    return {};
}

// ---- Checks ----

void ProgramTest::Settle() {
    // The first pause lets simulated input arrive, the wait lets the queue run empty, and the
    // second pause leaves time for what that work set off. The wait is capped, so a program that
    // keeps posting events cannot hang the test.
    guitest::Yield(60);
    guitest::WaitFor([] { return !wxTheApp->HasPendingEvents(); }, 5000);
    guitest::Yield(60);
}

void ProgramTest::ExpectScreenShowsModel(const std::string& step) {
    Settle();
    // No document open: no stage and no panel shows a movie.
    if (!GetCurrentMovie()) {
        EXPECT_EQ(Stage(), nullptr) << "after \"" << step << "\" a stage stays without a movie";
        return;
    }
    // The stage goes first: its check also moves the pointer to the status bar, away from the
    // panels compared next.
    ExpectStageShowsModel(step);
    ExpectPanelsShowModel(step);
}

// Takes the pixels from the screen rather than asking the window to draw, so missed repaints and
// anything lying over the window are in the picture.
wxImage ProgramTest::Shown(wxWindow* window) {
    return guitest::GrabScreen(wxRect(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize()));
}

wxImage ProgramTest::StageShown() const {
    return Shown(Stage());
}

// Gives the colour as 0xRRGGBB, so red 255, green 128 and blue 0 make 0xFF8000. The point must lie
// in the visible part of the stage, as the pixel is read without a range check.
uint32_t ProgramTest::StageColourAt(double x, double y) const {
    const wxImage shown = StageShown();
    const wxPoint p = Stage()->ScreenToClient(OnStage(x, y));
    return uint32_t(shown.GetRed(p.x, p.y)) << 16 | uint32_t(shown.GetGreen(p.x, p.y)) << 8 | shown.GetBlue(p.x, p.y);
}

// Finds areas that should have been redrawn but were not: it pictures the window as it stands,
// forces a full repaint and compares. A missing or hidden window passes. No tolerance is given,
// since the same code painted both pictures.
void ProgramTest::ExpectShownAsRepainted(wxWindow* window, const std::function<void()>& repaint, const std::string& what,
                                         const std::string& step) {
    if (!window || !window->IsShownOnScreen())
        return;
    const wxImage before = Shown(window);
    repaint();
    window->Update();
    Settle();
    const wxImage after = Shown(window);
    int off = 0;
    wxRect where;
    // Goes over the part the two pictures share, in case the repaint changed the window's size.
    for (int y = 0; y < std::min(before.GetHeight(), after.GetHeight()); ++y)
        for (int x = 0; x < std::min(before.GetWidth(), after.GetWidth()); ++x)
            if (before.GetRed(x, y) != after.GetRed(x, y) || before.GetGreen(x, y) != after.GetGreen(x, y) ||
                before.GetBlue(x, y) != after.GetBlue(x, y)) {
                ++off;
                where = where.IsEmpty() ? wxRect(x, y, 1, 1) : where.Union(wxRect(x, y, 1, 1));
            }
    if (off > 0) {
        // The running number keeps the pictures of repeated step names apart, as in
        // "3-draw-timeline-shown.png".
        const std::string name = std::to_string(++m_shot) + "-" + step + "-" + what;
        const fs::path folder = guitest::OutputFolder();
        before.SaveFile(wxString::FromUTF8((folder / (name + "-shown.png")).string()), wxBITMAP_TYPE_PNG);
        after.SaveFile(wxString::FromUTF8((folder / (name + "-repainted.png")).string()), wxBITMAP_TYPE_PNG);
        ADD_FAILURE() << "after \"" << step << "\" the " << what << " showed " << off
                      << " pixels other than its full repaint, within (" << where.x << ", " << where.y << ") "
                      << where.width << " x " << where.height << "; pictures in " << folder.string();
    }
}

// Going through the stored bytes makes the stage check cover storing as well: a property that is
// lost on the way shows up as a difference on the stage.
std::unique_ptr<CMovieModel> ProgramTest::StoredCopy() const {
    return LoadBytes<CMovieModel>(StoreBytes(*GetCurrentMovie()));
}

// Draws the displayed frame of a stored copy at the stage's size, scroll position and zoom,
// without touching the live movie's own objects.
quarnel::PixelBuffer ProgramTest::ModelAtStageView() const {
    CMovieModel* movie = GetCurrentMovie();
    CTimeline* live = GetCurrentTimeline();
    const wxSize size = Stage()->GetClientSize();
    const ViewTransform view = live->GetViewTransform();
    const int32_t frame = GetDisplayedFrame();
    std::unique_ptr<CMovieModel> copy = StoredCopy();
    // The copy has objects of its own, so its timeline is found by id and not by the live pointer.
    CTimeline* timeline = copy->FindTimeline(live->m_id);
    const uint32_t bg = live->m_kind == TimelineKind::Scene ? uint32_t(movie->m_background) : 0xFFFFFFu;
    // The background is kept with red in the low byte, while the buffer wants red high, so the
    // outer bytes change places: 0x0000FF becomes 0xFFFF0000, opaque red. A timeline that is not a
    // scene is drawn on white.
    quarnel::PixelBuffer pixels(size.x, size.y, 0xFF000000u | (bg & 0xFF) << 16 | (bg & 0xFF00) | (bg >> 16 & 0xFF));
    if (!timeline)
        return pixels;
    CEditorState& state = GetEditorState();
    // Drawing goes by the shared editor state, so the copy stands in as the current movie for a
    // moment. The live frame and view were read beforehand for that reason.
    state.SetMovie(copy.get());
    copy->m_currentTimelineId = timeline->m_id;
    copy->SetCurrentTimelineRef(timeline);
    timeline->SetView(view);
    ShowFrame(frame, false, nullptr);
    DrawTimelineFrame(*timeline, pixels, view.zoom);
    // Has to happen before the return, which destroys the copy; the editor state would otherwise
    // be left pointing at a freed movie.
    state.SetMovie(movie);
    return pixels;
}

void ProgramTest::ExpectStageShowsModel(const std::string& step) {
    CTimeline* timeline = GetCurrentTimeline();
    ASSERT_NE(timeline, nullptr) << step;
    ASSERT_NE(Stage(), nullptr) << step;
    // The pointer leaves the stage first: what it hovers over shows a tip of its own.
    if (wxStatusBar* bar = Main().GetStatusBar()) {
        wxUIActionSimulator().MouseMove(bar->GetScreenRect().GetBottomRight() - wxPoint(40, 4));
        Settle();
    }
    // The screen is pictured before the model is drawn, as that drawing switches the editor state
    // for a time.
    const wxImage shown = StageShown();
    quarnel::PixelBuffer expected = ModelAtStageView();
    // A text being typed is the editor's until it ends: the stage shows it over the frame as the editor draws it.
    const bool editing = Stage()->HasTextEditor();
    if (editing)
        Stage()->TextEditing().DrawInto(expected);
    const ViewTransform view = timeline->GetViewTransform();
    const wxSize size = Stage()->GetClientSize();
    // The drawing area inside the rulers and scroll bars; of a scene, the stage itself.
    wxRect area(view.border, view.border, size.x - view.border - kStageBarSize, size.y - view.border - kStageBarSize);
    if (timeline->m_kind == TimelineKind::Scene) {
        CMovieModel* movie = GetCurrentMovie();
        // For a scene only the part of the stage that is in view is compared; the surroundings are
        // left out.
        area.Intersect(wxRect(view.StageLeft(), view.StageTop(), int(movie->m_stageWidth * view.zoom),
                              int(movie->m_stageHeight * view.zoom)));
        // The stage's edge line is the stage view's own.
        area.Deflate(1);
    }
    // The selection's marks lie along the selected objects' boxes (the outline and its handles) and at their
    // transformation centres; inside a box the object itself shows, which must be the model's.
    struct Marks {
        wxPoint corners[4];
        wxPoint centre;
    };
    std::vector<Marks> marks;
    if (std::vector<CSelectionItem>* selection = GetCurrentSelection())
        for (const CSelectionItem& item : *selection)
            if (const CContourSet* set = item.GetResolvedItem()) {
                Marks m;
                // The box values hold four x and four y coordinates; the k-th of each make one
                // corner. Corners follow one another round the box, which the edge test below
                // relies on.
                for (int k = 0; k < 4; ++k)
                    m.corners[k] = wxPoint(int(view.ToViewX(set->m_values[CContourSet::kModelBoxX + k])),
                                           int(view.ToViewY(set->m_values[CContourSet::kModelBoxY + k])));
                m.centre = wxPoint(int(view.ToViewX(set->m_values[CContourSet::kModelCentreX])),
                                   int(view.ToViewY(set->m_values[CContourSet::kModelCentreY])));
                marks.push_back(m);
            }
    // Tells whether p is within 12 pixels of the line from a to b. The projection t is clamped to
    // the ends: for a line from (0,0) to (100,0), the point (50,10) gives t = 0.5 and distance 10,
    // and (110,0) gives t = 1 and also 10. Equal ends give length 0, and the distance to that
    // point is used.
    const auto near = [](const wxPoint& p, const wxPoint& a, const wxPoint& b) {
        constexpr double kReach = 12;
        const double dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
        const double t = length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0) : 0.0;
        return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)) <= kReach;
    };
    auto inMarks = [&](int x, int y) {
        const wxPoint p(x, y);
        return std::any_of(marks.begin(), marks.end(), [&](const Marks& m) {
            // The same point as both ends makes this a plain circle round the centre.
            if (near(p, m.centre, m.centre))
                return true;
            // The remainder joins the last corner back to the first, closing the outline.
            for (int k = 0; k < 4; ++k)
                if (near(p, m.corners[k], m.corners[(k + 1) % 4]))
                    return true;
            return false;
        });
    };
    int off = 0;
    wxRect where;
    wxImage diff = shown.Copy();
    // GetBottom and GetRight name the last row and column inside the rectangle, hence the
    // inclusive comparisons.
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
        for (int x = area.GetLeft(); x <= area.GetRight(); ++x) {
            if (inMarks(x, y) || !Differs(shown, x, y, expected.Pixel(x, y)))
                continue;
            ++off;
            where = where.IsEmpty() ? wxRect(x, y, 1, 1) : where.Union(wxRect(x, y, 1, 1));
            // Marks the differing pixel in magenta on a copy of the screen picture.
            diff.SetRGB(x, y, 255, 0, 255);
        }
    // A few pixels may differ where antialiased edges fall differently in tiles.
    // The caret blinks between the look and the editor's drawing.
    if (off > (editing ? 40 : 12)) {
        // Reached with 13 differing pixels or more, or with 41 or more while a text is being
        // edited.
        const std::string name = std::to_string(++m_shot) + "-" + step;
        const fs::path folder = guitest::OutputFolder();
        shown.SaveFile(wxString::FromUTF8((folder / (name + "-shown.png")).string()), wxBITMAP_TYPE_PNG);
        ImageOf(expected).SaveFile(wxString::FromUTF8((folder / (name + "-model.png")).string()), wxBITMAP_TYPE_PNG);
        diff.SaveFile(wxString::FromUTF8((folder / (name + "-diff.png")).string()), wxBITMAP_TYPE_PNG);
        ADD_FAILURE() << "after \"" << step << "\" the stage shows " << off << " pixels that are not the model's, within ("
                      << where.x << ", " << where.y << ") " << where.width << " x " << where.height << "; pictures in "
                      << folder.string();
    }
}

void ProgramTest::ExpectPanelsShowModel(const std::string& step) {
    CTimeline* timeline = GetCurrentTimeline();
    ASSERT_NE(timeline, nullptr) << step;
    // The layer list's rows are the timeline's shown layers, top first, and it marks the current layer.
    if (Layers()) {
        CTimelineGrid& grid = timeline->GetGrid();
        std::vector<int32_t> shownIds, modelIds;
        // The grid keeps a row for every layer and lays out those that show (an action layer does not); a
        // row of no layer stays in, as the stale row it is.
        for (const CGridRow& row : grid.m_rows)
            if (const CLayer* layer = timeline->FindLayer(row.m_layerId); !layer || CTimelineGrid::ShowsRow(*layer))
                shownIds.push_back(row.m_layerId);
        for (const auto& layer : timeline->m_layers)
            if (CTimelineGrid::ShowsRow(*layer))
                modelIds.push_back(layer->m_id);
        // Compares the ids in order, so a missing, extra, stale or misplaced row fails alike.
        EXPECT_EQ(shownIds, modelIds) << "after \"" << step << "\" the layer list's rows are not the layers";
        // Works out the length anew from the model: the highest frame number or effect end on the
        // drawing layers, effect layers left out. With a last frame at 20 and an effect ending at
        // 30 it is 30.
        int32_t length = 0;
        for (const auto& layer : timeline->m_layers)
            if (layer->IsDrawingLayer() && layer->m_kind != LayerKind::Effect) {
                for (const auto& frame : layer->m_frames)
                    length = std::max(length, frame->m_frameNumber);
                // The empty list stands in for a layer without a first element, so the loop simply
                // does not run.
                for (const EffectEntry& effect : layer->GetFirstElement() ? layer->GetFirstElement()->m_effects
                                                                           : std::vector<EffectEntry>{})
                    length = std::max(length, effect.m_endFrame);
            }
        EXPECT_EQ(grid.m_timelineLength, length)
            << "after \"" << step << "\" the timeline shows another length than the timeline's";
    }
    // The scene list names the movie's scenes in order and marks the current one.
    if (CScene* scenes = CMainFrame::PanelOf<CScene>(PanelDialogs::kScene); scenes && scenes->IsShownOnScreen()) {
        std::vector<std::string> shown, model;
        for (int i = 0; i < scenes->GetList()->GetItemCount(); ++i)
            shown.push_back(scenes->GetList()->GetItemText(i));
        int current = -1;
        CMovieModel* movie = GetCurrentMovie();
        for (size_t i = 0; i < movie->m_scenes.size(); ++i) {
            model.push_back(movie->m_scenes[i]->m_name);
            // Looks at the front of the edit path, not its end, so the scene stays the current one
            // while something further down the path is edited. If no scene matches, -1 is expected
            // from the list.
            if (!movie->GetEditPath().empty() && movie->GetEditPath().front() == movie->m_scenes[i].get())
                current = int(i);
        }
        EXPECT_EQ(shown, model) << "after \"" << step << "\" the scene list names other scenes";
        EXPECT_EQ(scenes->GetList()->GetCurrentItem(), current) << "after \"" << step << "\" the scene list marks another scene";
    }
    // Layers() may be null here; the repaint function is then not called, because the helper
    // returns first.
    ExpectShownAsRepainted(Layers(), [&] { Layers()->Redraw(); }, "layer list", step);
    ExpectShownAsRepainted(Timeline(), [&] { Timeline()->Redraw(); }, "timeline", step);
    // The library's rows are the movie's library items, and point at this movie's items (a history step
    // replaces the movie, and a row left pointing into the old one crashes at its next click).
    if (CLibrary* library = Library()) {
        std::vector<const CInstance*> rows;
        // A std::function, because the lambda calls itself for a row's children. A row without an
        // item or symbol adds nothing, but its children are still visited.
        std::function<void(const std::vector<std::unique_ptr<CLibraryRow>>&)> walk = [&](const auto& list) {
            for (const auto& row : list) {
                if (row->m_item && row->m_item->GetSymbol())
                    rows.push_back(row->m_item->GetSymbol());
                walk(row->m_children);
            }
        };
        walk(library->Core().Rows().TopRows());
        std::vector<const CInstance*> items;
        for (const auto& item : GetCurrentMovie()->m_libraryItems)
            items.push_back(item.get());
        // The rows come in tree order and the items in the movie's, so both are sorted by address
        // before comparing. Comparing pointers rather than names catches a row that refers to a
        // replaced movie, and a row listed twice makes the lengths differ.
        std::sort(rows.begin(), rows.end());
        std::sort(items.begin(), items.end());
        EXPECT_EQ(rows, items) << "after \"" << step << "\" the library's rows are not the movie's items";
    }
}

// The test program runs the editor's own application object.
QUARNEL_GUI_TEST_APP(CApp);
