#pragma once

#include "editor/document/untitled_doc.h"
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

// Stands in for the whole-movie layout: a movie whose body is its name, stage width and a payload, so
// that the document's files and snapshots can be checked byte for byte.
class FakeMovie : public CMovieModel {
public:
    void Serialize(CArchive& ar, int) override {
        if (m_failStoring && ar.IsStoring())
            throw quarnel::ArchiveError(quarnel::ArchiveError::Generic, "refused");
        ar.Field(m_name);
        ar.Field(m_stageWidth);
        ar.Field(m_payload);
    }
    void DeleteContents() override {
        CMovieModel::DeleteContents();
        m_payload.clear();
    }

    std::string m_payload;
    bool m_failStoring = false;
};

// A new movie document, made as the framework makes one.
inline std::unique_ptr<CUntitledDoc> NewMovieDocument() {
    auto doc = std::make_unique<CUntitledDoc>();
    EXPECT_TRUE(doc->OnNewDocument());
    return doc;
}

// Gives the document a FakeMovie in its movie's place (registered and current as that was) and starts
// its history afresh.
inline FakeMovie& InstallFakeMovie(CUntitledDoc& doc) {
    auto fake = std::make_unique<FakeMovie>();
    FakeMovie& raw = *fake;
    CMovieModel* old = doc.GetMovie();
    EXPECT_TRUE(ReplaceMovieInEditorState(old, fake.get(), true));
    if (GetEditorState().GetMovie() == old)
        GetEditorState().SetMovie(fake.get());
    doc.SetMovie(std::move(fake));
    doc.ResetHistory();
    return raw;
}
