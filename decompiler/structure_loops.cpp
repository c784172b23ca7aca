// Loops and switch: while (a for loop comes back as while), do-while, for-in and switch, with break and
// continue inside them.
#include "decompiler/decompile.h"

#include "decompiler/action_table.h"
#include "decompiler/script_text.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace scriptlens {

namespace {

// The actions a case test is made of before its ActionStrictEquals: values only.
bool IsValueAction(uint8_t code) {
    switch (code) {
    case action::Push:
    case action::GetVariable:
    case action::GetMember:
    case action::Add2:
    case action::Subtract:
    case action::Multiply:
    case action::Divide:
    case action::Modulo:
    case action::Not:
    case action::TypeOf:
    case action::CallFunction:
    case action::CallMethod:
    case action::NewObject:
    case action::InitArray:
    case action::InitObject:
    case action::StringAdd:
    case action::ToNumber:
    case action::ToString:
        return true;
    default:
        return false;
    }
}

bool IsControlAction(uint8_t code) {
    switch (code) {
    case action::If:
    case action::Jump:
    case action::DefineFunction:
    case action::DefineFunction2:
    case action::Try:
    case action::With:
    case action::WaitForFrame:
    case action::WaitForFrame2:
    case action::End:
        return true;
    default:
        return false;
    }
}

// Actions that write a statement: a loop test holds none of them.
bool IsStatementAction(uint8_t code) {
    switch (code) {
    case action::SetVariable:
    case action::SetMember:
    case action::SetProperty:
    case action::DefineLocal:
    case action::DefineLocal2:
    case action::Trace:
    case action::Return:
    case action::Throw:
    case action::Delete:
    case action::Delete2:
    case action::Jump:
    case action::DefineFunction:
    case action::DefineFunction2:
    case action::Try:
    case action::With:
    case action::End:
        return true;
    default:
        return code < 0x0A; // the frame actions
    }
}

} // namespace

CDecompiler::LoopShape CDecompiler::ProbeLoop(int16_t offset) const {
    LoopShape shape;
    const uint32_t start = AbsolutePosition();
    const int64_t end = static_cast<int64_t>(start) + offset;
    const int64_t ifStart = static_cast<int64_t>(start) - 5;
    // 1. A backward ActionIf inside the pass: the test at the end of a do-while body.
    if (offset < 0) {
        if (end >= RangeStart()) {
            shape.kind = LoopShape::kDoWhile;
            shape.head = static_cast<uint32_t>(end);
            shape.exit = start;
        }
        return shape;
    }
    if (end > RangeEnd())
        return shape;
    // 2. The body ends with a jump back to before the test: while (a for loop, or a for-in loop when the
    //    head follows an enumeration).
    int16_t jump = 0;
    uint8_t code = 0;
    uint32_t length = 0;
    if (offset >= 5 && ByteAt(end - 5) == action::Jump && RecordAt(end - 5, code, length) && length == 2 &&
        S16At(end - 2, jump) && jump < 0 && end + jump <= ifStart && end + jump >= RangeStart()) {
        shape.head = static_cast<uint32_t>(end + jump);
        shape.bodyEnd = static_cast<uint32_t>(end - 5);
        shape.exit = static_cast<uint32_t>(end);
        const int before = ByteAt(end + jump - 1);
        shape.kind = (m_bEnumerate || m_bEnumerate2) && (before == action::Enumerate2 || before == action::Enumerate)
                         ? LoopShape::kForIn
                         : LoopShape::kWhile;
        return shape;
    }
    // 3. A for-in loop with a break: after its backward jump comes the loop that pops the names left
    //    (Push null, Equals2, Not, If back).
    if ((m_bEnumerate || m_bEnumerate2) && offset >= 12 && ByteAt(end - 5) == action::If &&
        ByteAt(end - 6) == action::Not && (ByteAt(end - 7) == action::Equals2 || ByteAt(end - 7) == action::Equals)) {
        int64_t at = start;
        while (at < end) {
            if (!RecordAt(at, code, length))
                break;
            const int64_t next = at + (HasLengthField(code) ? length + 3 : 1);
            if (code == action::Jump && length == 2 && S16At(at + 3, jump) && jump < 0 && next + jump <= ifStart &&
                next + jump >= RangeStart()) {
                shape.kind = LoopShape::kForIn;
                shape.head = static_cast<uint32_t>(next + jump);
                shape.bodyEnd = static_cast<uint32_t>(at);
                shape.exit = static_cast<uint32_t>(end);
            }
            at = next;
        }
    }
    return shape;
}

