#pragma once

#include "editor/script/script_windows.h"

#include <wx/docview.h>

#include <optional>
#include <string>
#include <vector>

class CASEdit;
class CScriptDoc;
class wxMenu;
class wxStyledTextEvent;
class wxUpdateUIEvent;

// The view of an ActionScript file: an ActionScript editing control (CASEdit) in the script frame, with
// the script commands (case, folding, comments, syntax check, Auto Format, hidden characters, line
// numbers, help), menu 271 as its context menu, and the document's modified flag following the control.
class CASView : public wxView, public IScriptLineTarget {
public:
    // The script commands' ids.
    static const int kGoTo, kSelectAll, kSelectAllKey, kUpperCase, kLowerCase, kCollapseAll, kExpandAll, kBlockComment,
        kLineComment, kRemoveComment, kHelp, kHiddenCharacters, kLineNumbers, kAutoFormat, kCheckSyntax;

    CASView() = default;

    bool OnCreate(wxDocument* doc, long flags) override;
    bool OnClose(bool deleteWindow) override;
    void OnDraw(wxDC*) override {}

    // Made by the frame as its client: the control, set up for the view.
    CASEdit* CreateEditCtrl(wxWindow* parent);
    CASEdit* GetEditCtrl() const { return m_edit; }
    CScriptDoc* GetScriptDoc() const;

    // The member list opens on "." when on; it closes on the digits and punctuation either way.
    void EnableAutoListMembers(bool on);
    // The whole text, byte for byte.
    std::string GetText() const;
    // The whole text from a file: no undo step, the control unmodified.
    void SetFileText(const std::string& text);
    // After a save: the control's text counts as unmodified.
    void MarkSaved();
    void GoToLine(int line, int column) override;

    // The outside compiler's check: true when it gave no message (also for an empty text). Its messages go
    // to the compiler information panel, which keeps the check's unit.
    bool CheckSyntax(const std::string& text);
    bool OnCheckSyntax();
    void AutoCompleteWord();
    void ApplyBlockComment();
    void ApplyLineComment();
    // True when it removed a marker.
    bool RemoveComment();
    void CollapseAll();
    void ExpandAll();
    bool OnAutoFormat();
    bool FormatText(const std::string& text);
    // Inserts a snippet at the caret (replacing the selection) and marks the document modified.
    void InsertSnippet(const std::string& text);

    // The command table: runs the command (false for an id it does not own), its enabling and checking.
    bool RunCommand(int id);
    bool IsCommandEnabled(int id) const;
    std::optional<bool> IsCommandChecked(int id) const;
    // Menu 271 with each item enabled and checked as it stands now.
    wxMenu* CreateContextMenu() const;

    // What the undo and redo lists show: one plain caption per step, counted from the control's changes.
    const std::vector<std::string>& GetUndoTexts() const { return m_undoTexts; }
    const std::vector<std::string>& GetRedoTexts() const { return m_redoTexts; }
    // Undoes (or redoes) that many steps, as many as there are.
    void UndoSteps(int count);
    void RedoSteps(int count);

private:
    void SetModified(bool modified);
    void OnModified(wxStyledTextEvent& event);
    void OnMarginClick(wxStyledTextEvent& event);
    void OnSavePoint(wxStyledTextEvent& event);
    std::optional<bool> RunCheck(const std::string& text);
    // The compiler takes the text (its messages go nowhere).
    bool CompilesQuietly(const std::string& text) const;
    bool ReplaceText(const std::string& formatted);

    CASEdit* m_edit = nullptr;
    std::vector<std::string> m_undoTexts; // nearest step first
    std::vector<std::string> m_redoTexts;
    bool m_loading = false;

    wxDECLARE_DYNAMIC_CLASS(CASView);
};
