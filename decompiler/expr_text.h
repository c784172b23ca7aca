#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// Expression texts with the precedence of their top operator, so that operands are put in parentheses
// exactly where ActionScript needs them: `(x + 1) % 3` keeps its pair, `a * b + c` gets none.
namespace scriptlens {

// Loosest first, as ActionScript binds them.
enum Precedence : int8_t {
    kPrecComma = 0,
    kPrecAssign = 1,
    kPrecConditional = 2,
    kPrecOr = 3,
    kPrecAnd = 4,
    kPrecBitOr = 5,
    kPrecBitXor = 6,
    kPrecBitAnd = 7,
    kPrecEquality = 8,
    kPrecRelational = 9,
    kPrecShift = 10,
    kPrecAdditive = 11,
    kPrecMultiplicative = 12,
    kPrecUnary = 13,
    kPrecPostfix = 14,
    kPrecPrimary = 15, // names, literals, calls, member access, anything in parentheses
};

struct Expr {
    std::string text;
    int8_t prec = kPrecPrimary;
};

// The text, in parentheses when the expression binds looser than `needed`.
std::string Operand(const Expr& e, int8_t needed);
// A left-associative binary operation: the left operand may share the operator's level, the right may not.
Expr Binary(const Expr& left, std::string_view op, const Expr& right, int8_t prec);
// A prefix operator ("!", "-", "~"); a second minus or plus is kept apart with parentheses ("-(-x)").
Expr Prefix(std::string_view op, const Expr& operand);
// The negation of a condition: "!x" gives x, a comparison its opposite operator (a < b gives a >= b),
// anything else "!" and the operand.
Expr Negate(const Expr& condition);
// The comparison with the opposite operator at the top level (a < b gives a >= b); false for any other
// expression.
bool FlipComparison(const Expr& condition, Expr& out);
// A text made elsewhere: primary when it needs no parentheses by NeedsParens, else the loosest level.
Expr GuessExpr(std::string_view text);

// ActionScript identifiers: a letter, "_", "$" or a non-ASCII byte, then also digits.
bool IsIdentifier(std::string_view text);
// Identifiers joined by "." (a dotted path such as _root.clip.x).
bool IsPath(std::string_view text);
// Words that cannot stand as a member name after "." or as a variable name.
bool IsKeyword(std::string_view text);
// this, super and undefined: values, which no assignment or declaration may name.
bool IsValueWord(std::string_view text);
// A double-quoted literal whose inner text is an identifier that is no keyword: `inner` receives it.
bool IsQuotedIdentifier(std::string_view text, std::string& inner);

// Where one of `ops` stands at the top level of the text (outside string literals and brackets), as a
// whole operator token: the first or the last such place; npos when there is none. `length` receives the
// length of the operator found.
size_t FindTopLevel(std::string_view text, std::initializer_list<std::string_view> ops, bool last,
                    size_t* length = nullptr);
// A member of an object: object.name when the name is a pushed string that is an identifier (no
// keyword), else object[name]. A number or a looser expression as object goes in parentheses.
std::string MemberAccess(const Expr& object, const Expr& name, bool nameIsLiteral);
// The object of a member access or call, in parentheses where "." would not bind to all of it.
std::string ObjectOperand(const Expr& object);

// A literal or a name: reading it again, or not at all, changes nothing.
bool IsPlainValue(std::string_view text);

// A statement's text that may stand as an operand of a comma expression: an expression statement (an
// assignment, a call, an update), not a declaration, a jump or a block.
bool IsCommaOperand(std::string_view statement);

// True when the text is one pair of parentheses around all of it: "(a)(b)" is not.
bool IsWrapped(std::string_view text);

} // namespace scriptlens
