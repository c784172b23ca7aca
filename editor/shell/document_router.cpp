#include "editor/shell/document_router.h"

#include "editor/document/font_substituter.h"
#include "editor/document/path_utils.h"
#include "editor/document/shortcut.h"
#include "editor/document/untitled_doc.h"
#include "model/movie_model.h"

#include <filesystem>

std::string CleanDocumentPath(std::string_view path) {
    // Arguments come whole here, and a name may hold double quotes: only a path wrapped in them (as a
    // Windows command line hands it over) that names no file as it stands loses them.
    std::error_code ec;
    if (path.empty() || path.front() != '"' || std::filesystem::exists(std::string(path), ec))
        return std::string(path);
    path.remove_prefix(1);
    const size_t quote = path.rfind('"');
    if (quote != std::string_view::npos)
        path = path.substr(0, quote);
    return std::string(path);
}

std::string ResolveRoutePath(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec))
        return path;
    std::filesystem::path target;
    return ResolveShortcut(path, target) ? target.string() : path;
}

DocumentRoute RouteForPath(std::string_view path) {
    const std::string extension = GetFileExtension(path, true);
    if (extension == "qnp" || extension == "jwp")
        return DocumentRoute::Project;
    // The script template saves ".as" files, so it opens them as well as plain texts.
    if (extension == "txt" || extension == "as")
        return DocumentRoute::Script;
    if (extension == "swf")
        return DocumentRoute::Swf;
    return DocumentRoute::Refused;
}

void CheckMissingFonts(CUntitledDoc& doc) {
    if (CMovieModel* movie = doc.GetMovie())
        CFontSubstituter(*movie).Check(false);
}

void MergeScenesAfterOpen(CUntitledDoc& doc) {
    CMovieModel* movie = doc.GetMovie();
    if (!movie)
        return;
    if (CTimeline* timeline = movie->FindTimeline(movie->m_currentTimelineId))
        timeline->BuildDisplay(1, false, movie, false);
    doc.MergeScenesIntoSymbol();
}
