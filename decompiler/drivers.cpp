// The action-block drivers of CDecompiler: they walk the action records of a range, hand each to the
// translator and run the post-action step after it.
#include "decompiler/decompile.h"

#include "decompiler/action_table.h"
#include "decompiler/event_names.h"

#include <algorithm>

namespace scriptlens {

// Record: code UI8; when code > 0x80, length UI16 and `length` payload bytes.
bool CDecompiler::ReadRecordHeader(uint8_t& code, uint32_t& recordStart) {
    recordStart = CurrentOffset();
    // The running position is the block offset of the cursor of the pass being read, whatever reads of
    // other passes or past a range's end did to it.
    m_state.s_asCodePos = RangeStart() + recordStart;
    m_nActionLen = 0;
    m_nRecordEnd = recordStart;
    if (m_code.Read(&code, 1, 1) != 1)
        return false;
    if (HasLengthField(code)) {
        uint8_t length[2];
        if (m_code.Read(length, 1, 2) != 2) {
            if (!m_bTrial)
                m_state.NoteMalformed(RangeStart() + recordStart);
            return false;
        }
        m_nActionLen = static_cast<uint32_t>(length[0] | (length[1] << 8));
    }
    m_nRecordEnd = CurrentOffset() + m_nActionLen;
    if (m_nRecordEnd > m_nCodeLen && !m_bTrial)
        m_state.NoteMalformed(RangeStart() + recordStart);
    m_actionCode = code;
    return true;
}

void CDecompiler::FinishRecord() {
    if (!m_bKeepCursor && CurrentOffset() < m_nRecordEnd)
        Skip(static_cast<int32_t>(m_nRecordEnd - CurrentOffset()));
    m_bKeepCursor = false;
}

bool CDecompiler::TranslateRecord(uint8_t code, uint32_t recordStart, bool validate) {
    if (!m_bTrial)
        m_outAt.emplace_back(RangeStart() + recordStart, m_out.GetLength());
    m_history.push_back(code);
    ++m_nActionCount;
    if (validate && HasLengthField(code))
        m_validator.ValidateActionLength(code, m_nActionLen, recordStart + 3);
    if (KeepsListing())
        TraceRecord(recordStart, code, m_nActionLen);
    if (!Translate(code))
        return false;
    FinishRecord();
    if (!m_bTrial)
        CloseDueBlocks();
    return true;
}

bool CDecompiler::DecompileFrameActions() {
    if (!m_bTrial)
        FindDoWhileHeads();
    uint8_t code = 0;
    uint32_t start = 0;
    EnterDoWhile();
    if (!ReadRecordHeader(code, start))
        return false;
    bool ended = false;
    for (;;) {
        if (code == action::End) {
            ended = true;
            break;
        }
        TranslateRecord(code, start, true);
        EnterDoWhile();
        if (!ReadRecordHeader(code, start))
            break;
    }
    if (ended) {
        if (KeepsListing())
            TraceRecord(start, code, 0);
        Translate(code);
    }
    CloseTellTargets();
    CloseDueBlocks();
    CloseAllBlocks();
    if (!m_bTrial)
        WriteLeftoverCalls();
    m_nActionCount = 0;
    m_history.clear();
    return true;
}

bool CDecompiler::DecompileRange() {
    if (m_nCodeLen < 1)
        return false;
    if (!m_bTrial)
        FindDoWhileHeads();
    while (CurrentOffset() < m_nCodeLen) {
        if (EnterDoWhile())
            continue;
        uint8_t code = 0;
        uint32_t start = 0;
        if (!ReadRecordHeader(code, start))
            break;
        if (!TranslateRecord(code, start, false))
            return false;
    }
    if (!m_bTrial) {
        CloseTellTargets();
        CloseAllBlocks();
    }
    m_nActionCount = 0;
    m_history.clear();
    return true;
}

bool CDecompiler::DecompileActionCount(uint32_t count) {
    if (count < 1)
        return false;
    for (uint32_t i = 0; i < count && CurrentOffset() < m_nCodeLen; ++i) {
        // An End (or the end of the range) inside the count is left for the enclosing driver.
        if (PeekByte(0) <= 0)
            break;
        uint8_t code = 0;
        uint32_t start = 0;
        if (!ReadRecordHeader(code, start) || !TranslateRecord(code, start, false))
            break;
    }
    return true;
}

// BUTTONCONDACTION: size UI16 (0 for the last record; else the record's length, these 4 bytes included),
// condition flags UI8 (transitions) and UI8 (key code << 1 | over-down-to-idle), then actions up to End.
void CDecompiler::DecompileButtonActions() {
    for (;;) {
        const uint32_t at = CurrentOffset();
        if (at + 4 >= m_nCodeLen) {
            if (at < m_nCodeLen)
                m_state.NoteMalformed(RangeStart() + at);
            return;
        }
        uint16_t size = 0;
        PeekU16(0, size);
        const std::string events =
            ButtonConditionText(static_cast<uint8_t>(PeekByte(2)), static_cast<uint8_t>(PeekByte(3)));
        EmitRaw("on(" + events + "){\r\n");
        Skip(4);
        ++m_nIndent;
        if (size == 0) {
            DecompileFrameActions();
        } else if (size < 4) {
            m_state.NoteMalformed(RangeStart() + at);
        } else {
            EmitBlock(size - 4);
        }
        --m_nIndent;
        EmitRaw("}\r\n");
        if (size == 0 || size < 4)
            return;
    }
}

// CLIPACTIONS: reserved UI16, all-event flags (UI16 before SWF 6, else UI32), then records until a zero
// end flag of the same width. Record: event flags (2 or 4 bytes), action size UI32 (the bytes after it up
// to the next record), for a keyPress event one key code byte, then the actions.
void CDecompiler::DecompileClipActions() {
    const uint32_t header = m_nSwfVersion < 6 ? 4 : 6;
    const uint32_t flagBytes = m_nSwfVersion < 6 ? 2 : 4;
    if (m_nCodeLen < header) {
        if (m_nCodeLen > 0)
            m_state.NoteMalformed(RangeStart());
        return;
    }
    Skip(static_cast<int32_t>(header));
    for (;;) {
        const uint32_t at = CurrentOffset();
        if (at + flagBytes > m_nCodeLen) {
            if (at < m_nCodeLen)
                m_state.NoteMalformed(RangeStart() + at);
            return;
        }
        uint8_t flags[4] = {0, 0, 0, 0};
        for (uint32_t i = 0; i < flagBytes; ++i)
            flags[i] = static_cast<uint8_t>(PeekByte(i));
        if (std::all_of(flags, flags + 4, [](uint8_t f) { return f == 0; }))
            return;
        Skip(static_cast<int32_t>(flagBytes));
        uint8_t sizeBytes[4];
        if (m_code.Read(sizeBytes, 1, 4) != 4) {
            m_state.NoteMalformed(RangeStart() + at);
            return;
        }
        uint32_t size = static_cast<uint32_t>(sizeBytes[0]) | (static_cast<uint32_t>(sizeBytes[1]) << 8) |
                        (static_cast<uint32_t>(sizeBytes[2]) << 16) | (static_cast<uint32_t>(sizeBytes[3]) << 24);
        const uint32_t bodyStart = CurrentOffset();
        if (bodyStart >= m_nCodeLen)
            return;
        if (size > m_nCodeLen - bodyStart) {
            m_state.NoteMalformed(RangeStart() + at);
            size = m_nCodeLen - bodyStart;
        }
        uint32_t actionsStart = bodyStart;
        uint8_t key = 0;
        if (ClipEventHasKeyPress(flags[2]) && size > 0) {
            key = static_cast<uint8_t>(PeekByte(0));
            ++actionsStart;
        }
        const uint32_t actionsLength = bodyStart + size - actionsStart;
        // A record with several events gives one handler per header, each with the same actions.
        for (const auto& head : ClipEventHeaders(flags[0], flags[1], flags[2], key)) {
            Skip(static_cast<int32_t>(actionsStart) - static_cast<int32_t>(CurrentOffset()));
            EmitRaw(head + "){\r\n");
            ++m_nIndent;
            EmitBlock(actionsLength);
            --m_nIndent;
            EmitRaw("}\r\n");
        }
        Skip(static_cast<int32_t>(bodyStart + size) - static_cast<int32_t>(CurrentOffset()));
    }
}

void CDecompiler::DecompileButtonReleaseActions() {
    const uint32_t before = m_out.GetLength();
    EmitRaw("on(release){\r\n");
    const uint32_t headerEnd = m_out.GetLength();
    ++m_nIndent;
    DecompileFrameActions();
    --m_nIndent;
    if (m_out.GetLength() == headerEnd)
        m_out.SetLength(before); // no actions, no handler
    else
        EmitRaw("}\r\n");
}

void CDecompiler::CloseDueBlocks() {
    std::string text;
    while (m_closers.IsDue(m_state.s_asCodePos) && m_closers.PopText(text)) {
        --m_nIndent;
        EmitLine("", text);
    }
    // Switch bodies are written whole when their last case test has been read (SwitchBreak), so no case
    // label waits here for the reader; only the switch state goes back to "none open".
    if (m_caseList.IsEmpty()) {
        m_nJumpContext = 1;
        m_nSwitchEnd = 0;
        m_bDefaultRegistered = 0;
        m_nDefaultCase = 0;
        m_bDefaultEmitted = false;
    }
}

// A block whose end lies beyond the range (a jump out of it) is closed at the range's end, so that the
// text keeps its braces balanced.
void CDecompiler::CloseAllBlocks() {
    std::string text;
    while (m_closers.PopText(text)) {
        --m_nIndent;
        EmitLine("", text);
    }
}

} // namespace scriptlens