void CDecompiler::OpenLoop(const LoopShape& shape, const Expr& condition) {
    m_bLoopOpen = 1;
    if (shape.kind == LoopShape::kDoWhile) {
        m_bLoopOpen = 0;
        if (m_nDoWhileSkip == static_cast<int64_t>(shape.head) && AbsolutePosition() == RangeEnd()) {
            // The closing test of the do-while loop this pass is the body of.
            --m_nIndent;
            EmitLine("} while (" + Operand(condition, kPrecComma) + ");\r\n", "");
            ++m_nIndent;
        } else {
            // A backward test whose loop could not be rebuilt: nothing of it can be shown as a block.
            OpenIf(0, Negate(condition));
        }
        return;
    }
    if (shape.kind == LoopShape::kForIn) {
        // The header is written when the loop variable is stored (CompleteForInHeader).
        m_bForInPending = true;
        m_state.s_bForInRegister = true;
        m_nForInBody = shape.bodyEnd;
        m_nForInExit = shape.exit;
        m_state.s_forInStarts.push_back(shape.head);
        m_state.s_forInEnds.push_back(shape.exit);
        return;
    }

    // while: the code between the loop's head and its test runs before each test.
    Expr test = Negate(condition);
    const bool forFirst = m_nForHead == static_cast<int64_t>(shape.head);
    const int64_t testStart = forFirst ? m_nForTest : static_cast<int64_t>(shape.head);
    std::string increment = forFirst ? m_forIncrement : "";
    m_nForHead = m_nForTest = -1;
    // Records are read in increasing order, so the marks are sorted.
    auto mark = std::lower_bound(m_outAt.begin(), m_outAt.end(), testStart,
                                 [](const auto& entry, int64_t position) { return entry.first < position; });
    if (mark != m_outAt.end() && mark->first != testStart)
        mark = m_outAt.end();
    std::vector<std::string> prelude;
    bool simple = true;
    if (mark != m_outAt.end() && m_out.GetLength() > mark->second) {
        const std::string text(m_out.Text().substr(mark->second));
        m_out.SetLength(mark->second);
        size_t at = 0;
        while (at < text.size()) {
            size_t eol = text.find("\r\n", at);
            if (eol == std::string::npos)
                eol = text.size();
            std::string line = Trim(text.substr(at, eol - at));
            at = eol + 2;
            if (line.empty())
                continue;
            if (line.back() != ';' || line.find_first_of("{}") != std::string::npos || line.starts_with("var "))
                simple = false;
            prelude.push_back(line);
        }
    }

    // for (;;) with its increment at the end of the body: a continue jumps to the increment. Such a jump
    // that ends no if body marks it (one that does may be read either way).
    uint32_t bodyEnd = shape.bodyEnd;
    int32_t continueAt = static_cast<int32_t>(shape.head);
    if (!forFirst) {
        struct IfRecord {
            int64_t target;
            bool caseTest; // after ActionStrictEquals: a case test of a switch
        };
        std::unordered_map<int64_t, IfRecord> ifByEnd;           // the ActionIf that ends at a position
        std::unordered_map<int64_t, int64_t> firstIfEndByTarget; // the earliest ActionIf going to a position
        uint8_t previous = 0;
        std::vector<std::pair<int64_t, int64_t>> jumps;
        std::unordered_set<int64_t> tryEnds; // a try's parts jump to the start of its finally part or its end
        for (int64_t at = AbsolutePosition(); at < shape.bodyEnd;) {
            uint8_t code = 0;
            uint32_t length = 0;
            if (!RecordAt(at, code, length))
                break;
            int64_t next = at + (HasLengthField(code) ? length + 3 : 1);
            int16_t jump = 0;
            if ((code == action::If || code == action::Jump) && length == 2 && S16At(at + 3, jump)) {
                if (code == action::If) {
                    if (IsTryExitTest(at)) { // not an if of the source: its jump is the try's exit
                        previous = code;
                        at = next;
                        continue;
                    }
                    ifByEnd[next] = {next + jump, previous == action::StrictEquals};
                    firstIfEndByTarget.emplace(next + jump, next);
                } else if (jump > 0 && next + jump < shape.bodyEnd)
                    jumps.emplace_back(next, next + jump);
            }
            if ((code == action::DefineFunction || code == action::DefineFunction2) && length >= 2) {
                int16_t size = 0;
                S16At(next - 2, size); // a nested function's own jumps are its own
                next += static_cast<uint16_t>(size);
            }
            int16_t trySize = 0, catchSize = 0, finallySize = 0;
            if (code == action::Try && length >= 7 && S16At(at + 4, trySize) && S16At(at + 6, catchSize) &&
                S16At(at + 8, finallySize)) {
                const int64_t finallyStart = next + static_cast<uint16_t>(trySize) + static_cast<uint16_t>(catchSize);
                tryEnds.insert(finallyStart);
                tryEnds.insert(finallyStart + static_cast<uint16_t>(finallySize));
            }
            previous = code;
            at = next;
        }
        int64_t incrementStart = -1;
        for (const auto& jumpRecord : jumps) {
            const int64_t from = jumpRecord.first;
            const int64_t to = jumpRecord.second;
            if (tryEnds.count(to))
                continue;
            // The jump over an else part ends an if body that holds more than it; the jump after the tests
            // of a switch follows an ActionIf that goes elsewhere.
            const auto byTarget = firstIfEndByTarget.find(from);
            if (byTarget != firstIfEndByTarget.end() && byTarget->second < from - 5)
                continue;
            const auto byEnd = ifByEnd.find(from - 5);
            if (byEnd != ifByEnd.end() && (byEnd->second.target != from || byEnd->second.caseTest))
                continue;
            if (incrementStart >= 0 && incrementStart != to) {
                incrementStart = -2;
                break;
            }
            incrementStart = to;
        }
        if (incrementStart > AbsolutePosition()) {
            bool straight = true;
            for (int64_t at = incrementStart; at < shape.bodyEnd && straight;) {
                uint8_t code = 0;
                uint32_t length = 0;
                straight = RecordAt(at, code, length) && !IsControlAction(code);
                at += HasLengthField(code) ? length + 3 : 1;
            }
            if (straight && IncrementText(static_cast<uint32_t>(incrementStart), shape.bodyEnd, increment)) {
                bodyEnd = static_cast<uint32_t>(incrementStart);
                continueAt = static_cast<int32_t>(incrementStart);
            }
        }
    }

    const uint32_t length = bodyEnd > AbsolutePosition() ? bodyEnd - AbsolutePosition() : 0;
    auto body = MakeChild(length);
    body->m_nIndent = m_nIndent + 1;
    body->m_bLoopBody = true;
    body->m_nLoopBase = continueAt;
    body->m_nLoopBodyEnd = static_cast<int32_t>(bodyEnd);
    body->m_nLoopEnd = static_cast<int32_t>(shape.exit);
    body->m_caseList.Clear();
    const bool isFor = !increment.empty();
    if (!prelude.empty() && !simple) {
        // The head does more than expressions: the loop tests in its body.
        EmitLine(isFor ? "for (;;" + increment + ") {\r\n" : "while (true) {\r\n", "");
        for (const auto& line : prelude)
            body->EmitLine(line, "\r\n");
        body->EmitLine("if (" + Operand(Negate(test), kPrecComma) + ")", " {\r\n");
        body->EmitLine("\tbreak;\r\n", "");
        body->EmitLine("}\r\n", "");
    } else {
        std::string header;
        for (const auto& line : prelude)
            header += line.substr(0, line.size() - 1) + ", ";
        header += Operand(test, prelude.empty() ? kPrecComma : kPrecAssign);
        if (isFor)
            EmitLine("for (;" + header + ";" + increment + ")", " {\r\n");
        else
            EmitLine("while (" + header + ")", " {\r\n");
    }
    RunChild(*body, length);
    EmitLine("}\r\n", "");
    m_bLoopOpen = 0;
    MoveTo(shape.exit);
}

