/*
 * Loads a sound file behind a progress dialog: the job lives on the caller's stack, carries the
 * load's arguments to the worker callback, and doubles as the target's progress record until the
 * dialog runner returns.
 */
#include "editor/document/import_file_job.h"

#include "platform/message_sink.h"
#include "swf/sound/sound_impl.h"

int RunImport(CImportFileJob& job) {
    return job.m_target->LoadFile(job.m_path, job.m_format);
}

void ImportFileWorker(CImportFileJob& job) {
    try {
        // Any result other than 1 counts as failure.
        if (RunImport(job) == 1) {
            job.Finish();
        } else {
            quarnel::ShowMessage(std::string(ImportFileStrings::kFailed), quarnel::MessageKind::Error,
                                 quarnel::MessageButtons::Ok);
            job.PostCancelled();
        }
    } catch (const CWorkCancel&) {
        // The cancel check has told the dialog.
    }
}

int ImportFileWithProgress(CSoundImpl* target, SoundFormat* format, const std::string& path,
                           const ProgressJobRunner& runDialog) {
    if (!target)
        return 0;
    CImportFileJob job(0, 10000, target, format, path);
    // The target's cancel checks use the job while it runs; it never outlives the job.
    struct ProgressScope {
        CSoundImpl* target;
        // Runs before the job is destroyed, since the scope is declared after it, even when
        // runDialog throws.
        ~ProgressScope() { target->SetProgress(nullptr); }
    } scope{target};
    target->SetProgress(&job);
    // The downcast holds because the job passed here is a CImportFileJob.
    const bool ok = runDialog(ImportFileStrings::kTitleId, job,
                              [](CProgressJob& j) { ImportFileWorker(static_cast<CImportFileJob&>(j)); });
    return ok ? 1 : 0;
}
