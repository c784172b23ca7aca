#pragma once

// The whole editor in a window test: the program's own application object, started with the parts the
// program installs, the built program folder and a new user's own home, settings, data, cache and
// temporary folders, on the test program's X server. A flow acts only as the user does (pointer, keys,
// menu items, toolbar buttons) and after each step checks that what the screen shows is the model: the
// stage's pixels against the model drawn afresh from a stored copy at the stage's view, and the panels
// against the movie and against their own repaint.
#include "editor/shell/app.h"
#include "editor/shell/main_frame.h"
#include "platform/pixel_buffer.h"
#include "platform/tests/temp_folder.h"
#include "tests/support/gui_test.h"

#include <wx/docview.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

class CDrawView;
class CLayerView;
class CLibrary;
class CMovieModel;
class CTimeLineView;
class CTimeline;
class CUntitledDoc;
class CUntitledFrame;
class wxDialog;
class wxModalDialogHook;

class ProgramTest : public ::testing::Test {
public:
    ProgramTest();
    ~ProgramTest() override;

    // Starts the program with these command-line arguments; the start-up wizard shows only when asked for,
    // as for a user who unticked "Show wizard at startup".
    void Start(const std::vector<std::string>& args = {}, bool wizard = false);

    const std::filesystem::path& Root() const { return m_root.Path(); }
    CMainFrame& Main() { return *CMainFrame::Get(); }
    wxDocVector Documents() const;
    // The active movie document and its views.
    CUntitledFrame* MovieFrame() const;
    CUntitledDoc* MovieDoc() const;
    CDrawView* Stage() const;
    CLayerView* Layers() const;
    CTimeLineView* Timeline() const;
    CLibrary* Library() const;

    // ---- The user's input ----
    void Click(const wxPoint& screen, int button = wxMOUSE_BTN_LEFT);
    void DoubleClick(const wxPoint& screen);
    void Drag(const wxPoint& from, const wxPoint& to, int modifiers = 0);
    void Key(int keyCode, int modifiers = 0);
    void Type(const std::string& text);
    // A menu item of the main window, as chosen from its menu.
    void Choose(int commandId);
    // A button of the main window's toolbar, clicked.
    void ToolbarButton(int commandId);
    // A stage point, in stage pixels from the stage's top-left corner, on the screen.
    wxPoint OnStage(double x, double y) const;
    // The middle of a row of the layer list (0: the top row).
    wxPoint LayerRow(int row) const;
    // The middle of a cell of the timeline (layer row from 0 at the top, frame from 1).
    wxPoint FrameCell(int row, int frame) const;

    // The middle of a shown row of the Library panel (0: the top row), of a scene's thumbnail in the Scene pane.
    wxPoint LibraryRow(int row) const;
    wxPoint SceneThumbnail(int index) const;
    // The middle of the bottom area's tab of a pane (MainFramePanes ids).
    wxPoint BottomTab(int paneId) const;
    // The program started a second time with these arguments, as the desktop starts it for a file, while
    // this editor's loop runs; its exit code, or -1 when it did not end in time.
    int SecondStart(const std::vector<std::string>& args, int timeoutMs = 60000);
    // A dialog's button (wxID_OK, wxID_CANCEL, ...), clicked.
    void ClickButton(wxDialog& dialog, int id);

    // The next dialog that shows runs the script inside its own loop (the step that opens it waits there);
    // a modal dialog the script leaves open is cancelled, with a failure.
    void OnNextDialog(std::function<void(wxDialog&)> script);
    // The middle of a window on the screen; the middle of a library row of that name (the first one).
    static wxPoint Middle(const wxWindow* window);
    wxPoint LibraryRow(const std::string& name) const;

    // A message box the program showed: its text, caption and the window it belongs to.
    struct ShownMessage {
        std::string text;
        std::string caption;
        wxWindow* owner;
    };
    // Message boxes are answered in the user's place and never shown: with the answers queued here in turn
    // (wxID_OK, wxID_CANCEL, wxID_YES, wxID_NO), else with Cancel, No or OK, the first of them the box has.
    void AnswerNextMessage(int answer);
    // The message boxes shown since the last call, in order.
    std::vector<ShownMessage> TakeMessages();

