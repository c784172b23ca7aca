#pragma once

#include "editor/document/import_file_job.h"
#include "platform/progress_job.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CInstance;
class CMovieBuilder;
class CMovieModel;

namespace BuildJobStrings {
inline constexpr int kTitleId = 1128;
inline constexpr std::string_view kTitle = "Export Movie"; // 1128
} // namespace BuildJobStrings

// Where a build job's compiler reports go (the compiler information panel); null: nowhere.
using CompilerReportTarget = std::function<void(int result, std::shared_ptr<InfsMgr> messages)>;

// The record of one movie build on a worker thread: the movie (the caller's copy, not owned), the output
// path, where compiler reports go, the active document's path, the test flag and the omit-trace setting.
class CMovieBuildJob : public CProgressJob {
public:
    CMovieBuildJob(int minimum, int maximum, CMovieModel* movie, std::string outputPath, int testFlag,
                   int omitTrace)
        : CProgressJob(minimum, maximum), m_movie(movie), m_outputPath(std::move(outputPath)), m_testFlag(testFlag),
          m_omitTrace(omitTrace) {}

    // Hands the list to the report target; the job never touches it again.
    void ReportCompilerMessages(int result, std::shared_ptr<InfsMgr> messages) override;

    CMovieModel* m_movie;
    std::string m_outputPath;
    CompilerReportTarget m_reportTarget;
    std::string m_documentPath; // empty for an unsaved document
    int m_testFlag;             // 1: Test Movie
    int m_omitTrace;            // the "Omit Trace While Release" setting
    int m_writeResult = 0;      // what WriteSwf returned; 0 until the file was written or refused
};
