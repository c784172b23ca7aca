// A project file of any bytes: its header's version rule and the movie body behind it either refuse the
// file with an error or give a movie.
#include "editor/document/project_header.h"
#include "model/movie_model.h"
#include "tests/support/fuzz_support.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::QuietSink sink;
    static const std::string path = fuzz_support::ScratchPath("project-load-fuzz.qnp");
    if (!fuzz_support::WriteScratch(path, data, size))
        return 0;
    try {
        std::unique_ptr<CMovieModel> movie = LoadProjectFile(path);
    } catch (const std::exception&) {
        // the archive's or the file's error: a refused file
    }
    return 0;
}
