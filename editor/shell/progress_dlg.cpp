/*
 * Shows a worker job's progress in a modal dialog and turns the user's wish to stop into a request
 * to the job. ShowModal sizes the bar, connects the sink and only then starts the worker, whose
 * messages come back as queued events that move the bar or end the modal loop. The dialog and the
 * job share no lock here: the worker side reaches the window only through those events.
 */
#include "editor/shell/progress_dlg.h"

#include "editor/shell/shell_strings.h"
#include "platform/progress_job.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>

#include <algorithm>

CProgressDlg::CProgressDlg(int titleId, CProgressJob& job, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(std::string(ShellStrings::Text(titleId))), wxDefaultPosition,
               wxDefaultSize, wxCAPTION),
      m_job(job), m_sink(*this) {
    // 268 x 65 dialog units: the bar at (7, 19), 254 x 14; Cancel centred below it, 50 x 14.
    m_bar = new wxGauge(this, 1272, 100, wxDefaultPosition, ConvertDialogToPixels(wxSize(254, 14)));
    m_cancel = new wxButton(this, wxID_CANCEL, "Cancel", wxDefaultPosition, ConvertDialogToPixels(wxSize(50, 14)));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddSpacer(ConvertDialogToPixels(wxSize(0, 19)).y);
    sizer->Add(m_bar, 0, wxLEFT | wxRIGHT, ConvertDialogToPixels(wxSize(7, 0)).x);
    sizer->AddSpacer(ConvertDialogToPixels(wxSize(0, 9)).y);
    sizer->Add(m_cancel, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, ConvertDialogToPixels(wxSize(0, 9)).y);
    SetSizerAndFit(sizer);
    SetEscapeId(wxID_NONE); // Esc comes through the char hook, which only asks the worker to stop
    SetAffirmativeId(wxID_NONE);
    CentreOnParent();

    Bind(EVT_PROGRESS_STATES_CHANGED, &CProgressDlg::OnProgress, this);
    Bind(EVT_PROGRESS_WORK_SUCCEEDED, &CProgressDlg::OnSucceeded, this);
    Bind(EVT_PROGRESS_WORK_CANCELED, &CProgressDlg::OnCancelled, this);
    Bind(wxEVT_BUTTON, &CProgressDlg::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, &CProgressDlg::OnClose, this);
    Bind(wxEVT_CHAR_HOOK, &CProgressDlg::OnCharHook, this);
}

// Clears the job's sink again even if ShowModal never ran, because m_sink is a member and dies
// with the dialog.
CProgressDlg::~CProgressDlg() {
    CProgressEventSink::Detach(m_job);
}

int CProgressDlg::ShowModal() {
    // The bar shows the job's range from its minimum; ranges stay within what the bar can hold.
    m_bar->SetRange(std::max(1, m_job.GetMax() - m_job.GetMin()));
    m_bar->SetValue(0);
    // The sink must be in place before SignalStart, or the worker could send its first messages,
    // even its end message, with nobody to receive them and the dialog would never end.
    m_sink.Attach(m_job);
    m_job.SignalStart();
    const int result = wxDialog::ShowModal();
    CProgressEventSink::Detach(m_job);
    return result;
}

void CProgressDlg::OnProgress(wxThreadEvent& event) {
    // The job's position is shifted to a bar that starts at 0: with a job range of 20 to 120 the
    // bar's range is 100, and position 50 shows as 30. The clamp keeps a position outside the
    // job's range from reaching the gauge.
    m_bar->SetValue(std::clamp(event.GetInt() - m_job.GetMin(), 0, m_bar->GetRange()));
}

void CProgressDlg::OnSucceeded(wxThreadEvent&) {
    // EndModal may be called only while the modal loop runs, so an end message that arrives at
    // another time is dropped.
    if (IsModal())
        EndModal(wxID_OK);
}

void CProgressDlg::OnCancelled(wxThreadEvent&) {
    if (IsModal())
        EndModal(wxID_CANCEL);
}

void CProgressDlg::OnCancel(wxCommandEvent&) {
    m_job.RequestCancel();
}

void CProgressDlg::OnClose(wxCloseEvent& event) {
    m_job.RequestCancel();
    // The event is not skipped, so wxDialog's own close handling does not run; the veto tells the
    // caller of Close that the window stays. A close that cannot be vetoed still sends the
    // request.
    if (event.CanVeto())
        event.Veto();
}

void CProgressDlg::OnCharHook(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        m_job.RequestCancel();
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        return; // OK does nothing while the job runs
    default:
        // Other keys must be skipped, or they would never reach the focused control.
        event.Skip();
    }
}