bool CDecompiler::IncrementText(uint32_t start, uint32_t end, std::string& out) {
    if (end <= start)
        return false;
    const uint32_t saved = AbsolutePosition();
    MoveTo(start);
    auto child = MakeChild(end - start);
    child->m_nIndent = 0;
    RunChild(*child, end - start, false);
    MoveTo(saved);
    const std::string text(child->Text());
    out.clear();
    size_t at = 0;
    while (at < text.size()) {
        size_t eol = text.find("\r\n", at);
        if (eol == std::string::npos)
            eol = text.size();
        const std::string line = Trim(text.substr(at, eol - at));
        at = eol + 2;
        if (line.empty())
            continue;
        if (line.back() != ';' || line.find_first_of("{}") != std::string::npos || line.starts_with("var ") ||
            line.starts_with("//"))
            return false;
        if (!out.empty())
            out += ", ";
        out += line.substr(0, line.size() - 1);
    }
    return !out.empty();
}

// init; Jump test; head: increment; test: ...; If exit; body; Jump head; exit: the increment runs before
// every test but the first.
bool CDecompiler::EnterForLoop(int16_t offset) {
    const int64_t head = AbsolutePosition();
    const int64_t test = head + offset;
    if (test > RangeEnd())
        return false;
    bool found = false;
    int64_t at = test;
    for (int i = 0; i < 64 && at < RangeEnd() && !found; ++i) {
        uint8_t code = 0;
        uint32_t length = 0;
        if (!RecordAt(at, code, length))
            return false;
        const int64_t next = at + (HasLengthField(code) ? length + 3 : 1);
        int16_t jump = 0;
        if (code == action::If) {
            int16_t back = 0;
            const int64_t exit = S16At(at + 3, jump) ? next + jump : -1;
            found =
                exit - 5 >= next && ByteAt(exit - 5) == action::Jump && S16At(exit - 2, back) && exit + back == head;
        } else if (IsStatementAction(code)) {
            return false;
        }
        at = next;
    }
    std::string increment;
    if (!found || !IncrementText(static_cast<uint32_t>(head), static_cast<uint32_t>(test), increment))
        return false;
    m_nForHead = head;
    m_nForTest = test;
    m_forIncrement = increment;
    MoveTo(test);
    return true;
}

