#include "editor/document/import/swf_rebuild.h"

#include "editor/document/import/swf_importer.h"
#include "model/movie_model.h"
#include "platform/paths.h"

#include <memory>
#include <optional>

int RebuildSwfFile(const std::string& input, const std::string& output, const std::string& classFolder,
                   std::string& problem, const MovieBuildContext& context) {
    CMovieModel movie;
    const ClassFolderChoice folder = [&classFolder](const std::string&) { return classFolder; };
    int unsaved = 0;
    const int imported = ImportSwfToDocument(movie, input, folder, RunProgressJob, &unsaved);
    // A class left out would be missing from the movie built (the import fails then too).
    if (unsaved > 0) {
        problem = std::to_string(unsaved) + (unsaved == 1 ? " class file was" : " class files were") +
                  " not written; nothing was built";
        return 0;
    }
    if (imported != 1) {
        problem = "the movie could not be imported";
        return 0;
    }
    // The class files just written are found first, whatever the user's class path holds.
    MovieBuildContext build = context;
    build.extraClassFolders.insert(build.extraClassFolders.begin(), classFolder);
    build.releaseBuiltShapes = true; // the imported movie goes with this function
    build.scriptsAsActionScript1 = true; // decompiled scripts carry no types
    if (!BuildMovieWithProgress(&movie, output, 0, 0, 0, build)) {
        problem = "the movie was not built into '" + output + "'";
        return 0;
    }
    return 1;
}

int RebuildSwfFile(const std::string& input, const std::string& output, std::string& problem,
                   const MovieBuildContext& context) {
    std::optional<quarnel::ScopedTempFolder> classes;
    try {
        classes.emplace("~classes");
    } catch (const quarnel::PathError&) {
        problem = "cannot make a folder for the class files";
        return 0;
    }
    return RebuildSwfFile(input, output, classes->Path().string(), problem, context);
}
