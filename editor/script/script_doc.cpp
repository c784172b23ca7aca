/*
 * Loads and saves a script document for the wxWidgets document classes, with the text held in one
 * of two places: the view's edit control once there is one, else m_text. GetText and SetText hide
 * that choice, so loading and saving work with or without a view. The encoding found on loading
 * stays in m_bUtf8 and m_codePage, which saving hands to EncodeScriptFile.
 */
#include "editor/script/script_doc.h"

#include "editor/document/document_strings.h"
#include "editor/script/as_view.h"
#include "editor/script/script_file.h"
#include "editor/shell/main_frame.h"
#include "platform/file_io.h"
#include "platform/message_sink.h"
#include "swf/swf_strings.h"

#include <wx/aui/tabmdi.h>

wxIMPLEMENT_DYNAMIC_CLASS(CScriptDoc, wxDocument);

namespace {

std::filesystem::path ToPath(const wxString& file) {
    return std::filesystem::path(std::string(file.fn_str()));
}

void ShowError(std::string_view report, const std::exception& error) {
    quarnel::ShowMessage(DocumentStrings::WithReason(report, error.what()), quarnel::MessageKind::Error);
}

} // namespace

bool CScriptDoc::OnNewDocument() {
    return wxDocument::OnNewDocument();
}

CASView* CScriptDoc::GetScriptView() const {
    return dynamic_cast<CASView*>(GetFirstView());
}

std::string CScriptDoc::GetText() const {
    // A view whose control is not there yet counts as no view.
    if (CASView* view = GetScriptView(); view && view->GetEditCtrl())
        return view->GetText();
    return m_text;
}

void CScriptDoc::SetText(const std::string& text) {
    if (CASView* view = GetScriptView(); view && view->GetEditCtrl()) {
        view->SetFileText(text);
        // Drops text kept from before the control existed, so that no stale second copy remains.
        m_text.clear();
        return;
    }
    m_text = text;
}

void CScriptDoc::GoToLine(int line, int column) {
    wxView* view = GetFirstView();
    if (!view)
        return;
    if (auto* frame = dynamic_cast<wxAuiMDIChildFrame*>(view->GetFrame())) {
        frame->Activate();
        // A message of the compiler information panel may be followed while another window is in front.
        if (wxWindow* main = frame->GetMDIParentFrame())
            main->Raise();
    }
    if (auto* script = dynamic_cast<CASView*>(view))
        script->GoToLine(line, column);
}

bool CScriptDoc::DoOpenDocument(const wxString& file) {
    ScriptFileText decoded;
    try {
        // Reading and decoding finish before any member changes, so a failure here leaves the
        // document's text and encoding as they were.
        decoded = DecodeScriptFile(quarnel::ReadWholeFile(ToPath(file)), LegacyCodePage());
    } catch (const std::exception& error) {
        ShowError(DocumentStrings::kFailedToOpen, error);
        return false;
    }
    if (decoded.utf8)
        m_bUtf8 = 1;
    m_codePage = decoded.codePage;
    SetText(decoded.text);
    return true;
}

bool CScriptDoc::DoSaveDocument(const wxString& file) {
    try {
        quarnel::WriteFileAtomically(ToPath(file), EncodeScriptFile(GetText(), m_bUtf8 != 0, m_codePage));
    } catch (const std::exception& error) {
        ShowError(DocumentStrings::kFailedToSave, error);
        return false;
    }
    // Not reached after a failed write, so the view is not told that unsaved text was saved.
    if (CASView* view = GetScriptView(); view && view->GetEditCtrl())
        view->MarkSaved();
    return true;
}

// The wxDocTemplate constructor registers the template with the manager, which then owns and
// deletes it; the caller must not.
wxDocTemplate* CreateScriptDocTemplate(wxDocManager& manager) {
    return new wxDocTemplate(&manager, "Action Script (.as)", "*.as", wxEmptyString, "as", "Script Document", "Script ",
                             wxCLASSINFO(CScriptDoc), wxCLASSINFO(CASView));
}
