#pragma once

#include <wx/gdicmn.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class wxWindow;

// The movie player's view as the previews use it: a child window that plays a SWF file. The player view
// (a web view with the web player) comes with the Test Movie work; until then no factory is installed and
// CShockwaveflash::Create reports failure.
class IMoviePlayerView {
public:
    virtual ~IMoviePlayerView() = default;
    virtual wxWindow* GetWindow() = 0;
    virtual void LoadMovie(const std::string& path) = 0;
    virtual void StopMovie() = 0;
    // Plays the loaded movie again after a stop, and the colour shown behind the movie (0xRRGGBB); a view
    // that has neither leaves them.
    virtual void PlayMovie() {}
    virtual void SetBackgroundColour(uint32_t /*rgb*/) {}
};

using MoviePlayerFactory =
    std::function<std::unique_ptr<IMoviePlayerView>(wxWindow* parent, const wxRect& rect, int controlId)>;
// Installs the factory of player views (empty: none); returns the previous one.
MoviePlayerFactory SetMoviePlayerFactory(MoviePlayerFactory factory);

// The previews' player control: made as a child window, told which movie to show, and stopped.
class CShockwaveflash {
public:
    // The class name is not used; nonzero when the player view was made.
    int Create(const std::string& className, const std::string& windowName, long style, const wxRect& rect,
               wxWindow* parent, int controlId);
    // The player loads and shows the movie of that file.
    void SetMovie(const std::string& path);
    void Play();
    void Stop();
    // The colour behind the movie as 0xRRGGBB.
    void SetBackgroundColor(uint32_t rgb);
    wxWindow* GetWindow() const { return m_view ? m_view->GetWindow() : nullptr; }

private:
    std::unique_ptr<IMoviePlayerView> m_view;
};
