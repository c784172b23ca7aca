#pragma once

#include <wx/stc/stc.h>

#include <string>
#include <vector>

class wxMenu;

// The window an ActionScript editor hands its changes back to: after every change of the text (typing,
// cut, paste, delete, replace, undo, redo), but not after SetScriptText.
class IASEditParent {
public:
    virtual ~IASEditParent() = default;
    virtual void StoreEventScripts() = 0;
};

// The ActionScript editing control: a styled text control coloured and set up from the program folder's
// "EditConfig/SyntaxEdit.ini", with its own context menu, keys, member list, find and replace and help.
// Its parent, when it is an IASEditParent, is told of every change of the text.
class CASEdit : public wxStyledTextCtrl {
public:
    // The command ids of its menu and keys.
    static const int kCut, kCopy, kPaste, kDelete, kFind, kReplace, kUndo, kRedo, kLowerCase, kUpperCase, kGoTo,
        kSelectAll, kAutoComplete, kHelp;

    // Takes the options "Auto List Members" and "Show Line Number" as they are set now.
    explicit CASEdit(wxWindow* parent, wxWindowID id = 104);
    ~CASEdit() override;

    // The member list opens on "." when the flag is set; it closes on the digits and punctuation either
    // way. True: the member list is there.
    bool SetAutoCompleteTags(bool flag);
    bool IsAutoListMembers() const { return m_autoList; }
    // Opens the member list for the letters and digits before the caret.
    void ShowAutoCompleteList();
    using wxStyledTextCtrl::InsertText;
    // At the caret, replacing the selection.
    void InsertText(const std::string& text);
    // The shared find (or replace) dialog for this control, with the selection or the word at the caret.
    void ShowFindReplace(bool replace);
    void ShowHelp();
    void ShowLineNumbers(bool show);
    bool AreLineNumbersShown() const;

    // The whole text, without telling the parent; the undo history is emptied and the text unmodified.
    void SetScriptText(const std::string& text);
    std::string GetScriptText() const;
    // The caret on the line (1-based) and column (0-based).
    void GoToLine(int line, int column);

    // The command of a key with its modifiers (wxMOD_*), 0 when the key has none.
    static int AcceleratorCommand(int keyCode, int modifiers);
    // The context menu with each item enabled as it stands now.
    virtual wxMenu* CreateContextMenu();
    // Runs one of the command ids above; false for an id it does not know.
    virtual bool RunCommand(int id);
    // The words the member list offers, sorted.
    const std::vector<std::string>& GetMemberWords() const { return m_members; }

private:
    void ApplyConfiguration();
    void StoreInParent();
    void OnModified(wxStyledTextEvent& event);
    void OnCharAdded(wxStyledTextEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnMenu(wxCommandEvent& event);
    void GoToLineFromUser();

    bool m_autoList = true;
    bool m_quiet = false;
    int m_lineNumberWidth = 40;
    std::vector<std::string> m_members;
};