    // The Test Movie preview's picture (its player's window) once `shows` holds for it, or as it is when the
    // timeout has passed (the player starts and draws in its own time); saved as a screenshot of that name.
    // Empty when no preview opened.
    wxImage PreviewPicture(const std::function<bool(const wxImage&)>& shows, const std::string& name,
                           int timeoutMs = 30000);

    // A step of a flow: the user's action, then the screen against the model.
    void Step(const std::string& name, const std::function<void()>& action);
    // Drawing with the toolbar's tools, corners in stage pixels.
    void DrawRectangle(double x0, double y0, double x1, double y1);
    void DrawOval(double x0, double y0, double x1, double y1);
    void Undo() { Key('Z', wxMOD_CONTROL); }
    void Redo() { Key('Y', wxMOD_CONTROL); }

    // ---- After each step ----
    // Lets the program finish what the input started (events, idle work, paints) without asking anything
    // to repaint.
    void Settle();
    // Every check below.
    void ExpectScreenShowsModel(const std::string& step);
    // The stage as shown against the current timeline's frame drawn afresh from a stored copy of the movie
    // at the stage's own view (outside the selection's marks and the guides).
    void ExpectStageShowsModel(const std::string& step);
    // The layer list, the timeline, the scene list and the library: their rows are the movie's, and what
    // they show is what they paint when asked to repaint in full.
    void ExpectPanelsShowModel(const std::string& step);

    // What a window shows now, in its client area (nothing repainted first); the stage's.
    static wxImage Shown(wxWindow* window);
    wxImage StageShown() const;
    // The colour the stage shows at a stage point (stage pixels from its top-left corner), as 0xRRGGBB.
    uint32_t StageColourAt(double x, double y) const;
    // The window shows what it paints when asked to repaint in full.
    void ExpectShownAsRepainted(wxWindow* window, const std::function<void()>& repaint, const std::string& what,
                                const std::string& step);
    // The current frame of the current timeline drawn from a copy of the movie at the stage's view.
    quarnel::PixelBuffer ModelAtStageView() const;
    // The movie as stored and read back, as a saved project would be.
    std::unique_ptr<CMovieModel> StoredCopy() const;

private:
    TempFolderForTest m_root;
    std::vector<std::unique_ptr<ScopedEnv>> m_env;
    std::function<void(wxDialog&)> m_dialogScript;
    std::deque<int> m_messageAnswers;
    std::vector<ShownMessage> m_messages;
    std::unique_ptr<wxModalDialogHook> m_messageHook;
    int m_shot = 0;
};

// A flow of a table of flows: a name (a test name's characters) and what the user does, step by step;
// and what lies on disk before the program starts (files in the user's folders), when anything.
struct ProgramFlow {
    const char* name;
    std::function<void(ProgramTest&)> run;
    std::function<void(ProgramTest&)> before = {};
};

// A flow's name where a test's parameter is printed.
inline void PrintTo(const ProgramFlow& flow, std::ostream* out) {
    *out << flow.name;
}

// A table of flows as one parameterized test each, the program started afresh for each:
//     class MyFlows : public ProgramFlowTest {};
//     const ProgramFlow kMyFlows[] = {{"Name", [](ProgramTest& t) { t.Step(...); }}};
//     QUARNEL_PROGRAM_FLOWS(MyFlows, kMyFlows);
class ProgramFlowTest : public ProgramTest, public ::testing::WithParamInterface<ProgramFlow> {
public:
    void RunFlow();
};

#define QUARNEL_PROGRAM_FLOWS(Suite, table)                                                                          \
    TEST_P(Suite, TheScreenShowsTheModelAfterEveryStep) { RunFlow(); }                                              \
    INSTANTIATE_TEST_SUITE_P(Flows, Suite, ::testing::ValuesIn(table),                                                \
                             [](const ::testing::TestParamInfo<ProgramFlow>& info) { return std::string(info.param.name); })
