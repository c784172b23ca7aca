#include "editor/document/document_history.h"

#include <algorithm>

void CDocumentHistory::Record(int operationId, CMovieModel& movie) {
    Truncate(m_steps.empty() ? 0 : static_cast<size_t>(m_index) + 1);
    if (m_steps.size() >= kMaxSteps)
        m_steps.erase(m_steps.begin());
    m_steps.push_back(std::make_unique<CHistoryStep>(operationId, movie));
    m_index = static_cast<int>(m_steps.size()) - 1;
}

void CDocumentHistory::Reset(CMovieModel& movie) {
    m_steps.clear();
    m_steps.shrink_to_fit();
    m_steps.push_back(std::make_unique<CHistoryStep>(0, movie));
    m_index = 0;
}

void CDocumentHistory::Clear() {
    m_steps.clear();
    m_index = 0;
}

int CDocumentHistory::RestoreStep(int index, CMovieModel& movie) {
    if (m_steps.empty())
        return 0;
    index = std::clamp(index, 0, static_cast<int>(m_steps.size()) - 1);
    // The present state is the fallback should the snapshot turn out damaged.
    const CHistoryStep* present = m_steps[static_cast<size_t>(m_index)].get();
    const int result = m_steps[static_cast<size_t>(index)]->Restore(movie, present);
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
    if (m_index >= static_cast<int>(m_steps.size()))
        m_index = std::max(0, static_cast<int>(m_steps.size()) - 1);
    return true;
}
