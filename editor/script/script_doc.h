#pragma once

#include "editor/script/script_windows.h"

#include <wx/docview.h>

#include <string>

class CASView;

// The document of an ActionScript file (".as") or a new script. It keeps the file's encoding: a file that
// began with the UTF-8 byte-order mark is saved with it again, a file in the legacy code page in that code
// page, any other file and a new script as UTF-8 without the mark (script_file.h). Its text lives in its
// view's control; a document without a view holds it itself.
class CScriptDoc : public wxDocument, public IScriptLineTarget {
public:
    // 1 when the opened file began with the mark; set only by opening such a file.
    unsigned char m_bUtf8 = 0;
    // The legacy code page the opened file is in; empty for UTF-8.
    std::string m_codePage;

    bool OnNewDocument() override;
    // Shows the line in the frame of the first view (the main window activated too); nothing without a
    // view.
    void GoToLine(int line, int column) override;

    std::string GetText() const;
    void SetText(const std::string& text);
    CASView* GetScriptView() const;

protected:
    // A file that cannot be read or written is reported; a failed save leaves the file as it was.
    bool DoOpenDocument(const wxString& file) override;
    bool DoSaveDocument(const wxString& file) override;

private:
    std::string m_text; // while there is no view

    wxDECLARE_DYNAMIC_CLASS(CScriptDoc);
};

// The document template of script files (the script document, view and frame).
wxDocTemplate* CreateScriptDocTemplate(wxDocManager& manager);
