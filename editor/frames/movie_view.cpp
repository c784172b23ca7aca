// CUntitledView: the movie document's view.
#include "editor/frames/movie_view.h"

#include "editor/document/document_strings.h"
#include "editor/frames/movie_document.h"
#include "editor/frames/movie_frame.h"
#include "editor/shell/main_frame.h"

wxIMPLEMENT_DYNAMIC_CLASS(CUntitledView, wxView);

// Succeeds without a main frame too, so that a document can be opened with no window.
bool CUntitledView::OnCreate(wxDocument* doc, long) {
    if (CMainFrame* parent = CMainFrame::Get()) {
        auto* frame = new CUntitledFrame(doc, this, parent);
        frame->Show();
    }
    return true;
}

bool CUntitledView::OnClose(bool deleteWindow) {
    // The base class asks the document whether it may close; a refusal leaves the frame standing.
    if (!wxView::OnClose(deleteWindow))
        return false;
    Activate(false);
    if (deleteWindow && GetFrame()) {
        GetFrame()->Destroy();
        // Destroy may delete the frame later, so the view drops its pointer at once.
        SetFrame(nullptr);
    }
    return true;
}

namespace {

wxString Text(std::string_view text) {
    return wxString::FromUTF8(text.data(), text.size());
}

} // namespace

wxDocTemplate* CreateMovieDocTemplate(wxDocManager& manager) {
    // Drops the leading dot: ".qnp" becomes "qnp", and the pattern below "*.qnp".
    const wxString extension = Text(DocumentStrings::kFilterExtension).Mid(1);
    return new wxDocTemplate(&manager, Text(DocumentStrings::kFilterName), "*." + extension, wxEmptyString, extension,
                             Text(DocumentStrings::kFileTypeId), Text(DocumentStrings::kFileTypeName),
                             wxCLASSINFO(CUntitledDoc), wxCLASSINFO(CUntitledView));
}
