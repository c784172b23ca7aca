#pragma once

#include "editor/player_control/shockwave_flash.h"

#include <wx/panel.h>

#include <cstdint>
#include <string>

// The window through which the wizards preview movies: it hosts the player view (CShockwaveflash) over the
// whole of itself. Without a player view it stays an empty window, and a path that names no movie leaves
// the view empty: nothing is reported back.
class CFlashPlayer : public wxPanel {
public:
    CFlashPlayer() = default;
    // The window and its player view; false only when the window itself cannot be made.
    bool Create(wxWindow* parent, wxWindowID id, const wxRect& rect, const wxString& name = "CFlashPlayer");

    // The player's operations: the movie to show (a full path), play, stop, and the colour behind the
    // movie given as a Windows colour value (0x00BBGGRR).
    void SetMovie(const std::string& path);
    // The path last given.
    const std::string& GetMoviePath() const { return m_path; }
    void Play();
    void Stop();
    void SetBackgroundColor(uint32_t windowsColour);

    // Lays the window over a frame control: the frame's rectangle (in the parent's client coordinates)
    // shrunk by 2 pixels on every side.
    void PlaceInFrame(const wxRect& frame);

    bool HasPlayerView() const { return m_player.GetWindow() != nullptr; }

private:
    void OnSize(wxSizeEvent& event);

    CShockwaveflash m_player;
    std::string m_path;
};

// 0x00BBGGRR (red in the low byte) to 0xRRGGBB.
uint32_t PlayerColourFromWindows(uint32_t windowsColour);
// The rectangle shrunk by 2 on every side.
wxRect PreviewRectInFrame(const wxRect& frame);
