#include "editor/document/import/swf_rebuild.h"

#include "editor/document/import/select_folder.h"
#include "editor/document/import/swf_importer.h"
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "platform/paths.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

// Answers the class-folder question with one folder while it lives.
class FixedFolderPrompt : public IFolderPrompt {
public:
    explicit FixedFolderPrompt(std::string folder) : m_folder(std::move(folder)), m_previous(SetFolderPrompt(this)) {}
    ~FixedFolderPrompt() override { SetFolderPrompt(m_previous); }
    FixedFolderPrompt(const FixedFolderPrompt&) = delete;
    FixedFolderPrompt& operator=(const FixedFolderPrompt&) = delete;
    std::optional<std::string> SelectFolder(const std::string&) override { return m_folder; }

private:
    std::string m_folder;
    IFolderPrompt* m_previous;
};

// The movie is the editor state's current one while it is imported and built (model operations consult
// it), as an open document's movie would be.
class RegisteredMovie {
public:
    RegisteredMovie() : m_movie(std::make_unique<CMovieModel>()), m_previous(GetEditorState().GetMovie()) {
        GetEditorState().RegisterNewMovie(m_movie.get());
    }
    ~RegisteredMovie() {
        GetEditorState().UnregisterMovie(m_movie.get());
        GetEditorState().SetMovie(m_previous);
    }
    RegisteredMovie(const RegisteredMovie&) = delete;
    RegisteredMovie& operator=(const RegisteredMovie&) = delete;
    CMovieModel& Movie() { return *m_movie; }

private:
    std::unique_ptr<CMovieModel> m_movie;
    CMovieModel* m_previous;
};

} // namespace

int RebuildSwfFile(const std::string& input, const std::string& output, std::string& problem,
                   const MovieBuildContext& context) {
    RegisteredMovie document;
    std::optional<quarnel::ScopedTempFolder> classes;
    try {
        classes.emplace("~classes");
    } catch (const quarnel::PathError&) {
        problem = "cannot make a folder for the class files";
        return 0;
    }
    FixedFolderPrompt prompt(classes->Path().string());
    if (ImportSwfToDocument(document.Movie(), input) != 1) {
        problem = "the movie could not be imported";
        return 0;
    }
    // The class files just written are found first, whatever the user's class path holds.
    MovieBuildContext build = context;
    build.extraClassFolders.insert(build.extraClassFolders.begin(), classes->Path().string());
    if (!BuildMovieWithProgress(&document.Movie(), output, 0, 0, 0, build)) {
        problem = "the movie was not built into '" + output + "'";
        return 0;
    }
    return 1;
}
