#pragma once

// Window tests (CTest label gui): each test program runs its own X server (Xvfb on a display it picks
// itself, with its own access cookie) and wx on it, with no window manager. A test drives real windows with
// wxUIActionSimulator, lets the event loop run between steps, checks the model the windows changed and
// saves screenshots under <build>/test-output/<suite>/<test>/.
//
// In the test program:
//     QUARNEL_GUI_TEST_APP(wxApp);   // or the program's own application class
// and in a test:
//     guitest::Click(button);
//     EXPECT_TRUE(guitest::WaitFor([&] { return done; }));
//     guitest::SaveScreenshot(dialog, "after-ok");

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

class wxDialog;
class wxTopLevelWindow;
class wxWindow;

namespace guitest {

// A private X server for the life of the object; DISPLAY and XAUTHORITY name it meanwhile.
class XvfbServer {
public:
    explicit XvfbServer(int width = 1280, int height = 1024);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    const std::string& Display() const { return m_display; } // ":N"

private:
    pid_t m_pid = -1;
    std::string m_display;
    std::filesystem::path m_folder; // the cookie file
};

// The test program's environment: the X server, then wx with the application the factory makes (started,
// not initialised: the test calls what it needs of it). Install it with QUARNEL_GUI_TEST_APP.
class GuiEnvironment : public ::testing::Environment {
public:
    explicit GuiEnvironment(std::function<wxApp*()> makeApp) : m_makeApp(std::move(makeApp)) {}
    void SetUp() override;
    void TearDown() override;

private:
    std::function<wxApp*()> m_makeApp;
    std::unique_ptr<XvfbServer> m_server;
    bool m_started = false;
};

#define QUARNEL_GUI_TEST_APP(AppClass)                                                                                 \
    static ::testing::Environment* const quarnel_gui_environment =                                                     \
        ::testing::AddGlobalTestEnvironment(new ::guitest::GuiEnvironment([] { return new AppClass; }))

// Runs the event loop for at least that long (pending events at least once).
void Yield(int milliseconds = 0);
// Runs the event loop until the condition holds; false when it still does not after the timeout. What the
// X server, the web view or another process does can take long on a loaded machine, and a wait that is met
// returns at once, so the default is generous.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 20000);

// The user's input, with the loop running between steps: the pointer to the middle of the window (or a
// screen point) and a click (left unless another button is given); a key with modifiers (wxMOD_*) to the window that
// has the focus; text.
void Click(wxWindow* window);
void ClickAt(const wxPoint& screenPoint, int button = wxMOUSE_BTN_LEFT);
void PressKey(int keyCode, int modifiers = 0);
void TypeText(const std::string& text);
// Gives the window the focus and waits until the desktop has handed it over (the focus is in the window),
// so that keys pressed next reach it; false when it did not come.
bool FocusOn(wxWindow* window);

// Runs the dialog modally while the script acts as the user inside its loop, once the dialog is on the
// screen; returns the dialog's result. A dialog the script leaves open is ended (wxID_ABORT) 20 seconds
// after the script, with a test failure.
int RunModal(wxDialog& dialog, const std::function<void()>& script);

// <build>/test-output/<suite>/<test>, made on first use.
std::filesystem::path OutputFolder();
// The window as it is on the screen, after its pending paints; saved as <name>.png in the output folder.
wxImage GrabWindow(wxWindow* window);
// A rectangle of the screen (screen coordinates) as it is now.
wxImage GrabScreen(const wxRect& rect);
std::filesystem::path SaveScreenshot(wxWindow* window, const std::string& name);

// What the X server knows of a top-level window, for what no window manager shows here: the names of
// its _NET_WM_STATE atoms (a maximise request), and whether a is stacked above b.
std::vector<std::string> NetWmState(wxTopLevelWindow* window);
bool IsStackedAbove(wxTopLevelWindow* a, wxTopLevelWindow* b);

} // namespace guitest
