#pragma once

#include "platform/progress_job.h"

#include <wx/event.h>

// The three messages a worker job sends its progress dialog, as wx events: the position (GetInt) and the
// job (GetPayload<CProgressJob*>()) travel with each.
wxDECLARE_EVENT(EVT_PROGRESS_STATES_CHANGED, wxThreadEvent); // "Progress Dialog States Changed Notify Message"
wxDECLARE_EVENT(EVT_PROGRESS_WORK_CANCELED,
                wxThreadEvent); // "Progress Dialog Notify Message, Work Canceld, EndDialog!"
wxDECLARE_EVENT(EVT_PROGRESS_WORK_SUCCEEDED, wxThreadEvent); // "Progress Dialog Notify Message, Work Thread Succeed!"

// Queues a job's messages (from the worker thread) as events to a handler on the UI thread, the progress
// dialog: each message id is the event type (the dialog gives the job the three above, Attach does it).
class CProgressEventSink : public quarnel::IProgressSink {
public:
    explicit CProgressEventSink(wxEvtHandler& target) : m_target(target) {}

    // Gives the job the three event types and this sink; Detach undoes it before the target goes.
    void Attach(CProgressJob& job);
    static void Detach(CProgressJob& job) { job.SetSink(nullptr); }

    void PostProgress(CProgressJob& job, int messageId, int position) override;
    void PostSucceeded(CProgressJob& job, int messageId) override;
    void PostCancelled(CProgressJob& job, int messageId) override;

private:
    void Queue(CProgressJob& job, int eventType, int position);

    wxEvtHandler& m_target;
};