// The variable of a for-in loop has been stored: the header ends, the body follows and the loop closes.
bool CDecompiler::CompleteForInHeader(const std::string& variable) {
    m_bForInPending = false;
    m_state.s_bForInPending = false;
    m_bEnumerate = m_bEnumerate2 = false;
    EmitLine("for (" + variable + " in " + Operand(m_forInObject, kPrecAssign) + ")", " {\r\n");
    const int64_t bodyEnd = m_nForInBody;
    const int64_t exit = m_nForInExit;
    const uint32_t head = m_state.s_forInStarts.empty() ? 0 : m_state.s_forInStarts.back();
    const uint32_t length = bodyEnd > AbsolutePosition() ? static_cast<uint32_t>(bodyEnd - AbsolutePosition()) : 0;
    auto body = MakeChild(length);
    body->m_nIndent = m_nIndent + 1;
    body->m_bLoopBody = true;
    body->m_bForInPending = false;
    body->m_nLoopBase = static_cast<int32_t>(head);
    body->m_nLoopBodyEnd = static_cast<int32_t>(bodyEnd);
    // A break jumps to the loop that pops the names left, right after the backward jump, or to the exit.
    body->m_nLoopEnd = static_cast<int32_t>(exit - bodyEnd > 5 ? bodyEnd + 5 : exit);
    body->m_caseList.Clear();
    RunChild(*body, length);
    EmitLine("}\r\n", "");
    if (!m_state.s_forInStarts.empty())
        m_state.s_forInStarts.pop_back();
    if (!m_state.s_forInEnds.empty())
        m_state.s_forInEnds.pop_back();
    m_state.s_bForInRegister = !m_state.s_forInStarts.empty();
    m_bLoopOpen = 0;
    // The names still on the player's stack are its own affair: the enumeration marker goes.
    if (TopKind() == "ActionEnumerate result")
        DropValue();
    MoveTo(exit);
    return true;
}

