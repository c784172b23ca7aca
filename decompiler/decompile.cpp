#include "decompiler/decompile.h"

#include "decompiler/action_table.h"
#include "decompiler/number_text.h"

#include <algorithm>
#include <cstring>

namespace scriptlens {

void CDecompileState::ResetPosition() {
    s_asCodePos = 0;
    s_nFunctionBase = 0;
    s_nForInLimit = 0;
    s_nIfTarget = 0;
    s_bForInRegister = false;
    s_bForInPending = false;
}

void CDecompileState::ResetShared() {
    ResetPosition();
    s_strClassHeader.clear();
    s_strExtendsHeader.clear();
    s_strImplements.clear();
    s_constants.Clear();
    s_classRegisters.Clear();
    s_members.Clear();
    s_declared.Clear();
    s_methods.Clear();
    s_forInStarts.clear();
    s_forInEnds.clear();
}

void CDecompileState::NoteMalformed(uint32_t position) {
    if (!m_bMalformed) {
        m_bMalformed = true;
        m_nMalformedAt = position;
    }
}

CDecompiler::CDecompiler(const uint8_t* code, uint32_t length, uint32_t swfVersion, bool inFunction,
                         CDecompileState& state)
    : m_state(state), m_pCode(code), m_nCodeLen(code ? length : 0),
      m_code(code, m_nCodeLen, CBuffer::kWrapped, &state.s_asCodePos), m_out(CBuffer::kSource),
      m_listing(CBuffer::kListing), m_bInFunction(inFunction), m_nSwfVersion(swfVersion),
      m_nStartPosition(state.s_asCodePos) {
    m_out.Allocate(CBuffer::kBlock);
    if (state.m_bListing)
        m_listing.Allocate(CBuffer::kBlock); // else it gets storage only if something is written
}

CDecompiler::~CDecompiler() = default;

// --- Output ---------------------------------------------------------------------------------------

namespace {

// Marks around the description of a value with no source form; neither byte reaches the text otherwise
// (strings escape them).
constexpr char kNoSourceOpen = '\x01';
constexpr char kNoSourceClose = '\x02';

} // namespace

std::string CDecompiler::NoSourceForm(std::string_view what) {
    return kNoSourceOpen + std::string(what) + kNoSourceClose;
}

std::string CDecompiler::MissingRegister(uint32_t reg) const {
    if (m_bRegisterFunction && reg >= m_nRegisterCount)
        return NoSourceForm("register " + IntToText(reg) + ", beyond the function's " +
                            IntToText(m_nRegisterCount));
    if (!m_bRegisterFunction && reg >= 4)
        return NoSourceForm("register " + IntToText(reg) + ", beyond the four outside functions");
    return {};
}

void CDecompiler::ListText(std::string_view text) {
    if (!KeepsListing() || !m_state.Spend(text.size()))
        return;
    if (text.find(kNoSourceOpen) == std::string_view::npos) {
        m_listing.Write(text);
        return;
    }
    std::string shown(text);
    for (char& c : shown)
        c = c == kNoSourceOpen ? '<' : c == kNoSourceClose ? '>' : c;
    m_listing.Write(shown);
}

void CDecompiler::EmitLine(std::string_view first, std::string_view second) {
    if (!m_state.Spend(first.size() + second.size() + static_cast<uint64_t>(std::max(m_nIndent, 0))))
        return;
    if (first.find(kNoSourceOpen) != std::string_view::npos) {
        // What means something no source can say is left out, every line of it a comment, its values
        // described between angle brackets.
        std::string text;
        for (char c : first)
            text += c == kNoSourceOpen ? '<' : c == kNoSourceClose ? '>' : c;
        text += second;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        const std::string tabs(static_cast<size_t>(std::max(m_nIndent, 0)), '\t');
        size_t at = 0;
        for (;;) {
            size_t eol = text.find("\r\n", at);
            const bool last = eol == std::string::npos;
            if (last)
                eol = text.size();
            std::string_view line = std::string_view(text).substr(at, eol - at);
            while (!line.empty() && (line.front() == '\t' || line.front() == ' '))
                line.remove_prefix(1);
            // A comment that ends in ";" starts a line of its own when the text is formatted.
            m_out.Write(tabs + (at == 0 ? "// left out, no source can say it: " : "// ") + std::string(line) +
                        "\r\n");
            if (last)
                break;
            at = eol + 2;
        }
        return;
    }
    if (m_nIndent > 0) {
        const std::string tabs(static_cast<size_t>(m_nIndent), '\t');
        m_out.Write(tabs);
    }
    m_out.Write(first);
    m_out.Write(second);
}

void CDecompiler::EmitStatement(std::string_view text) {
    EmitLine(text, "\r\n");
    m_statement.clear();
}

void CDecompiler::EmitRaw(std::string_view text) {
    if (m_state.Spend(text.size()))
        m_out.Write(text);
}

void CDecompiler::ListActionName(uint8_t code) {
    if (!KeepsListing())
        return;
    m_listing.Write(m_actionNames.Name(code));
    m_listing.Write("\r\n");
}

// Listing record line: "//", then code (and for long records both length bytes and the payload) as
// upper-case hex pairs each followed by a blank, then CR LF. Bytes beyond the range are not shown.
void CDecompiler::TraceRecord(uint32_t recordStart, uint8_t code, uint32_t length) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string line = "//";
    const uint64_t wanted = HasLengthField(code) ? uint64_t{length} + 3 : 1;
    const uint64_t available = recordStart < m_nCodeLen ? m_nCodeLen - recordStart : 0;
    const uint64_t n = std::min(wanted, available);
    line.reserve(2 + n * 3 + 2);
    for (uint64_t i = 0; i < n; ++i) {
        const uint8_t b = m_pCode[recordStart + i];
        line += kHex[b >> 4];
        line += kHex[b & 15];
        line += ' ';
    }
    line += "\r\n";
    m_listing.Write(line);
}

