#pragma once

// The editor's own application object in a window test: a program folder for one start (the built
// program's player, pictures, help and classes; the templates installed with the start-up wizard switched
// off) and the test's own settings and temporary folders. Use with QUARNEL_GUI_TEST_APP(CApp).
#include "editor/shell/app.h"
#include "editor/shell/main_frame.h"
#include "platform/file_io.h"
#include "platform/tests/temp_folder.h"
#include "tests/support/gui_test.h"

#include <wx/docview.h>

#include <filesystem>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

inline CApp& App() {
    return *static_cast<CApp*>(wxTheApp);
}

class AppTest : public ::testing::Test {
protected:
    TempFolderForTest m_root;
    ScopedEnv m_config{"XDG_CONFIG_HOME", (m_root.Path() / "config").string()};
    ScopedEnv m_program{"QUARNEL_PROGRAM_DIR", Program().string()};
    ScopedEnv m_tmp{"TMPDIR", (m_root.Path() / "tmp").string()};

    AppTest() {
        namespace fs = std::filesystem;
        const fs::path built = QUARNEL_PROGRAM_DIR;
        fs::create_directories(Program() / "Templates");
        for (const char* item : {"Ruffle", "Images", "Help", "Classes", "EditConfig"})
            if (fs::exists(built / item))
                fs::create_directory_symlink(built / item, Program() / item);
        quarnel::WriteFileAtomically(Program() / "Wizard.so", "");
        quarnel::WriteFileAtomically(Program() / "Templates/Wizard.ini", "[Wizard]\nAuto Show Wizard At Startup=0\n");
        fs::create_directories(m_root.Path() / "tmp");
    }
    ~AppTest() override {
        // What a test changed is not saved: no question may stop the end.
        if (App().GetDocManager())
            for (wxDocument* doc : App().GetDocManager()->GetDocumentsVector())
                doc->Modify(false);
        App().ExitInstance();
        if (wxFrame* frame = App().GetMainFrame())
            frame->Destroy();
        guitest::Yield(50);
    }

    std::filesystem::path Program() const { return m_root.Path() / "program"; }
    const std::filesystem::path& Root() const { return m_root.Path(); }
    CMainFrame& Frame() { return *CMainFrame::Get(); }

    wxDocVector Documents() const { return App().GetDocManager()->GetDocumentsVector(); }
    std::vector<std::string> OpenFiles() const {
        std::vector<std::string> files;
        for (wxDocument* doc : Documents())
            files.push_back(doc->GetFilename().utf8_string());
        return files;
    }

    // Starts the built program with these arguments in this test's environment (in the folder given, else in
    // this one) and waits for it while this editor's loop runs; its exit code, or -1 when it did not end
    // within the time (a busy machine starts a program slowly).
    int RunSecondStart(const std::vector<std::string>& args, const std::filesystem::path& folder = {},
                       int timeoutMs = 60000) {
        std::vector<std::string> argv = {(std::filesystem::path(QUARNEL_PROGRAM_DIR) / "Quarnel").string()};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> pointers;
        for (auto& a : argv)
            pointers.push_back(a.data());
        pointers.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!folder.empty())
            posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        pid_t pid;
        const int spawned = ::posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return -2;
        int status = 0;
        const bool ended = guitest::WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, timeoutMs);
        if (!ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
    }

    // A saved project at that path (folders made).
    void SaveProject(const std::filesystem::path& path) {
        std::filesystem::create_directories(path.parent_path());
        wxDocument* doc = App().NewMovieDocument();
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(doc->OnSaveDocument(wxString::FromUTF8(path.string())));
        App().GetDocManager()->CloseDocument(doc, true);
        guitest::Yield(20);
    }
};