// Backward ActionIf records of the range: each marks the head of a do-while loop.
void CDecompiler::FindDoWhileHeads() {
    m_doWhileHeads.clear();
    int64_t at = RangeStart();
    const int64_t end = RangeEnd();
    while (at < end) {
        uint8_t code = 0;
        uint32_t length = 0;
        if (!RecordAt(at, code, length))
            break;
        const int64_t next = at + (HasLengthField(code) ? length + 3 : 1);
        int16_t offset = 0;
        if (code == action::If && length == 2 && next <= end && S16At(at + 3, offset) && offset < 0 &&
            next + offset >= RangeStart())
            m_doWhileHeads.emplace_back(static_cast<uint32_t>(next + offset), static_cast<uint32_t>(next));
        at = next;
    }
}

bool CDecompiler::EnterDoWhile() {
    if (m_doWhileHeads.empty() || m_bTrial)
        return false;
    const uint32_t here = AbsolutePosition();
    uint32_t end = 0;
    for (const auto& [head, ifEnd] : m_doWhileHeads)
        if (head == here && ifEnd <= RangeEnd() && ifEnd > end && !(m_nDoWhileSkip == here && ifEnd == RangeEnd()))
            end = ifEnd;
    if (end == 0)
        return false;
    m_state.s_asCodePos = here;
    CloseDueBlocks();
    return EmitDoWhile(here, end);
}

// do { body } while (test): the body and the test are decompiled by a pass of their own, whose closing
// backward ActionIf writes the "} while (...)" line.
bool CDecompiler::EmitDoWhile(uint32_t head, uint32_t end) {
    EmitLine("do {\r\n", "");
    const uint32_t length = end - head;
    auto body = MakeChild(length);
    body->m_nIndent = m_nIndent + 1;
    body->m_bLoopBody = true;
    body->m_nDoWhileSkip = head;
    body->m_nLoopEnd = static_cast<int32_t>(end);
    body->m_nLoopBase = body->m_nLoopBodyEnd = -1;
    body->m_caseList.Clear();
    RunChild(*body, length);
    return true;
}

// A case test at `position`: value actions, then ActionStrictEquals and ActionIf; or the jump that
// follows the last test.
bool CDecompiler::LooksLikeCaseTest(uint32_t position) const {
    int64_t at = position;
    for (int i = 0; i < 16; ++i) {
        uint8_t code = 0;
        uint32_t length = 0;
        if (!RecordAt(at, code, length) || at >= RangeEnd())
            return false;
        if (i == 0 && code == action::Jump)
            return m_nLastAction == action::StrictEquals || !m_caseList.IsEmpty();
        if (code == action::StrictEquals)
            return ByteAt(at + 1) == action::If;
        if (!IsValueAction(code))
            return false;
        at += HasLengthField(code) ? length + 3 : 1;
    }
    return false;
}

// One case test: subject === value, jumping to the case body.
void CDecompiler::SwitchCase(int16_t offset, const Expr& condition) {
    size_t length = 0;
    const size_t at = FindTopLevel(condition.text, {"==="}, true, &length);
    const std::string subject = at == std::string::npos ? "" : Trim(condition.text.substr(0, at));
    const std::string value = at == std::string::npos ? condition.text : Trim(condition.text.substr(at + length));
    if (m_caseList.IsEmpty())
        m_switchSubject = subject;
    m_caseList.Append(AbsolutePosition(), offset, "case " + value + ":\r\n");
    m_state.s_nIfTarget = static_cast<uint32_t>(static_cast<int64_t>(AbsolutePosition()) + offset);
    m_nJumpContext = 2;
}

// 1 no switch open, 2 the jump right after the case tests, 3 any other jump while cases are pending.
int32_t CDecompiler::UpdateSwitchState() {
    if (m_caseList.IsEmpty())
        return 1;
    return HistoryBack(1) == action::If ? 2 : 3;
}

