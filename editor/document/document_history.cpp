/*
 * Keeps the steps and their serials as two parallel lists with one index into both. Record cuts
 * off what lies after the index, drops the oldest step when the history is full, then appends;
 * RestoreStep only moves the index. Taking a step out of the list destroys it, and its snapshot
 * file goes with it.
 */
#include "editor/document/document_history.h"

#include <algorithm>

void CDocumentHistory::Record(int operationId, CMovieModel& movie) {
    // With five steps and the index at 2, three stay and the new one lands at index 3.
    Truncate(m_steps.empty() ? 0 : static_cast<size_t>(m_index) + 1);
    if (m_steps.size() >= kMaxSteps) {
        m_steps.erase(m_steps.begin());
        m_serials.erase(m_serials.begin());
    }
    m_steps.push_back(std::make_unique<CHistoryStep>(operationId, movie));
    m_serials.push_back(++m_lastSerial);
    m_index = static_cast<int>(m_steps.size()) - 1;
}

void CDocumentHistory::Reset(CMovieModel& movie) {
    m_steps.clear();
    m_steps.shrink_to_fit();
    m_steps.push_back(std::make_unique<CHistoryStep>(0, movie));
    // The count goes on across Reset and Clear, so serials stay unique; the first is 1, which
    // leaves 0 to mean no step.
    m_serials.assign(1, ++m_lastSerial);
    m_index = 0;
}

void CDocumentHistory::Clear() {
    m_steps.clear();
    m_serials.clear();
    m_index = 0;
}

int CDocumentHistory::RestoreStep(int index, CMovieModel& movie) {
    if (m_steps.empty())
        return 0;
    index = std::clamp(index, 0, static_cast<int>(m_steps.size()) - 1);
    const int result = m_steps[static_cast<size_t>(index)]->Restore(movie);
    if (result)
        m_index = index;
    return result;
}

bool CDocumentHistory::CanUndo() const {
    return m_steps.size() >= 2 && m_index != 0;
}

bool CDocumentHistory::CanRedo() const {
    return m_steps.size() >= 2 && m_index < static_cast<int>(m_steps.size()) - 1;
}

bool CDocumentHistory::Truncate(size_t first) {
    if (first >= m_steps.size())
        return false;
    m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(first), m_steps.end());
    m_serials.resize(m_steps.size());
    // A cut at or before the index moves it to the new last step, or to 0 when nothing is left.
    if (m_index >= static_cast<int>(m_steps.size()))
        m_index = std::max(0, static_cast<int>(m_steps.size()) - 1);
    return true;
}

uint64_t CDocumentHistory::PositionSerial() const {
    return m_serials.empty() ? 0 : m_serials[static_cast<size_t>(m_index)];
}
