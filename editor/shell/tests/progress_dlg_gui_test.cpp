/*
 * Runs a modal progress dialog against a job on a worker thread. The worker moves the job's
 * position and the bar follows it; Cancel, Esc and a close request only clear the job's running
 * flag, and the dialog stays open until the worker acts on that. SteppedWork holds the worker at
 * chosen positions so that the states in between can be examined. Each StepTo needs a Release, or
 * the worker waits on and never ends.
 */
#include "editor/document/progress_job_runner.h"
#include "editor/shell/progress_dlg.h"
#include "platform/progress_job.h"
#include "tests/support/gui_test.h"

#include <wx/button.h>
#include <wx/gauge.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

// A worker that goes to a position and then waits there until the test lets it go on.
class SteppedWork {
public:
    void StepTo(CProgressJob& job, int position) {
        job.StepTo(position);
        std::unique_lock lock(m_mutex);
        m_reached = position;
        // The predicate covers a Release that comes before the wait as well as a spurious wakeup.
        // Clearing m_released afterwards makes one Release good for one step only.
        m_go.wait(lock, [this] { return m_released; });
        m_released = false;
    }
    void Release() {
        {
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        // Notified after the lock is gone, so the woken worker can take the mutex at once.
        m_go.notify_all();
    }
    int Reached() {
        std::lock_guard lock(m_mutex);
        return m_reached;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_go;
    // -1 means that no step has been reached, since 0 is a possible position.
    int m_reached = -1;
    bool m_released = false;
};

TEST(ProgressDlg, TheBarFollowsTheJobAndCancelWaitsForTheWorkersNextCheck) {
    CProgressJob job(0, 10000);
    SteppedWork steps;
    std::atomic<bool> checkedAfterCancel{false};
    quarnel::JobThread worker(job, [&](CProgressJob& j) {
        steps.StepTo(j, 2500);
        steps.StepTo(j, 6000); // Cancel is pressed while the worker waits here
        checkedAfterCancel = true;
        j.CancelIfRequested();
        j.Finish();
    });
    CProgressDlg dialog(1128, job, nullptr);
    EXPECT_EQ(dialog.GetTitle(), "Export Movie");
    const int result = guitest::RunModal(dialog, [&] {
        // The worker's position and the bar are checked separately, because the bar catches up
        // only when the dialog handles its events.
        ASSERT_TRUE(guitest::WaitFor([&] { return steps.Reached() == 2500 && dialog.GetBar()->GetValue() == 2500; }));
        EXPECT_EQ(dialog.GetBar()->GetRange(), 10000);
        steps.Release();
        ASSERT_TRUE(guitest::WaitFor([&] { return dialog.GetBar()->GetValue() == 6000; }));
        guitest::SaveScreenshot(&dialog, "running");

        // Enter does nothing, with the focus on Cancel as well.
        int enters = 0;
        dialog.Bind(wxEVT_CHAR_HOOK, [&](wxKeyEvent& event) {
            enters += event.GetKeyCode() == WXK_RETURN;
            // Passes the key on, so the dialog's own handling of Enter is what gets tested.
            event.Skip();
        });
        guitest::Click(dialog.GetBar()); // the pointer over the dialog, for the key
        dialog.GetCancelButton()->SetFocus();
        ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == dialog.GetCancelButton(); }));
        guitest::PressKey(WXK_RETURN);
        EXPECT_TRUE(guitest::WaitFor([&] { return enters > 0; }));
        // Leaves time for a wrong reaction to Enter to show before the checks.
        guitest::Yield(200);
        EXPECT_EQ(enters, 1);
        EXPECT_TRUE(job.IsRunning());
        EXPECT_TRUE(dialog.IsModal());

        // Cancel only asks: the dialog stays until the worker looks at its flag.
        guitest::Click(dialog.GetCancelButton());
        EXPECT_TRUE(guitest::WaitFor([&] { return !job.IsRunning(); }));
        guitest::Yield(200);
        EXPECT_TRUE(dialog.IsModal());
        // The worker is still held at 6000, so it cannot have seen the request; only the Release
        // below lets it go on to CancelIfRequested.
        EXPECT_FALSE(checkedAfterCancel);
        steps.Release();
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_TRUE(checkedAfterCancel);
    worker.Join();
}

TEST(ProgressDlg, AJobThatEndsItsWorkEndsTheShellsDialogWithOk) {
    // The application object installs the dialog as the document layer's progress dialog.
    CProgressJob job(0, 100);
    std::atomic<bool> sawDialog{false};
    std::atomic<bool> looked{false};
    const bool ok = RunProgressJob(146, job, [&](CProgressJob& j) {
        j.StepTo(50);
        // The lookup is queued for the main thread, where windows may be touched, and runs inside
        // the dialog's event loop.
        wxTheApp->CallAfter([&] {
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<CProgressDlg*>(window))
                    sawDialog = dialog->IsModal() && dialog->GetTitle() == "Import SWF";
            looked = true;
        });
        // Keeps the job unfinished until the lookup is done; otherwise the dialog could close
        // before it is seen.
        while (!looked)
            wxMilliSleep(5);
        j.Finish();
    });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(sawDialog);
    // The worker stepped only to 50, so the move to 100 comes from Finish.
    EXPECT_EQ(job.GetPos(), 100);
}

TEST(ProgressDlg, EscAndTheCloseRequestOnlyClearTheRunningFlag) {
    for (const bool useEsc : {true, false}) {
        CProgressJob job(0, 100);
        SteppedWork steps;
        quarnel::JobThread worker(job, [&](CProgressJob& j) {
            steps.StepTo(j, 10);
            j.CancelIfRequested();
            j.Finish();
        });
        CProgressDlg dialog(132, job, nullptr);
        const int result = guitest::RunModal(dialog, [&] {
            ASSERT_TRUE(guitest::WaitFor([&] { return steps.Reached() == 10; }));
            if (useEsc) {
                guitest::Click(dialog.GetBar()); // the pointer over the dialog, for the key
                guitest::PressKey(WXK_ESCAPE);
            } else {
                // Close returns false when the request is vetoed, yet the running flag must be
                // cleared all the same.
                EXPECT_FALSE(dialog.Close()); // vetoed
            }
            EXPECT_TRUE(guitest::WaitFor([&] { return !job.IsRunning(); })) << useEsc;
            guitest::Yield(100);
            EXPECT_TRUE(dialog.IsModal());
            steps.Release();
        });
        EXPECT_EQ(result, wxID_CANCEL);
        worker.Join();
    }
}

} // namespace
