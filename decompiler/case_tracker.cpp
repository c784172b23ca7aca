/*
 * Compares a noted jump with the single stored target and holds the verdict until Reset.
 */
#include "decompiler/case_tracker.h"

namespace scriptlens {

void CCaseTracker::Note(uint32_t target) {
    // Returning here leaves m_bDone unchanged.
    if (m_bDone || m_targets.size() != 1)
        return;
    if (m_targets.front() != target) {
        m_nState = 2;
        m_nEnd = target;
    } else {
        m_nState = 1;
    }
    m_bDone = true;
}

void CCaseTracker::Reset() {
    m_targets.clear();
    m_nEnd = 0;
    m_nState = 0;
    m_bDone = false;
}

} // namespace scriptlens
