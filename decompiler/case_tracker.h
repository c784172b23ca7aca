#pragma once

#include <cstdint>
#include <vector>

namespace scriptlens {

// Tells whether the jumps that end the case bodies of a switch all go to one place (plain break
// statements). Positions are running positions of the block.
class CCaseTracker {
public:
    void AddTarget(uint32_t position) { m_targets.push_back(position); }
    void SetEnd(uint32_t position) { m_nEnd = position; }
    // Only once until Reset, and only while exactly one target is stored: state 1 when `target` is it,
    // else state 2 with `target` as the end.
    void Note(uint32_t target);
    uint32_t LastTarget() const { return m_targets.empty() ? 0 : m_targets.back(); }
    uint8_t State() const { return m_nState; }
    uint32_t End() const { return m_nEnd; }
    void Reset();

private:
    uint32_t m_nEnd = 0;
    uint8_t m_nState = 0; // 0 nothing known, 1 the noted jump goes to the stored target, 2 elsewhere
    std::vector<uint32_t> m_targets;
    bool m_bDone = false;
};

} // namespace scriptlens
