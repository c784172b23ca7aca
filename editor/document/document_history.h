#pragma once

#include "editor/document/history_step.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CMovieModel;

// The undo history of one movie document: whole-movie snapshots, the first the opening state, and the
// position of the step the movie shows. Recording after an undo drops the steps that could be redone.
class CDocumentHistory {
public:
    static constexpr size_t kMaxSteps = 101; // the opening state and 100 changes

    // A step of the movie as it is now after the position; the oldest step goes when the history is full.
    void Record(int operationId, CMovieModel& movie);
    // The movie as it is now as the only step.
    void Reset(CMovieModel& movie);
    void Clear();
    // Restores the movie from the step at that index, clamped to the history; the restore's result. A
    // failed restore keeps the movie and the position.
    int RestoreStep(int index, CMovieModel& movie);
    bool CanUndo() const;
    bool CanRedo() const;
    // Deletes the steps from that position to the end; true when there was a step there.
    bool Truncate(size_t first);

    const std::vector<std::unique_ptr<CHistoryStep>>& Steps() const { return m_steps; }
    int Index() const { return m_index; }
    // A number that names the step at the position for the life of the history (never reused, even once
    // the step is gone); 0 when there is no step.
    uint64_t PositionSerial() const;

private:
    std::vector<std::unique_ptr<CHistoryStep>> m_steps;
    std::vector<uint64_t> m_serials; // one per step
    uint64_t m_lastSerial = 0;
    int m_index = 0;
};
