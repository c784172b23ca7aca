/*
 * Ties a job to whatever follows it: the shell's dialog in RunProgressJob, or a condition variable
 * in CHeadlessProgress. Run resets its state and attaches itself before it signals the start, so
 * no message from the worker is missed; End then records the outcome under m_mutex and wakes it.
 */
#include "editor/document/progress_job_runner.h"

#include "editor/document/document_shell.h"

#include <utility>

bool RunProgressJob(int titleId, CProgressJob& job, quarnel::JobThread::Work work) {
    quarnel::JobThread thread(job, std::move(work));
    bool ok = GetDocumentShell().RunProgressDialog(titleId, job);
    thread.Join();
    return ok;
}

bool CHeadlessProgress::Run(CProgressJob& job) {
    {
        std::lock_guard lock(m_mutex);
        m_done = false;
        m_succeeded = false;
        m_position = 0;
    }
    job.SetSink(this);
    job.SignalStart();
    bool succeeded;
    {
        std::unique_lock lock(m_mutex);
        m_ended.wait(lock, [this] { return m_done; });
        succeeded = m_succeeded;
    }
    job.SetSink(nullptr);
    return succeeded;
}

int CHeadlessProgress::GetPosition() const {
    std::lock_guard lock(m_mutex);
    return m_position;
}

void CHeadlessProgress::PostProgress(CProgressJob& job, int, int position) {
    {
        std::lock_guard lock(m_mutex);
        m_position = position;
    }
    // Called outside the lock, so an override may use GetPosition without a deadlock.
    OnProgress(job, position);
}

void CHeadlessProgress::PostSucceeded(CProgressJob&, int) {
    End(true);
}

void CHeadlessProgress::PostCancelled(CProgressJob&, int) {
    End(false);
}

void CHeadlessProgress::End(bool succeeded) {
    {
        std::lock_guard lock(m_mutex);
        // The first end message decides; later ones change nothing.
        if (m_done)
            return;
        m_done = true;
        m_succeeded = succeeded;
    }
    m_ended.notify_all();
}
