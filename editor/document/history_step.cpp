#include "editor/document/history_step.h"

#include "chronotip/chronotip.h"
#include "editor/document/document_strings.h"
#include "editor/document/path_utils.h"
#include "model/movie_model.h"
#include "platform/file_io.h"
#include "platform/message_sink.h"
#include "platform/paths.h"

namespace {

constexpr std::string_view kSnapshotPrefix = "~Movie";
constexpr std::string_view kSnapshotExtension = "qnp";

void Report(std::string_view text, const std::exception* e = nullptr) {
    quarnel::ShowMessage(DocumentStrings::WithReason(text, e ? e->what() : ""), quarnel::MessageKind::Error);
}

// The movie's contents replaced by the snapshot's; throws when the bytes do not load.
void LoadInto(CMovieModel& movie, const std::string& bytes) {
    movie.DeleteContents();
    quarnel::Archive ar(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    movie.Serialize(ar, 0);
}

} // namespace

std::filesystem::path GetSnapshotFolder() {
    return quarnel::TempFolder();
}

CHistoryStep::CHistoryStep(int operationId, CMovieModel& movie) {
    SetCaption(operationId, movie);
}

CHistoryStep::~CHistoryStep() {
    if (m_snapshotPath.empty())
        return;
    std::error_code ec;
    std::filesystem::remove(m_snapshotPath, ec);
}

int CHistoryStep::SetCaption(int operationId, CMovieModel& movie) {
    char buffer[kCaptionLength + 1] = {};
    GetChronotip(operationId, buffer, static_cast<int>(sizeof buffer));
    m_caption = buffer;
    return Save(movie);
}

int CHistoryStep::Save(CMovieModel& movie) {
    std::filesystem::path path;
    try {
        path = CreateUniqueFile(GetSnapshotFolder(), kSnapshotPrefix, kSnapshotExtension);
        quarnel::Archive ar(quarnel::Archive::Mode::Store, path);
        movie.Serialize(ar, 0);
        ar.Close();
    } catch (const std::exception& e) {
        if (!path.empty()) {
            std::error_code ec;
            std::filesystem::remove(path, ec);
        }
        Report(DocumentStrings::kSnapshotNotSaved, &e);
        return 0;
    }
    m_snapshotPath = std::move(path);
    return 1;
}

int CHistoryStep::Restore(CMovieModel& movie, const CHistoryStep* fallback) const {
    if (m_snapshotPath.empty()) {
        Report(DocumentStrings::kSnapshotMissing);
        return 0;
    }
    std::string bytes;
    try {
        bytes = quarnel::ReadWholeFile(m_snapshotPath);
    } catch (const std::exception& e) {
        Report(DocumentStrings::kSnapshotNotRestored, &e);
        return 0;
    }
    try {
        LoadInto(movie, bytes);
        return 1;
    } catch (const std::exception& e) {
        Report(DocumentStrings::kSnapshotNotRestored, &e);
    }
    // The movie was emptied for the load that failed: put back the state it had.
    if (fallback && fallback != this && fallback->HasSnapshot()) {
        try {
            LoadInto(movie, quarnel::ReadWholeFile(fallback->m_snapshotPath));
        } catch (const std::exception& e) {
            Report(DocumentStrings::kSnapshotNotRestored, &e);
        }
    }
    return 0;
}