// --- Reading --------------------------------------------------------------------------------------

uint32_t CDecompiler::RecordRemaining() const {
    const uint32_t at = CurrentOffset();
    const uint32_t end = std::min(m_nRecordEnd, m_nCodeLen);
    return end > at ? end - at : 0;
}

bool CDecompiler::ReadOperand(void* dest, uint32_t n) {
    if (n > RecordRemaining()) {
        std::memset(dest, 0, n);
        if (!m_bTrial)
            m_state.NoteMalformed(RangeStart() + CurrentOffset());
        return false;
    }
    return m_code.Read(dest, 1, n) == n;
}

bool CDecompiler::ReadU8(uint8_t& out) {
    return ReadOperand(&out, 1);
}

bool CDecompiler::ReadU16(uint16_t& out) {
    uint8_t b[2];
    const bool ok = ReadOperand(b, 2);
    out = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return ok;
}

bool CDecompiler::ReadS16(int16_t& out) {
    uint16_t u;
    const bool ok = ReadU16(u);
    out = static_cast<int16_t>(u);
    return ok;
}

bool CDecompiler::ReadU32(uint32_t& out) {
    uint8_t b[4];
    const bool ok = ReadOperand(b, 4);
    out = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
          (static_cast<uint32_t>(b[3]) << 24);
    return ok;
}

bool CDecompiler::ReadS32(int32_t& out) {
    uint32_t u;
    const bool ok = ReadU32(u);
    out = static_cast<int32_t>(u);
    return ok;
}

bool CDecompiler::ReadFloat(float& out) {
    uint32_t bits;
    const bool ok = ReadU32(bits);
    std::memcpy(&out, &bits, sizeof out);
    return ok;
}

bool CDecompiler::ReadDouble(double& out) {
    uint32_t high;
    uint32_t low;
    bool ok = ReadU32(high);
    ok = ok && ReadU32(low);
    if (!ok)
        high = low = 0;
    const uint64_t bits = (static_cast<uint64_t>(high) << 32) | low;
    std::memcpy(&out, &bits, sizeof out);
    return ok;
}

uint32_t CDecompiler::ReadString(std::string& out) {
    out.clear();
    const uint32_t remaining = RecordRemaining();
    const uint8_t* at = m_code.Cursor();
    const void* nul = remaining ? std::memchr(at, 0, remaining) : nullptr;
    uint32_t raw;
    uint32_t consumed;
    if (nul) {
        raw = static_cast<uint32_t>(static_cast<const uint8_t*>(nul) - at);
        consumed = raw + 1;
    } else {
        raw = consumed = remaining;
        if (!m_bTrial)
            m_state.NoteMalformed(RangeStart() + CurrentOffset());
    }
    const std::string_view bytes(reinterpret_cast<const char*>(at), raw);
    out = EscapeActionString(m_state.m_strings.Decode(bytes, m_nSwfVersion));
    if (consumed)
        m_code.Seek(static_cast<int32_t>(consumed), 1);
    return consumed;
}

