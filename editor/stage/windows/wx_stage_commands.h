#pragma once

#include "editor/stage/operations/stage_commands.h"

#include <wx/filedlg.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CDrawView;
class wxKeyEvent;
class wxMenu;
class wxPoint;
class wxWindow;

// The "Export Component" save dialog: the chosen name takes the component extension once it closes, and
// when that file exists the user is asked whether to replace it; No shows the dialog again.
class CExportPromptDlg : public wxFileDialog {
public:
    CExportPromptDlg(wxWindow* parent, const std::string& defaultName);
    // True with the final path once a name was accepted; false when cancelled.
    bool RunModal();
    const std::string& GetFinalPath() const { return m_finalPath; }

private:
    std::string m_finalPath;
};

// Dialog 468, "Set Symbol Size", as its own code installs it; without one the command stays disabled.
using SymbolSizeDialogRunner = std::function<void(wxWindow* parent)>;
// Returns the previous one.
SymbolSizeDialogRunner SetSymbolSizeDialog(SymbolSizeDialogRunner runner);

// The stage's command handlers: its menu and key ids mapped to the stage commands, with the update
// handlers, the context menu (menu 309 and the Save As Resource submenu) and the keys of its accelerator
// table; what needs the window (focus, dialogs, the frame, the library pane, the gallery) comes from here.
class CStageCommandRouter : public CStageCommands {
public:
    explicit CStageCommandRouter(CDrawView& view);

    // The stage command of a menu or key id (the frame's Edit, Modify and Insert ids too); 0 for none.
    static int CommandOf(int id);
    // The wx id of a stage command.
    static int IdOf(int command);

    // Menu 309 with the update rules not yet applied; the submenu of the gallery's categories appended when
    // the selection is one object.
    std::unique_ptr<wxMenu> BuildContextMenu();
    // Opens the context menu at the window point.
    void ShowContextMenu(const wxPoint& point);
    // A key of the stage's table: true when it ran a command.
    bool HandleKey(const wxKeyEvent& event);

    // Tests see the menu (its update rules applied) instead of its popup.
    static void SetContextMenuHook(std::function<void(wxMenu&)> hook);

    bool StageHasFocus() const override;
    bool HasTextEditor() const override;
    void EndTextEditing() override;
    void SyncTimelineToSelection() override;
    void SendFrameCommand(int command) override;
    bool CanUndo() const override;
    bool CanRedo() const override;
    void CopyTextSelection() override;
    void StepTextHistory(int direction) override;
    void RunConvertToSymbol() override;
    void RunSetSymbolSize() override;
    void SelectInLibrary(int32_t kindIndex, int32_t elementId) override;
    std::optional<std::string> ChooseExportPath(const std::string& defaultName) override;
    IResourceGallery* Gallery() override;
    void UpdateRemoveButton() override;

private:
    void Bind();

    CDrawView& m_view;
};

// Installs the align, distribute and same-size operations that the movie frame's Modify menu runs.
void InstallStageEditingServices();
