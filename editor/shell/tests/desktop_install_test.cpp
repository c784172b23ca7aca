// The desktop's files as `cmake --install` puts them into a fresh prefix: an entry the desktop accepts that
// starts the installed program, and the project file's type, which the desktop finds and opens with it.
#include "editor/document/program_launcher.h"
#include "platform/file_io.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The desktop component of this build tree installed under the prefix; its share folder.
fs::path InstallDesktopFiles(const fs::path& prefix) {
    const std::optional<std::string> installed = RunProgramForOutput(
        {"cmake", "--install", QUARNEL_BINARY_DIR, "--prefix", prefix.string(), "--component", "desktop"});
    EXPECT_TRUE(installed.has_value()) << prefix;
    return prefix / "share";
}

TEST(DesktopInstall, TheEntryIsValidAndStartsTheInstalledProgram) {
    TempFolderForTest root;
    struct Case {
        std::string prefix;
        bool quoted; // a blank in the path
    };
    for (const Case& c : {Case{"prefix", false}, Case{"pre fix", true}}) {
        const fs::path prefix = root.Path() / c.prefix;
        const fs::path share = InstallDesktopFiles(prefix);
        const fs::path entry = share / "applications" / "quarnel.desktop";
        EXPECT_TRUE(fs::is_regular_file(share / "icons/hicolor/scalable/apps/quarnel.svg"));
        ASSERT_TRUE(fs::is_regular_file(entry)) << c.prefix;
        // Neither an error nor a hint.
        EXPECT_EQ(RunProgramForOutput({"desktop-file-validate", entry.string()}), std::string()) << c.prefix;
        const std::string program = (prefix / "bin" / "Quarnel").string();
        const std::string exec = c.quoted ? "\"" + program + "\"" : program;
        const std::string text = quarnel::ReadWholeFile(entry);
        EXPECT_NE(text.find("\nExec=" + exec + " %F\n"), std::string::npos) << text;
    }
}

TEST(DesktopInstall, ProjectsAndScriptsHaveTheirTypesAndOpenInTheEditor) {
    TempFolderForTest root;
    const fs::path share = InstallDesktopFiles(root.Path() / "prefix");
    // The desktop's own tools, seeing only the prefix's files, as outside any desktop session.
    const std::string home = (root.Path() / "home").string();
    fs::create_directories(home);
    const auto ask = [&](std::vector<std::string> question) {
        std::vector<std::string> argv = {"env",
                                         "-i",
                                         "PATH=/usr/bin:/bin",
                                         "HOME=" + home,
                                         "XDG_DATA_HOME=" + home,
                                         "XDG_CONFIG_HOME=" + home,
                                         "XDG_DATA_DIRS=" + share.string()};
        argv.insert(argv.end(), question.begin(), question.end());
        return RunProgramForOutput(argv).value_or("(failed)");
    };
    const fs::path project = root.Path() / "intro.qnp", script = root.Path() / "intro.as";
    quarnel::WriteFileAtomically(project, std::string("QNP\x01\x00\x07\x01\x00", 8) + std::string(8, '\0'));
    quarnel::WriteFileAtomically(script, "trace(\"hello\");\n");
    struct FileCase {
        fs::path file;
        std::string type;
    };
    for (const FileCase& c : {FileCase{project, "application/x-quarnel-project"}, {script, "text/x-actionscript"}})
        EXPECT_EQ(ask({"xdg-mime", "query", "filetype", c.file.string()}), c.type + "\n") << c.file;
    for (const char* type :
         {"application/x-quarnel-project", "text/x-actionscript", "application/vnd.adobe.flash.movie"})
        EXPECT_EQ(ask({"xdg-mime", "query", "default", type}), "quarnel.desktop\n") << type;
}

} // namespace
