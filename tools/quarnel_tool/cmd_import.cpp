// quarnel-tool import: imports a SWF or projector file into a new movie, as opening it in the editor does,
// and saves the movie as a project file, as Save does. Class files go into a folder beside the project.
#include "editor/document/import/swf_importer.h"
#include "editor/document/progress_job_runner.h"
#include "editor/document/project_header.h"
#include "editor/stage/text/text_engine_layout.h"
#include "model/movie_model.h"
#include "platform/archive.h"
#include "platform/file_io.h"
#include "tools/quarnel_tool/tool_command.h"

#include <filesystem>

namespace {

const char* const kName = "import";

int Import(const std::vector<std::string>& args) {
    if (args.size() != 2)
        return quarnel::tool::FailUsage(kName);
    const std::filesystem::path output(args[1]);
    // "movie.qnp" keeps its classes in "movie classes", which rebuild-style builds put on their class path.
    const std::string classes = (output.parent_path() / (output.stem().string() + " classes")).string();
    const ClassFolderChoice folder = [&classes](const std::string&) {
        std::error_code error;
        std::filesystem::create_directories(classes, error);
        return std::optional<std::string>(classes);
    };
    const CTextEngineInstaller textEngine;
    CMovieModel movie;
    if (ImportSwfToDocument(movie, args[0], folder, RunProgressJob) != 1)
        return quarnel::tool::Fail(kName, args[0] + ": the movie could not be imported");
    try {
        // Streamed into one safe write: a failed one leaves an earlier project as it was.
        quarnel::StoreFileAtomically(output, [&movie](quarnel::Archive& ar) { WriteProject(ar, movie); });
    } catch (const std::exception& e) {
        return quarnel::tool::Fail(kName, args[1] + ": " + e.what());
    }
    return 0;
}

} // namespace

QUARNEL_TOOL_COMMAND(import, "import", "IN.swf OUT.qnp  (class files into the folder \"OUT classes\" beside it)",
                     Import);