int CDecompiler::PeekByte(int64_t ahead) const {
    return m_state.BlockByte(static_cast<int64_t>(RangeStart()) + CurrentOffset() + ahead);
}

bool CDecompiler::PeekU16(int64_t ahead, uint16_t& out) const {
    const int lo = PeekByte(ahead);
    const int hi = PeekByte(ahead + 1);
    if (lo < 0 || hi < 0)
        return false;
    out = static_cast<uint16_t>(lo | (hi << 8));
    return true;
}

int CDecompiler::HistoryBack(uint32_t k) const {
    if (m_nActionCount == 0 || k >= m_nActionCount || m_nActionCount > m_history.size())
        return -1;
    return static_cast<int>(m_history[m_nActionCount - 1 - k]);
}

void CDecompiler::MoveTo(int64_t position) {
    const int64_t clamped = std::clamp<int64_t>(position, RangeStart(), RangeEnd());
    m_code.Seek(static_cast<int32_t>(clamped - AbsolutePosition()), 1);
    m_state.s_asCodePos = static_cast<uint32_t>(clamped);
}

bool CDecompiler::S16At(int64_t position, int16_t& out) const {
    const int lo = ByteAt(position);
    const int hi = ByteAt(position + 1);
    if (lo < 0 || hi < 0)
        return false;
    out = static_cast<int16_t>(lo | (hi << 8));
    return true;
}

// --- Values ---------------------------------------------------------------------------------------

void CDecompiler::PushValue(std::string_view text, std::string_view kind, int32_t tag) {
    m_exprStack.PushRegister(m_state.Spend(text.size()) ? text : "undefined", tag);
    m_kindStack.Push(kind);
}

bool CDecompiler::PopValue(std::string& out) {
    if (!m_exprStack.Pop(out))
        return false;
    m_kindStack.Drop();
    return true;
}

bool CDecompiler::DropValue() {
    if (!m_exprStack.Drop())
        return false;
    m_kindStack.Drop();
    return true;
}

void CDecompiler::PushExpr(const Expr& e, std::string_view kind) {
    if (m_state.Spend(e.text.size()))
        m_exprStack.PushExpr(e.text, e.prec);
    else
        m_exprStack.PushExpr("undefined", kPrecPrimary);
    m_kindStack.Push(kind);
}

void CDecompiler::PushExpr(Expr&& e, std::string_view kind) {
    if (m_state.Spend(e.text.size()))
        m_exprStack.PushOwned(std::move(e.text), e.prec);
    else
        m_exprStack.PushExpr("undefined", kPrecPrimary);
    m_kindStack.Push(kind);
}

void CDecompiler::PushCall(Expr&& e, std::string_view kind) {
    PushExpr(std::move(e), kind);
    if (!m_bTrial)
        m_exprStack.MarkTop(m_out.GetLength(), m_nIndent);
}

void CDecompiler::WriteLeftoverCalls() {
    std::vector<CExprStack::Marked> calls = m_exprStack.TakeMarked();
    // From the last, so that the places of the earlier ones stay where they are.
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
        if (it->text.empty() || !m_state.Spend(it->text.size()))
            continue;
        const uint32_t at = std::min(it->at, m_out.GetLength());
        const std::string after(m_out.Text().substr(at));
        m_out.SetLength(at);
        m_out.Write(std::string(static_cast<size_t>(std::max(it->indent, 0)), '\t') + it->text + ";\r\n");
        m_out.Write(after);
    }
}

void CDecompiler::CopyStackTo(CDecompiler& child) const {
    child.m_exprStack.CopyFrom(m_exprStack, m_state.Spend(m_exprStack.TextBytes()) ? nullptr : "undefined");
    child.m_kindStack.CopyFrom(m_kindStack);
}

bool CDecompiler::PopExpr(Expr& out) {
    if (!m_exprStack.PopExpr(out.text, out.prec))
        return false;
    m_kindStack.Drop();
    return true;
}

