#pragma once

#include "model/editor_state.h"
#include "model/movie_model.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/docview.h>
#include <wx/init.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// wx for the whole test program, without a display: the console application object and one document
// manager, as the editor has.
class WxTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(wxInitialize());
        m_manager = new wxDocManager;
    }
    void TearDown() override {
        delete m_manager;
        wxUninitialize();
    }

private:
    wxDocManager* m_manager = nullptr;
};

inline ::testing::Environment* const kWxTestEnvironment = ::testing::AddGlobalTestEnvironment(new WxTestEnvironment);

// One test's own temporary folder (TMPDIR, so the undo snapshots land there) and settings folder.
class DocumentTestFolders {
public:
    DocumentTestFolders()
        : m_tmp("TMPDIR", (m_root.Path() / "tmp").string()),
          m_config("XDG_CONFIG_HOME", (m_root.Path() / "config").string()) {
        std::filesystem::create_directories(m_root.Path() / "tmp");
    }
    const std::filesystem::path& Root() const { return m_root.Path(); }
    // The names of the files in the snapshot folder, sorted.
    std::vector<std::string> SnapshotFiles() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(SnapshotFolder(), ec))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::filesystem::path SnapshotFolder() const {
        return m_root.Path() / "tmp" / ("Quarnel-" + std::to_string(::geteuid()));
    }

private:
    TempFolderForTest m_root;
    ScopedEnv m_tmp;
    ScopedEnv m_config;
};

inline std::vector<uint8_t> StoredBytes(CMovieModel& movie) {
    std::vector<uint8_t> bytes;
    quarnel::Archive ar(quarnel::Archive::Mode::Store, bytes);
    movie.Serialize(ar, 0);
    ar.Close();
    return bytes;
}
