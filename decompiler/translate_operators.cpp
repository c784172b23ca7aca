// The arithmetic, comparison, logical, bitwise and string actions and the built-in functions: each pops
// its operand texts and pushes one expression, with parentheses by precedence.
#include "decompiler/decompile.h"

#include "decompiler/action_table.h"
#include "decompiler/script_text.h"

namespace scriptlens {

namespace {

// ActionAdd, the numeric addition of SWF 4, whose compilers push numbers as strings: a string holding a
// number reads as that number. Other strings keep their quotes, and so do digits with a leading zero
// ("010"), which the player reads as decimal in SWF 4 and a literal would give as octal.
Expr NumericOperand(const Expr& e) {
    std::string inner;
    if (UnquoteString(e.text, inner) && !inner.empty()) {
        const std::string_view digits = inner[0] == '-' ? std::string_view(inner).substr(1) : std::string_view(inner);
        const bool leadingZero = digits.size() > 1 && digits[0] == '0' && digits[1] != '.';
        if (!digits.empty() && digits[0] != '.' && !leadingZero && IsNumeric(digits))
            return {inner, inner[0] == '-' ? kPrecUnary : kPrecPrimary};
    }
    return e;
}

// A number literal, which Number() leaves as it is.
bool IsNumberLiteral(std::string_view t) {
    const std::string_view digits = t.starts_with('-') ? t.substr(1) : t;
    return !digits.empty() && digits.find_first_not_of("0123456789.") == std::string_view::npos;
}

// Number(x), but for a number literal.
Expr AsNumber(const Expr& e) {
    if (IsNumberLiteral(e.text))
        return e;
    return {"Number(" + Operand(e, kPrecAssign) + ")", kPrecPrimary};
}

// An argument of a call: anything but a comma expression goes in as it is.
std::string Argument(const Expr& e) {
    return Operand(e, kPrecAssign);
}

// All 32 bits set, as compilers write the operand of ~x: 4294967295, the float it rounds to, or -1.
bool IsAllOnes(std::string_view text) {
    return text == "4294967295" || text == "4294967296" || text == "4.294967e+009" || text == "-1";
}

struct BinaryRule {
    uint8_t code;
    const char* op;
    int8_t prec;
};

constexpr BinaryRule kBinary[] = {
    {action::Add, " + ", kPrecAdditive},
    {action::Subtract, "-", kPrecAdditive},
    {action::Multiply, "*", kPrecMultiplicative},
    {action::Divide, "/", kPrecMultiplicative},
    {action::Modulo, "%", kPrecMultiplicative},
    {action::Equals, "==", kPrecEquality},
    {action::Equals2, "==", kPrecEquality},
    // The string comparisons and the operators of Flash 4 keep their words, which compile to them.
    {action::StringEquals, " eq ", kPrecEquality},
    {action::StringAdd, " add ", kPrecAdditive},
    {action::StrictEquals, "===", kPrecEquality},
    {action::Less, "<", kPrecRelational},
    {action::Less2, "<", kPrecRelational},
    {action::StringLess, " lt ", kPrecRelational},
    {action::Greater, ">", kPrecRelational},
    {action::StringGreater, " gt ", kPrecRelational},
    {action::InstanceOf, " instanceof ", kPrecRelational},
    {action::And, " and ", kPrecAnd},
    {action::Or, " or ", kPrecOr},
    {action::Add2, " + ", kPrecAdditive},
    {action::BitAnd, "&", kPrecBitAnd},
    {action::BitOr, "|", kPrecBitOr},
    {action::BitXor, "^", kPrecBitXor},
    {action::BitLShift, "<<", kPrecShift},
    {action::BitRShift, ">>", kPrecShift},
    {action::BitURShift, ">>>", kPrecShift},
};

// Built-in functions of one operand: the text before and after it.
struct CallRule {
    uint8_t code;
    const char* before;
    const char* after;
    int8_t prec;
};

constexpr CallRule kUnaryCalls[] = {
    {action::StringLength, "length(", ")", kPrecPrimary},  {action::ToInteger, "int(", ")", kPrecPrimary},
    {action::RandomNumber, "random (", ")", kPrecPrimary}, {action::MBStringLength, "mblength (", ")", kPrecPrimary},
    {action::CharToAscii, "ord (", ")", kPrecPrimary},     {action::AsciiToChar, "chr (", ")", kPrecPrimary},
    {action::MBCharToAscii, "mbord(", ")", kPrecPrimary},  {action::MBAsciiToChar, "mbchr (", ")", kPrecPrimary},
    {action::TypeOf, "typeof (", ")", kPrecUnary},         {action::TargetPath, "targetPath (", ")", kPrecPrimary},
    {action::ToNumber, "Number(", ")", kPrecPrimary},      {action::ToString, "String(", ")", kPrecPrimary},
};

// Calls of these convert their argument: a call never casts to them.
bool IsConversion(std::string_view name) {
    for (std::string_view c : {"Number", "String", "Boolean", "Object", "Array", "Date", "Function"})
        if (name == c)
            return true;
    return false;
}

} // namespace

// A cast T(x) in class code, which is compiled with the classes it names. Elsewhere a call of a class
// may be compiled without them, as a call: what the cast gives is written out, x when it is an instance
// of T, else null (a function takes x once when reading it again could differ).
Expr CDecompiler::CastText(const Expr& type, const Expr& value) const {
    // The type test of a typed catch clause reads the type from the cast's text.
    if ((m_bClassMode || m_bInClassMethod || m_bCatchPending) && IsPath(type.text) && !IsConversion(type.text))
        return {type.text + "(" + Argument(value) + ")", kPrecPrimary};
    const std::string t = Operand(type, kPrecPostfix);
    if (IsPlainValue(value.text))
        return {"(" + value.text + " instanceof " + t + " ? " + value.text + " : null)", kPrecPrimary};
    return {"(function (v) { return v instanceof " + t + " ? v : null; })(" + Argument(value) + ")", kPrecPrimary};
}

void CDecompiler::TranslateOperator(uint8_t code) {
    ListActionName(code);
    const std::string_view kind = ActionResultKind(code);

    if (code == action::GetTime) {
        PushExpr({"getTimer()", kPrecPrimary}, kind);
        return;
    }
    if (code == action::Not) {
        Expr a;
        if (PopExpr(a))
            PushExpr(Prefix("!", a), "ActonNot result");
        return;
    }
    for (const auto& rule : kUnaryCalls) {
        if (rule.code != code)
            continue;
        Expr a;
        if (PopExpr(a))
            PushExpr({rule.before + Argument(a) + rule.after, rule.prec}, kind);
        return;
    }
    if (code == action::StringExtract || code == action::MBStringExtract) {
        // string, index, count
        if (StackCount() < 3)
            return;
        Expr a, b, c;
        PopExpr(a);
        PopExpr(b);
        PopExpr(c);
        const char* name = code == action::StringExtract ? "substring(" : "mbsubstring (";
        PushExpr({name + Argument(c) + "," + Argument(b) + "," + Argument(a) + ")", kPrecPrimary}, kind);
        return;
    }

    if (StackCount() < 2)
        return;
    Expr a, b;
    PopExpr(a); // the right operand
    PopExpr(b); // the left operand

    switch (code) {
    case action::CastOp: // constructor, then object
        PushExpr(CastText(b, a), kind);
        return;
    case action::Subtract:
        if (IsZero(b.text)) {
            PushExpr(Prefix("-", a), kind);
            return;
        }
        break;
    case action::Add:
    case action::Equals:
    case action::Less:
        a = NumericOperand(a);
        b = NumericOperand(b);
        if (m_nSwfVersion >= 5) {
            // The numeric operators of Flash 4, which later versions compile to the typed ones: each operand
            // made a number, in the order the player converts them (the right one first for Equals).
            // Where the numbers differ from what the typed operators make of them, the text says so: the
            // old == finds NaN equal to nothing, where == finds two NaN equal, and the old < gives false
            // where < gives undefined for NaN.
            const bool literal = IsNumberLiteral(a.text) || IsNumberLiteral(b.text);
            a = AsNumber(a);
            b = AsNumber(b);
            if (code == action::Add) {
                PushExpr(Binary(b, " + ", a, kPrecAdditive), kind);
            } else if (code == action::Less) {
                PushExpr(Binary(Binary(b, "<", a, kPrecRelational), " == ", {"true", kPrecPrimary}, kPrecEquality),
                         kind);
            } else if (literal) {
                PushExpr(Binary(a, "==", b, kPrecEquality), kind);
            } else {
                // Arguments are taken last first: the right operand is still made a number first.
                PushExpr({"(function (a, b) { return a == b && !isNaN(a); })(" + Argument(b) + ", " + Argument(a) +
                              ")",
                          kPrecPrimary},
                         kind);
            }
            return;
        }
        break;
    case action::Equals2:
        if (a.text.empty())
            a = {"\"\"", kPrecPrimary};
        if (b.text.empty())
            b = {"\"\"", kPrecPrimary};
        break;
    case action::BitXor:
        if (IsAllOnes(a.text)) {
            PushExpr(Prefix("~", b), kind);
            return;
        }
        break;
    default:
        break;
    }
    for (const auto& rule : kBinary)
        if (rule.code == code) {
            PushExpr(Binary(b, rule.op, a, rule.prec), kind);
            return;
        }
}

} // namespace scriptlens
