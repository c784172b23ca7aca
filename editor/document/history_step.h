#pragma once

#include <filesystem>
#include <string>

class CMovieModel;

// One undo step of a movie document: the caption of the change and a snapshot file of the whole movie as
// it was after the change. The snapshot is the movie's own serialization (kModelSchema) with no project
// header, in the program's temporary folder under the name "~Movie" + n + ".qnp" (the first n whose file
// could be created there).
class CHistoryStep {
public:
    static constexpr int kCaptionLength = 250;

    // Takes the caption and saves the snapshot (a failure is reported and leaves the step without one).
    CHistoryStep(int operationId, CMovieModel& movie);
    // Deletes the snapshot file when it still exists.
    virtual ~CHistoryStep();
    CHistoryStep(const CHistoryStep&) = delete;
    CHistoryStep& operator=(const CHistoryStep&) = delete;

    // The caption for the operation id (at most 250 characters), then Save; returns what Save returns.
    int SetCaption(int operationId, CMovieModel& movie);
    // Writes the snapshot; 1 when written, else 0 (reported to the user, no snapshot kept).
    int Save(CMovieModel& movie);
    // Replaces the movie's contents by the snapshot, keeping the timelines' stage guide lines (which are
    // not stored); 1 on success. When the snapshot cannot be read, or is damaged, the failure is reported,
    // 0 returned and the movie left as it was.
    int Restore(CMovieModel& movie) const;

    const std::string& GetCaption() const { return m_caption; }
    // Empty when the snapshot could not be written.
    const std::filesystem::path& GetSnapshotPath() const { return m_snapshotPath; }
    bool HasSnapshot() const { return !m_snapshotPath.empty(); }

private:
    std::string m_caption;
    std::filesystem::path m_snapshotPath;
};

// The folder of the undo snapshots: the program's temporary folder. Throws when it cannot be made.
std::filesystem::path GetSnapshotFolder();