// The jump after the last case test goes to the default body, or to the end when there is none. The
// switch is written whole here: the case bodies in their order, each under its labels; a body that ends
// with the jump to the end gets its break.
void CDecompiler::SwitchBreak(int16_t offset) {
    const int64_t after = AbsolutePosition();
    const int64_t defaultStart = after + offset;
    std::vector<int64_t> starts;
    for (const auto& c : m_caseList.Cases())
        if (c.Target() >= after && c.Target() <= RangeEnd())
            starts.push_back(c.Target());
    const int64_t lastCase = starts.empty() ? after : *std::max_element(starts.begin(), starts.end());
    if (defaultStart >= after && defaultStart <= RangeEnd())
        starts.push_back(defaultStart);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());

    // The end: where the breaks at the ends of the bodies go.
    int64_t end = -1;
    m_caseTracker.Reset();
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
        const int64_t next = starts[i + 1];
        int16_t jump = 0;
        if (next - starts[i] >= 5 && ByteAt(next - 5) == action::Jump && S16At(next - 2, jump) && jump > 0) {
            if (end < 0)
                m_caseTracker.AddTarget(static_cast<uint32_t>(next + jump));
            else
                m_caseTracker.Note(static_cast<uint32_t>(next + jump));
            end = std::max(end, next + jump);
        }
    }
    if (end < 0)
        end = defaultStart >= lastCase ? defaultStart : RangeEnd();
    end = std::min<int64_t>(std::max(end, lastCase), RangeEnd());
    m_caseTracker.SetEnd(static_cast<uint32_t>(end));
    m_nSwitchEnd = static_cast<uint32_t>(end);

    EmitLine("switch (" + m_switchSubject + ") {\r\n", "");
    // The labels by body, each body's in the order of their tests.
    std::vector<const CCaseList::Case*> labels;
    const CCaseList cases = m_caseList;
    for (const auto& c : cases.Cases())
        labels.push_back(&c);
    std::stable_sort(labels.begin(), labels.end(),
                     [](const CCaseList::Case* a, const CCaseList::Case* b) { return a->Target() < b->Target(); });
    auto label = labels.begin();
    m_caseList.Clear();
    m_nJumpContext = 1;
    for (size_t i = 0; i < starts.size() && starts[i] < end; ++i) {
        const int64_t start = starts[i];
        const int64_t next = i + 1 < starts.size() && starts[i + 1] < end ? starts[i + 1] : end;
        ++m_nIndent;
        while (label != labels.end() && (*label)->Target() < start)
            ++label;
        for (; label != labels.end() && (*label)->Target() == start; ++label)
            EmitLine((*label)->text, "");
        if (start == defaultStart && defaultStart < end) {
            EmitLine("default:\r\n", "");
            m_bDefaultEmitted = true;
        }
        ++m_nIndent;
        EmitCaseBody(static_cast<uint32_t>(start), static_cast<uint32_t>(next), static_cast<uint32_t>(end));
        m_nIndent -= 2;
    }
    MoveTo(end);
    EmitLine("}\r\n", "");
    m_caseTracker.Reset();
}

void CDecompiler::EmitCaseBody(uint32_t start, uint32_t end, uint32_t switchEnd) {
    MoveTo(start);
    int16_t jump = 0;
    if (end - start >= 5 && ByteAt(end - 5) == action::Jump && S16At(end - 2, jump) &&
        static_cast<int64_t>(end) + jump == switchEnd) {
        CaseBodyPass(end - start - 5, switchEnd);
        EmitLine("break;\r\n", "");
    } else {
        CaseBodyPass(end - start, switchEnd);
    }
    MoveTo(end);
}

void CDecompiler::CaseBodyPass(uint32_t length, uint32_t switchEnd) {
    if (length < 1)
        return;
    auto body = MakeChild(length);
    body->m_nIndent = m_nIndent;
    body->m_nLoopEnd = static_cast<int32_t>(switchEnd);
    body->m_caseList.Clear();
    body->m_caseTracker = m_caseTracker;
    RunChild(*body, length);
    m_caseList.Assign(body->m_caseList);
}

} // namespace scriptlens
