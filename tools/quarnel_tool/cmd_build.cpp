// quarnel-tool build: builds a project file into a SWF file as Export Movie does, with trace kept, and
// prints the compiler's messages with their places.
#include "editor/document/builder/build_job.h"
#include "editor/document/builder/build_messages.h"
#include "editor/document/project_header.h"
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "tools/quarnel_tool/tool_command.h"

#include <filesystem>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

namespace {

const char* const kName = "build";

struct Report {
    int result;
    std::shared_ptr<InfsMgr> messages;
};

void PrintMessages(const Report& report) {
    const auto* build = dynamic_cast<const CBuildMessages*>(report.messages.get());
    for (const CompilationInf& m : *report.messages) {
        std::string place = build && !m.isIncludedFile() ? build->m_placeText : std::string();
        if (m.isIncludedFile() || place.empty())
            place += m.file + ", ";
        std::cerr << place << "Line " << m.line << ": "
                  << (m.kind == CompilationInf::KIND_WARNING ? "warning" : "error") << ": " << m.description << "\n";
    }
}

int Build(const std::vector<std::string>& args) {
    if (args.size() != 2)
        return quarnel::tool::FailUsage(kName);
    std::unique_ptr<CMovieModel> movie;
    try {
        movie = LoadProjectFile(args[0]);
    } catch (const std::exception& e) {
        return quarnel::tool::Fail(kName, args[0] + ": " + e.what());
    }
    std::mutex mutex;
    std::vector<Report> reports;
    MovieBuildContext context;
    context.reportTarget = [&](int result, std::shared_ptr<InfsMgr> messages) {
        std::lock_guard lock(mutex);
        reports.push_back({result, std::move(messages)});
    };
    std::error_code ec;
    context.documentPath = std::filesystem::absolute(args[0], ec).string();

    GetEditorState().RegisterMovie(movie.get());
    // Export Movie's build, but with trace kept: the setting "Omit Trace While Release" off.
    const bool written = BuildMovieWithProgress(movie.get(), args[1], 0, 0, 0, context);
    GetEditorState().UnregisterMovie(movie.get());

    bool errors = false;
    for (const Report& report : reports) {
        PrintMessages(report);
        errors = errors || report.result < 0;
    }
    if (!written)
        return quarnel::tool::Fail(kName, args[1] + ": the movie was not written");
    if (errors)
        return quarnel::tool::Fail(kName, "the compiler reported errors");
    return 0;
}

} // namespace

QUARNEL_TOOL_COMMAND(build, "build", "IN.qnp OUT.swf  (the movie as Export Movie builds it, trace kept)", Build);
