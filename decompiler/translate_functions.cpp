// The actions that carry a nested body: ActionDefineFunction2, ActionDefineFunction, ActionWith and
// ActionTry.
#include "decompiler/decompile.h"

#include "decompiler/action_table.h"
#include "decompiler/number_text.h"
#include "decompiler/script_text.h"

namespace scriptlens {

namespace {

constexpr const char* kFunctionKind = "Push AnonyousFunction result";
constexpr const char* kFunction2Closer = "};\r\n";
constexpr const char* kFunctionCloser = " };// End of function\r\n";

std::string Tabs(int32_t n) {
    return n > 0 ? std::string(static_cast<size_t>(n), '\t') : std::string();
}

} // namespace

std::string CDecompiler::RenameAccessor(const std::string& name) {
    if (!m_bClassMode)
        return name;
    if (name.starts_with("__get__"))
        return " get " + name.substr(7);
    if (name.starts_with("__set__")) {
        m_bSetterSeen = true;
        return " set " + name.substr(7);
    }
    return name;
}

void CDecompiler::EmitFunctionBody(uint32_t length, bool copyStack, int kind, const std::string& header,
                                   bool registerFunction, const CConstantPool* registers) {
    const uint32_t before = m_state.s_asCodePos;
    auto child = MakeChild(length);
    // A function body starts its own break and continue context, its own locals and its own switch.
    child->m_bNested = false;
    child->m_nLoopEnd = child->m_nLoopBase = child->m_nLoopBodyEnd = -1;
    child->m_nIndent = m_nIndent + 1;
    child->m_bLoopBody = false;
    child->m_locals.Clear();
    child->m_bRegisterFunction = registerFunction;
    child->m_nRegisterCount = registerFunction ? m_nNextRegisterCount : 256;
    child->m_nFunctionFlags = registerFunction ? m_nNextFunctionFlags : 0;
    m_nNextRegisterCount = 256;
    m_nNextFunctionFlags = 0;
    child->m_registers.Clear();
    if (registers)
        child->m_registers = *registers;
    child->m_bInFunction = registerFunction ? m_bInFunction : true;
    child->m_bForInPending = false;
    if (copyStack) {
        CopyStackTo(*child);
    }
    // SWF 6 DefineFunction bodies, named or not, may end in the shared return epilogue.
    if (!registerFunction && m_nSwfVersion == 6)
        child->m_epilogue.Start(length, before);
    RunChild(*child, length, kind == 0);
    if (kind != 0) {
        child->WriteLeftoverCalls();
        const std::string body(child->Text());
        const std::string text = body.empty() ? header + "{}" : header + "{\r\n" + body + Tabs(m_nIndent) + "}";
        PushExpr({text, kPrecPostfix}, kFunctionKind);
    }
}

// Shared by both function actions once their header is read: the class method, the statement and the
// function expression forms.
void CDecompiler::EmitFunction(const std::string& name, const std::string& params, uint32_t size, bool registerFunction,
                               const CConstantPool* registers) {
    const std::string header = "function " + name + "(" + params + ")";
    const char* closer = registerFunction ? kFunction2Closer : kFunctionCloser;
    const int after = ByteAt(static_cast<int64_t>(RangeStart()) + m_nRecordEnd + size);
    m_bKeepCursor = false;
    FinishRecord(); // the body follows the record
    m_bKeepCursor = true;

    // A method of a class being rebuilt: the member name on the stack receives the function (a function
    // that no store follows is a value, such as the getter a setter alone is given).
    if (m_bClassMode && !m_bInterface && !m_bInClassMethod && name.empty() &&
        (after == action::SetMember || after == action::StoreRegister)) {
        std::string member;
        if (m_exprStack.Peek(member))
            member = UnquoteSimple(member);
        if (!member.empty() && member != "\"\"") {
            std::string object;
            if (m_exprStack.Count() >= 2) {
                Expr top;
                PopExpr(top);
                m_exprStack.Peek(object);
                PushExpr(top, "ActionPush result");
            }
            const bool constructor = !m_bConstructorDone;
            m_bConstructorDone = true;
            const bool isStatic = !constructor && !object.ends_with("prototype");
            const std::string shown = RenameAccessor(member);
            if (shown != member) {
                const std::string property = member.substr(7);
                if (!m_state.s_methods.Contains(property))
                    m_state.s_methods.Add(property);
            } else if (!m_state.s_methods.Contains(member)) {
                m_state.s_methods.Add(member);
            }
            EmitLine(std::string(isStatic ? "static function " : "function ") + shown + "(" + params + ")", " {\r\n");
            m_bInClassMethod = true;
            EmitFunctionBody(size, false, 0, header, registerFunction, registers);
            m_bInClassMethod = false;
            EmitLine(kFunctionCloser, "");
            m_bSetterSeen = false;
            return;
        }
    }

    const bool topLevel = !m_bInFunction && !m_bRegisterFunction;
    if (!name.empty() || (m_bClassMode && topLevel && (after == action::SetMember || after == action::StoreRegister))) {
        if (!name.empty() || after != action::SetMember) {
            EmitLine(header, " {\r\n");
        } else {
            // An anonymous member of a class stored by the ActionSetMember that follows.
            Expr member, object;
            PopExpr(member);
            PopExpr(object);
            const std::string m = RenameAccessor(UnquoteSimple(member.text));
            const size_t dot = object.text.rfind('.');
            const bool prototype =
                (dot == std::string::npos ? object.text : object.text.substr(dot + 1)) == "prototype";
            EmitLine(std::string(prototype ? "function " : "static function ") + m + "(" + params + ")", " {\r\n");
        }
        EmitFunctionBody(size, false, 0, header, registerFunction, registers);
        EmitLine(closer, "");
        if (m_bClassMode && name.empty() && after == action::SetMember)
            ConsumeNextByte(); // the ActionSetMember that stored this function
        m_bSetterSeen = false;
        return;
    }
    // An anonymous function used as a value.
    EmitFunctionBody(size, false, registerFunction ? 2 : 1, header, registerFunction, registers);
    m_bSetterSeen = false;
}

// DefineFunction2: name STRING, NumParams UI16, RegisterCount UI8, flags UI16 (preloads this 0x0001,
// arguments 0x0004, super 0x0010, _root 0x0040, _parent 0x0080, _global 0x0100; the suppress bits between
// them), per parameter Register UI8 and ParamName STRING, codeSize UI16; the body follows the record.
void CDecompiler::TranslateDefineFunction2() {
    std::string name;
    ReadString(name);
    uint16_t paramCount = 0;
    uint8_t registerCount = 0;
    uint16_t flags = 0;
    ReadU16(paramCount);
    ReadU8(registerCount);
    ReadU16(flags);
    CConstantPool registers;
    uint32_t preloaded = 0;
    static constexpr std::pair<uint16_t, const char*> kPreloads[] = {{0x0001, "this"},    {0x0004, "arguments"},
                                                                     {0x0010, "super"},   {0x0040, "_root"},
                                                                     {0x0080, "_parent"}, {0x0100, "_global"}};
    for (const auto& [bit, preload] : kPreloads)
        if (flags & bit) {
            // Declared: no var for them. A preload beyond the register count puts nothing anywhere.
            registers.AddEx(preloaded + 1 < registerCount ? preload : "", -1, 1);
            ++preloaded;
        }
    for (int32_t i = 1; i < static_cast<int32_t>(registerCount) - static_cast<int32_t>(preloaded); ++i)
        registers.Add("_local" + IntToText(i));
    std::string params;
    CConstantPool paramNames;
    for (uint32_t i = 0; i < paramCount && RecordRemaining() > 0; ++i) {
        uint8_t reg = 0;
        std::string param;
        ReadU8(reg);
        ReadString(param);
        if (reg != 0)
            registers.SetAtEx(reg, param, 1, 1);
        paramNames.Add(param);
        if (i)
            params += ',';
        params += param;
    }
    uint16_t size = 0;
    ReadU16(size);
    std::string listing = std::string(m_actionNames.Name(action::DefineFunction2)) + " " + name;
    for (const auto& p : paramNames.Entries())
        listing += p.m_strtext + " ";
    ListText(listing + "\r\n");

    const CConstantPool savedParams = m_params;
    m_params = paramNames;
    m_nNextRegisterCount = registerCount;
    m_nNextFunctionFlags = flags;
    EmitFunction(name, params, size, true, &registers);
    m_params = savedParams;
    ListText("\r\n");
}

// DefineFunction: FunctionName STRING, NumParams UI16, NumParams STRINGs, codeSize UI16.
void CDecompiler::TranslateDefineFunction() {
    std::string name;
    ReadString(name);
    uint16_t paramCount = 0;
    ReadU16(paramCount);
    std::string params;
    std::string listing = std::string(m_actionNames.Name(action::DefineFunction)) + " " + name + " ";
    for (uint32_t i = 0; i < paramCount && RecordRemaining() > 0; ++i) {
        std::string param;
        ReadString(param);
        if (i)
            params += ',';
        params += param;
        listing += param + " ";
    }
    uint16_t size = 0;
    ReadU16(size);
    ListText(listing + "\r\n");
    if (m_bClassMode && name.empty() && paramCount == 0 && !m_state.s_strClassHeader.empty() && size == 0 &&
        NextCodeIs(action::Push))
        return; // an empty stub of an interface member
    EmitFunction(name, params, size, false, nullptr);
}

// With: Size UI16; the body of Size bytes follows the record.
void CDecompiler::TranslateWith() {
    ListText(std::string(m_actionNames.Name(action::With)) + " ");
    Expr object;
    if (!PopExpr(object)) {
        ListText("\r\n");
        return;
    }
    uint16_t size = 0;
    ReadU16(size);
    FinishRecord();
    m_bKeepCursor = true;
    EmitLine("with (" + Operand(object, kPrecAssign) + ")", " {\r\n");
    ++m_nIndent;
    EmitBlock(size);
    --m_nIndent;
    EmitLine("}\r\n", "");
    ListText("\r\n");
}

// Try: flags UI8 (catch 0x01, finally 0x02, catch in register 0x04), TrySize, CatchSize, FinallySize
// UI16, then CatchName STRING or CatchRegister UI8; the three bodies follow the record in that order.
namespace {

// Push of one int32 (record 96 05 00 07 and four bytes): its value.
bool PushedInt(const CDecompiler& pass, int64_t at, int32_t& value) {
    if (pass.ByteAt(at) != action::Push || pass.ByteAt(at + 1) != 5 || pass.ByteAt(at + 2) != 0 ||
        pass.ByteAt(at + 3) != 7)
        return false;
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
        const int b = pass.ByteAt(at + 4 + k);
        if (b < 0)
            return false;
        v |= static_cast<uint32_t>(b) << (8 * k);
    }
    value = static_cast<int32_t>(v);
    return true;
}

constexpr uint32_t kPushIntSize = 8;

} // namespace

