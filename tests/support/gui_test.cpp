/*
 * Runs a private Xvfb server with wx on it, and lets tests act as a user and look at the result.
 * GuiEnvironment starts the server first, because XvfbServer's constructor sets the environment
 * variables by which wx and the later Xlib calls find the display; teardown goes the other way.
 * The input helpers send simulated events and then run the event loop through Yield, on which
 * WaitFor, FocusOn and RunModal rest too. Screen grabs and window queries go past wx and ask the X
 * server over short-lived connections of their own.
 */
#include "tests/support/gui_test.h"

#include <wx/dialog.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace guitest {

namespace {

using Clock = std::chrono::steady_clock;

// High byte first, as the cookie file has its numbers on any machine: 18 becomes the bytes 00 12.
void PutU16(std::string& out, size_t v) {
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
}

// The length goes in 16 bits, so a string may have at most 65535 bytes; an empty one is just 00
// 00.
void PutCounted(std::string& out, const std::string& s) {
    PutU16(out, s.size());
    out += s;
}

// An access cookie for any display of this machine: family "wild", no address and no display number, so
// that it matches the display the server picks; the server loads every cookie of the file.
std::filesystem::path WriteCookieFile(const std::filesystem::path& folder) {
    std::random_device random;
    std::string cookie;
    for (int i = 0; i < 16; ++i)
        cookie += static_cast<char>(random() & 0xFF);
    // Field order is fixed: family, address, display number, protocol name, cookie. With the
    // 18-letter name and 16 cookie bytes the entry has 2 + 2 + 2 + 20 + 18 = 44 bytes.
    std::string entry;
    PutU16(entry, 0xFFFF);
    PutCounted(entry, "");
    PutCounted(entry, "");
    PutCounted(entry, "MIT-MAGIC-COOKIE-1");
    PutCounted(entry, cookie);
    const std::filesystem::path file = folder / "Xauthority";
    // The temporary stream closes at the end of this statement, so the entry is written out before
    // the server is started with the file.
    std::ofstream(file, std::ios::binary) << entry;
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    return file;
}

// A null name makes Xlib take DISPLAY, so an XvfbServer must be up. The caller closes the
// connection.
Display* OpenDisplay() {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        throw std::runtime_error("cannot open the test display");
    return display;
}

// The X window of a top-level wx window: GTK's functions are looked up in the process, as the test build
// has no GTK development files.
Window XWindowOf(wxTopLevelWindow* window) {
    using GetWindow = void* (*)(void*);
    using GetXid = unsigned long (*)(void*);
    // Static, so each name is looked up once per process.
    static auto getWindow = reinterpret_cast<GetWindow>(::dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static auto getXid = reinterpret_cast<GetXid>(::dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    if (!getWindow || !getXid || !window || !window->GetHandle())
        return 0;
    // A widget that is not realised yet has no GDK window; the result is then 0, which callers
    // take as no window.
    void* gdkWindow = getWindow(window->GetHandle());
    return gdkWindow ? getXid(gdkWindow) : 0;
}

} // namespace

XvfbServer::XvfbServer(int width, int height) {
    // mkdtemp replaces the XXXXXX in place, so the string holds the real folder name only after
    // the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "quarnel-xvfb-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make the X server's folder");
    m_folder = pattern;
    const std::filesystem::path cookies = WriteCookieFile(m_folder);

    int ready[2];
    if (::pipe(ready) != 0)
        throw std::runtime_error("pipe");
    ::fcntl(ready[0], F_SETFD, FD_CLOEXEC);
    // The write end keeps its number in the server, as it is not marked close-on-exec; that number
    // is what -displayfd is given.
    const std::string fd = std::to_string(ready[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string auth = cookies.string();
    std::vector<std::string> args = {"Xvfb",      "-displayfd", fd,      "-screen", "0",       screen,
                                     "-nolisten", "tcp",        "-auth", auth,      "-noreset"};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn is
    // done.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, (m_folder / "Xvfb.log").c_str(), O_WRONLY | O_CREAT, 0600);
    const int spawned = ::posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    if (spawned != 0) {
        ::close(ready[0]);
        throw std::runtime_error("cannot start Xvfb (Debian package xvfb)");
    }
    // The server writes its display number once it accepts connections; a busy machine starts it slowly.
    std::string number;
    // Reading stops at the newline, at end of file, or when 60 seconds pass without a byte. The
    // parent has closed its own write end, so a server that dies early gives end of file at once
    // instead of the full wait.
    pollfd pfd{ready[0], POLLIN, 0};
    char c;
    while (::poll(&pfd, 1, 60000) > 0 && ::read(ready[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(ready[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not start; see " + (m_folder / "Xvfb.log").string());
    m_display = ":" + number;
    ::setenv("DISPLAY", m_display.c_str(), 1);
    ::setenv("XAUTHORITY", auth.c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("GDK_BACKEND", "x11", 1);
    ::setenv("NO_AT_BRIDGE", "1", 1); // no accessibility bus to look for
}

XvfbServer::~XvfbServer() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        int status;
        // A signal can interrupt the wait; it is repeated so that the server is gone before its
        // folder is removed.
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_folder, ec);
}

void GuiEnvironment::SetUp() {
    m_server = std::make_unique<XvfbServer>();
    // Set before wxEntryStart, which then uses this application object instead of making one.
    wxApp::SetInstance(m_makeApp());
    // Static storage keeps the arguments valid for as long as wx runs.
    static int argc = 1;
    static char name[] = "gui-test";
    static char* argv[] = {name, nullptr};
    ASSERT_TRUE(wxEntryStart(argc, argv)) << "wx could not start on the test display";
    // A failed ASSERT returns from SetUp, so this stays false when wx did not start and TearDown
    // skips the wx cleanup.
    m_started = true;
    ASSERT_TRUE(wxTheApp->OnInitGui());
    wxInitAllImageHandlers();
    // A failed wx check would show a modal dialog that nobody answers here: it fails the test instead.
    wxSetAssertHandler(
        [](const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
            ADD_FAILURE_AT(file.utf8_string().c_str(), line) << "wx check failed in " << func.utf8_string() << ": "
                                                             << cond.utf8_string() << " " << msg.utf8_string();
        });
}

void GuiEnvironment::TearDown() {
    // wx must shut down while its display still exists; stopping the server first would break the
    // connection GTK is using.
    if (m_started) {
        wxTheApp->ProcessPendingEvents();
        wxEntryCleanup();
    }
    m_server.reset();
}

// The body runs before the time is checked, so Yield(0) still handles what is pending once.
void Yield(int milliseconds) {
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    do {
        // With true, a call made from inside another yield returns quietly instead of raising a wx
        // check.
        wxTheApp->Yield(true);
        if (Clock::now() < end)
            wxMilliSleep(5);
    } while (Clock::now() < end);
}

// The condition is tested before the clock, so one that already holds succeeds even with a timeout
// of 0, and it gets a last test after the final Yield.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (Clock::now() >= end)
            return false;
        Yield(10);
    }
    return true;
}

void ClickAt(const wxPoint& screenPoint, int button) {
    wxUIActionSimulator simulator;
    simulator.MouseMove(screenPoint);
    // The window under the pointer handles the motion before the button goes down.
    Yield(30);
    simulator.MouseClick(button);
    Yield(50);
}

void Click(wxWindow* window) {
    const wxRect rect = window->GetScreenRect();
    ClickAt(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
}

void PressKey(int keyCode, int modifiers) {
    wxUIActionSimulator simulator;
    simulator.Char(keyCode, modifiers);
    Yield(50);
}

void TypeText(const std::string& text) {
    wxUIActionSimulator simulator;
    simulator.Text(text.c_str());
    Yield(50);
}

bool FocusOn(wxWindow* window) {
    window->SetFocus();
    return WaitFor([window] {
        // Walks up from the focused window, so a composite control counts as focused when an inner
        // child has the focus.
        for (const wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
            if (w == window)
                return true;
        return false;
    });
}

int RunModal(wxDialog& dialog, const std::function<void()>& script) {
    // Queued before ShowModal blocks, so the lambda runs inside the modal loop. The script is
    // copied; the dialog is held by reference and outlives the call.
    dialog.CallAfter([&dialog, script] {
        WaitFor([&] { return dialog.IsShownOnScreen(); });
        Yield(100);
        script();
        // A script that closes the dialog itself skips the wait. Otherwise EndModal makes
        // ShowModal return, so the test program goes on after the failure.
        if (dialog.IsModal() && !WaitFor([&] { return !dialog.IsModal(); })) {
            ADD_FAILURE() << "the dialog was still open after the script";
            dialog.EndModal(wxID_ABORT);
        }
    });
    return dialog.ShowModal();
}

std::filesystem::path OutputFolder() {
    std::filesystem::path folder = std::filesystem::path(QUARNEL_BINARY_DIR) / "test-output";
    // Outside a running test there is no test info, and the base folder is used.
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        folder = folder / info->test_suite_name() / info->name();
    std::filesystem::create_directories(folder);
    return folder;
}

wxImage GrabWindow(wxWindow* window) {
    // Repaints first, then gives the X server time to show it, since the grab reads the screen and
    // not the window.
    window->Refresh();
    window->Update();
    Yield(100);
    return GrabScreen(window->GetScreenRect());
}

wxImage GrabScreen(const wxRect& rect) {
    // Read straight from the X server's screen: what is shown there, whoever drew it.
    wxImage image(rect.width, rect.height);
    Display* display = OpenDisplay();
    // The rectangle must lie wholly on the screen, or the X server refuses the request.
    XImage* pixels =
        XGetImage(display, DefaultRootWindow(display), rect.x, rect.y, rect.width, rect.height, AllPlanes, ZPixmap);
    if (pixels) {
        for (int y = 0; y < rect.height; ++y)
            for (int x = 0; x < rect.width; ++x) {
                // Eight bits a channel with red highest, matching the 24-bit screen: 0x336699
                // gives 0x33, 0x66, 0x99.
                const unsigned long p = XGetPixel(pixels, x, y);
                image.SetRGB(x, y, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            }
        XDestroyImage(pixels);
    }
    XCloseDisplay(display);
    return image;
}

std::filesystem::path SaveScreenshot(wxWindow* window, const std::string& name) {
    const std::filesystem::path file = OutputFolder() / (name + ".png");
    // A failed save marks the test as failed but does not stop it; the path is returned either
    // way.
    EXPECT_TRUE(GrabWindow(window).SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG)) << file;
    return file;
}

std::vector<std::string> NetWmState(wxTopLevelWindow* window) {
    std::vector<std::string> names;
    const Window xwindow = XWindowOf(window);
    if (!xwindow)
        return names;
    Display* display = OpenDisplay();
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, xwindow, XInternAtom(display, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
        // Xlib hands 32-bit property items over as longs, the size of Atom, so the cast fits. The
        // request covers at most 64 atoms.
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            char* name = XGetAtomName(display, atoms[i]);
            names.emplace_back(name);
            XFree(name);
        }
        XFree(data);
    }
    XCloseDisplay(display);
    return names;
}

bool IsStackedAbove(wxTopLevelWindow* a, wxTopLevelWindow* b) {
    const Window wa = XWindowOf(a), wb = XWindowOf(b);
    Display* display = OpenDisplay();
    Window root, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    // -1 means not found among the root's direct children, and then the answer is false. With a at
    // 5 and b at 2, a is above.
    int ia = -1, ib = -1;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) { // bottom to top
            if (children[i] == wa)
                ia = static_cast<int>(i);
            if (children[i] == wb)
                ib = static_cast<int>(i);
        }
        XFree(children);
    }
    XCloseDisplay(display);
    return ia >= 0 && ib >= 0 && ia > ib;
}

} // namespace guitest
