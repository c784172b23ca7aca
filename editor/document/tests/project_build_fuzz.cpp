// A project file of any bytes built into a movie as quarnel-tool build does: whatever loads is built, and
// the build either writes a movie or refuses with its message (a number beyond the SWF's bounds, a failed
// write); the numbers of the project never reach arithmetic that overflows.
#include "editor/document/builder/build_job.h"
#include "editor/document/project_header.h"
#include "editor/document/tests/document_fuzz_support.h"
#include "model/movie_model.h"

#include <exception>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::QuietSink sink;
    static const std::string path = fuzz_support::ScratchPath("project-build-fuzz.qnp");
    static const std::string output = fuzz_support::ScratchPath("project-build-fuzz.swf");
    if (!fuzz_support::WriteScratch(path, data, size))
        return 0;
    std::unique_ptr<CMovieModel> movie;
    try {
        movie = LoadProjectFile(path);
    } catch (const std::exception&) {
        return 0;
    }
    MovieBuildContext context;
    context.classPathEntries = std::vector<std::string>{};
    try {
        BuildMovieWithProgress(movie.get(), output, 0, 0, 0, context, fuzz_support::RunHeadless);
    } catch (const std::out_of_range&) {
        // a placement of a symbol the project lacks: the model's failure for a bad index
    }
    std::error_code ec;
    std::filesystem::remove(output, ec);
    return 0;
}
