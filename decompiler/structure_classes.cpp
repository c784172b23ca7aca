// Classes and interfaces rebuilt from their initialisation code, the type test of a typed catch, and the
// return jumps of SWF 6 functions to their shared epilogue.
#include "decompiler/decompile.h"

#include "decompiler/action_table.h"
#include "decompiler/script_text.h"

namespace scriptlens {

namespace {

// The class or interface a guard `if (!_global.a.B)` tests: a.B.
std::string GuardedName(std::string text) {
    while (!text.empty() && text[0] == '!')
        text.erase(0, 1);
    if (IsWrapped(text))
        text = text.substr(1, text.size() - 2);
    if (text.starts_with("_global."))
        text.erase(0, 8);
    return text;
}

} // namespace

// `if (!_global.IFoo) { _global.IFoo = function () {}; }`, then ActionPop and End: an interface, whose
// members leave no code.
bool CDecompiler::RecoverInterface(int16_t offset, const Expr& condition) {
    const int64_t target = static_cast<int64_t>(AbsolutePosition()) + offset;
    if (m_nLastAction != action::Not || m_nActionCount < 5 || HistoryBack(2) != action::Not ||
        HistoryBack(3) != action::GetMember || HistoryBack(4) != action::Push)
        return false;
    if (offset < 0 || ByteAt(target - 1) == action::CallFunction)
        return false;
    // Our compiler's: the guard jumps to the block's End; the interfaces an interface extends are given to
    // ImplementsOp.
    const bool atEnd = target + 1 == m_state.s_asCodeLen && ByteAt(target) == 0 &&
                       (ByteAt(target - 1) == action::SetMember || ByteAt(target - 1) == action::ImplementsOp);
    if (!atEnd && (target + 1 >= m_state.s_asCodeLen || ByteAt(target) != action::Pop || ByteAt(target + 1) != 0))
        return false;
    std::string header = GuardedName(condition.text);
    // The interfaces it extends: given to ImplementsOp (or, by some compilers, to Extends) in the guarded
    // code, whichever way the guard ends.
    if (offset > 0) {
        auto body = MakeChild(static_cast<uint32_t>(offset));
        body->m_bClassMode = true;
        body->m_bInterface = true;
        body->m_bInFunction = false;
        body->m_bRegisterFunction = false;
        m_state.s_strImplements.clear();
        m_state.s_strExtendsHeader.clear();
        RunChild(*body, static_cast<uint32_t>(offset), false);
        const std::string& extended = m_state.s_strExtendsHeader;
        const size_t word = extended.find(" extends ");
        if (!m_state.s_strImplements.empty())
            header += " extends " + m_state.s_strImplements;
        else if (word != std::string::npos)
            header += extended.substr(word);
        m_state.s_strImplements.clear();
        m_state.s_strExtendsHeader.clear();
        m_state.s_strClassHeader.clear();
        m_state.s_classRegisters.Clear();
    }
    MoveTo(atEnd ? target : target + 1);
    EmitLine("interface " + header + "{}\r\n", "");
    return true;
}

// The guard of a class: the guarded bytes end with the ASSetPropFlags call whose result the ActionPop at
// the target drops, and the block ends there. Our own compiler drops the result inside the guard, which
// then jumps to the block's End.
bool CDecompiler::ProbeClassDefinition(int16_t offset) const {
    const int64_t target = static_cast<int64_t>(AbsolutePosition()) + offset;
    if (offset < 0)
        return false;
    if (ByteAt(target) == action::Pop && ByteAt(target - 1) == action::CallFunction && ByteAt(target + 1) == 0)
        return true;
    return PopInsideGuard(target) || GuardToEnd(target);
}

// `if (!!C)` over the rest of the block, as compilers that hide no members write a class: the class body
// then decides (RecoverClass).
bool CDecompiler::GuardToEnd(int64_t target) const {
    return target + 1 == static_cast<int64_t>(m_state.s_asCodeLen) && ByteAt(target) == 0 &&
           m_nLastAction == action::Not && HistoryBack(2) == action::Not &&
           (HistoryBack(3) == action::GetVariable || HistoryBack(3) == action::GetMember);
}

bool CDecompiler::PopInsideGuard(int64_t target) const {
    return target + 1 == static_cast<int64_t>(m_state.s_asCodeLen) && ByteAt(target) == 0 &&
           ByteAt(target - 1) == action::Pop && ByteAt(target - 2) == action::CallFunction;
}

// The class body is decompiled in class mode, where the translator collects the class name, its
// superclass, its member variables and methods; the class text is then put together from them.
bool CDecompiler::RecoverClass(int16_t offset, const Expr& condition) {
    const uint32_t length = offset > 0 ? static_cast<uint32_t>(offset) : 0;
    const int64_t target = static_cast<int64_t>(AbsolutePosition()) + offset;
    m_nClassEnd = static_cast<uint32_t>(target);
    const bool popInside = PopInsideGuard(target) || GuardToEnd(target);
    const bool isInterface = !popInside && ByteAt(target - 1) != action::CallFunction;
    m_state.s_members.Clear();
    m_state.s_methods.Clear();
    m_state.s_declared.Clear();
    m_state.s_strClassHeader.clear();
    m_state.s_strExtendsHeader.clear();
    m_state.s_strImplements.clear();

    auto body = MakeChild(length);
    body->m_nIndent = m_nIndent + 1;
    body->m_bClassMode = true;
    body->m_bInterface = isInterface;
    body->m_bInFunction = false;
    body->m_bRegisterFunction = false;
    CopyStackTo(*body);
    if (!popInside) {
        RunChild(*body, length, false);
    } else {
        // Any if block that ends the block with a call has this shape: only a body that defines its class
        // (names it, or stores the constructor the guard tests) makes it one. Otherwise the body is read
        // again as the if block it is.
        if (CanNest())
            body->DecompileRange();
        const std::string guarded = GuardedName(condition.text);
        const std::string constructor = guarded.substr(guarded.rfind('.') + 1);
        if (m_state.s_strClassHeader.empty() && m_state.s_strExtendsHeader.empty() &&
            (constructor.empty() || !m_state.s_methods.Contains(constructor))) {
            m_nClassEnd = 0;
            m_state.s_members.Clear();
            m_state.s_methods.Clear();
            m_state.s_declared.Clear();
            m_state.s_strImplements.clear();
            m_state.s_asCodePos = AbsolutePosition();
            return false;
        }
        AdoptChild(*body, length, false);
    }

    std::string name;
    if (body->m_bExtends && !m_state.s_strExtendsHeader.empty())
        name = m_state.s_strExtendsHeader;
    else if (!m_state.s_strClassHeader.empty())
        name = m_state.s_strClassHeader;
    else
        name = GuardedName(condition.text);
    if (!m_state.s_strImplements.empty())
        name += " implements " + m_state.s_strImplements;
    EmitLine(std::string(isInterface ? "interface " : "class ") + name, " {\r\n");
    ++m_nIndent;
    CConstantPool members;
    members.CopyFrom(m_state.s_members);
    members.RemoveDuplicates();
    for (const auto& entry : members.Entries())
        if (!m_state.s_methods.Contains(entry.m_strtext) && !m_state.s_declared.Contains(entry.m_strtext))
            EmitLine("var " + entry.m_strtext + ";\r\n", "");
    --m_nIndent;
    EmitRaw(body->Text());
    EmitLine("}\r\n", "");

    m_bClassMode = m_bInterface = false;
    m_bExtends = false;
    m_nClassEnd = 0;
    m_state.s_members.Clear();
    m_state.s_methods.Clear();
    m_state.s_declared.Clear();
    m_state.s_strClassHeader.clear();
    m_state.s_strExtendsHeader.clear();
    m_state.s_strImplements.clear();
    MoveTo(popInside ? target : target + 1); // the ActionPop after the class, or the End
    return true;
}

// The type test of a typed catch clause: the clause's value cast to its type and compared with null. The
// ActionDefineLocal after it writes the clause's header.
bool CDecompiler::SkipCatchTypeTest() const {
    // The caught value comes from its register or its variable; the type is pushed by name, or by its path
    // for a class in a package.
    static constexpr uint8_t kTest[] = {action::Equals2, action::Push, action::PushDuplicate, action::CastOp};
    if (!m_bCatchPending || m_nActionCount < 7)
        return false;
    for (uint32_t k = 0; k < 4; ++k)
        if (HistoryBack(k + 1) != kTest[k])
            return false;
    uint32_t type = 6;
    if (HistoryBack(5) == action::GetVariable && HistoryBack(6) == action::Push)
        type = 7;
    else if (HistoryBack(5) != action::Push)
        return false;
    return HistoryBack(type) == action::GetVariable || HistoryBack(type) == action::GetMember;
}

// SWF 6 DefineFunction bodies return by jumping to a shared epilogue that stores the value and returns it.
bool CDecompiler::EmitReturn(int16_t offset) {
    if (!m_bInFunction || m_bRegisterFunction || m_bClassMode || m_bInterface || offset < 0 || m_nSwfVersion != 6)
        return false;
    const int64_t target = static_cast<int64_t>(AbsolutePosition()) + offset;
    int16_t jump = 0;
    if (ByteAt(target) == action::Push && ByteAt(target + 3) == 3 && ByteAt(target - 5) == action::Jump &&
        S16At(target - 2, jump) && jump == 4) {
        // The jump to the `return undefined` at the end: the jump over an else part that ends the body
        // (when the if holds more than the jump), or a plain `return;`.
        uint32_t position = 0;
        int32_t length = 0;
        const int64_t after = AbsolutePosition();
        if (m_closers.PeekTop(position, length) && static_cast<int64_t>(position) + length == after &&
            static_cast<int64_t>(position) < after - 5)
            return false;
        EmitLine("return;\r\n", "");
        return true;
    }
    if (ByteAt(target) != action::StoreRegister || !m_caseList.IsEmpty() || target <= m_caseTracker.End())
        return false;
    if (m_epilogue.Check(*this, offset) && NextCodeIs(action::Push) && offset == 4)
        m_epilogue.Skip(offset, *this);
    Expr value;
    if (PopExpr(value) && value.text != "undefined")
        EmitLine("return " + Operand(value, kPrecComma) + ";\r\n", "");
    else
        EmitLine("return;\r\n", "");
    return true;
}

bool CEpilogueScanner::Check(const CDecompiler& pass, int32_t offset) {
    if (m_bDone)
        return true;
    if (!m_bActive)
        return false;
    const int64_t target = static_cast<int64_t>(pass.AbsolutePosition()) + offset;
    const int64_t used = target - m_nStart;
    const int64_t remaining = static_cast<int64_t>(m_nLength) - used;
    if (remaining < 1 || remaining > 0x7FFF)
        return false;
    m_nRemaining = static_cast<int16_t>(remaining);
    for (int64_t at = target; at < target + remaining;) {
        uint8_t code = 0;
        uint32_t length = 0;
        if (!pass.RecordAt(at, code, length))
            return false;
        if (code != action::Pop && code != action::Return && code != action::StoreRegister && code != action::Push)
            return false;
        at += HasLengthField(code) ? length + 3 : 1;
    }
    m_bDone = true;
    return true;
}

bool CEpilogueScanner::RestIsEpilogue(const CDecompiler& pass) const {
    uint8_t last = 0;
    int64_t at = static_cast<int64_t>(pass.RangeStart()) + pass.m_nRecordEnd;
    while (at < pass.RangeEnd()) {
        uint8_t code = 0;
        uint32_t length = 0;
        if (!pass.RecordAt(at, code, length))
            return false;
        if (code != action::Pop && code != action::Return && code != action::StoreRegister && code != action::Push)
            return false;
        last = code;
        at += HasLengthField(code) ? length + 3 : 1;
    }
    return at == pass.RangeEnd() && last == action::Return;
}

void CEpilogueScanner::Skip(int32_t offset, CDecompiler& pass) {
    pass.MoveTo(static_cast<int64_t>(pass.AbsolutePosition()) + offset + m_nRemaining);
    pass.m_bKeepCursor = true;
    m_bSkipped = true;
}

} // namespace scriptlens
