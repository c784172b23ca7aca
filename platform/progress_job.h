#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class CProgressJob;
class CSystemFontList; // the font library's installed-font list; the job only carries it
class InfsMgr;         // the compiler's message list

namespace quarnel {

// Where a job's messages go: the progress dialog (the editor posts them as events to its own queue),
// or a recorder in tests. Called on the worker thread; must only queue, never wait for the UI thread.
class IProgressSink {
public:
    virtual ~IProgressSink() = default;
    virtual void PostProgress(CProgressJob& job, int messageId, int position) = 0;
    virtual void PostSucceeded(CProgressJob& job, int messageId) = 0;
    virtual void PostCancelled(CProgressJob& job, int messageId) = 0;
};

} // namespace quarnel

// Thrown (by value; catch it as const CWorkCancel&) to abandon the work of a cancelled job. It is no
// std::exception, so that a handler for ordinary errors on the way up never swallows a cancel.
class CWorkCancel {
public:
    CWorkCancel() = default;
    CWorkCancel(const CWorkCancel&) = default;
    CWorkCancel& operator=(const CWorkCancel&) = default;
    virtual ~CWorkCancel();
};

// The record that a worker thread and the progress dialog on the UI thread share for one long job.
// The worker reports progress and its end through the sink; the dialog asks it to stop by clearing
// the running flag (RequestCancel), and the worker abandons the work at its next check by Cancel,
// which throws CWorkCancel. Every field may be touched by both threads.
//
// Lifetime: the record must outlive the worker thread, which may still be leaving after its last
// message. Run the worker as a quarnel::JobThread and join it (Join or its destructor) before the job
// is destroyed; the dialog detaches itself (SetSink(nullptr)) before it goes.
class CProgressJob {
public:
    // Position 0, running, no sink, no message ids, no font list.
    CProgressJob(int minimum, int maximum);
    virtual ~CProgressJob();
    CProgressJob(const CProgressJob&) = delete;
    CProgressJob& operator=(const CProgressJob&) = delete;

    // Set by the progress dialog before it signals the start. After SetSink returns no message reaches
    // the sink it replaced, so a dialog that calls SetSink(nullptr) can be destroyed safely.
    void SetSink(quarnel::IProgressSink* sink);
    void SetMessages(int progress, int cancelled, int succeeded);
    int GetProgressMessage() const { return m_progressMessage; }
    int GetCancelledMessage() const { return m_cancelledMessage; }
    int GetSucceededMessage() const { return m_succeededMessage; }

    // The start event: the dialog signals it once it is ready; the worker waits for it and resets it.
    // AbandonStart makes a waiting (or later) WaitForStart return false, when no dialog will come.
    void SignalStart();
    void AbandonStart();
    bool WaitForStart();

    int GetMin() const { return m_min; }
    int GetMax() const { return m_max; }
    int GetPos() const { return m_pos; }
    bool IsRunning() const { return m_running; }
    bool IsCancelled() const { return !m_running; }
    // The dialog's Cancel and close: only clears the running flag; the worker notices at its next check.
    void RequestCancel() { m_running = false; }

    // The value clamped to the range (above the maximum: the maximum, else below the minimum: the
    // minimum); only when that is above the position is it stored and, when post is set, the progress
    // message posted. Progress never goes back.
    void Step(int value, bool post);
    // As Step with posting; returns the position afterwards.
    int StepTo(int value);
    // Stores the text in both status texts, then Step(value, true).
    void SetStatus(int value, const std::string& text);
    // Stores the text in both status texts and posts the progress message with the position unchanged.
    void SetText(const std::string& text);
    std::string GetStatusText() const;
    std::string GetLastStatusText() const;

    // Moves the position to the end of the range (the minimum when the maximum is below it), posting the
    // progress message when it moved, then posts the succeeded message.
    void Finish();
    // Clears the running flag and posts the cancelled message: a worker that fails on its own.
    void PostCancelled();
    // Clears the running flag, posts the cancelled message and throws CWorkCancel.
    [[noreturn]] void Cancel();
    // The check every cancel point makes: Cancel when the running flag is clear.
    void CancelIfRequested() {
        if (!m_running)
            Cancel();
    }
    // Whether the succeeded or the cancelled message has been posted.
    bool HasEnded() const { return m_ended; }

    // The movie build stores the installed-font list here before it calls BuildSWF.
    void SetFontList(CSystemFontList* fonts) { m_fontList = fonts; }
    CSystemFontList* GetFontList() const { return m_fontList; }

    // Compiler messages of one compiled script, handed on as they arise (the build job sends them to the
    // compiler information panel); the base ignores them.
    virtual void ReportCompilerMessages(int result, std::shared_ptr<InfsMgr> messages);

private:
    enum class PostKind { Progress, Succeeded, Cancelled };
    void Post(PostKind kind, int position);

    const int m_min;
    const int m_max;
    std::atomic<int> m_pos{0};
    std::atomic<bool> m_running{true};
    std::atomic<bool> m_ended{false};
    std::atomic<int> m_progressMessage{0};
    std::atomic<int> m_cancelledMessage{0};
    std::atomic<int> m_succeededMessage{0};
    std::atomic<CSystemFontList*> m_fontList{nullptr};

    std::mutex m_sinkMutex; // held while posting, so that SetSink can detach a sink for good
    quarnel::IProgressSink* m_sink = nullptr;

    mutable std::mutex m_textMutex;
    std::string m_statusText;
    std::string m_lastStatusText;

    enum class StartState { Waiting, Signalled, Abandoned };
    std::mutex m_startMutex;
    std::condition_variable m_startCondition;
    StartState m_start = StartState::Waiting;
};

namespace quarnel {

// The worker thread of a job in the common pattern: waits for the dialog's start, runs the work and
// makes sure the dialog always gets an end message. CWorkCancel ends the work quietly (Cancel has told
// the dialog). Any other exception is shown to the user through the message sink and ends the job with
// the cancelled message; so does work that returns without Finish or PostCancelled.
//
// Join (or the destructor) waits until the thread has left; call it after the dialog has ended and
// before the job goes. When the start never came it abandons the start; when the job has not ended it
// asks the work to stop first, so a starter that unwinds never waits for a whole job.
class JobThread {
public:
    using Work = std::function<void(CProgressJob&)>;
    JobThread(CProgressJob& job, Work work);
    ~JobThread();
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;

    void Join();

private:
    static void Run(CProgressJob& job, const Work& work);

    CProgressJob& m_job;
    std::thread m_thread;
};

} // namespace quarnel