std::string CDecompiler::RegisterName(uint8_t reg, int32_t& tag) {
    std::string name = MissingRegister(reg);
    if (!name.empty()) {
        tag = -1;
        return name;
    }
    if (m_bRegisterFunction) {
        m_registers.GetString(reg, name);
        tag = m_registers.GetValue(reg);
        if (name.empty()) {
            // Read before anything stored it: named as a store would name it, never left out of the text.
            name = "_local" + IntToText(reg);
            m_registers.AppendAt(reg, name);
        }
        return name;
    }
    if (m_bClassMode && !m_bInFunction) {
        m_state.s_classRegisters.GetString(reg, name);
        tag = -1;
        return name;
    }
    name = "_local" + IntToText(reg);
    if (!m_locals.Contains(name))
        m_locals.AppendAt(reg, name);
    tag = 1;
    return name;
}

// --- Nested passes --------------------------------------------------------------------------------

std::unique_ptr<CDecompiler> CDecompiler::MakeChild(uint32_t length) const {
    const uint32_t at = RangeStart() + CurrentOffset();
    const uint32_t inBlock = at < m_state.s_asCodeLen ? m_state.s_asCodeLen - at : 0;
    const uint32_t n = std::min(length, inBlock);
    const uint8_t* start = m_state.s_asCodePtr ? m_state.s_asCodePtr + std::min(at, m_state.s_asCodeLen) : nullptr;
    auto child = std::make_unique<CDecompiler>(start, n, m_nSwfVersion, m_bInFunction, m_state);
    child->m_nIndent = m_nIndent + (m_bLoopOpen ? 1 : 0);
    child->m_bLoopBody = m_bLoopOpen != 0;
    // Register names stay under their register numbers in the child.
    child->m_registers = m_registers;
    child->m_params = m_params;
    if (m_bInFunction)
        child->m_locals = m_locals;
    child->m_nLoopEnd = m_nLoopEnd;
    child->m_nLoopBase = m_nLoopBase;
    child->m_nLoopBodyEnd = m_nLoopBodyEnd;
    child->m_nClassEnd = m_nClassEnd;
    child->m_bRegisterFunction = m_bRegisterFunction;
    child->m_nRegisterCount = m_nRegisterCount;
    child->m_nFunctionFlags = m_nFunctionFlags;
    child->m_bForInPending = m_bForInPending;
    child->m_bCatchPending = m_bCatchPending;
    child->m_bNewArrayPending = m_bNewArrayPending;
    child->m_bClassMode = m_bClassMode;
    child->m_bInClassMethod = m_bInClassMethod;
    child->m_bInterface = m_bInterface;
    child->m_bSetterSeen = m_bSetterSeen;
    child->m_bInTry = m_bInTry;
    child->m_bNested = true;
    child->m_nNesting = m_nNesting + m_nCountNesting + 1;
    child->m_bTrial = m_bTrial;
    return child;
}

void CDecompiler::AdoptChild(CDecompiler& child, uint32_t length, bool appendOut) {
    m_bJumpEmitted = m_bJumpEmitted || child.m_bJumpEmitted;
    m_bExtends = m_bExtends || child.m_bExtends;
    if (appendOut) {
        // The child's stack ends with it: what it leaves is taken by no one.
        child.WriteLeftoverCalls();
        m_out.Write(child.Text());
    }
    if (KeepsListing())
        m_listing.Write(child.Listing());
    m_code.Seek(static_cast<int32_t>(std::min<uint32_t>(length, 0x7FFFFFFF)), 1);
    // The child's reads moved the running position over its range (and beyond it on malformed data); from
    // here on it is this pass's offset after the range, whatever the child consumed.
    m_state.s_asCodePos = AbsolutePosition();
}

void CDecompiler::RunChild(CDecompiler& child, uint32_t length, bool appendOut) {
    if (child.m_nCodeLen < length && !m_bTrial)
        m_state.NoteMalformed(RangeStart() + CurrentOffset());
    if (CanNest()) {
        child.DecompileRange();
    } else if (!m_bTrial) {
        child.EmitLine("// Nested too deeply: these actions are not shown\r\n", "");
    }
    AdoptChild(child, length, appendOut);
}

void CDecompiler::EmitBlock(int64_t length) {
    if (length < 1)
        return;
    const uint32_t n = static_cast<uint32_t>(std::min<int64_t>(length, 0x7FFFFFFF));
    auto child = MakeChild(n);
    RunChild(*child, n);
}

} // namespace scriptlens