bool CDecompiler::IsTryExitTest(int64_t ifAt) const {
    int32_t code = 0;
    return ByteAt(ifAt) == action::If && ByteAt(ifAt - 1) == action::Not && ByteAt(ifAt - 2) == action::StrictEquals &&
           PushedInt(*this, ifAt - 10, code) && code >= 1 && code <= 3 && ByteAt(ifAt - 11) == action::PushDuplicate;
}

uint32_t CDecompiler::ReadTryExits(uint32_t end, CDecompileState::TryExits& exits) {
    // For each exit: PushDuplicate, Push code, StrictEquals, Not, If next; Pop, the exit's code; then,
    // after the last, Pop.
    struct Tail {
        int32_t code;
        uint32_t start, end;
    };
    std::vector<Tail> tails;
    int64_t at = end;
    for (;;) {
        int32_t code = 0;
        int16_t skip = 0;
        if (!IsTryExitTest(at + 11) || !PushedInt(*this, at + 1, code) || ByteAt(at + 12) != 2 ||
            ByteAt(at + 13) != 0 || !S16At(at + 14, skip) || skip < 1 || ByteAt(at + 16) != action::Pop)
            break;
        const int64_t next = at + 16 + skip;
        if (!InRange(next))
            break;
        tails.push_back({code, static_cast<uint32_t>(at + 17), static_cast<uint32_t>(next)});
        at = next;
    }
    if (tails.empty() || ByteAt(at) != action::Pop)
        return end;
    const uint32_t here = AbsolutePosition();
    const bool jumped = m_bJumpEmitted;
    for (const Tail& t : tails) {
        MoveTo(t.start);
        auto child = MakeChild(t.end - t.start);
        child->m_nIndent = 0;
        child->m_bNested = m_bNested;
        RunChild(*child, t.end - t.start, false);
        exits.text[t.code] = std::string(child->Text());
        // Outside functions a return jumps to the end of the block.
        int16_t jump = 0;
        if (exits.text[t.code].empty() && t.code == 3 && !m_bInFunction && t.end - t.start == 5 &&
            ByteAt(t.start) == action::Jump && S16At(t.start + 3, jump) &&
            static_cast<int64_t>(t.end) + jump + 1 >= m_state.s_asCodeLen)
            exits.text[t.code] = "return;\r\n";
    }
    m_bJumpEmitted = jumped;
    MoveTo(here);
    return static_cast<uint32_t>(at + 1);
}

