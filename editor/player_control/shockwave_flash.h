#pragma once

#include <wx/gdicmn.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class wxWindow;

// The movie player's view as the previews use it: a child window that plays a SWF file. The program installs
// the factory of its player view (player_view.h) at start-up; without one CShockwaveflash::Create reports
// failure.
class IMoviePlayerView {
public:
    // A movie's FSCommand (command, argument), and a line the movie traced.
    using FSCommandHandler = std::function<void(const std::string& command, const std::string& argument)>;
    using TraceHandler = std::function<void(const std::string& line)>;

    virtual ~IMoviePlayerView() = default;
    virtual wxWindow* GetWindow() = 0;
    // Loads and plays the file; a path that names no file leaves the view empty.
    virtual void LoadMovie(const std::string& path) = 0;
    virtual void StopMovie() = 0;
    // Plays the loaded movie again after a stop.
    virtual void PlayMovie() {}
    // 0 shows all of the stage in the window, 3 shows it at its own size.
    virtual void SetScaleMode(int) {}
    // The player's context menu on or off.
    virtual void SetMenu(bool) {}
    // The colour shown behind the movie (0xRRGGBB), in place of the movie's own.
    virtual void SetBackgroundColour(uint32_t /*rgb*/) {}
    virtual void SetFSCommandHandler(FSCommandHandler) {}
    virtual void SetTraceHandler(TraceHandler) {}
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
    void SetScaleMode(int mode);
    void SetMenu(bool on);
    // The colour behind the movie as 0xRRGGBB.
    void SetBackgroundColor(uint32_t rgb);
    void SetFSCommandHandler(IMoviePlayerView::FSCommandHandler handler);
    void SetTraceHandler(IMoviePlayerView::TraceHandler handler);
    IMoviePlayerView* GetView() const { return m_view.get(); }
    // The player view goes now, before the window it sits in.
    void DestroyView() { m_view.reset(); }
    wxWindow* GetWindow() const { return m_view ? m_view->GetWindow() : nullptr; }

private:
    std::unique_ptr<IMoviePlayerView> m_view;
};
