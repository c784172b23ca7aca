#pragma once

#include "platform/progress_job.h"

#include <condition_variable>
#include <functional>
#include <mutex>

// Runs a job's work on a worker thread under the progress dialog titled by the string id; true when the
// dialog ended with OK. RunProgressJob has this shape; tests pass a headless one.
using ProgressJobRunner = std::function<bool(int titleId, CProgressJob& job, quarnel::JobThread::Work work)>;

// The starter's side of a worker job: the work runs on a quarnel::JobThread while the shell's progress
// dialog follows the job on this thread; returns true when the dialog ended with OK (the work succeeded).
// The thread is joined before this returns, so the caller may free the job at once.
bool RunProgressJob(int titleId, CProgressJob& job, quarnel::JobThread::Work work);

// The progress dialog's part of the pattern without a window: receives the job's messages, releases the
// worker through the start event and waits until the job reports its end. Used where no dialog can be
// shown; tests derive from it to act as the user (cancel at some position).
class CHeadlessProgress : public quarnel::IProgressSink {
public:
    CHeadlessProgress() = default;
    CHeadlessProgress(const CHeadlessProgress&) = delete;
    CHeadlessProgress& operator=(const CHeadlessProgress&) = delete;

    // Attaches to the job, starts it and waits for the succeeded or the cancelled message; true for
    // succeeded. Detaches before it returns.
    bool Run(CProgressJob& job);
    // The position of the last progress message.
    int GetPosition() const;

    void PostProgress(CProgressJob& job, int messageId, int position) override;
    void PostSucceeded(CProgressJob& job, int messageId) override;
    void PostCancelled(CProgressJob& job, int messageId) override;

protected:
    // Called for each progress message, on the worker's thread.
    virtual void OnProgress(CProgressJob&, int) {}

private:
    void End(bool succeeded);

    mutable std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    bool m_succeeded = false;
    int m_position = 0;
};
