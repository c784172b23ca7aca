#pragma once

#include <cstdint>

namespace scriptlens {

class CDecompiler;

// Recognises the shared epilogue that SWF 6 compilers put at the end of a DefineFunction body: a return
// jumps there, and from its target to the end of the body only ActionPop, ActionReturn,
// ActionStoreRegister and ActionPush records follow. Set on the pass of an anonymous function's body.
class CEpilogueScanner {
public:
    void Start(uint32_t length, uint32_t start) {
        m_nLength = length;
        m_nStart = start;
        m_bActive = true;
    }
    bool IsActive() const { return m_bActive; }
    // True when the bytes from the jump target (the running position plus `offset`) to the end of the
    // body are epilogue records only; true at once once recognised.
    bool Check(const CDecompiler& pass, int32_t offset);
    // True when the records after the current one up to the end of the pass's range are epilogue records
    // ending in ActionReturn.
    bool RestIsEpilogue(const CDecompiler& pass) const;
    // Moves the pass's reader past the epilogue.
    void Skip(int32_t offset, CDecompiler& pass);

    bool Done() const { return m_bDone; }
    bool Skipped() const { return m_bSkipped; }

private:
    uint32_t m_nLength = 0;
    uint32_t m_nStart = 0;
    int16_t m_nRemaining = 0;
    bool m_bDone = false;
    bool m_bSkipped = false;
    bool m_bActive = false;
};

} // namespace scriptlens
