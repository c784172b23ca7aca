// quarnel-tool build: builds a project file into a SWF file as Export Movie does, with trace kept, and
// prints the compiler's messages with their places.
#include "editor/document/builder/build_job.h"
#include "editor/document/project_header.h"
#include "model/movie_model.h"
#include "tools/quarnel_tool/compiler_messages.h"
#include "tools/quarnel_tool/tool_command.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace {

const char* const kName = "build";

struct Report {
    int result;
    std::shared_ptr<InfsMgr> messages;
};

int Build(const std::vector<std::string>& arguments) {
    std::vector<std::string> args = arguments;
    const bool userSettings = quarnel::tool::TakeFlag(args, "--user-settings");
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
    context.classPathEntries = quarnel::tool::ClassPathEntries(userSettings);
    // A movie lacking a script that did not compile is no movie built: an earlier output stays.
    context.writeOnlyWithoutErrors = true;

    // Export Movie's build, but with trace kept: the setting "Omit Trace While Release" off.
    const bool written = BuildMovieCopy(*movie, args[1], 0, 0, context);

    bool errors = false;
    for (const Report& report : reports) {
        quarnel::tool::PrintBuildMessages(*report.messages);
        errors = errors || report.result < 0;
    }
    if (errors)
        return quarnel::tool::Fail(kName, "the compiler reported errors; nothing was written to '" + args[1] + "'");
    if (!written)
        return quarnel::tool::Fail(kName, args[1] + ": the movie was not written");
    return 0;
}

} // namespace

QUARNEL_TOOL_COMMAND(build, "build",
                     "[--user-settings] IN.qnp OUT.swf  (the movie as Export Movie builds it, trace kept; the "
                     "user's class path with --user-settings)",
                     Build);
