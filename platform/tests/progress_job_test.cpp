#include "platform/message_sink.h"
#include "platform/progress_job.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>

namespace quarnel {

namespace {

enum : int { kProgress = 101, kCancelled = 102, kSucceeded = 103 };

// Records what a job posts, as the progress dialog would receive it; can wait for the end message.
class RecordingSink : public IProgressSink {
public:
    struct Post {
        int message;
        int position;
        bool operator==(const Post&) const = default;
    };

    void PostProgress(CProgressJob&, int messageId, int position) override { Add({messageId, position}); }
    void PostSucceeded(CProgressJob&, int messageId) override { Add({messageId, 0}); }
    void PostCancelled(CProgressJob&, int messageId) override { Add({messageId, 0}); }

    std::vector<Post> Posts() const {
        std::lock_guard lock(m_mutex);
        return m_posts;
    }
    // The message that ends the dialog: succeeded or cancelled.
    int WaitForEnd() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return EndMessage() != 0; });
        return EndMessage();
    }

private:
    void Add(Post p) {
        {
            std::lock_guard lock(m_mutex);
            m_posts.push_back(p);
        }
        m_changed.notify_all();
    }
    int EndMessage() const {
        for (const Post& p : m_posts)
            if (p.message != kProgress)
                return p.message;
        return 0;
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Post> m_posts;
};

using Posts = std::vector<RecordingSink::Post>;

// What the progress dialog does when it is up.
void AttachDialog(CProgressJob& job, RecordingSink& sink) {
    job.SetSink(&sink);
    job.SetMessages(kProgress, kCancelled, kSucceeded);
    job.SignalStart();
}

} // namespace

TEST(ProgressJob, StepsAreClampedAndNeverGoBack) {
    struct Case {
        int min, max;
        std::vector<int> steps;
        Posts posts;
        int position;
    };
    const Case cases[] = {
        {0, 200, {250, 150}, {{kProgress, 200}}, 200},
        {0, 200, {10, 10, 5, 20}, {{kProgress, 10}, {kProgress, 20}}, 20},
        {50, 100, {-5}, {{kProgress, 50}}, 50},
        {0, 100, {-5}, {}, 0},
        {100, 10, {50}, {{kProgress, 10}}, 10}, // above the maximum: the maximum
    };
    for (const Case& c : cases) {
        CProgressJob job(c.min, c.max);
        RecordingSink sink;
        AttachDialog(job, sink);
        int last = 0;
        for (int v : c.steps)
            last = job.StepTo(v);
        EXPECT_EQ(sink.Posts(), c.posts) << c.min << ".." << c.max;
        EXPECT_EQ(job.GetPos(), c.position);
        EXPECT_EQ(last, c.position);
    }
    CProgressJob quiet(0, 10);
    RecordingSink sink;
    AttachDialog(quiet, sink);
    quiet.Step(5, false);
    EXPECT_EQ(quiet.GetPos(), 5);
    EXPECT_TRUE(sink.Posts().empty());
}

TEST(ProgressJob, FinishMovesToTheEndAndSucceeds) {
    struct Case {
        int min, max, before;
        Posts posts;
        int position;
    };
    const Case cases[] = {
        {0, 200, 120, {{kProgress, 200}, {kSucceeded, 0}}, 200},
        {0, 200, 200, {{kSucceeded, 0}}, 200},               // already at the end: only the success
        {30, 10, 0, {{kProgress, 30}, {kSucceeded, 0}}, 30}, // maximum below minimum: the minimum
    };
    for (const Case& c : cases) {
        CProgressJob job(c.min, c.max);
        RecordingSink sink;
        if (c.before)
            job.Step(c.before, false);
        AttachDialog(job, sink);
        EXPECT_FALSE(job.HasEnded());
        job.Finish();
        EXPECT_EQ(sink.Posts(), c.posts);
        EXPECT_EQ(job.GetPos(), c.position);
        EXPECT_TRUE(job.HasEnded());
        EXPECT_TRUE(job.IsRunning());
    }
}

