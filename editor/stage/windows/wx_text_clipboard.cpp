/*
 * Moves UTF-8 text to and from the system clipboard; PutText and GetText belong between a
 * successful Open and Close.
 */
#include "editor/stage/windows/wx_text_clipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

bool CWxTextClipboard::Open() {
    return wxTheClipboard->Open();
}

void CWxTextClipboard::Close() {
    if (wxTheClipboard->IsOpened())
        wxTheClipboard->Close();
}

bool CWxTextClipboard::PutText(const std::string& text) {
    wxTheClipboard->Clear();
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    return wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
}

std::optional<std::string> CWxTextClipboard::GetText() {
    if (!wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && !wxTheClipboard->IsSupported(wxDF_TEXT))
        return std::nullopt;
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data))
        return std::nullopt;
    return data.GetText().utf8_string();
}
