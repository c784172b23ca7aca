/*
 * Gives a document's tab frame file dropping: the drop event becomes a list of UTF-8 paths, which
 * the application object opens one by one.
 */
#include "editor/shell/child_frame.h"

#include "editor/shell/app.h"

CChildFrame::CChildFrame(wxDocument* doc, wxView* view, wxAuiMDIParentFrame* parent, const wxString& title)
    : wxDocChildFrameAny(doc, view, parent, wxID_ANY, title) {
    DragAcceptFiles(true);
    Bind(wxEVT_DROP_FILES, &CChildFrame::OnDropFiles, this);
}

void CChildFrame::OpenDroppedFiles(const std::vector<std::string>& files) {
    // Null when the running application object is not a CApp, and the files are then ignored.
    auto* app = dynamic_cast<CApp*>(wxTheApp);
    if (!app)
        return;
    for (const std::string& file : files)
        app->OpenDocumentFile(file);
}

void CChildFrame::OnDropFiles(wxDropFilesEvent& event) {
    OpenDroppedFiles(DroppedFileNames(event));
}

std::vector<std::string> DroppedFileNames(const wxDropFilesEvent& event) {
    std::vector<std::string> files;
    // The array belongs to the event, so the names are copied out.
    const wxString* names = event.GetFiles();
    for (int i = 0; i < event.GetNumberOfFiles(); ++i)
        files.push_back(names[i].utf8_string());
    return files;
}
