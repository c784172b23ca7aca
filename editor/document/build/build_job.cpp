/*
 * Passes compiler messages to the report target; without one they are dropped.
 */
#include "editor/document/build/build_job.h"

void CMovieBuildJob::ReportCompilerMessages(int result, std::shared_ptr<InfsMgr> messages) {
    if (m_reportTarget)
        m_reportTarget(result, std::move(messages));
}
