#include "editor/document/progress_job_runner.h"

#include "editor/document/document_shell.h"
#include "platform/message_sink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

// Steps through 1..steps, a little work before each step, checking for a cancel at every one.
quarnel::JobThread::Work SteppingWork(int steps, std::atomic<int>* reached = nullptr) {
    return [steps, reached](CProgressJob& job) {
        for (int k = 1; k <= steps; ++k) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            job.CancelIfRequested();
            job.StepTo(k);
            if (reached)
                *reached = k;
        }
        job.Finish();
    };
}

// The user presses Cancel once the bar has reached a position; the dialog stays until the worker ends.
// Given the worker's step counter, it notes the step the worker had reached when Cancel was pressed.
class CancellingProgress : public CHeadlessProgress {
public:
    explicit CancellingProgress(int at, const std::atomic<int>* reached = nullptr) : m_at(at), m_reached(reached) {}
    int m_reachedAtCancel = -1;

protected:
    void OnProgress(CProgressJob& job, int position) override {
        if (position >= m_at && job.IsRunning()) {
            if (m_reached && m_reachedAtCancel < 0)
                m_reachedAtCancel = m_reached->load();
            job.RequestCancel();
        }
    }

private:
    int m_at;
    const std::atomic<int>* m_reached;
};

TEST(ProgressJob, WorkThatFinishesEndsTheDialogWithOk) {
    RecordingDocumentShell shell;
    CProgressJob job(0, 50);
    EXPECT_TRUE(RunProgressJob(1128, job, SteppingWork(50)));
    EXPECT_EQ(job.GetPos(), 50);
    EXPECT_TRUE(job.IsRunning());
    EXPECT_EQ(shell.m_calls, std::vector<std::string>{"RunProgressDialog 1128"});
}

// Counted in steps, not in time, so that a busy machine cannot fail it: the worker checks for a cancel
// before each step, so it takes at most the step it was in and one more after Cancel is pressed.
TEST(ProgressJob, CancelMidWayEndsTheWorkerAtItsNextCheck) {
    RecordingDocumentShell shell;
    std::atomic<int> reached{0};
    CancellingProgress dialog(20, &reached);
    shell.m_progressDialog = [&](int, CProgressJob& job) { return dialog.Run(job); };
    auto job = std::make_unique<CProgressJob>(0, 1000);
    EXPECT_FALSE(RunProgressJob(146, *job, SteppingWork(1000, &reached)));
    ASSERT_GE(dialog.m_reachedAtCancel, 0);
    EXPECT_LE(reached, dialog.m_reachedAtCancel + 2);
    EXPECT_GE(reached, 20);
    EXPECT_LT(reached, 1000);
    EXPECT_TRUE(job->IsCancelled());
    job.reset(); // the worker has left: the starter may free the record at once
}

TEST(ProgressJob, FailuresEndTheDialogWithCancel) {
    struct Case {
        const char* name;
        quarnel::JobThread::Work work;
        size_t messages;
        bool cancelBeforeStart = false;
    } cases[] = {
        {"fails on its own", [](CProgressJob& job) { job.PostCancelled(); }, 0},
        {"throws", [](CProgressJob&) { throw std::runtime_error("disk on fire"); }, 1},
        {"returns without an end", [](CProgressJob& job) { job.StepTo(3); }, 0},
        {"cancelled before its first check", SteppingWork(10), 0, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        quarnel::RecordingMessageSink sink;
        RecordingDocumentShell shell;
        CProgressJob job(0, 10);
        if (c.cancelBeforeStart)
            job.RequestCancel();
        EXPECT_FALSE(RunProgressJob(132, job, c.work));
        EXPECT_EQ(sink.Messages().size(), c.messages);
    }
}

} // namespace
