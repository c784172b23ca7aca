// Variables, properties and members: ActionGetVariable, ActionSetVariable, ActionGetProperty,
// ActionSetProperty, ActionDelete, ActionDelete2, ActionDefineLocal, ActionDefineLocal2, ActionGetMember,
// ActionSetMember, ActionIncrement, ActionDecrement, ActionEnumerate and ActionEnumerate2.
#include "decompiler/decompile.h"

#include "decompiler/action_table.h"
#include "decompiler/script_text.h"

namespace scriptlens {

namespace {

constexpr const char* kPushResult = "ActionPush result";
constexpr const char* kGetVariableResult = "ActionGetVariable result";
constexpr const char* kGetMemberResult = "ActionGetMember result";

constexpr const char* kProperties[22] = {
    "_x",          "_y",     "_xscale",      "_yscale",    "_currentframe", "_totalframes",  "_alpha",
    "_visible",    "_width", "_height",      "_rotation",  "_target",       "_framesloaded", "_name",
    "_droptarget", "_url",   "_highquality", "_focusrect", "_soundbuftime", "_quality",      "_xmouse",
    "_ymouse"};

// The property of an index written as a number; empty for a computed index or a number that names none.
std::string PropertyName(std::string_view index) {
    std::string inner;
    const std::string digits = UnquoteString(index, inner) ? inner : std::string(index);
    int32_t i = -1;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || !ParseInt(digits, i))
        i = -1;
    return i >= 0 && i < 22 ? kProperties[i] : "";
}

std::string StripGlobal(std::string_view text) {
    return std::string(text.starts_with("_global.") ? text.substr(8) : text);
}

// The right-hand side of an assignment: an empty text stands for the empty string.
std::string Value(const Expr& v) {
    return v.text.empty() ? "\"\"" : Operand(v, kPrecAssign);
}

bool IsQuotedString(std::string_view text) {
    return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

// A variable's own name, which GetVariable and SetVariable look up as the name reads: no path.
bool IsVariableName(std::string_view name) {
    return IsIdentifier(name) && !IsKeyword(name);
}

// A name `var` may declare.
bool IsLocalName(std::string_view name) {
    return IsIdentifier(name) && !IsKeyword(name) && !IsValueWord(name);
}

// The type of a typed catch clause from the cast its test made: T(x), or as the cast is written outside
// class code, (x instanceof T ? x : null); a type looked up as a path, eval("a.B"), is that path. Empty
// when no type can be named.
std::string CatchType(const std::string& cast) {
    std::string type;
    const size_t word = cast.find(" instanceof ");
    if (cast.starts_with("(") && word != std::string::npos) {
        const size_t end = cast.find(" ?", word);
        if (end != std::string::npos)
            type = cast.substr(word + 12, end - word - 12);
    } else if (!TextBefore(cast, '(', type)) {
        type.clear();
    }
    std::string inner;
    if (type.starts_with("eval(") && type.ends_with(")") && UnquoteString(type.substr(5, type.size() - 6), inner))
        type = inner;
    return IsPath(type) ? type : std::string();
}

} // namespace

bool CDecompiler::StoresUsedValue(const std::string& name, const Expr& value, bool plainName) {
    // value, PushDuplicate, Push name, StackSwap, SetVariable: the copy below is the assignment's value.
    // With an update before the copy it is a prefix update, after it a postfix one (the copy is then the
    // old value).
    if (!plainName || m_exprStack.IsEmpty() || HistoryBack(1) != action::StackSwap || HistoryBack(2) != action::Push)
        return false;
    Expr below;
    m_exprStack.PeekExpr(below.text, below.prec);
    const int step = HistoryBack(3) == action::PushDuplicate ? HistoryBack(4) : HistoryBack(3);
    const bool update = step == action::Increment || step == action::Decrement;
    const char* op = step == action::Increment ? "++" : "--";
    const bool stepsName = update && value.text == name + (step == action::Increment ? " + 1" : " - 1");
    Expr used;
    if (HistoryBack(3) == action::PushDuplicate && below.text == value.text) {
        used = stepsName ? Expr{op + name, kPrecUnary} : Expr{name + " = " + Operand(value, kPrecAssign), kPrecAssign};
    } else if (HistoryBack(4) == action::PushDuplicate && stepsName && below.text == name) {
        used = {name + op, kPrecPostfix};
    } else {
        return false;
    }
    PopExpr(below);
    PushExpr(used, stepsName ? "ActionDecrement result" : "ActionStoreRegister result");
    return true;
}

bool CDecompiler::PathStartsAtRegister(const std::string& path) const {
    // The player looks a path up by name, past the registers of a DefineFunction2, while eval() and set()
    // make the compiler keep the function's variables by name.
    if (!m_bRegisterFunction)
        return false;
    const size_t end = path.find_first_of(".:/");
    const std::string first = path.substr(0, end);
    return end != std::string::npos && !first.empty() && m_registers.Contains(first) && first != "_root" &&
           first != "_parent" && first != "_global" && first != "this";
}

bool CDecompiler::IsHiddenByFunction(const std::string& name) const {
    // Read by name where the DefineFunction2 preloads it or leaves it out: the name then finds the
    // enclosing code's, while a source naming it always gets the function's own.
    const uint16_t bits = name == "this" ? 0x0003 : name == "arguments" ? 0x000C : name == "super" ? 0x0030 : 0;
    return m_bRegisterFunction && (m_nFunctionFlags & bits) != 0;
}

bool CDecompiler::TakesOldValue(const std::string& target) {
    // The value read before the update, still on the stack: `f(i++)` as compilers write it without a
    // copy (read i; i = i + 1; call), where the text "i" would read the new value.
    const std::string_view kind = TopKind();
    if (m_exprStack.IsEmpty() || (kind != kGetVariableResult && kind != kGetMemberResult))
        return false;
    Expr top;
    m_exprStack.PeekExpr(top.text, top.prec);
    if (top.text != target)
        return false;
    PopExpr(top);
    PushExpr({target + (m_incrementOp == '+' ? "++" : "--"), kPrecPostfix}, "ActionDecrement result");
    return true;
}

void CDecompiler::OpenCatchClause(const std::string& header) {
    if (m_bCatchHeaderOpen) {
        --m_nIndent;
        EmitLine("}\r\n", "");
        EmitLine("catch(", "");
        ++m_nIndent;
    }
    EmitRaw(header + "){\r\n");
    m_bCatchHeaderOpen = true;
    m_bCatchTypeTested = false;
}

void CDecompiler::DeleteResult(std::string text) {
    // Its result, true when something was deleted, is a value that some compilers drop with ActionPop
    // (which then makes the statement) and others leave on the stack. It is a value when the next action
    // takes a value from the stack at once (or is that ActionPop), else a statement of its own.
    const int next = AbsolutePosition() + RecordRemaining() < RangeEnd() ? PeekByte(RecordRemaining()) : -1;
    const bool used = next == action::If || next == action::StoreRegister ||
                      (next >= 0x0A && next < 0x80 && next != action::GetTime && next != action::EndDrag);
    if (used)
        PushExpr({std::move(text), kPrecUnary}, "ActionDelete result");
    else
        m_statement = std::move(text);
}

void CDecompiler::TranslateVariable(uint8_t code) {
    ListActionName(code);
    switch (code) {
    case action::GetVariable: {
        const bool literal = TopKind() == kPushResult;
        Expr name;
        if (!PopExpr(name))
            return;
        std::string inner;
        Expr value;
        if (literal && IsQuotedString(name.text)) {
            inner = name.text.substr(1, name.text.size() - 2);
            if (inner == "/:$version")
                value = {"getVersion()", kPrecPrimary};
            else if (IsHiddenByFunction(inner))
                value = {NoSourceForm(inner + " looked up by name, which this function keeps in a register or "
                                              "not at all"),
                         kPrecPrimary};
            else if ((IsVariableName(inner) && inner != "undefined") || inner == "this" || inner == "super")
                value = {inner, kPrecPrimary};
        }
        // A computed name, one no identifier can spell, or a path given as one name ("a.b", "/a:b"),
        // which the player looks up as a path, not as members.
        if (value.text.empty())
            value = PathStartsAtRegister(inner) ? Expr{NoSourceForm("eval(" + name.text + "), a path past the "
                                                                    "function's own variable of that name"),
                                                       kPrecPrimary}
                                                : Expr{"eval(" + Operand(name, kPrecAssign) + ")", kPrecPrimary};
        PushExpr(value, kGetVariableResult);
        return;
    }
    case action::SetVariable: {
        if (StackCount() < 2)
            return;
        Expr v;
        PopExpr(v);
        const bool literal = TopKind() == kPushResult;
        Expr nameExpr;
        PopExpr(nameExpr);
        std::string n = UnquoteSimple(nameExpr.text);
        const bool plainName = literal && IsQuotedString(nameExpr.text) && IsVariableName(n) && !IsValueWord(n);
        if (m_bForInPending && (m_bEnumerate || m_bEnumerate2) && plainName) {
            CompleteForInHeader(n);
            return;
        }
        if (StoresUsedValue(n, v, IsQuotedString(nameExpr.text) && IsVariableName(n)))
            return;
        if (!plainName) {
            // set() takes any name: a computed one, one no identifier can spell, or a path given as one.
            m_statement = "set(" + Operand(nameExpr, kPrecAssign) + "," + Value(v) + ")";
            if (literal && PathStartsAtRegister(n))
                m_statement = NoSourceForm(m_statement + ", a path past the function's own variable of that name");
            return;
        }
        if ((m_nLastAction == action::Increment || m_nLastAction == action::Decrement) && m_incrementOperand == n) {
            if (!TakesOldValue(n))
                m_statement = n + (m_incrementOp == '+' ? "++" : "--");
            return;
        }
        // After ActionStoreRegister too (a chain `a = b = v`): the register keeps its own name, so each
        // assignment of the chain is a statement of its own.
        m_statement = n + "=" + Value(v);
        return;
    }
    case action::GetProperty: {
        if (StackCount() < 2)
            return;
        Expr index, target;
        PopExpr(index);
        PopExpr(target);
        const std::string p = PropertyName(index.text);
        if (p.empty()) {
            // No source names a property by a value; a number that names none gives undefined.
            if (!IsNumeric(UnquoteSimple(index.text)))
                PushExpr({NoSourceForm("getProperty(" + OneLine(target.text) + ", " + OneLine(index.text) +
                                       "), the property chosen by a value"),
                          kPrecPrimary},
                         "ActionGetProperty result");
            else
                PushExpr({"undefined", kPrecPrimary}, "ActionGetProperty result");
        } else if (IsEmptyText(target.text))
            PushExpr({p, kPrecPrimary}, "ActionGetProperty result");
        else
            PushExpr({"getProperty(" + Operand(target, kPrecAssign) + "," + p + ")", kPrecPrimary},
                     "ActionGetProperty result");
        return;
    }
    case action::SetProperty: {
        if (StackCount() < 3)
            return;
        Expr v, index, target;
        PopExpr(v);
        PopExpr(index);
        PopExpr(target);
        const std::string p = PropertyName(index.text);
        if (p.empty()) // a number that names no property sets nothing; no source names one by a value
            m_statement = "// setProperty(" + OneLine(target.text) + ", " + OneLine(index.text) + ", " +
                          OneLine(v.text) + ") is left out: " +
                          (IsNumeric(UnquoteSimple(index.text)) ? "the index names no property"
                                                                : "no source names a property by a value");
        else if (IsEmptyText(target.text))
            m_statement = p + "=" + Value(v);
        else
            m_statement = "setProperty(" + Operand(target, kPrecAssign) + "," + p + "," + Value(v) + ")";
        return;
    }
    case action::Delete: {
        if (StackCount() < 2)
            return;
        const bool literal = TopKind() == kPushResult;
        Expr name, object;
        PopExpr(name);
        PopExpr(object);
        DeleteResult("delete " + MemberAccess(object, name, literal));
        return;
    }
    case action::Delete2: {
        Expr name;
        if (!PopExpr(name))
            return;
        const std::string n = UnquoteSimple(name.text);
        DeleteResult("delete " + (IsPath(n) ? n : "eval(" + name.text + ")"));
        return;
    }
    case action::DefineLocal: {
        if (StackCount() < 2)
            return;
        Expr v, name;
        PopExpr(v);
        PopExpr(name);
        const std::string n = UnquoteSimple(name.text);
        if (m_bForInPending && (m_bEnumerate || m_bEnumerate2)) {
            CompleteForInHeader("var " + n);
            return;
        }
        if (m_bCatchPending && HistoryBack(1) == action::StackSwap && HistoryBack(2) == action::Push) {
            // The variable of a catch clause whose value the try action left in a register.
            std::string header = n;
            if (HistoryBack(3) == action::If) {
                const std::string type = CatchType(v.text);
                if (!type.empty())
                    header += ":" + type;
            }
            OpenCatchClause(header);
            return;
        }
        if (!IsLocalName(n)) {
            // A local whose name no declaration can spell: only eval() could read it. Its value is still
            // worked out.
            m_statement = "// var " + OneLine(name.text) + ": a local variable that no name can spell";
            if (!IsPlainValue(v.text)) {
                const std::string comment = m_statement;
                EmitStatement(comment);
                m_statement = Operand(v, kPrecAssign);
            }
            return;
        }
        m_statement = "var " + n + " = " + Value(v);
        return;
    }
    case action::DefineLocal2: {
        Expr name;
        if (!PopExpr(name))
            return;
        const std::string n = UnquoteSimple(name.text);
        m_statement =
            IsLocalName(n) ? "var " + n : "// var " + OneLine(name.text) + ": a local variable that no name can spell";
        return;
    }
    default:
        return;
    }
}

void CDecompiler::TranslateMember(uint8_t code) {
    ListActionName(code);
    switch (code) {
    case action::GetMember: {
        if (StackCount() < 2)
            return;
        const std::string_view nameKind = TopKind();
        Expr name, object;
        PopExpr(name);
        PopExpr(object);
        const bool literal = nameKind == kPushResult;
        const std::string n = UnquoteSimple(name.text);
        std::string text;
        if (object.text.empty() || name.text.empty()) {
            text = n;
        } else {
            if (m_bClassMode && object.text == "this" && n.find_first_of("+.[") == std::string::npos && literal &&
                !m_state.s_members.Contains(n) && !m_params.Contains(n))
                m_state.s_members.Add(n);
            text = MemberAccess(object, name, literal);
        }
        if (m_bClassMode) {
            if (text.starts_with("this.") && m_bInFunction)
                text.erase(0, 5);
            const std::string header = m_state.s_strClassHeader;
            if (!header.empty() && text.starts_with(header + ".") && m_bInFunction)
                text.erase(0, header.size() + 1);
        }
        PushExpr({text, kPrecPrimary}, kGetMemberResult);
        return;
    }
    case action::SetMember: {
        if (StackCount() < 3) {
            m_exprStack.Clear();
            m_kindStack.Clear();
            return;
        }
        Expr v;
        PopExpr(v);
        const int32_t nameTag = m_exprStack.TopRegister();
        const std::string_view nameKind = TopKind();
        Expr name;
        PopExpr(name);
        const int32_t objectTag = m_exprStack.TopRegister();
        Expr object;
        PopExpr(object);
        const std::string n = UnquoteSimple(name.text);
        const std::string o = object.text;
        const bool literal = nameKind == kPushResult && nameTag != 1 && objectTag != 0;

        if (m_bClassMode && !o.empty()) {
            const std::string header = m_state.s_strClassHeader;
            if (n == "message") {
                m_statement = "var message =" + Value(v);
                return;
            }
            if (!m_bRegisterFunction && !m_bInFunction) {
                const bool isStatic = StripGlobal(o) == header;
                // What Extends does, spelled out for players before 7: a new prototype object whose
                // __proto__ is the superclass's prototype and whose __constructor__ is the superclass.
                std::string compact;
                for (char c : v.text)
                    if (c != ' ')
                        compact += c;
                if (isStatic && n == "prototype" && compact == "newObject()")
                    return;
                // Or the prototype made an instance of the superclass, by its constructor.
                if (isStatic && n == "prototype" && compact.starts_with("new") && compact.ends_with("()") &&
                    IsPath(StripGlobal(v.text.substr(4, v.text.size() - 6)))) {
                    m_state.s_strExtendsHeader = header + " extends " + StripGlobal(v.text.substr(4, v.text.size() - 6));
                    m_bExtends = true;
                    return;
                }
                if (StripGlobal(o) == header + ".prototype" && !header.empty()) {
                    if (n == "__proto__" && compact.ends_with(".prototype")) {
                        m_state.s_strExtendsHeader =
                            header + " extends " + StripGlobal(compact.substr(0, compact.size() - 10));
                        m_bExtends = true;
                        return;
                    }
                    if (n == "__constructor__" && m_bExtends &&
                        m_state.s_strExtendsHeader == header + " extends " + StripGlobal(compact))
                        return;
                }
                // A member set in the class body: a declaration with its initial value.
                m_statement = (isStatic ? "static var " : "var ") + n + "=" + Value(v);
                if (!m_state.s_declared.Contains(n))
                    m_state.s_declared.Add(n);
                return;
            }
            if (o == "this") {
                if (literal && IsPath(n) && n.find('.') == std::string::npos) {
                    m_statement = n + "=" + Value(v);
                    if (!m_state.s_members.Contains(n))
                        m_state.s_members.Add(n);
                } else {
                    m_statement = "this[" + Operand(name, kPrecAssign) + "]=" + Value(v);
                }
                return;
            }
        }
        const std::string target =
            o.empty() ? (literal ? n : "[" + name.text + "]") : MemberAccess(object, name, literal);
        if (m_bForInPending && (m_bEnumerate || m_bEnumerate2)) {
            CompleteForInHeader(target); // for (o.k in x)
            return;
        }
        if ((m_nLastAction == action::Increment || m_nLastAction == action::Decrement) &&
            m_incrementOperand == target) {
            if (!TakesOldValue(target))
                m_statement = target + (m_incrementOp == '+' ? "++" : "--");
            return;
        }
        m_statement = target + "=" + Value(v);
        return;
    }
    case action::Increment:
    case action::Decrement: {
        Expr a;
        if (!PopExpr(a))
            return;
        // The value is a + 1; the structuring and the stores turn `x = x + 1` back into x++.
        m_incrementOperand = a.text;
        m_incrementOp = code == action::Increment ? '+' : '-';
        PushExpr(Binary(a, code == action::Increment ? " + " : " - ", {"1", kPrecPrimary}, kPrecAdditive),
                 "ActionDecrement result");
        return;
    }
    case action::Enumerate:
    case action::Enumerate2: {
        Expr object;
        if (!PopExpr(object))
            return;
        if (code == action::Enumerate) {
            // The object's name: a variable.
            const std::string n = UnquoteSimple(object.text);
            if (IsQuotedString(object.text) || n != object.text)
                object = IsPath(n) ? Expr{n, kPrecPrimary} : Expr{"eval(" + object.text + ")", kPrecPrimary};
        }
        m_forInObject = object;
        m_bEnumerate = code == action::Enumerate;
        m_bEnumerate2 = code == action::Enumerate2;
        // The names the player pushes: the loop's register store takes them one by one.
        PushExpr({"", kPrecPrimary}, "ActionEnumerate result");
        return;
    }
    default:
        return;
    }
}

} // namespace scriptlens
