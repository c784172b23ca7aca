#pragma once

#include "editor/playback/fscommand.h"
#include "editor/player_control/shockwave_flash.h"

#include <wx/dialog.h>
#include <wx/timer.h>

#include <string>

// The preview window of Test Movie: a modeless window "Preview" whose client area is the stage, with the
// player filling it. The movie's FSCommands act on it (trace to the output panel, full screen, scaling,
// the player's menu); every key goes to the movie, except Esc in full screen, which leaves it. Closing it
// deletes the movie's file. One at a time: ShowPreview replaces the window, StopPreview closes it.
class CPreviewDlg : public wxDialog, public IPreviewCommandTarget {
public:
    static constexpr int kPlayerId = 1266;

    // Client area of the stage's size, centred on the parent.
    CPreviewDlg(wxWindow* parent, const wxSize& stage);
    ~CPreviewDlg() override;

    // Loads the movie and shows the window; false when there is no player.
    bool Open(const std::string& path);
    // Stops the player and empties it ("not preview", a name of no file).
    void StopPlayer();
    // The close box: the window closes and the movie's file is deleted.
    void CloseAndDelete();

    const std::string& GetMoviePath() const { return m_moviePath; }
    bool IsFullScreenNow() const { return m_fullScreen; }
    CShockwaveflash& GetPlayer() { return m_player; }

    // The FSCommands' effects.
    void ShowOutput(const std::string& text) override;
    void SetFullScreen(bool on) override;
    void SetScaleMode(int mode) override { m_player.SetScaleMode(mode); }
    void SetMenu(bool on) override { m_player.SetMenu(on); }

private:
    void OnSize(wxSizeEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnRestoreTick();

    bool m_fullScreen = false;
    std::string m_moviePath;
    wxRect m_savedRect;
    wxSize m_screenSize;
    // After leaving full screen: ticks left in which a late full-screen size is undone, undoings left, and
    // whether the last tick asked for the nudged size.
    wxTimer m_restoreTimer;
    int m_restoreTicks = 0;
    int m_restoreTries = 0;
    bool m_nudged = false;
    CShockwaveflash m_player;
};

// The process's one preview window.
CPreviewDlg* GetPreviewWindow();
// Stops the previous preview and shows a new one with the movie, owned by the active document frame (the
// main frame when none is active).
CPreviewDlg* ShowPreview(const std::string& path);
// Stops the playing movie and closes the window (its file stays).
void StopPreview();
// At the program's end.
void DestroyPreviewWindow();
