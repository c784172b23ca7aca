// The actions that create value texts and manage the texts standing for registers: ActionPush,
// ActionConstantPool, ActionStoreRegister, ActionPop, ActionPushDuplicate and ActionStackSwap.
#include "decompiler/decompile.h"

#include "decompiler/action_table.h"
#include "decompiler/number_text.h"
#include "decompiler/script_text.h"

namespace scriptlens {

namespace {

constexpr const char* kPushResult = "ActionPush result";
constexpr const char* kPushRegister = "ActionPush register";

std::string Hex2(uint8_t b) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    return {kHex[b >> 4], kHex[b & 15]};
}

std::string LocalName(uint8_t reg) {
    return "_local" + IntToText(reg);
}

} // namespace

// Push items until the record's length is used up: type UI8, then
//   0 string (NUL-terminated)  1 float (4 bytes)  2 null  3 undefined  4 register UI8  5 boolean UI8
//   6 double (high 32 bits first)  7 integer SI32  8 constant index UI8  9 constant index UI16
void CDecompiler::TranslatePush() {
    // `return undefined` through the epilogue at the end of a SWF 6 function: the same as its end.
    if (m_epilogue.IsActive() && m_nActionLen == 1 && PeekByte(0) == 3 && m_epilogue.RestIsEpilogue(*this)) {
        ListActionName(action::Push);
        MoveTo(RangeEnd());
        m_bKeepCursor = true;
        return;
    }
    const bool listed = KeepsListing();
    std::string listing;
    if (listed) {
        listing = m_actionNames.Name(action::Push);
        listing += ' ';
    }
    while (RecordRemaining() > 0) {
        uint8_t type = 0;
        ReadU8(type);
        std::string text;
        int32_t tag = -1;
        bool ok = true;
        switch (type) {
        case 0: {
            std::string s;
            ReadString(s);
            text.reserve(s.size() + 2);
            text += '"';
            text += s;
            text += '"';
            break;
        }
        case 1: {
            float f = 0;
            ok = ReadFloat(f);
            text = NumberText(f);
            break;
        }
        case 2:
            text = "null";
            break;
        case 3:
            text = "undefined";
            break;
        case 4: {
            uint8_t reg = 0;
            ok = ReadU8(reg);
            if (ok)
                text = RegisterName(reg, tag);
            break;
        }
        case 5: {
            uint8_t b = 0;
            ok = ReadU8(b);
            text = b ? "true" : "false";
            break;
        }
        case 6: {
            double d = 0;
            ok = ReadDouble(d);
            text = NumberText(d);
            break;
        }
        case 7: {
            int32_t v = 0;
            ok = ReadS32(v);
            text = MapInfinity(TrimZero(IntToText(v)));
            break;
        }
        case 8: {
            uint8_t index = 0;
            ok = ReadU8(index);
            if (ok)
                m_state.s_constants.GetString(index + 1u, text);
            break;
        }
        case 9: {
            uint16_t index = 0;
            ok = ReadU16(index);
            if (ok)
                m_state.s_constants.GetString(index + 1u, text);
            break;
        }
        default:
            text = "undefined";
            m_validator.Report("In the bytecode %d,%s Type is out of the range", static_cast<int32_t>(CurrentOffset()),
                               action::Push);
            break;
        }
        if (!ok)
            break; // the value runs past the record: the block is marked malformed
        if (listed) {
            listing += text;
            listing += ' ';
        }
        // A negative number is a minus sign and its operand.
        const int8_t prec = !text.empty() && text[0] == '-' ? kPrecUnary : kPrecPrimary;
        if (!m_state.Spend(text.size()))
            text = "undefined";
        m_exprStack.PushOwned(std::move(text), prec, tag);
        m_kindStack.Push(type == 4 ? kPushRegister : kPushResult);
    }
    if (listed) {
        listing += "\r\n";
        ListText(listing);
    }
}

