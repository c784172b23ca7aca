#pragma once

#include "editor/shell/class_path_list_model.h"

#include <wx/panel.h>

#include <string>
#include <vector>

class CBalloonTip;
class wxBitmapButton;
class wxButton;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

// The class-path list of the Options sheet: a title with a button bar (new, delete, move up, move down) over
// a list of folders, each edited in place with a browse button beside the text. A folder name that a path
// may not hold shows the balloon "Please select a folder." and editing starts again on the same item.
class CClassPathListBox : public wxPanel {
public:
    CClassPathListBox(wxWindow* parent, wxWindowID id, const wxString& title);

    void SetEntries(const std::vector<std::string>& entries);
    const std::vector<std::string>& GetEntries() const { return m_model.Entries(); }
    void SelectItem(int index);

    // In-place editing: of an existing item, of a new one at the end; ending it as Enter does.
    void BeginEditing(int index);
    void BeginNewItem();
    void EndEditing();

    wxListCtrl* GetList() const { return m_list; }
    wxTextCtrl* GetEditor() const { return m_editing ? m_editText : nullptr; } // null while nothing is edited
    wxButton* GetBrowseButton() const { return m_editing ? m_browse : nullptr; }
    wxBitmapButton* GetNewButton() const { return m_newButton; }
    wxBitmapButton* GetDeleteButton() const { return m_deleteButton; }
    // The balloon, while it shows.
    CBalloonTip* GetShownBalloon() const;

private:
    void Refill();
    void OpenEditor(int index);
    void CloseEditor();
    // The end of an in-place edit with the editor's text.
    void OnEndLabelEdit(const std::string& text);
    void OnEditorKey(wxKeyEvent& event);
    void OnEditorFocusLost(wxFocusEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnActivated(wxListEvent& event);
    void OnSelected(wxListEvent& event);

    CClassPathListModel m_model;
    wxListCtrl* m_list = nullptr;
    wxBitmapButton* m_newButton = nullptr;
    wxBitmapButton* m_deleteButton = nullptr;
    wxBitmapButton* m_upButton = nullptr;
    wxBitmapButton* m_downButton = nullptr;
    wxPanel* m_editPanel = nullptr;
    wxTextCtrl* m_editText = nullptr;
    wxButton* m_browse = nullptr;
    bool m_editing = false;
    std::string m_textBefore; // the item's text when editing began: what Esc gives back
    bool m_browsing = false;
    CBalloonTip* m_balloon = nullptr;
};
