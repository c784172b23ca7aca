/*
 * Carries a job's messages from the worker thread to a window on the UI thread by wrapping each in
 * a wxThreadEvent and queuing it, so the worker never touches the window itself.
 */
#include "editor/shell/progress_event_sink.h"

wxDEFINE_EVENT(EVT_PROGRESS_STATES_CHANGED, wxThreadEvent);
wxDEFINE_EVENT(EVT_PROGRESS_WORK_CANCELED, wxThreadEvent);
wxDEFINE_EVENT(EVT_PROGRESS_WORK_SUCCEEDED, wxThreadEvent);

void CProgressEventSink::Attach(CProgressJob& job) {
    job.SetMessages(EVT_PROGRESS_STATES_CHANGED, EVT_PROGRESS_WORK_CANCELED, EVT_PROGRESS_WORK_SUCCEEDED);
    job.SetSink(this);
}

void CProgressEventSink::PostProgress(CProgressJob& job, int messageId, int position) {
    Queue(job, messageId, position);
}

void CProgressEventSink::PostSucceeded(CProgressJob& job, int messageId) {
    Queue(job, messageId, 0);
}

void CProgressEventSink::PostCancelled(CProgressJob& job, int messageId) {
    Queue(job, messageId, 0);
}

void CProgressEventSink::Queue(CProgressJob& job, int eventType, int position) {
    // Allocated on the heap because wxQueueEvent takes ownership and deletes the event after
    // handling.
    auto* event = new wxThreadEvent(static_cast<wxEventType>(eventType));
    event->SetInt(position);
    // Only the pointer travels, so the job must outlive the handling of its events.
    event->SetPayload(&job);
    wxQueueEvent(&m_target, event);
}