// Constant pool: count UI16, then count NUL-terminated strings (index 0 first).
void CDecompiler::TranslateConstantPool() {
    const bool listed = KeepsListing();
    std::string listing;
    if (listed) {
        listing = m_actionNames.Name(action::ConstantPool);
        listing += ' ';
    }
    uint16_t count = 0;
    if (ReadU16(count)) {
        m_state.s_constants.Clear();
        std::string s;
        std::string quoted;
        for (uint32_t i = 0; i < count; ++i) {
            if (RecordRemaining() == 0) {
                if (!m_bTrial)
                    m_state.NoteMalformed(RangeStart() + CurrentOffset());
                break;
            }
            ReadString(s);
            quoted.clear();
            quoted += '"';
            quoted += s;
            quoted += '"';
            m_state.s_constants.Add(quoted);
            if (listed) {
                listing += quoted;
                listing += ' ';
            }
        }
    }
    if (listed) {
        listing += "\r\n";
        ListText(listing);
    }
}

// Store register: register number UI8. The top value stays on the stack, replaced by the register's name.
void CDecompiler::TranslateStoreRegister() {
    std::string listing(m_actionNames.Name(action::StoreRegister));
    listing += ' ';
    uint8_t reg = 0;
    if (m_exprStack.IsEmpty() || !ReadU8(reg)) {
        ListText(listing + "\r\n");
        m_bStatementStart = false;
        return;
    }
    Expr top;
    m_exprStack.PeekExpr(top.text, top.prec);
    const std::string& value = top.text;
    if (value == "new Array()")
        m_bNewArrayPending = true;
    listing += "@ 0x" + Hex2(reg);

    if (m_bClassMode && !m_bRegisterFunction && !m_bInFunction) {
        // While a class body is rebuilt a register holds a path of the class: remember it for the pushes
        // of that register.
        std::string s1;
        std::string s2;
        PopValue(s1);
        PopValue(s2);
        s1 = UnquoteSimple(s1);
        s2 = UnquoteSimple(s2);
        std::string path;
        if (s2 == "prototype") {
            path = m_state.s_strClassHeader + ".prototype";
            if (m_nLastAction == action::NewMethod) {
                std::string afterNew;
                std::string constructor;
                TextAfterLast(s1, "new", afterNew);
                TextBefore(afterNew, '(', constructor);
                m_state.s_strExtendsHeader = m_state.s_strClassHeader + " extends" + constructor;
            }
        } else if (ContainsText(s1, "prototype")) {
            path = s2 + s1;
        } else {
            path = s2.empty() ? s1 : s2 + "." + s1;
            m_state.s_strClassHeader = path.starts_with("_global.") ? path.substr(8) : path;
        }
        if (!m_state.s_classRegisters.Contains(path))
            m_state.s_classRegisters.AppendAt(reg, path);
        ListText(listing + "\r\n");
        return;
    }

    std::string name = MissingRegister(reg);
    if (!name.empty()) {
        // A store into a register the code has not; the value stays on the stack as it is.
        m_statement = name + " = " + Operand(top, kPrecAssign);
        ListText(listing + "\r\n");
        return;
    }
    if (m_bRegisterFunction) {
        m_registers.GetString(reg, name);
        if (name.empty()) {
            name = LocalName(reg);
            m_registers.AppendAt(reg, name);
        }
    } else {
        name = LocalName(reg);
    }
    CConstantPool& names = m_bRegisterFunction ? m_registers : m_locals;
    const bool declared = names.GetFlag(name) != 0;
    std::string head = name;
    auto declare = [&] {
        if (!declared) {
            head = "var " + name;
            names.SetAtEx(reg, name, m_bNewArrayPending ? 0 : 1, 1);
            m_bNewArrayPending = false;
        }
    };

    auto replaceTop = [&] {
        DropValue();
        PushValue(name, "ActionStoreRegister result");
    };
    ListText(listing + "\r\n\r\n");
    m_bStatementStart = false;

    if (m_bCatchPending && NextCodeIs(action::Pop) &&
        ((m_bCatchTypeTested && m_nLastAction == action::If) ||
         (m_bCatchHeaderOpen && m_nLastAction == action::Push && HistoryBack(2) == action::Pop))) {
        // The variable of a catch clause in a register: after the type test the cast value, after the
        // clauses with types the caught value itself.
        std::string type;
        if (m_bCatchTypeTested)
            TextBefore(value, '(', type);
        declare();
        OpenCatchClause(type.empty() ? name : name + ":" + type);
        DropValue();
        ConsumeNextByte();
        return;
    }
    if (m_nLastAction == action::Enumerate || m_nLastAction == action::Enumerate2) {
        // The head of a for-in loop takes the next name into a scratch register: no statement.
        replaceTop();
        m_kindStack.Drop();
        m_kindStack.Push("ActionEnumerate result");
        return;
    }
    if (m_bForInPending && (m_bEnumerate || m_bEnumerate2)) {
        // The loop variable of a for-in loop lives in this register.
        declare();
        DropValue();
        CompleteForInHeader(head);
        return;
    }
    if (LooksLikeCaseTest(AbsolutePosition())) {
        // The subject of a switch, kept for its case tests: the first test compares the value itself.
        return;
    }
    if ((m_nLastAction == action::Increment || m_nLastAction == action::Decrement) && declared &&
        m_incrementOperand == name && !NextCodeIs(action::Pop)) {
        // A prefix update whose value is used.
        DropValue();
        PushExpr({std::string(m_incrementOp == '+' ? "++" : "--") + name, kPrecUnary}, "ActionDecrement result");
        return;
    }
    if ((m_nLastAction == action::Increment || m_nLastAction == action::Decrement) && declared &&
        m_incrementOperand == name && HistoryBack(2) == action::PushDuplicate && m_exprStack.Count() >= 2) {
        // Push r, PushDuplicate, Increment, StoreRegister r, Pop: a postfix update whose old value is used.
        Expr updated, old;
        PopExpr(updated);
        m_exprStack.PeekExpr(old.text, old.prec);
        if (old.text == name) {
            PopExpr(old);
            PushExpr({name + (m_incrementOp == '+' ? "++" : "--"), kPrecPostfix}, "ActionDecrement result");
            ConsumeNextByte();
            return;
        }
        PushExpr(updated, "ActionDecrement result");
    }
    if ((m_nLastAction == action::Increment || m_nLastAction == action::Decrement) && declared &&
        m_incrementOperand == name) {
        replaceTop();
        m_statement = std::string(m_incrementOp == '+' ? "++" : "--") + name;
        return;
    }
    declare();
    if (value.empty() || value == "undefined")
        m_statement = head;
    else if (name != value)
        m_statement = head + " = " + Operand(top, kPrecAssign);
    replaceTop();
}

