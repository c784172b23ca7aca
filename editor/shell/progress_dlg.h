#pragma once

#include "editor/shell/progress_event_sink.h"

#include <wx/dialog.h>

class CProgressJob;
class wxButton;
class wxGauge;

// The modal dialog that follows a worker job: a bar and a Cancel button. It tells the job where to send
// its messages, releases the worker when it starts, and ends only when the worker reports success (OK) or
// cancellation (Cancel). Cancel, Esc and the close box only ask the worker to stop; Enter does nothing.
class CProgressDlg : public wxDialog {
public:
    // titleId: the caption's string id (1128 "Export Movie", 132 "Import Sound", 146 "Import SWF"; an id
    // without a text gives an empty caption).
    CProgressDlg(int titleId, CProgressJob& job, wxWindow* parent);
    ~CProgressDlg() override;

    // Attaches to the job, signals its start and runs modally until the worker's end message.
    int ShowModal() override;

    wxGauge* GetBar() const { return m_bar; }
    wxButton* GetCancelButton() const { return m_cancel; }

private:
    void OnProgress(wxThreadEvent& event);
    void OnSucceeded(wxThreadEvent& event);
    void OnCancelled(wxThreadEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnCharHook(wxKeyEvent& event);

    CProgressJob& m_job;
    CProgressEventSink m_sink;
    wxGauge* m_bar = nullptr;
    wxButton* m_cancel = nullptr;
};
