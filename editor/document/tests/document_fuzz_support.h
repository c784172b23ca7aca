#pragma once
// The document layer's fuzz targets run their jobs with the progress dialog's part without a window.
#include "editor/document/progress_job_runner.h"
#include "tests/support/fuzz_support.h"

namespace fuzz_support {

inline bool RunHeadless(int, CProgressJob& job, quarnel::JobThread::Work work) {
    quarnel::JobThread thread(job, std::move(work));
    CHeadlessProgress progress;
    const bool ok = progress.Run(job);
    thread.Join();
    return ok;
}

} // namespace fuzz_support
