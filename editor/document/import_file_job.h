#pragma once

#include "editor/document/progress_job_runner.h"
#include "platform/progress_job.h"

#include <string>
#include <string_view>

class CSoundImpl;
struct SoundFormat;

namespace ImportFileStrings {
inline constexpr int kTitleId = 132;
inline constexpr std::string_view kTitle = "Import Sound";                 // 132
inline constexpr std::string_view kFailed = "Failed to import this file."; // 133
} // namespace ImportFileStrings

// The job of loading a sound file on a worker thread: the target sound, the format to convert to and the
// file's path (none of them owned).
class CImportFileJob : public CProgressJob {
public:
    CImportFileJob(int minimum, int maximum, CSoundImpl* target, SoundFormat* format, std::string path)
        : CProgressJob(minimum, maximum), m_target(target), m_format(format), m_path(std::move(path)) {}

    CSoundImpl* m_target;
    SoundFormat* m_format;
    std::string m_path;
};

// The target's load result: 1 when the file was read and analysed.
int RunImport(CImportFileJob& job);
// The worker: runs the import; success ends the job with its success message, failure shows message
// 133 and ends it as cancelled. A cancel from the target's checks ends it quietly.
void ImportFileWorker(CImportFileJob& job);
// Loads the sound file into the target behind the progress dialog "Import Sound": 1 when the load
// finished, 0 when it failed or was cancelled. The target's progress record is the job while it runs,
// and none afterwards.
int ImportFileWithProgress(CSoundImpl* target, SoundFormat* format, const std::string& path,
                           const ProgressJobRunner& runDialog);