TEST(ProgressJob, StatusTextsAndCancelling) {
    CProgressJob job(0, 10000);
    RecordingSink sink;
    AttachDialog(job, sink);
    job.SetStatus(100, "Create a swf frame completely");
    job.SetText("Build text");
    EXPECT_EQ(job.GetStatusText(), "Build text");
    EXPECT_EQ(job.GetLastStatusText(), "Build text");
    EXPECT_NO_THROW(job.CancelIfRequested());
    job.RequestCancel(); // the dialog's Cancel: nothing is posted yet
    EXPECT_TRUE(job.IsCancelled());
    EXPECT_EQ(sink.Posts(), (Posts{{kProgress, 100}, {kProgress, 100}}));
    EXPECT_THROW(job.CancelIfRequested(), CWorkCancel);
    EXPECT_EQ(sink.Posts().back(), (RecordingSink::Post{kCancelled, 0}));

    CProgressJob failing(0, 10);
    failing.SetSink(&sink);
    failing.PostCancelled();
    EXPECT_TRUE(failing.IsCancelled());
    EXPECT_TRUE(failing.HasEnded());
}

TEST(ProgressJob, ADetachedSinkGetsNothingMore) {
    CProgressJob job(0, 10);
    RecordingSink sink;
    AttachDialog(job, sink);
    job.StepTo(1);
    job.SetSink(nullptr);
    job.StepTo(2);
    job.Finish();
    EXPECT_EQ(sink.Posts(), (Posts{{kProgress, 1}}));
}

TEST(JobThread, RunsTheWorkOnceTheDialogIsUp) {
    CProgressJob job(0, 200);
    RecordingSink sink;
    bool started = false;
    quarnel::JobThread worker(job, [&](CProgressJob& j) {
        started = true;
        for (int i = 1; i <= 4; ++i)
            j.StepTo(i * 50);
        j.Finish();
    });
    AttachDialog(job, sink);
    EXPECT_EQ(sink.WaitForEnd(), kSucceeded);
    worker.Join();
    EXPECT_TRUE(started);
    EXPECT_EQ(sink.Posts(),
              (Posts{{kProgress, 50}, {kProgress, 100}, {kProgress, 150}, {kProgress, 200}, {kSucceeded, 0}}));
}

TEST(JobThread, ACancelBeforeTheFirstCheckEndsWithTheCancelledMessage) {
    CProgressJob job(0, 10);
    RecordingSink sink;
    bool finished = false;
    quarnel::JobThread worker(job, [&](CProgressJob& j) {
        j.CancelIfRequested();
        finished = true;
        j.Finish();
    });
    job.RequestCancel();
    AttachDialog(job, sink);
    EXPECT_EQ(sink.WaitForEnd(), kCancelled);
    worker.Join();
    EXPECT_FALSE(finished);
}

TEST(JobThread, CancelFromTheDialogWhileTheWorkRuns) {
    CProgressJob job(0, 1000000);
    RecordingSink sink;
    quarnel::JobThread worker(job, [](CProgressJob& j) {
        for (int i = 0;; ++i) {
            j.CancelIfRequested();
            j.Step(i, false);
        }
    });
    AttachDialog(job, sink);
    job.RequestCancel();
    EXPECT_EQ(sink.WaitForEnd(), kCancelled);
}

TEST(JobThread, EveryOtherEndStillEndsTheDialog) {
    struct Case {
        const char* name;
        std::function<void(CProgressJob&)> work;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"error", [](CProgressJob&) { throw std::runtime_error("disk full"); }, {"The operation failed: disk full"}},
        {"unknown", [](CProgressJob&) { throw 42; }, {"The operation failed because of an unexpected error."}},
        {"returns", [](CProgressJob&) {}, {}},
        {"own failure",
         [](CProgressJob& j) {
             ShowMessage("Failed to import this file.", MessageKind::Warning);
             j.PostCancelled();
         },
         {"Failed to import this file."}},
    };
    for (const Case& c : cases) {
        RecordingMessageSink messages;
        CProgressJob job(0, 10);
        RecordingSink sink;
        quarnel::JobThread worker(job, c.work);
        AttachDialog(job, sink);
        EXPECT_EQ(sink.WaitForEnd(), kCancelled) << c.name;
        worker.Join();
        EXPECT_EQ(messages.Texts(), c.messages) << c.name;
        EXPECT_EQ(sink.Posts().size(), 1u) << c.name; // exactly one end message
    }
}

TEST(JobThread, AStarterThatNeverShowsTheDialogDoesNotHang) {
    CProgressJob job(0, 10);
    bool ran = false;
    {
        quarnel::JobThread worker(job, [&](CProgressJob&) { ran = true; });
    }
    EXPECT_FALSE(ran);
    EXPECT_FALSE(job.HasEnded());
}

} // namespace quarnel
