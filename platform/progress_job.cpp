/*
 * Carries the progress, texts and outcome of a long job from its worker thread to a sink, and runs
 * that worker. The thread starts at once but waits in WaitForStart until the start is signalled or
 * abandoned; after that, reports from the work pass through Post to the sink. Stopping goes the
 * other way, by a flag that the work has to check. Separate mutexes guard the sink, the texts and
 * the start state, and none is held while another is taken.
 */
#include "platform/progress_job.h"

#include "platform/message_sink.h"

#include <exception>

// Defined here so that the type information of both classes exists once, in this library, and a
// CWorkCancel thrown in a plug-in is caught as one in the editor.
CWorkCancel::~CWorkCancel() = default;

CProgressJob::CProgressJob(int minimum, int maximum) : m_min(minimum), m_max(maximum) {}

CProgressJob::~CProgressJob() = default;

// Waits for a message that is just being delivered, as Post holds the same mutex. A sink that
// called this from inside one of its Post functions would deadlock.
void CProgressJob::SetSink(quarnel::IProgressSink* sink) {
    std::lock_guard lock(m_sinkMutex);
    m_sink = sink;
}

void CProgressJob::SetMessages(int progress, int cancelled, int succeeded) {
    m_progressMessage = progress;
    m_cancelledMessage = cancelled;
    m_succeededMessage = succeeded;
}

void CProgressJob::SignalStart() {
    {
        std::lock_guard lock(m_startMutex);
        // An abandoned start stays abandoned, even if a dialog signals late.
        if (m_start == StartState::Waiting)
            m_start = StartState::Signalled;
    }
    m_startCondition.notify_all();
}

void CProgressJob::AbandonStart() {
    {
        std::lock_guard lock(m_startMutex);
        m_start = StartState::Abandoned;
    }
    m_startCondition.notify_all();
}

bool CProgressJob::WaitForStart() {
    std::unique_lock lock(m_startMutex);
    // The condition is tested before sleeping, so a signal given before the worker got here is not
    // lost.
    m_startCondition.wait(lock, [this] { return m_start != StartState::Waiting; });
    if (m_start == StartState::Abandoned)
        return false;
    m_start = StartState::Waiting; // manual reset, as the pattern does once the wait succeeded
    return true;
}

void CProgressJob::Post(PostKind kind, int position) {
    // Set even without a sink, and before the sink is called, so that JobThread does not add a
    // second end message.
    if (kind != PostKind::Progress)
        m_ended = true;
    std::lock_guard lock(m_sinkMutex);
    if (!m_sink)
        return;
    switch (kind) {
    case PostKind::Progress:
        m_sink->PostProgress(*this, m_progressMessage, position);
        break;
    case PostKind::Succeeded:
        m_sink->PostSucceeded(*this, m_succeededMessage);
        break;
    case PostKind::Cancelled:
        m_sink->PostCancelled(*this, m_cancelledMessage);
        break;
    }
}

void CProgressJob::Step(int value, bool post) {
    if (value > m_max)
        value = m_max;
    else if (value < m_min)
        value = m_min;
    int pos = m_pos.load();
    // Only ever upwards, also if two threads of one job report at once.
    do {
        // A failed exchange reloads pos, so the value is compared again: if this thread wants 50
        // from 40 and another has just stored 60, it leaves without posting.
        if (value <= pos)
            return;
    } while (!m_pos.compare_exchange_weak(pos, value));
    if (post)
        Post(PostKind::Progress, value);
}

int CProgressJob::StepTo(int value) {
    Step(value, true);
    return m_pos;
}

// The text is stored before the message goes out, so that whoever reads it on that message finds
// the new one. It is kept even when the value is not above the position and nothing is posted.
void CProgressJob::SetStatus(int value, const std::string& text) {
    {
        std::lock_guard lock(m_textMutex);
        m_statusText = text;
        m_lastStatusText = text;
    }
    Step(value, true);
}

void CProgressJob::SetText(const std::string& text) {
    {
        std::lock_guard lock(m_textMutex);
        m_statusText = text;
        m_lastStatusText = text;
    }
    // Posts directly, because Step drops a value that does not raise the position.
    Post(PostKind::Progress, m_pos);
}

std::string CProgressJob::GetStatusText() const {
    std::lock_guard lock(m_textMutex);
    return m_statusText;
}

std::string CProgressJob::GetLastStatusText() const {
    std::lock_guard lock(m_textMutex);
    return m_lastStatusText;
}

void CProgressJob::Finish() {
    const int end = m_max < m_min ? m_min : m_max;
    int pos = m_pos.load();
    bool moved = false;
    // Ends when the position is already at the end or this thread moved it there; in the first
    // case only the succeeded message follows.
    while (end > pos && !(moved = m_pos.compare_exchange_weak(pos, end))) {
    }
    if (moved)
        Post(PostKind::Progress, end);
    Post(PostKind::Succeeded, 0);
}

void CProgressJob::PostCancelled() {
    m_running = false;
    Post(PostKind::Cancelled, 0);
}

void CProgressJob::Cancel() {
    PostCancelled();
    throw CWorkCancel();
}

void CProgressJob::ReportCompilerMessages(int, std::shared_ptr<InfsMgr>) {}

namespace quarnel {

// The job is passed by reference, while the thread keeps its own copy of the work. Run is static
// and uses nothing of the JobThread object.
JobThread::JobThread(CProgressJob& job, Work work)
    : m_job(job), m_thread(&JobThread::Run, std::ref(job), std::move(work)) {}

JobThread::~JobThread() {
    Join();
}

void JobThread::Join() {
    if (!m_thread.joinable())
        return;
    // A job that has ended keeps its running flag, so a successful one does not turn into a
    // cancelled one.
    if (!m_job.HasEnded())
        m_job.RequestCancel();
    // Without this, a thread still in WaitForStart would keep join waiting forever; once the work
    // has begun it changes nothing.
    m_job.AbandonStart();
    m_thread.join();
}

void JobThread::Run(CProgressJob& job, const Work& work) {
    if (!job.WaitForStart())
        return;
    try {
        work(job);
    } catch (const CWorkCancel&) {
        // Cancel has already told the dialog.
    } catch (const std::exception& e) {
        // An exception after the end message is dropped, since the dialog has already been told
        // the outcome.
        if (!job.HasEnded()) {
            ShowMessage(std::string("The operation failed: ") + e.what(), MessageKind::Error);
            job.PostCancelled();
        }
    } catch (...) {
        if (!job.HasEnded()) {
            ShowMessage("The operation failed because of an unexpected error.", MessageKind::Error);
            job.PostCancelled();
        }
    }
    // Catches work that returned without an end message, and a CWorkCancel thrown by other means
    // than Cancel.
    if (!job.HasEnded())
        job.PostCancelled();
}

} // namespace quarnel
