#pragma once

#include "editor/panels/controls/event_list_box.h"
#include "editor/panels/controls/resize_pane.h"
#include "editor/script/windows/as_edit.h"
#include "editor/script/event_scripts.h"
#include "editor/script/script_windows.h"
#include "editor/shell/panel_seams.h"

#include <wx/dialog.h>
#include <wx/imaglist.h>

#include <memory>
#include <optional>
#include <string>

class CActionMenu;
class CMovieModel;
class InfsMgr;
class wxBitmapButton;
class wxButton;
class wxComboBox;
class wxMenu;

// The Actions panel (dialog 187): the button-event handlers of the object selected on the stage, one event
// at a time in a script editor, with the Action Wizard's snippets, the member list and a syntax check whose
// messages go to the output panel. Every change of the shown code is written into the object's script at
// once; the document is marked modified then, and one undo step is recorded when the editing run ends
// (another object or event is shown, or the editor loses the focus) with the script changed.
class CActionPanel : public CResizePane,
                     public IActionLineTarget,
                     public IASEditParent,
                     public IEventScriptsSource,
                     public IActionPanel {
public:
    // Control ids.
    static constexpr int kActionWizardButton = 1152;
    static constexpr int kAutoCompleteButton = 1153;
    static constexpr int kCheckSyntaxButton = 1156;
    static constexpr int kClearAllButton = 2153;
    static constexpr int kEventList = 2041;
    static constexpr int kEditor = 104;
    // The Action Wizard's commands (menu 457).
    static const int kStopCommand, kGoToSceneCommand, kOpenUrlCommand;
    // The undo step an editing run records.
    static constexpr int kEditActionsStep = 255;

    explicit CActionPanel(wxWindow* parent);
    ~CActionPanel() override;

    // Reloads the handlers of the selection's object (the action context changed).
    void LoadSelectionScript();
    void ParseEventScripts(const std::string& script);
    void ShowEventScript(const std::string& code);
    void StoreEventScripts() override;
    // Checks the shown handler as the object's script; true when nothing was found to report (also when
    // nothing could be checked), nothing when the check could not be made (a message said why).
    std::optional<bool> CheckEventScript(const std::string& text);
    void ShowErrorsInOutput(const InfsMgr& messages);
    // Inserts the snippet of an Action Wizard command at the caret (asking for the scene or the address).
    void RunSnippetCommand(int id);
    // The Action Wizard's menu with its commands enabled while an event row is selected.
    std::unique_ptr<wxMenu> CreateActionWizardMenu() const;
    void OnCheckSyntax();
    void OnClearAll();

    void GoToActionLine(int line, int column) override;
    void GoToLine(int line, int column);
    std::map<std::string, std::string> GetEventScripts() const override { return m_table; }
    void EnableAutoListMembers(int enable) override;
    void ShowLineNumbers(int show) override;

    CASEdit* GetEditor() const { return m_edit; }
    CEventListBox* GetEventList() const { return m_list; }
    // The key of the selected row, empty when none is selected.
    std::string SelectedKey() const;
    const KeptScriptText& GetKeptText() const { return m_kept; }

private:
    void InitEventList();
    void LoadButtonIcons();
    void SelectRow(int row);
    void EndEditRun();
    void OnEventSelected(wxCommandEvent& event);
    void OnActionWizard(wxCommandEvent& event);
    void OnContextChanged(wxCommandEvent& event);

    EventTable m_table = MakeEventTable();
    KeptScriptText m_kept;
    wxImageList m_eventIcons{16, 16, false};
    wxImageList m_buttonIcons{20, 19, true};
    CActionMenu* m_actionMenu = nullptr;
    CEventListBox* m_list = nullptr;
    CASEdit* m_edit = nullptr;
    wxBitmapButton* m_wizard = nullptr;
    wxBitmapButton* m_autoComplete = nullptr;
    wxBitmapButton* m_check = nullptr;
    wxButton* m_clearAll = nullptr;

    // The editing run: the edited movie (only compared, never followed) and its script at the start and
    // as last written.
    bool m_runActive = false;
    const CMovieModel* m_runMovie = nullptr;
    std::string m_runStart;
    std::string m_runLast;
};

// "Go to scene": one of the current movie's scene names.
class CGotoSceneDlg : public wxDialog {
public:
    explicit CGotoSceneDlg(wxWindow* parent);
    std::string GetSceneName() const;
    wxComboBox* GetSceneList() const { return m_scenes; }

private:
    wxComboBox* m_scenes = nullptr;
    std::string m_scene;
};

