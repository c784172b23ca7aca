#pragma once

#include "editor/shell/splash_state.h"

#include <wx/image.h>

#include <functional>
#include <memory>
#include <string>

class wxWindow;
class CSplashWnd;

// The borderless window that shows the splash picture and one line of status text while the editor
// starts. It lives on the main thread (GTK allows no other): each stage repaints it at once and lets
// the window's own events run, so the picture stays drawn while start-up is busy. A progress bar under the
// picture can be switched on; the editor leaves it off, so only the texts are seen.
class CSplashScreen {
public:
    // A stage as the window applied it; tests watch start-up through it.
    struct Stage {
        int position;
        std::string text;
        bool mainThread;
    };
    using StageObserver = std::function<void(CSplashScreen&, const Stage&)>;
    // Called after every stage the window shows (empty: nobody watches).
    static void SetStageObserver(StageObserver observer);

    CSplashScreen();
    ~CSplashScreen(); // Stop
    CSplashScreen(const CSplashScreen&) = delete;
    CSplashScreen& operator=(const CSplashScreen&) = delete;

    // Clears every field: no image, the bar on, the text at (0, 0).
    void Init(wxWindow* parent);
    // Keeps its own copy of the first image given.
    void SetImage(const wxImage& image);
    void SetProgressBarVisible(bool visible) { m_showProgressBar = visible; }
    void SetTextOrigin(int x, int y);

    // Shows the window, centred on the monitor under the mouse, without activating it. A second Start
    // changes nothing; without an image no window is made and the stages that follow are not shown.
    void Start();
    // Shows the position and the text of that string id (at most 255 characters); false when no window
    // shows it. Stops the automatic advance.
    bool SetProgress(int position, int stringId);
    // Advances from low to high in that many steps, one a second, while the event loop runs.
    bool PostAutoProgress(int low, int high, int steps);
    // Closes the window.
    void Stop();

    wxWindow* GetWindow() const;
    const CSplashState* GetState() const;

private:
    friend class CSplashWnd;
    void Report(const CSplashState& state);

    wxWindow* m_parent = nullptr;
    wxImage m_image;
    bool m_showProgressBar = true;
    int m_textX = 0;
    int m_textY = 0;
    CSplashWnd* m_window = nullptr;
};
