#pragma once

#include <wx/aui/aui.h>
#include <wx/docview.h>

#include <string>
#include <vector>

// The common base of the document frames inside the main frame (the movie document frame and the script
// frame): a document child frame shown as one of the main frame's document tabs, which opens the files
// dropped on it through the application's routing.
class CChildFrame : public wxDocChildFrameAny<wxAuiMDIChildFrame, wxAuiMDIParentFrame> {
public:
    CChildFrame(wxDocument* doc, wxView* view, wxAuiMDIParentFrame* parent, const wxString& title);

    // Opens each file in order, each on its own (a refused one shows its message; the others still open).
    static void OpenDroppedFiles(const std::vector<std::string>& files);

private:
    void OnDropFiles(wxDropFilesEvent& event);
};

// The names a drop carries, in drop order.
std::vector<std::string> DroppedFileNames(const wxDropFilesEvent& event);
