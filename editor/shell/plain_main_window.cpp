/*
 * Makes an empty top-level frame, which the caller still has to show.
 */
#include "editor/shell/plain_main_window.h"

#include <wx/frame.h>

wxFrame* CreatePlainMainWindow() {
    return new wxFrame(nullptr, wxID_ANY, "Quarnel", wxDefaultPosition, wxSize(1024, 768));
}
