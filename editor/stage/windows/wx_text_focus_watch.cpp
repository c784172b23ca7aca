/*
 * Filters the application's focus events while in-place text editing is kept alive outside the
 * stage. Start registers the filter, and the first focus change to the stage or to a window that
 * KeepsEditing refuses removes it; the latter also ends the editing.
 */
#include "editor/stage/windows/wx_text_focus_watch.h"

#include "editor/panels/text_pane.h"
#include "editor/shell/dock_pane.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/main_frame_tables.h"

#include <wx/window.h>

bool CTextFocusWatch::KeepsEditing(const wxWindow* focus) {
    CMainFrame* main = CMainFrame::Get();
    if (!focus || !main)
        return false;
    const wxWindow* places[] = {main->FindPanel(PanelDialogs::kTools),
                                main->GetBottomArea() ? main->GetBottomArea()->GetStrip() : nullptr,
                                main->FindPanel(PanelDialogs::kTextProperties), CProperties3::GetPalette()};
    for (const wxWindow* place : places)
        if (IsWindowWithin(place, focus))
            return true;
    return false;
}

void CTextFocusWatch::Start(wxWindow* stage) {
    // Registers once only; a second Start just changes the stage.
    if (!m_stage)
        wxEvtHandler::AddFilter(this);
    m_stage = stage;
}

void CTextFocusWatch::Stop() {
    if (!m_stage)
        return;
    wxEvtHandler::RemoveFilter(this);
    m_stage = nullptr;
}

int CTextFocusWatch::FilterEvent(wxEvent& event) {
    if (event.GetEventType() != wxEVT_SET_FOCUS || !m_stage)
        return Event_Skip;
    const wxWindow* focus = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (IsWindowWithin(m_stage, focus)) {
        Stop();
    } else if (focus && !KeepsEditing(focus)) {
        // Stop clears m_stage, so the pointer is saved for the CallAfter that follows it.
        wxWindow* stage = m_stage;
        Stop();
        // Not inside the focus change itself: ending the editing presses a tool and repaints.
        stage->CallAfter(m_endEditing);
    }
    // The filter only observes: the event goes on to its normal handlers.
    return Event_Skip;
}
