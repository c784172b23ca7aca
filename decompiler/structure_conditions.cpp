// Conditional structuring: if and else headers with their closers, && and || rebuilt from their
// duplicate-and-jump sequences, and the conditional operator.
#include "decompiler/decompile.h"

#include "decompiler/action_table.h"
#include "decompiler/script_text.h"

namespace scriptlens {

// The body of the if is the `offset` bytes after the ActionIf; its closer is written when the reader
// reaches their end (CloseDueBlocks). Right after an "else {" the if becomes "else if", sharing the else's
// closer, when it fills the whole else part: it ends there, or its body ends with the jump there.
bool CDecompiler::OpenIf(int16_t offset, const Expr& condition) {
    const uint32_t start = AbsolutePosition();
    const int64_t end = static_cast<int64_t>(start) + offset;
    static constexpr std::string_view kElse = "} else {\r\n";
    bool elseIf = false;
    uint32_t position = 0;
    int32_t length = 0;
    if (m_out.Text().ends_with(kElse) && m_closers.PeekTop(position, length)) {
        const int64_t elseEnd = static_cast<int64_t>(position) + length;
        int16_t jump = 0;
        elseIf = end == elseEnd ||
                 (offset >= 5 && ByteAt(end - 5) == action::Jump && S16At(end - 2, jump) && end + jump == elseEnd);
    }
    const std::string header = "if (" + Operand(condition, kPrecComma) + ") {\r\n";
    if (elseIf) {
        m_out.SetLength(m_out.GetLength() - 3); // "{\r\n" of the else
        EmitRaw(header);
        m_closers.Pop();
        --m_nIndent;
    } else {
        EmitLine(header, "");
    }
    m_closers.Push(start, offset, "}\r\n");
    ++m_nIndent;
    return true;
}

// `a && b` is a, PushDuplicate, Not, If over (Pop, b); `a || b` the same without the Not. The right
// operand comes from its own pass over the guarded bytes; the left one is the duplicated value, which the
// result replaces.
void CDecompiler::AppendLogicalOperand(uint32_t length, bool isAnd) {
    Expr left;
    PopExpr(left);
    auto child = MakeChild(length);
    child->m_exprStack.Clear();
    child->m_kindStack.Clear();
    RunChild(*child, length, false);
    Expr right;
    if (!child->PopExpr(right)) {
        PushExpr(left, "ActionPushDuplicate result");
        return;
    }
    PushExpr(Binary(left, isAnd ? "&&" : "||", right, isAnd ? kPrecAnd : kPrecOr), "ActionPushDuplicate result");
}

// `c ? x : y` is c, If over (y, Jump over x), x. Both parts must be expressions: a trial pass over each
// (it writes nothing and follows no branch, so a nested conditional leaves both its values) must leave
// at least one more value.
bool CDecompiler::ProbeTernary(int16_t offset) {
    const uint32_t start = AbsolutePosition();
    const int64_t end = static_cast<int64_t>(start) + offset;
    int16_t jump = 0;
    if (offset < 6 || ByteAt(end - 5) != action::Jump || !S16At(end - 2, jump) || jump < 1 || end > RangeEnd() ||
        end + jump > RangeEnd())
        return false;
    uint8_t code = 0;
    uint32_t length = 0;
    if (!RecordAt(end - 5, code, length) || length != 2)
        return false;
    if (ByteAt(end + jump) == action::StoreRegister && m_bInFunction && !m_bRegisterFunction && !m_bClassMode &&
        !m_bInterface && m_nSwfVersion == 6)
        return false; // the jump of a return to the function's epilogue
    if (!CanNest())
        return false;
    const uint32_t saved = m_state.s_asCodePos;
    auto trial = [&](int64_t from, uint32_t n) {
        auto pass = std::make_unique<CDecompiler>(m_state.s_asCodePtr + from, n, m_nSwfVersion, m_bInFunction, m_state);
        pass->m_bTrial = true;
        pass->m_bNested = true;
        pass->m_nNesting = m_nNesting + m_nCountNesting + 1;
        pass->m_registers = m_registers;
        pass->m_bRegisterFunction = m_bRegisterFunction;
        pass->m_bForInPending = m_bForInPending;
        pass->m_bClassMode = m_bClassMode;
        CopyStackTo(*pass);
        m_state.s_asCodePos = static_cast<uint32_t>(from);
        const bool ok = pass->DecompileRange() && pass->m_exprStack.Count() > m_exprStack.Count();
        return ok;
    };
    const bool ok = trial(start, static_cast<uint32_t>(offset - 5)) && trial(end, static_cast<uint32_t>(jump));
    m_state.s_asCodePos = saved;
    return ok;
}

bool CDecompiler::EmitTernary(int16_t offset, const Expr& condition) {
    const uint32_t start = AbsolutePosition();
    const int64_t end = static_cast<int64_t>(start) + offset;
    int16_t jump = 0;
    S16At(end - 2, jump);
    auto part = [&](uint32_t n) {
        auto child = MakeChild(n);
        child->m_nIndent = 0;
        child->m_exprStack.Clear();
        child->m_kindStack.Clear();
        RunChild(*child, n, false);
        Expr value;
        if (!child->PopExpr(value)) {
            std::string text(child->Text());
            const size_t semicolon = text.find(';');
            if (semicolon != std::string::npos)
                text.erase(semicolon);
            return GuessExpr(text);
        }
        // Statements before the value: a comma expression, evaluated in their order.
        std::string comma;
        const std::string text(child->Text());
        for (size_t at = 0; at < text.size();) {
            size_t eol = text.find('\n', at);
            if (eol == std::string::npos)
                eol = text.size();
            std::string line = Trim(text.substr(at, eol - at));
            at = eol + 1;
            if (line.ends_with(';'))
                line.pop_back();
            if (!line.empty())
                comma += line + ", ";
        }
        if (!comma.empty())
            value = {"(" + comma + Operand(value, kPrecAssign) + ")", kPrecPrimary};
        return value;
    };
    const Expr fallThrough = part(static_cast<uint32_t>(offset - 5)); // runs when the test fails
    MoveTo(end);
    const Expr taken = part(static_cast<uint32_t>(jump)); // runs when it holds
    // After ActonNot the test is a negation: the negated test reads better, with the parts swapped.
    Expr test = condition;
    Expr whenTrue = taken;
    Expr whenFalse = fallThrough;
    if (m_nLastAction == action::Not && HistoryBack(2) != action::PushDuplicate) {
        test = Negate(condition);
        std::swap(whenTrue, whenFalse);
    }
    PushExpr({Operand(test, kPrecOr) + "?" + Operand(whenTrue, kPrecAssign) + ":" + Operand(whenFalse, kPrecAssign),
              kPrecConditional},
             "ConditionProcess result");
    MoveTo(end + jump);
    return true;
}

} // namespace scriptlens