void CDecompiler::TranslatePop() {
    ListActionName(action::Pop);
    if (m_exprStack.IsEmpty())
        return;
    // A duplicated test value left by an || / && chain.
    if (HistoryBack(2) == action::PushDuplicate && HistoryBack(1) == action::If && PeekByte(0) == action::Push) {
        DropValue();
        return;
    }
    if (m_bClassMode && HistoryBack(2) == action::GetMember && HistoryBack(1) == action::StoreRegister) {
        DropValue();
        return;
    }
    if (m_nLastAction != action::SetVariable && m_nLastAction != action::StoreRegister) {
        PopValue(m_statement); // a call used as a statement
        return;
    }
    DropValue();
}

void CDecompiler::TranslatePushDuplicate() {
    ListActionName(action::PushDuplicate);
    Expr top;
    // A value taken twice is used: a call whose copy is left is no statement of its own.
    m_exprStack.UnmarkTop();
    if (m_exprStack.PeekExpr(top.text, top.prec))
        PushExpr(std::move(top), "ActionPushDuplicate result");
}

void CDecompiler::TranslateStackSwap() {
    ListActionName(action::StackSwap);
    if (m_exprStack.Count() < 2)
        return;
    Expr a;
    Expr b;
    PopExpr(a);
    PopExpr(b);
    PushExpr(a, "ActionStackSwap result");
    PushExpr(b, "ActionStackSwap result");
}

} // namespace scriptlens
