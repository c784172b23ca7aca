#pragma once

#include "editor/library/player_view.h"

#include <wx/frame.h>

#include <filesystem>

// The web engine keeps the handler of the players' address scheme with the first player view of the process,
// and takes no other one later: that view stays for the whole test program, so that the windows of the tests
// (and the tests after them) may make and destroy theirs.
inline void KeepTheFirstPlayerView() {
    static CMoviePlayerView* first = [] {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "first player", wxPoint(0, 0), wxSize(40, 40));
        return new CMoviePlayerView(frame, wxRect(0, 0, 40, 40), wxID_ANY,
                                    FolderPlayerFiles(std::filesystem::path(QUARNEL_PROGRAM_DIR) / "Ruffle"));
    }();
    (void)first;
}
