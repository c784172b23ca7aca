/*
 * Stores one undo step as a caption and a whole-movie snapshot in a temporary file. Constructing a
 * step saves the movie at once, Restore replaces the movie's contents from the file, and the
 * destructor deletes the file. Storing and loading both pass kModelSchema, so the two sides agree
 * on the format. A step whose save failed still exists, with an empty m_snapshotPath, and Restore
 * reports that instead of loading.
 */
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

// The stage guide lines of each timeline, by its id. They are not stored, so a restore hands them back.
using GuideLines = std::vector<std::pair<int32_t, std::vector<CGuideLine>>>;

GuideLines GuidesOf(const CMovieModel& movie) {
    GuideLines guides;
    for (const auto* list : movie.AllTimelineLists())
        for (const auto& timeline : *list)
            if (!timeline->m_guideLines.empty())
                guides.emplace_back(timeline->m_id, timeline->m_guideLines);
    return guides;
}

// Matched by id, since the load replaces the movie's contents; the lines of a timeline that the
// loaded movie lacks are dropped.
void GiveGuides(CMovieModel& movie, const GuideLines& guides) {
    for (const auto& [id, lines] : guides)
        if (CTimeline* timeline = movie.FindTimeline(id))
            timeline->m_guideLines = lines;
}

void Load(CMovieModel& movie, std::span<const uint8_t> bytes) {
    movie.DeleteContents();
    quarnel::Archive ar(bytes);
    movie.Serialize(ar, kModelSchema);
}

// The movie's contents replaced by the snapshot's, its guide lines kept. Throws when the bytes do not
// load; the movie then takes back its present state, which is kept in memory for that, so that it is
// never left half loaded.
void LoadInto(CMovieModel& movie, const std::string& bytes) {
    // The guides and the present state must both be taken before Load, which begins by emptying
    // the movie. If storing the present state throws, nothing has been deleted yet.
    const GuideLines guides = GuidesOf(movie);
    std::vector<uint8_t> present;
    {
        quarnel::Archive ar(quarnel::Archive::Mode::Store, present);
        movie.Serialize(ar, kModelSchema);
        ar.Close();
    }
    try {
        Load(movie, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    } catch (...) {
        // Load deletes whatever the failed attempt left behind before it reads the present state
        // back. The exception then goes on to Restore, which reports it and returns 0.
        Load(movie, present);
        GiveGuides(movie, guides);
        throw;
    }
    GiveGuides(movie, guides);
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
    // The error-code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove(m_snapshotPath, ec);
}

int CHistoryStep::SetCaption(int operationId, CMovieModel& movie) {
    // Zeroed and one longer than the caption, for the terminator; if GetChronotip writes nothing,
    // the caption is empty.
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
        movie.Serialize(ar, kModelSchema);
        ar.Close();
    } catch (const std::exception& e) {
        // The path is still empty when CreateUniqueFile itself threw; otherwise a partly written
        // file is there to remove.
        if (!path.empty()) {
            std::error_code ec;
            std::filesystem::remove(path, ec);
        }
        Report(DocumentStrings::kSnapshotNotSaved, &e);
        return 0;
    }
    // Set only after Close has succeeded, so a path that is not empty stands for a completely
    // written snapshot.
    m_snapshotPath = std::move(path);
    return 1;
}

int CHistoryStep::Restore(CMovieModel& movie) const {
    if (m_snapshotPath.empty()) {
        Report(DocumentStrings::kSnapshotMissing);
        return 0;
    }
    std::string bytes;
    try {
        // The file is read in full before the movie is touched, so an unreadable snapshot changes
        // nothing.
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
    return 0;
}
