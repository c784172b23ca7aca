#include "editor/document/import_file_job.h"

#include "platform/message_sink.h"
#include "swf/sound/mp3_encoder.h"
#include "swf/sound/sound_format.h"
#include "swf/sound/sound_impl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <unistd.h>

namespace {

// The progress dialog's part without a window: starts the job, follows its messages, and, when asked,
// presses Cancel at the first progress.
class HeadlessDialog : public quarnel::IProgressSink {
public:
    bool cancelAtFirstProgress = false;
    int titleId = 0;
    std::vector<int> positions;
    bool succeeded = false;
    bool cancelled = false;

    // The sink is set before the worker is released, so no early post is lost. Run then sleeps
    // until End sets a flag, and joins the worker before returning, so that the caller may use the
    // job and the sound without a thread still working on them.
    bool Run(int title, CProgressJob& job, quarnel::JobThread::Work work) {
        titleId = title;
        positions.clear();
        succeeded = cancelled = false;
        job.SetSink(this);
        quarnel::JobThread thread(job, std::move(work));
        job.SignalStart();
        {
            std::unique_lock lock(m_mutex);
            // The predicate is tested before the first sleep as well, so an end posted before this
            // line is reached still ends the wait.
            m_changed.wait(lock, [this] { return succeeded || cancelled; });
        }
        job.SetSink(nullptr);
        thread.Join();
        return succeeded;
    }

    void PostProgress(CProgressJob& job, int, int position) override {
        std::lock_guard lock(m_mutex);
        positions.push_back(position);
        // A report of position 0 does not cancel, so the cancel falls after the decode has
        // advanced.
        if (cancelAtFirstProgress && position > 0)
            job.RequestCancel();
    }
    void PostSucceeded(CProgressJob&, int) override { End(succeeded); }
    void PostCancelled(CProgressJob&, int) override { End(cancelled); }

private:
    // The flag is the caller's own member, passed by reference. It changes under the mutex, so the
    // waiter cannot miss it between testing its predicate and going to sleep.
    void End(bool& flag) {
        std::lock_guard lock(m_mutex);
        flag = true;
        m_changed.notify_all();
    }
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

class ImportFileJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        m_folder = std::filesystem::temp_directory_path() / ("quarnel-import-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // Minutes of MP3: a two-second mono tone encoded once, its frames repeated.
    std::filesystem::path LongMp3(int copies) {
        // MP3 frames follow one another in a plain stream, so joined copies decode as one longer
        // sound. A copy lasts two seconds: 120 of them make 240 seconds, 900 make 1800.
        const auto once = m_folder / "once.mp3";
        {
            // Encoder and writer share this flag, which must still be 1 at the end. The block
            // around them destroys the writer before the file is read back.
            std::atomic<int> ok{1};
            CMP3Encoder encoder(&ok);
            CMP3Writer writer(&ok, once);
            encoder.SetNext(&writer);
            EXPECT_EQ(encoder.Init(1, 22050, 22050, 32, 3), 0);
            // 44100 samples at 22050 Hz are two seconds; the block below gives its size in bytes,
            // 88200.
            std::vector<int16_t> pcm(44100);
            for (size_t i = 0; i < pcm.size(); ++i)
                pcm[i] = int16_t(9000 * std::sin(2 * M_PI * 440 * double(i) / 22050));
            PcmBlock block{pcm.data(), uint32_t(pcm.size() * 2), 0};
            encoder.Process(block);
            // The encoder is flushed first, as its last frames still have to pass through the
            // writer.
            encoder.Flush();
            writer.Flush();
            EXPECT_EQ(ok, 1);
        }
        std::ifstream in(once, std::ios::binary);
        const std::string frames((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto path = m_folder / "long.mp3";
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < copies; ++i)
            out << frames;
        return path;
    }

    int Import(const std::filesystem::path& path) {
        return ImportFileWithProgress(m_sound.get(), &m_format, path.string(),
                                      [this](int title, CProgressJob& job, quarnel::JobThread::Work work) {
                                          return m_dialog.Run(title, job, std::move(work));
                                      });
    }

    std::filesystem::path m_folder;
    std::unique_ptr<CSoundImpl, void (*)(CSoundImpl*)> m_sound{CreateSoundIns(), DeleteSoundIns};
    SoundFormat m_format;
    HeadlessDialog m_dialog;
    quarnel::RecordingMessageSink m_messages;
};

TEST_F(ImportFileJobTest, LoadsAnMp3WithProgress) {
    ASSERT_EQ(Import(LongMp3(120)), 1); // four minutes
    EXPECT_EQ(m_dialog.titleId, 132);
    EXPECT_TRUE(m_dialog.succeeded);
    ASSERT_FALSE(m_dialog.positions.empty());
    EXPECT_TRUE(std::is_sorted(m_dialog.positions.begin(), m_dialog.positions.end()));
    // The strict bounds matter: a job that reported only 0 and 10000 would pass the other checks.
    EXPECT_GT(
        std::count_if(m_dialog.positions.begin(), m_dialog.positions.end(), [](int p) { return p > 0 && p < 10000; }),
        0)
        << "progress while decoding";
    EXPECT_EQ(m_dialog.positions.back(), 10000);
    EXPECT_EQ(m_sound->m_formatCode, 2);
    EXPECT_EQ(m_sound->m_rate, 22050);
    EXPECT_EQ(m_sound->GetProgress(), nullptr);
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(ImportFileJobTest, ReportsAFileItCannotDecode) {
    const auto text = m_folder / "notes.wav";
    std::ofstream(text) << "These are not the sounds you are looking for.\n";
    for (const auto& path : {text, m_folder / "missing.wav"}) {
        SCOPED_TRACE(path.string());
        // Sink and dialog serve both rounds; the messages are cleared here, the dialog's flags by
        // Run.
        m_messages.Clear();
        EXPECT_EQ(Import(path), 0);
        EXPECT_TRUE(m_dialog.cancelled);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Failed to import this file."});
        EXPECT_EQ(m_sound->GetProgress(), nullptr);
    }
}

TEST_F(ImportFileJobTest, CancelDuringTheDecodeEndsWithoutAMessage) {
    // The file is long so that the decode is still under way when the cancel arrives.
    const auto path = LongMp3(900); // half an hour
    m_dialog.cancelAtFirstProgress = true;
    EXPECT_EQ(Import(path), 0);
    EXPECT_TRUE(m_dialog.cancelled);
    EXPECT_FALSE(m_dialog.succeeded);
    // A failed decode also ends as cancelled, but with a message; a cancel by the user ends
    // without one.
    EXPECT_TRUE(m_messages.Texts().empty());
    EXPECT_EQ(m_sound->GetProgress(), nullptr);
}

} // namespace
