#include "editor/document/import/swf_rebuild.h"

#include "editor/document/import/select_folder.h"
#include "editor/document/import/swf_importer.h"
#include "editor/document/path_utils.h"
#include "editor/shell/class_path.h"
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "platform/paths.h"
#include "platform/settings.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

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

// A new folder of the user's alone in the program's temporary folder; empty when none could be made.
std::filesystem::path MakeTemporaryFolder(const char* prefix) {
    try {
        std::string pattern = (quarnel::TempFolder() / prefix).string() + "XXXXXX";
        if (::mkdtemp(pattern.data()))
            return pattern;
    } catch (const std::exception&) {
    }
    return {};
}

class TemporaryFolder {
public:
    explicit TemporaryFolder(const char* prefix) : m_path(MakeTemporaryFolder(prefix)) {}
    ~TemporaryFolder() {
        if (!m_path.empty())
            DeletePathRecursive(m_path);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The class path of this process with one folder in front of the user's entries, while it lives. The class
// path is read from the settings before every compilation, so the process reads a copy of its settings
// file in a folder of its own; the user's file is never written.
class ClassPathWithFolder {
public:
    explicit ClassPathWithFolder(const std::filesystem::path& folder) : m_config("~config") {
        if (m_config.Path().empty())
            return;
        m_active = true;
        const char* old = std::getenv("XDG_CONFIG_HOME");
        if (old)
            m_previous = old;
        const std::filesystem::path userFile = quarnel::Settings::DefaultFile();
        const std::string entries =
            quarnel::Settings().GetProfileString(quarnel::kOptionSection, kClassPathKey, kClassPathDefault);
        ::setenv("XDG_CONFIG_HOME", m_config.Path().c_str(), 1);
        const std::filesystem::path copy = quarnel::Settings::DefaultFile();
        std::error_code ec;
        std::filesystem::create_directories(copy.parent_path(), ec);
        std::filesystem::copy_file(userFile, copy, ec);
        quarnel::Settings().WriteProfileString(quarnel::kOptionSection, kClassPathKey,
                                               JoinClassPathSetting({folder.string()}) + entries);
    }
    ~ClassPathWithFolder() {
        if (!m_active)
            return;
        if (m_previous)
            ::setenv("XDG_CONFIG_HOME", m_previous->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }
    ClassPathWithFolder(const ClassPathWithFolder&) = delete;
    ClassPathWithFolder& operator=(const ClassPathWithFolder&) = delete;

private:
    TemporaryFolder m_config;
    bool m_active = false;
    std::optional<std::string> m_previous;
};

} // namespace

int RebuildSwfFile(const std::string& input, const std::string& output, std::string& problem,
                   const MovieBuildContext& context) {
    RegisteredMovie document;
    TemporaryFolder classes("~classes");
    if (classes.Path().empty()) {
        problem = "cannot make a folder for the class files";
        return 0;
    }
    FixedFolderPrompt prompt(classes.Path().string());
    if (ImportSwfToDocument(document.Movie(), input) != 1) {
        problem = "the movie could not be imported";
        return 0;
    }
    ClassPathWithFolder classPath(classes.Path());
    if (!BuildMovieWithProgress(&document.Movie(), output, 0, 0, 0, context)) {
        problem = "the movie was not built into '" + output + "'";
        return 0;
    }
    return 1;
}
