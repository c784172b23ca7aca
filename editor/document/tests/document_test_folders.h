#pragma once
// What the document layer's tests share without windows: a test's own folders, a movie's stored bytes and
// a movie of a simple stand-in layout.
#include "model/movie_model.h"
#include "platform/archive.h"
#include "platform/tests/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

// One test's own temporary folder (TMPDIR, so the undo snapshots land there), settings folder and cache
// folder (where the temporary folder falls back to), with no runtime folder.
class DocumentTestFolders {
public:
    DocumentTestFolders()
        : m_tmp("TMPDIR", (m_root.Path() / "tmp").string()),
          m_config("XDG_CONFIG_HOME", (m_root.Path() / "config").string()),
          m_cache("XDG_CACHE_HOME", (m_root.Path() / "cache").string()), m_runtime("XDG_RUNTIME_DIR", std::nullopt) {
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
    ScopedEnv m_cache;
    ScopedEnv m_runtime;
};

inline std::vector<uint8_t> StoredBytes(CMovieModel& movie, int schema = kModelSchema) {
    std::vector<uint8_t> bytes;
    quarnel::Archive ar(quarnel::Archive::Mode::Store, bytes);
    movie.Serialize(ar, schema);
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