bool CDecompiler::EmitTryExit(int64_t target) {
    if (m_state.s_tryExits.empty() || m_nLastAction != action::Push || m_exprStack.IsEmpty())
        return false;
    std::string top;
    m_exprStack.Peek(top);
    if (top.size() != 1 || top[0] < '1' || top[0] > '3')
        return false;
    for (auto it = m_state.s_tryExits.rbegin(); it != m_state.s_tryExits.rend(); ++it) {
        if (target != it->finallyStart && target != it->end)
            continue;
        const std::string& text = it->text[top[0] - '0'];
        if (text.empty())
            return false;
        DropValue();
        for (size_t from = 0; from < text.size();) {
            const size_t eol = text.find('\n', from);
            const size_t next = eol == std::string::npos ? text.size() : eol + 1;
            EmitLine(std::string_view(text).substr(from, next - from), "");
            from = next;
        }
        m_bJumpEmitted = true;
        return true;
    }
    return false;
}

void CDecompiler::TranslateTry() {
    ListText(std::string(m_actionNames.Name(action::Try)) + " ");
    uint8_t flags = 0;
    uint16_t trySize = 0;
    uint16_t catchSize = 0;
    uint16_t finallySize = 0;
    ReadU8(flags);
    ReadU16(trySize);
    ReadU16(catchSize);
    ReadU16(finallySize);
    std::string catchName;
    uint8_t catchRegister = 0;
    if (flags & 0x04)
        ReadU8(catchRegister);
    else
        ReadString(catchName);
    FinishRecord();
    m_bKeepCursor = true;
    const uint32_t tryStart = AbsolutePosition();
    const uint32_t tryEnd = tryStart + trySize;
    const uint32_t end = tryEnd + catchSize + finallySize;
    CDecompileState::TryExits exits;
    exits.finallyStart = tryEnd + catchSize;
    exits.end = end;
    const uint32_t after = ReadTryExits(end, exits);
    const bool hasExits = after != end;
    // With exits, each part's way out that throws nothing leaves the code 0 at its end.
    auto withoutZero = [&](uint32_t partEnd, uint32_t length) {
        int32_t code = -1;
        return hasExits && length >= kPushIntSize && PushedInt(*this, partEnd - kPushIntSize, code) && code == 0
                   ? length - kPushIntSize
                   : length;
    };
    if (hasExits)
        m_state.s_tryExits.push_back(exits);

    auto body = [&](uint32_t length, bool inCatch) {
        auto child = MakeChild(length);
        child->m_nIndent = m_nIndent + 1;
        child->m_bInTry = true;
        child->m_bCatchPending = inCatch;
        RunChild(*child, length);
    };

    EmitLine("try {\r\n", "");
    int16_t jump = 0;
    if (trySize >= 5 && ByteAt(tryEnd - 5) == action::Jump && S16At(tryEnd - 2, jump) && jump >= 0) {
        // The try body ends with the jump over the handlers.
        body(withoutZero(tryEnd - 5, trySize - 5), false);
        MoveTo(tryEnd);
    } else {
        body(withoutZero(tryEnd, trySize), false);
        MoveTo(tryEnd);
    }
    EmitLine("}\r\n", "");
    if (flags & 0x01) {
        EmitLine("catch(", "");
        // A typed catch names its variable in the clause's own code; a plain one keeps the value in the
        // register or the variable the try action names.
        bool typed = false;
        int64_t at = AbsolutePosition();
        for (int i = 0; i < 12 && at < AbsolutePosition() + catchSize; ++i) {
            uint8_t c = 0;
            uint32_t n = 0;
            if (!RecordAt(at, c, n))
                break;
            typed = typed || c == action::CastOp;
            at += HasLengthField(c) ? n + 3 : 1;
        }
        if (typed) {
            body(withoutZero(tryEnd + catchSize, catchSize), true);
            MoveTo(tryEnd + catchSize);
        } else if (flags & 0x04) {
            {
                // `var e = <register>` at the clause's start (after a Pop of the value some compilers
                // also push) names the variable; otherwise the register stands for it.
                int64_t at = AbsolutePosition();
                if (ByteAt(at) == action::Pop)
                    ++at;
                uint8_t c = 0;
                uint32_t n = 0;
                std::string variable;
                if (RecordAt(at, c, n) && c == action::Push && n >= 4 && ByteAt(at + 3) == 0 &&
                    ByteAt(at + 3 + n - 2) == 4 && ByteAt(at + 3 + n - 1) == catchRegister &&
                    ByteAt(at + 3 + n) == action::DefineLocal) {
                    for (int64_t i = at + 4; i < at + 3 + n - 2 && ByteAt(i) > 0; ++i)
                        variable += static_cast<char>(ByteAt(i));
                    if (!IsIdentifier(variable) || static_cast<int64_t>(variable.size()) + 4 != n)
                        variable.clear();
                }
                const uint32_t clauseEnd = AbsolutePosition() + catchSize;
                if (!variable.empty()) {
                    MoveTo(at + 3 + n + 1);
                } else {
                    int32_t tag = 0;
                    variable = RegisterName(catchRegister, tag);
                    if (variable.empty()) {
                        variable = "_local" + IntToText(catchRegister);
                        m_registers.AppendAt(catchRegister, variable);
                    }
                }
                EmitRaw(variable + "){\r\n");
                const uint32_t here = AbsolutePosition();
                body(withoutZero(clauseEnd, clauseEnd > here ? clauseEnd - here : 0), false);
                MoveTo(clauseEnd);
            }
        } else {
            EmitRaw(catchName + "){\r\n");
            body(withoutZero(tryEnd + catchSize, catchSize), false);
            MoveTo(tryEnd + catchSize);
        }
        EmitLine("}\r\n", "");
    } else {
        MoveTo(static_cast<int64_t>(AbsolutePosition()) + catchSize);
    }
    if ((flags & 0x02) || !(flags & 0x01)) {
        // A try needs a catch or a finally clause to be read back.
        EmitLine("finally {\r\n", "");
        body(finallySize, false);
        EmitLine("}\r\n", "");
    }
    if (hasExits)
        m_state.s_tryExits.pop_back();
    MoveTo(after);
    ListText("\r\n");
}

} // namespace scriptlens
