#pragma once

#include "editor/shell/main_frame_seam.h"

#include <wx/docview.h>

// The main window start-up shows until the editor's main frame with its panels replaces it: a document
// parent frame titled with the product name, which closes the documents when it closes. It has no panels,
// so no resource gallery.
class CPlainMainFrame : public wxDocParentFrame, public IMainFrame {
public:
    explicit CPlainMainFrame(wxDocManager& manager);

    wxFrame* GetFrame() override { return this; }
    bool HasResourceGallery() override { return false; }
    void LoadResources() override {}
};
