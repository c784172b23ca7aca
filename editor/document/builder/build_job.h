#pragma once

#include "editor/document/builder/movie_builder.h"
#include "editor/document/progress_job_runner.h"
#include "platform/progress_job.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CInstance;
class CMovieModel;

namespace BuildJobStrings {
inline constexpr int kTitleId = 1128;
inline constexpr std::string_view kTitle = "Export Movie"; // 1128
inline constexpr std::string_view kWriteFailed = "The movie could not be written to \"%s\".";
inline constexpr std::string_view kContainsItself = "The symbol \"%s\" contains itself, so the movie cannot be built.";
inline constexpr std::string_view kNestedTooDeeply =
    "The symbol \"%s\" is nested more than %d symbols deep, so the movie cannot be built.";
inline constexpr std::string_view kTooManyCharacters =
    "The movie needs %d characters, more than the 65535 a SWF file holds, so it cannot be built.";
} // namespace BuildJobStrings

// Where a build job's compiler reports go (the compiler information panel); empty: nowhere.
using CompilerReportTarget = std::function<void(int result, std::shared_ptr<InfsMgr> messages)>;

// The record of one movie build on a worker thread: the movie (the caller's copy, not owned), the output
// path, where compiler reports go and the builder's options (the test flag 1 and the omit-trace setting 1
// set testBuild and omitTrace).
class CMovieBuildJob : public CProgressJob {
public:
    CMovieBuildJob(int minimum, int maximum, CMovieModel* movie, std::string outputPath, int testFlag, int omitTrace)
        : CProgressJob(minimum, maximum), m_movie(movie), m_outputPath(std::move(outputPath)) {
        m_options.testBuild = testFlag == 1;
        m_options.omitTrace = omitTrace == 1;
    }

    // Hands the list to the report target; the job never touches it again.
    void ReportCompilerMessages(int result, std::shared_ptr<InfsMgr> messages) override;

    CMovieModel* m_movie;
    std::string m_outputPath;
    CompilerReportTarget m_reportTarget;
    MovieBuildOptions m_options;
    int m_writeResult = 0; // what WriteSwf returned; 0 until the file was written or refused
    // With m_writeOnlyWithoutErrors a build whose compiler reported an error writes nothing, so that an
    // output of an earlier build stays as it was.
    bool m_writeOnlyWithoutErrors = false;
    bool m_compilerFailed = false; // a report of an error came
};

// What a build reports to besides its dialog: the compiler panel (unset: the one the document shell
// prepares, PrepareCompilerReports) and the active document's path; and its
// class path: the class folders this build alone searches, after the program's own and before the user's
// entries, and those entries (unset: the setting "Class Path" as it is now).
struct MovieBuildContext {
    CompilerReportTarget reportTarget;
    std::string documentPath;
    std::vector<std::string> extraClassFolders;
    std::optional<std::vector<std::string>> classPathEntries;
    // A compiler error means no movie: nothing is written (the developer tool's builds, where a movie
    // lacking a script is a failure). Export Movie writes what compiled.
    bool writeOnlyWithoutErrors = false;
    // The movie goes once built (the developer tool's rebuild): each shape gives up its outline once encoded.
    bool releaseBuiltShapes = false;
    // The scripts are compiled as ActionScript 1 (MovieBuildOptions::scriptsAsActionScript1).
    bool scriptsAsActionScript1 = false;
};

// The worker: builds the job's movie and writes the file. A written file ends the job with its success
// message; a file that cannot be written is shown as an error (with the system's reason), and a movie that
// cannot be built (CBuildError) is shown as an error; each ends the job as cancelled, so that no caller takes
// it for a built movie; so does a compiler error when the job writes only without errors (without a
// message: the reports tell it). A cancel leaves as CWorkCancel, with no file written.
void BuildMovieWorker(CMovieBuildJob& job);

// Builds the whole movie (scene 0) into the file behind the progress dialog "Export Movie"; true only when
// the file was written. The movie must be the caller's private copy (the worker reads it).
bool BuildMovieWithProgress(CMovieModel* movie, const std::string& outputPath, int scene, int testFlag, int omitTrace,
                            const MovieBuildContext& context = {}, const ProgressJobRunner& runDialog = RunProgressJob);
// The one road of every build of a project (Export Movie, Test Movie, publishing, the developer tool's
// build): the caller's private copy of the movie is prepared for the build (PrepareBuildCopy), then built
// as above.
bool BuildMovieCopy(CMovieModel& copy, const std::string& outputPath, int testFlag, int omitTrace,
                    const MovieBuildContext& context = {}, const ProgressJobRunner& runDialog = RunProgressJob);

// The width and height in pixels of what an instance shows. The stage installs its own measure; until
// then the instance's outline corners (a shape), the frame-1 contents of a symbol, or a text's box give it.
using ElementExtentFunction =
    std::function<void(const CMovieModel& movie, const CInstance& instance, double& width, double& height)>;
// Returns the function it replaces; an empty one restores the built-in measure.
ElementExtentFunction SetElementExtentFunction(ElementExtentFunction function);
void GetElementExtent(const CMovieModel& movie, const CInstance& instance, double& width, double& height);

// One instance as a movie whose stage it fills, written without a thread or a dialog: BuildSWF's result
// (1 written, -1 the file cannot be created or written), or 0 after the message of a symbol that cannot be
// built. The effect wizard's preview and the editor's own
// previews of library items and edit dialogs.
int BuildEffectPreview(CMovieModel* movie, const CInstance* instance, const std::string& outputPath);
int BuildSymbolPreviewSwf(CMovieModel* movie, const CInstance* instance, const std::string& outputPath);
