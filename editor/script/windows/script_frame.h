#pragma once

#include "editor/shell/child_frame.h"
#include "editor/shell/control_undo.h"

#include <wx/panel.h>

#include <array>
#include <map>
#include <string>

class CASView;
class wxBitmapButton;
class wxFileHistory;

// The button bar of a script frame (template 289): nine icon buttons for the script commands, their
// captions as tool tips, and the snippet menu of the first.
class CScriptBar : public wxPanel {
public:
    // The buttons' control ids in their order on the bar.
    static constexpr std::array<int, 9> kButtonIds = {1242, 1246, 1250, 1252, 1253, 1251, 1247, 1248, 1249};

    explicit CScriptBar(wxWindow* parent);

    void SetView(CASView* view) { m_view = view; }
    CASView* GetView() const { return m_view; }
    wxBitmapButton* GetButton(int id) const;
    // The tool tip of a button by its control id (empty for none).
    std::string GetToolTipText(int id) const;
    // What a button does, as a click on it.
    void RunButton(int id);
    // Inserts the snippet of an action menu command at the view's caret and marks the document modified;
    // a command of 0 or less changes nothing. The view gets the focus either way.
    void InsertSnippet(const std::string& snippet);

private:
    void OnButton(wxCommandEvent& event);

    CASView* m_view = nullptr;
    std::map<int, wxBitmapButton*> m_buttons;
    std::map<int, std::string> m_toolTips;
};

// The document frame of a script: the button bar at its top over the script view's control. Its own keys,
// undo and redo (with the main frame's drop-down lists) act on the view; when it becomes active the movie
// panels are switched off and the compiler information panel on.
class CScriptFrame : public CChildFrame, public IUndoTextSource {
public:
    CScriptFrame(wxDocument* doc, CASView* view, wxAuiMDIParentFrame* parent);
    ~CScriptFrame() override;

    CScriptBar* GetScriptBar() const { return m_bar; }
    CASView* GetScriptView() const { return m_view; }
    // The view is gone: the frame's commands and the bar do nothing from now on.
    void DetachView();
    // The panels as a script frame wants them.
    void OnChildActivate();

    std::vector<std::string> GetUndoTexts() const override;
    std::vector<std::string> GetRedoTexts() const override;

    // The keys of accelerator table 320 as commands.
    static wxAcceleratorTable ScriptAccelerators();

private:
    void BindCommands();

    CASView* m_view;
    CScriptBar* m_bar = nullptr;
    wxMenu* m_fileMenu = nullptr;
    wxFileHistory* m_history = nullptr;
};
