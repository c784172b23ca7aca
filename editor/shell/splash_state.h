#pragma once

#include <optional>
#include <string>

// What the splash window shows and how its bar advances on its own, without the window: the position and
// status text start-up reports, the automatic advance of one step a second, and where the bar goes.
class CSplashState {
public:
    struct Rect {
        int x, y, width, height;
        bool operator==(const Rect&) const = default;
    };
    // The bar under the picture: 4 pixels from the left, right and bottom edges, 16 high.
    static Rect BarRect(int clientWidth, int clientHeight);
    // The window's top-left corner: the picture centred in the area (the monitor, or the work area).
    static void CentreIn(const Rect& area, int width, int height, int& x, int& y);

    explicit CSplashState(bool showProgressBar = true) : m_showProgressBar(showProgressBar) {}

    // A stage: stops the automatic advance, moves the bar (making it first when the bar is on) and takes
    // the text when one is given. True when the text changed, so that the window repaints.
    bool SetProgress(int position, const std::optional<std::string>& text);
    // From low to high in that many steps, one a tick: the bar goes to low now.
    void StartAutoProgress(int low, int high, int steps);
    // One tick of the advance timer: the bar steps once; false when the timer stops (the steps are done).
    bool Tick();

    bool IsAdvancing() const { return m_stepsLeft > 0; }
    bool HasBar() const { return m_barMade; }
    int Position() const { return m_position; }
    const std::string& Text() const { return m_text; }

private:
    bool m_showProgressBar;
    bool m_barMade = false;
    int m_position = 0;
    int m_step = 0;
    int m_stepsLeft = 0;
    std::string m_text;
};
