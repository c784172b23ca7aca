#pragma once

#include "editor/shell/panel_seams.h"

#include <wx/panel.h>
#include <wx/stc/stc.h>

#include <memory>
#include <string>

class wxMenu;

// The output panel's text: a read-only edit control on a white ground, without margins or line numbers.
class COutputEditCtr : public wxStyledTextCtrl {
public:
    static constexpr int kControlId = 1001;
    explicit COutputEditCtr(wxWindow* parent);

    // Adds the text after the last line; unless some text is selected, the caret goes to the last line and
    // the end comes into view.
    void AppendText(const std::string& text);
    using wxStyledTextCtrl::AppendText;
    void SetOutputText(const std::string& text);
    std::string GetOutputText() const;

    // The context menu's three commands and when each is enabled.
    bool CanSelectAllText() const { return GetLength() > 0; }
    bool CanCopyText() const { return GetSelectionStart() != GetSelectionEnd(); }
    bool CanClearText() const { return GetLength() > 0; }
    void ClearText();

    // Menu 317 with each item enabled as it is now; its commands reach this control.
    std::unique_ptr<wxMenu> CreateContextMenu() const;

private:
    void OnContextMenu(wxContextMenuEvent& event);
    void OnCommand(wxCommandEvent& event);
    void OnMouseMove(wxMouseEvent& event);
};

// The output panel (dialog 133): the "trace" output of a movie in the preview and the Actions panel's
// syntax errors as plain text. The control covers the panel 3 pixels inside its top and bottom and 7 inside
// its sides, with a 2-pixel strip at each side.
class COutputPanel : public wxPanel, public IPanelControls {
public:
    static constexpr int kLeftStripId = 2181;
    static constexpr int kRightStripId = 2182;

    explicit COutputPanel(wxWindow* parent);

    void AppendText(const std::string& text) { m_output->AppendText(text); }
    void SetText(const std::string& text) { m_output->SetOutputText(text); }
    // The control's Clear command (33013).
    void ClearCommand();
    void EnableOutput(bool enable) { m_output->Enable(enable); }
    int EnableControls(int enable) override {
        EnableOutput(enable != 0);
        return 1;
    }

    COutputEditCtr* GetOutputControl() const { return m_output; }

private:
    void OnSize(wxSizeEvent& event);

    COutputEditCtr* m_output;
    wxWindow* m_leftStrip;
    wxWindow* m_rightStrip;
};
