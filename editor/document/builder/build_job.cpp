/*
 * Runs movie builds from start to written file. A full build goes from BuildMovieCopy through
 * BuildMovieWithProgress, which fills a job and lets the dialog runner call BuildMovieWorker with
 * it; the job's write result then tells whether a file exists. Previews skip job and dialog: they
 * place a clone of the instance, build and write at once. Both use CMovieBuilder and turn its
 * exceptions into messages or result codes.
 */
#include "editor/document/builder/build_job.h"

#include "editor/document/builder/movie_builder.h"
#include "editor/document/document_shell.h"
#include "editor/document/document_strings.h"
#include "editor/document/swf_mapping/text_mapping.h"
#include "editor/document/test_movie.h"
#include "model/instance_extent.h"
#include "model/movie_model.h"
#include "model/stage_corner.h"
#include "platform/message_sink.h"
#include "swf/output_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// The built-in measure follows symbols nested up to 65 deep, as the builder always has.
constexpr int kMaxBuiltInMeasureDepth = 65;

// The stage point where previews put their upper left corner; the placing below is worked out from
// it.
constexpr double kPreviewOriginX = 1800.0;
constexpr double kPreviewOriginY = 1850.0;

// Formats twice: the first call only measures, the second writes into a string of that size. The
// pattern must hold exactly one %s and no other placeholder.
std::string Format(std::string_view pattern, const std::string& value) {
    const int n = std::snprintf(nullptr, 0, std::string(pattern).c_str(), value.c_str());
    std::string text(size_t(std::max(n, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, std::string(pattern).c_str(), value.c_str());
    return text;
}

// A static inside the function is made on first use, so the measure can be installed at whatever
// time during start-up.
ElementExtentFunction& ExtentFunction() {
    static ElementExtentFunction function;
    return function;
}

int BuildInstancePreview(CMovieModel* movie, const CInstance* instance, const std::string& outputPath) {
    auto copy = instance->Clone();
    double w = 0, h = 0;
    GetElementExtent(*movie, *copy, w, h);
    const int32_t kind = copy->FirstKind();
    double x = kPreviewOriginX, y = kPreviewOriginY;
    // Symbols are placed by their middle: one of 100 by 40 goes to 1850, 1870, which puts its
    // corner on the preview origin. A text keeps the origin itself.
    if (kind != ElementKind::Text) {
        x += w / 2;
        y += h / 2;
        // A shape's outline need not be centred on its position, so the middle of its bounds is
        // taken off: with a width of 100 and bounds from 10 to 110, x is 1800 + 50 - 60 = 1790,
        // and the left edge lands on 1800.
        if (kind == ElementKind::Shape) {
            x -= (copy->m_box->m_boundsMin.x + copy->m_box->m_boundsMax.x) / 2;
            y -= (copy->m_box->m_boundsMin.y + copy->m_box->m_boundsMax.y) / 2;
        } else {
            copy->SetInstanceName("symbol");
        }
    }
    copy->m_positionX = copy->m_originX = x;
    copy->m_positionY = copy->m_originY = y;
    // The editor's previews compile with the user's class path.
    MovieBuildOptions options;
    options.classPath = MakeClassPath({}, ReadClassPathSetting());
    CMovieBuilder builder(movie, nullptr, std::move(options));
    try {
        builder.BuildPreview(copy.get(), w, h);
    } catch (const CBuildError& e) {
        quarnel::ShowMessage(e.what(), quarnel::MessageKind::Error);
        return 0;
    } catch (const ProjectRangeError&) {
        return -1; // nothing a SWF file can show
    }
    return builder.WriteSwf(outputPath);
}

} // namespace

// The failure flag stays set once a negative result came, even if later reports succeed, and it is
// kept whether or not there is a target.
void CMovieBuildJob::ReportCompilerMessages(int result, std::shared_ptr<InfsMgr> messages) {
    m_compilerFailed = m_compilerFailed || result < 0;
    if (m_reportTarget)
        m_reportTarget(result, std::move(messages));
}

void BuildMovieWorker(CMovieBuildJob& job) {
    int written;
    std::string problem;
    {
        // The builder lives only in this block, so on the way to a written file it is gone before
        // the job is finished.
        CMovieBuilder builder(job.m_movie, &job, job.m_options);
        try {
            builder.BuildMovie();
        } catch (const CBuildError& e) {
            // A movie that cannot be built writes nothing.
            quarnel::ShowMessage(e.what(), quarnel::MessageKind::Error);
            job.PostCancelled();
            return;
        } catch (const ProjectRangeError& e) {
            // A value the file cannot hold: no movie rather than one that shows something else.
            problem = e.what();
        }
        // Can be asked only after BuildMovie has returned, because the compiler's reports set the
        // flag while it runs.
        if (problem.empty() && job.m_writeOnlyWithoutErrors && job.m_compilerFailed) {
            job.PostCancelled();
            return;
        }
        written = problem.empty() ? builder.WriteSwf(job.m_outputPath) : -1;
        // Asks for the system's reason only when the write itself failed; a range error keeps its
        // own text.
        if (written != 1 && problem.empty())
            problem = LastOutputFileProblem();
    }
    job.m_writeResult = written;
    if (written == 1) {
        job.Finish();
        return;
    }
    quarnel::ShowMessage(DocumentStrings::WithReason(Format(BuildJobStrings::kWriteFailed, job.m_outputPath), problem),
                         quarnel::MessageKind::Error);
    job.PostCancelled();
}

bool BuildMovieWithProgress(CMovieModel* movie, const std::string& outputPath, int /*scene: always the whole movie*/,
                            int testFlag, int omitTrace, const MovieBuildContext& context,
                            const ProgressJobRunner& runDialog) {
    CMovieBuildJob job(0, 200, movie, outputPath, testFlag, omitTrace);
    // A target in the context wins; otherwise the document shell prepares one, here, before the
    // worker starts.
    job.m_reportTarget = context.reportTarget ? context.reportTarget : GetDocumentShell().PrepareCompilerReports();
    job.m_writeOnlyWithoutErrors = context.writeOnlyWithoutErrors;
    job.m_options.documentPath = context.documentPath;
    job.m_options.releaseBuiltShapes = context.releaseBuiltShapes;
    job.m_options.scriptsAsActionScript1 = context.scriptsAsActionScript1;
    // A list that is set but empty counts as given: the build then has no user entries and the
    // setting is not read.
    job.m_options.classPath = MakeClassPath(
        context.extraClassFolders, context.classPathEntries ? *context.classPathEntries : ReadClassPathSetting());
    // The job is a local of this function, so the runner must not return while the worker still
    // uses it, and it must pass the worker this same job for the cast to hold.
    const bool ok = runDialog(BuildJobStrings::kTitleId, job,
                              [](CProgressJob& j) { BuildMovieWorker(static_cast<CMovieBuildJob&>(j)); });
    return ok && job.m_writeResult == 1;
}

bool BuildMovieCopy(CMovieModel& copy, const std::string& outputPath, int testFlag, int omitTrace,
                    const MovieBuildContext& context, const ProgressJobRunner& runDialog) {
    PrepareBuildCopy(copy);
    return BuildMovieWithProgress(&copy, outputPath, 0, testFlag, omitTrace, context, runDialog);
}

ElementExtentFunction SetElementExtentFunction(ElementExtentFunction function) {
    // The move leaves the stored function in an unspecified state, so the assignment after it must
    // follow even when the new function is empty.
    ElementExtentFunction previous = std::move(ExtentFunction());
    ExtentFunction() = std::move(function);
    return previous;
}

void GetElementExtent(const CMovieModel& movie, const CInstance& instance, double& width, double& height) {
    if (const ElementExtentFunction& function = ExtentFunction())
        function(movie, instance, width, height);
    else
        MeasureInstanceExtent(movie, instance, width, height, kMaxBuiltInMeasureDepth);
}

int BuildEffectPreview(CMovieModel* movie, const CInstance* instance, const std::string& outputPath) {
    // An effect moves its object over the stage (in from its edges, out across it): the preview is the
    // movie's stage with the object where it stands, not the object's own box, which would cut the motion
    // off. On a symbol's timeline, which has no stage, the object's box serves.
    const CTimeline* scene = movie ? movie->GetCurrentTimelineRef() : nullptr;
    if (!instance || !scene || scene->m_kind != TimelineKind::Scene || movie->m_stageWidth <= 0 ||
        movie->m_stageHeight <= 0)
        return BuildInstancePreview(movie, instance, outputPath);
    auto copy = instance->Clone();
    const CPoint2D corner = StageCorner(*scene, *movie);
    // Shifts the object by the same amount as the stage: a stage corner at 1700, 1850 gives 100,
    // 0. Position and origin move together, so the distance between them is kept.
    const double dx = kPreviewOriginX - corner.x, dy = kPreviewOriginY - corner.y;
    copy->m_positionX += dx;
    copy->m_originX += dx;
    copy->m_positionY += dy;
    copy->m_originY += dy;
    if (copy->FirstKind() != ElementKind::Text && copy->FirstKind() != ElementKind::Shape)
        copy->SetInstanceName("symbol");
    MovieBuildOptions options;
    options.classPath = MakeClassPath({}, ReadClassPathSetting());
    CMovieBuilder builder(movie, nullptr, std::move(options));
    try {
        // The movie's stage size is passed instead of the object's extent, so motion across the
        // stage stays in view.
        builder.BuildPreview(copy.get(), movie->m_stageWidth, movie->m_stageHeight);
    } catch (const CBuildError& e) {
        quarnel::ShowMessage(e.what(), quarnel::MessageKind::Error);
        return 0;
    } catch (const ProjectRangeError&) {
        return -1;
    }
    return builder.WriteSwf(outputPath);
}

// Always uses the object's own box, even for an instance that stands on a scene.
int BuildSymbolPreviewSwf(CMovieModel* movie, const CInstance* instance, const std::string& outputPath) {
    return BuildInstancePreview(movie, instance, outputPath);
}
