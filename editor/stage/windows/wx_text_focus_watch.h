#pragma once

#include <wx/eventfilter.h>

#include <functional>

class wxWindow;

// Where the stage's focus may go without ending the in-place text editing: the tools panel, the bottom
// area's tabs and the text pane with its colour palette, whose settings apply to the text being edited.
// While the focus stays there the editor runs on; once it moves on to any other window but the stage, the
// editing ends as the stage's own loss of focus would have ended it.
class CTextFocusWatch : public wxEventFilter {
public:
    explicit CTextFocusWatch(std::function<void()> endEditing) : m_endEditing(std::move(endEditing)) {}
    ~CTextFocusWatch() override { Stop(); }
    CTextFocusWatch(const CTextFocusWatch&) = delete;
    CTextFocusWatch& operator=(const CTextFocusWatch&) = delete;

    static bool KeepsEditing(const wxWindow* focus);
    // The stage's focus went to such a window (Start) or came back, or the editing ended (Stop).
    void Start(wxWindow* stage);
    void Stop();
    bool IsWatching() const { return m_stage != nullptr; }

    int FilterEvent(wxEvent& event) override;

private:
    std::function<void()> m_endEditing;
    wxWindow* m_stage = nullptr;
};
