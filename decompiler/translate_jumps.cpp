// ActionIf and ActionJump: the condition text and the order in which the structuring steps are asked to
// take a jump; the first that takes it ends the step.
#include "decompiler/decompile.h"

#include "decompiler/action_table.h"

namespace scriptlens {

void CDecompiler::TranslateIf() {
    ListText(std::string(m_actionNames.Name(action::If)) + "True \r\n");
    m_bStatementStart = false;
    if (m_exprStack.IsEmpty())
        return;
    Expr condition;
    PopExpr(condition);
    int16_t offset = 0;
    if (!ReadS16(offset))
        return;
    if (m_bTrial) {
        // A trial pass follows no branch; a third one refuses the range (Translate).
        ++m_nTrialBranches;
        return;
    }
    const uint32_t start = AbsolutePosition();
    const int64_t target = static_cast<int64_t>(start) + offset;
    const bool afterDuplicate = m_nLastAction == action::PushDuplicate ||
                                (m_nLastAction == action::Not && HistoryBack(2) == action::PushDuplicate);

    if (RecoverInterface(offset, condition))
        return;
    // A package object created once (`if (!_global.com) _global.com = new Object();`): class code
    // that the rebuilt class stands for.
    const bool namesGlobal = condition.text.find_first_not_of('!') != std::string::npos &&
                             condition.text.compare(condition.text.find_first_not_of('!'), 8, "_global.") == 0;
    if (offset > 0 && (ByteAt(target) == action::Pop || (namesGlobal && offset < 96)) &&
        ByteAt(target - 1) == action::SetMember && ByteAt(target - 2) == action::NewObject) {
        MoveTo(target);
        return;
    }
    if (!afterDuplicate && ProbeTernary(offset) && EmitTernary(offset, condition))
        return;
    if (SkipCatchTypeTest()) {
        m_bCatchTypeTested = true;
        return;
    }
    if (ProbeClassDefinition(offset) && RecoverClass(offset, condition))
        return;
    if (m_nLastAction == action::StrictEquals && (!m_caseList.IsEmpty() || LooksLikeCaseTest(start))) {
        SwitchCase(offset, condition);
        return;
    }
    if (afterDuplicate) {
        AppendLogicalOperand(offset > 0 ? static_cast<uint32_t>(offset) : 0, m_nLastAction == action::Not);
        return;
    }
    const LoopShape shape = ProbeLoop(offset);
    if (shape.kind != LoopShape::kNone) {
        OpenLoop(shape, condition);
        return;
    }
    // A test that leaves the loop or starts its next round: the jump is taken when the test holds.
    const bool leaves = m_bNested && m_nLoopEnd >= 0 && target == m_nLoopEnd;
    if (leaves || (m_bNested && m_nLoopBase >= 0 && target == m_nLoopBase)) {
        EmitLine("if (" + condition.text + ")", " {\r\n");
        ++m_nIndent;
        EmitLine(leaves ? "break;\r\n" : "continue;\r\n", "");
        --m_nIndent;
        EmitLine("}\r\n", "");
        m_bJumpEmitted = true;
        return;
    }
    // The body runs when the jump's test fails.
    OpenIf(offset, Negate(condition));
}

void CDecompiler::TranslateJump() {
    ListText(std::string(m_actionNames.Name(action::Jump)) + " \r\n");
    int16_t offset = 0;
    if (!ReadS16(offset) || m_bTrial)
        return;
    const int64_t after = AbsolutePosition();
    const int64_t target = after + offset;

    if (EmitTryExit(target))
        return;
    // The jump out of a try or catch body over the clauses after it.
    if (m_bInTry && target >= RangeEnd())
        return;
    if (EmitReturn(offset))
        return;
    m_nJumpContext = UpdateSwitchState();
    if (m_nJumpContext == 2) {
        SwitchBreak(offset);
        return;
    }
    if (m_bNested && m_nLoopEnd >= 0 && target == m_nLoopEnd) {
        EmitLine("break;\r\n", "");
        m_bJumpEmitted = true;
        return;
    }
    if (m_bNested && m_nLoopBase >= 0 && target == m_nLoopBase) {
        EmitLine("continue;\r\n", "");
        m_bJumpEmitted = true;
        return;
    }
    if (offset > 0 && EnterForLoop(offset))
        return;
    // The jump at the end of an if body, over the else part.
    uint32_t position = 0;
    int32_t length = 0;
    if (!m_bNoElse && offset > 0 && m_closers.PeekTop(position, length) &&
        static_cast<int64_t>(position) + length == after) {
        m_closers.Pop();
        --m_nIndent;
        EmitLine("} else {\r\n", "");
        m_closers.Push(static_cast<uint32_t>(after), offset, "}\r\n");
        ++m_nIndent;
        return;
    }
    // A jump to the end of a loop body, where the backward jump starts the next round.
    if (m_bNested && m_nLoopBodyEnd >= 0 && target == m_nLoopBodyEnd) {
        EmitLine("continue;\r\n", "");
        m_bJumpEmitted = true;
    }
}

} // namespace scriptlens
