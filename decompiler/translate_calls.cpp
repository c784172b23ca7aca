// Calls, object creation, return and class headers: ActionCallFunction, ActionCallMethod,
// ActionNewObject, ActionNewMethod, ActionInitArray, ActionInitObject, ActionReturn, ActionThrow,
// ActionTrace, ActionCall, ActionImplementsOp and ActionExtends.
#include "decompiler/decompile.h"

#include "decompiler/action_table.h"
#include "decompiler/script_text.h"

#include <cstdlib>

namespace scriptlens {

namespace {

constexpr const char* kPushResult = "ActionPush result";

std::string StripGlobal(std::string_view text) {
    return std::string(text.starts_with("_global.") ? text.substr(8) : text);
}

uint32_t CountOf(const Expr& count) {
    int32_t n = 0;
    if (!ParseInt(UnquoteSimple(count.text), n) || n < 0)
        n = 0;
    return static_cast<uint32_t>(n);
}

// "/a/b:f", "../a.f", "a/b.f": the dotted path of the same variable (_root for the leading slash,
// _parent for ".."); empty when some part is no name.
std::string SlashPathAsDots(std::string_view path) {
    std::string out;
    size_t at = 0;
    if (path.starts_with('/')) {
        out = "_root";
        at = 1;
    }
    const size_t colon = path.rfind(':');
    const size_t lastSlash = path.rfind('/');
    if (colon == std::string_view::npos && lastSlash == std::string_view::npos)
        return "";
    while (at <= path.size()) {
        size_t end = path.find_first_of("/:", at);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view part = path.substr(at, end - at);
        std::string name = part == ".." ? "_parent" : std::string(part);
        if (end == path.size() || path[end] == ':' || end == lastSlash) {
            // The last part may be a dotted path of its own (a clip, then the variable).
            if (!name.empty() && !IsPath(name))
                return "";
        } else if (!IsIdentifier(name) || IsKeyword(name)) {
            return "";
        }
        if (!name.empty())
            out += (out.empty() ? "" : ".") + name;
        if (end == path.size())
            break;
        at = end + 1;
    }
    return IsPath(out) ? out : "";
}

// A text with an opening parenthesis outside its string literals.
bool HoldsCall(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            for (++i; i < text.size() && text[i] != c; ++i)
                i += text[i] == '\\';
        } else if (c == '(') {
            return true;
        }
    }
    return false;
}

} // namespace

// Argument lists: popped one by one in source order (the last argument was pushed first). A count that
// asks for more values than the stack holds takes what there is: a hostile count must not make the text
// grow without end.
std::string CDecompiler::PopArguments(uint32_t n) {
    std::string out;
    for (uint32_t i = 0; i < n; ++i) {
        Expr arg;
        if (!PopExpr(arg))
            break;
        if (i)
            out += ',';
        out += Operand(arg, kPrecAssign);
    }
    return out;
}

// ActionCallMethod and ActionNewMethod: the method name (top), the object, the argument count. The callee
// is object.method, object[method], or the object itself when there is no method name.
bool CDecompiler::PopCallee(std::string& callee, uint32_t& count) {
    if (StackCount() < 3)
        return false;
    const bool literal = TopKind() == kPushResult;
    Expr method, object, n;
    PopExpr(method);
    PopExpr(object);
    PopExpr(n);
    count = CountOf(n);
    if (!IsUsableName(method.text))
        callee = ObjectOperand(object);
    else if (m_bClassMode && object.text == "this" && literal && IsPath(UnquoteSimple(method.text)))
        callee = UnquoteSimple(method.text); // a method of the class, called from inside it
    else
        callee = MemberAccess(object, method, literal);
    return true;
}

