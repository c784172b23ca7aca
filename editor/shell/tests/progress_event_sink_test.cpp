/*
 * Runs a worker thread against a progress job and checks what reaches the dialog's side. The
 * worker's calls are turned into events that wait in the queue, and they are handed over only when
 * the application processes its pending events. A recorder takes the dialog's place and keeps the
 * kind of each event, its integer and the job carried in its payload.
 */
#include "editor/shell/progress_event_sink.h"

#include "editor/document/tests/document_test_support.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <thread>

namespace {

// What the progress dialog receives, in order.
class EventRecorder : public wxEvtHandler {
public:
    EventRecorder() {
        Bind(EVT_PROGRESS_STATES_CHANGED, [this](wxThreadEvent& e) { Record("progress", e); });
        Bind(EVT_PROGRESS_WORK_SUCCEEDED, [this](wxThreadEvent& e) { Record("succeeded", e); });
        Bind(EVT_PROGRESS_WORK_CANCELED, [this](wxThreadEvent& e) { Record("cancelled", e); });
    }
    std::vector<std::string> m_events;
    std::vector<CProgressJob*> m_jobs;

private:
    void Record(const char* what, wxThreadEvent& e) {
        m_events.push_back(std::string(what) + " " + std::to_string(e.GetInt()));
        m_jobs.push_back(e.GetPayload<CProgressJob*>());
    }
};

TEST(ProgressEventSink, WorkerMessagesArriveAsEventsInOrder) {
    struct Case {
        const char* name;
        void (*work)(CProgressJob&);
        std::vector<std::string> events;
    } cases[] = {
        {"finishes",
         [](CProgressJob& job) {
             // Three calls before Finish give two progress events, both 200: 250 is cut to the
             // job's 200, and the 150 that follows does not take the value back.
             job.StepTo(250);
             job.StepTo(150);
             job.SetText("half");
             job.Finish();
         },
         {"progress 200", "progress 200", "succeeded 0"}},
        {"cancelled",
         [](CProgressJob& job) {
             job.StepTo(10);
             job.RequestCancel();
             // CancelIfRequested throws once a cancel was requested. An exception that left the
             // thread's function would end the whole process, so it is caught here.
             try {
                 job.CancelIfRequested();
             } catch (const CWorkCancel&) {
             }
         },
         {"progress 10", "cancelled 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventRecorder dialog;
        CProgressEventSink sink(dialog);
        CProgressJob job(0, 200);
        sink.Attach(job);
        std::thread worker(c.work, std::ref(job));
        worker.join();
        // Detaching comes before the events are processed, so events already queued must still
        // arrive afterwards.
        CProgressEventSink::Detach(job);
        EXPECT_TRUE(dialog.m_events.empty()) << "posted, never sent";
        wxAppConsole* app = wxAppConsole::GetInstance(); // the console application: no display here
        ASSERT_TRUE(app);
        app->ProcessPendingEvents();
        EXPECT_EQ(dialog.m_events, c.events);
        for (CProgressJob* j : dialog.m_jobs)
            EXPECT_EQ(j, &job);
    }
}

} // namespace