void CDecompiler::TranslateCall(uint8_t code) {
    ListActionName(code);
    switch (code) {
    case action::CallFunction: {
        if (StackCount() < 2)
            return;
        Expr name, count;
        PopExpr(name);
        PopExpr(count);
        const uint32_t n = CountOf(count);
        std::string f = UnquoteSimple(name.text);
        if (f == "ASSetPropFlags" && m_bClassMode) {
            // Hides the members of a class being rebuilt: the class text says it already.
            PopArguments(n);
            PushValue("", "ActionCallFunction result");
            return;
        }
        if (!IsPath(f) && f != "super") {
            // A slash path finds the function as its dotted form does, called on the clip it names.
            std::string literal;
            const std::string dotted = UnquoteString(name.text, literal) ? SlashPathAsDots(literal) : "";
            f = dotted.empty() ? "eval(" + name.text + ")" : dotted;
        }
        PushCall({f + "(" + PopArguments(n) + ")", kPrecPrimary}, "ActionCallFunction result");
        return;
    }
    case action::CallMethod: {
        std::string callee;
        uint32_t n = 0;
        if (!PopCallee(callee, n))
            return;
        // A class reaches its superclass's accessors through the functions behind them; the class text
        // names the property, which is what the compiler accepts and turns back into those calls.
        if (m_bClassMode && !m_bInFunction && callee.ends_with(".addProperty") && ContainsText(callee, "prototype")) {
            // Makes the accessors of a class being rebuilt: its get and set functions say it already.
            PopArguments(n);
            PushValue("", "ActionCallMethod result");
            return;
        }
        if (m_bClassMode && callee.starts_with("super.__get__") && callee.size() > 13 && n == 0) {
            PushExpr({"super." + callee.substr(13), kPrecPrimary}, "ActionCallMethod result");
            return;
        }
        if (m_bClassMode && callee.starts_with("super.__set__") && callee.size() > 13 && n == 1) {
            PushExpr({"super." + callee.substr(13) + " = " + PopArguments(1), kPrecAssign}, "ActionCallMethod result");
            return;
        }
        PushCall({callee + "(" + PopArguments(n) + ")", kPrecPrimary}, "ActionCallMethod result");
        return;
    }
    case action::NewObject: {
        if (StackCount() < 2)
            return;
        Expr name, count;
        PopExpr(name);
        PopExpr(count);
        const uint32_t n = CountOf(count);
        std::string k = UnquoteSimple(name.text);
        if (!IsPath(k))
            k = "(eval(" + name.text + "))";
        PushCall({"new " + k + "(" + PopArguments(n) + ")", kPrecPrimary}, "ActionNewObject result");
        return;
    }
    case action::NewMethod: {
        std::string callee;
        uint32_t n = 0;
        if (PopCallee(callee, n)) {
            // `new` takes the callee up to its first argument list: a callee that holds a call goes in
            // parentheses, so that `new (f().C)()` does not read as `(new f()).C()`.
            if (HoldsCall(callee) && !IsWrapped(callee))
                callee = "(" + callee + ")";
            PushCall({"new " + callee + "(" + PopArguments(n) + ")", kPrecPrimary}, "ActionNewMethod result");
        }
        return;
    }
    case action::InitArray: {
        Expr count;
        if (!PopExpr(count))
            return;
        if (IsZero(count.text)) {
            PushExpr({"[]", kPrecPrimary}, "ActionInitArray result");
            return;
        }
        PushExpr({"[" + PopArguments(CountOf(count)) + "]", kPrecPrimary}, "ActionInitArray result");
        return;
    }
    case action::InitObject: {
        Expr count;
        if (!PopExpr(count))
            return;
        // A count out of range makes no object: the player gives undefined and leaves the rest.
        const double asked = std::strtod(UnquoteSimple(count.text).c_str(), nullptr);
        if (asked < 0 || asked >= 2147483648.0) {
            PushExpr({"undefined", kPrecPrimary}, "ActionTypeOf result");
            return;
        }
        const uint32_t n = CountOf(count);
        // The pairs were pushed in their source order, so the last comes off first; the player sets them
        // in that order, which setters and the order of enumeration show.
        std::vector<std::string> pairs;
        for (uint32_t i = 0; i < n && StackCount() >= 2; ++i) {
            Expr value, name;
            PopExpr(value);
            PopExpr(name);
            pairs.push_back(UnquoteSimple(name.text) + ":(" + value.text + ")");
        }
        std::string text = "{";
        for (auto it = pairs.rbegin(); it != pairs.rend(); ++it)
            text += (it == pairs.rbegin() ? "" : ",") + *it;
        PushExpr({text + "}", kPrecPrimary}, "ActionTypeOf result");
        return;
    }
    case action::Return: {
        Expr v;
        if (!PopExpr(v))
            return;
        // The value a setter hands back, which the compiler adds to every setter.
        if (m_bClassMode && (ContainsText(v.text, "this.__get__") || v.text.starts_with("__get__")))
            return;
        if (v.text == "undefined") {
            // A plain `return;` pushes undefined.
            m_statement = "return";
        } else {
            m_statement = "return";
            m_statement += m_loopHeader;
            m_statement += v.text.starts_with("(") ? v.text : "(" + v.text + ")";
            m_statement += ' ';
        }
        if (PeekByte(0) == action::Pop && !m_bInFunction && !m_bRegisterFunction)
            m_statement.clear();
        return;
    }
    case action::Throw: {
        Expr v;
        if (!PopExpr(v))
            return;
        if (m_bCatchPending && m_bCatchHeaderOpen) {
            // The rethrow that ends a typed catch: its clause says it.
            return;
        }
        m_statement = "throw " + Operand(v, kPrecAssign);
        return;
    }
    case action::Trace: {
        Expr v;
        if (!PopExpr(v))
            return;
        if (v.text.empty())
            m_statement = "trace(\"\")";
        else if (IsWrapped(v.text))
            m_statement = "trace " + v.text;
        else
            m_statement = "trace (" + Operand(v, kPrecAssign) + ")";
        return;
    }
    case action::Call: {
        Expr v;
        if (PopExpr(v))
            m_statement = "call (" + Operand(v, kPrecAssign) + ")";
        return;
    }
    case action::ImplementsOp: {
        if (StackCount() < 2)
            return;
        Expr constructor, count;
        PopExpr(constructor);
        PopExpr(count);
        const uint32_t n = CountOf(count);
        std::string list;
        if (StackCount() >= n) {
            for (uint32_t i = 0; i < n; ++i) {
                Expr name;
                PopExpr(name);
                if (i)
                    list += ',';
                list += StripGlobal(name.text);
            }
        }
        // Kept apart from the class name, which the member rules compare with.
        if (m_state.s_strClassHeader.empty())
            m_state.s_strClassHeader = StripGlobal(constructor.text);
        m_state.s_strImplements = list;
        return;
    }
    case action::Extends: {
        m_bExtends = true;
        if (StackCount() < 2)
            return;
        Expr superclass, subclass;
        PopExpr(superclass);
        PopExpr(subclass);
        m_state.s_strExtendsHeader = StripGlobal(subclass.text) + " extends " + StripGlobal(superclass.text);
        return;
    }
    default:
        return;
    }
}

} // namespace scriptlens
