/*
 * Checks that expression texts can be joined and negated without changing what they mean. An Expr
 * pairs a text with the precedence of its outermost operator, from which Binary, Prefix and
 * MemberAccess decide about parentheses, while Negate flips an operator it finds in the text. The
 * text searches therefore have to step over quotes, brackets and exponent signs. The expected
 * strings are exact, blanks included.
 */
#include "decompiler/expr_text.h"

#include <gtest/gtest.h>

using namespace scriptlens;

// A unary minus after "-" is wrapped because two adjoining signs would read as "--"; after " + "
// the blank already parts them. Prefix "!" flips a comparison in place, but instanceof has no
// opposite operator and gets a pair.
TEST(ExprTextTest, OperandsGetParenthesesByPrecedence) {
    const Expr sum{"a + b", kPrecAdditive};
    const Expr product{"a*b", kPrecMultiplicative};
    const Expr name{"x", kPrecPrimary};
    struct Case {
        Expr e;
        const char* text;
    } cases[] = {
        {Binary(sum, "*", name, kPrecMultiplicative), "(a + b)*x"},
        {Binary(name, "*", sum, kPrecMultiplicative), "x*(a + b)"},
        {Binary(product, " + ", name, kPrecAdditive), "a*b + x"},
        {Binary(sum, " + ", name, kPrecAdditive), "a + b + x"},   // left-associative: no pair on the left
        {Binary(name, " + ", sum, kPrecAdditive), "x + (a + b)"}, // but on the right
        {Binary(name, "-", Expr{"-1", kPrecUnary}, kPrecAdditive), "x-(-1)"},
        {Binary(name, " + ", Expr{"-1", kPrecUnary}, kPrecAdditive), "x + -1"},
        {Prefix("-", Expr{"-x", kPrecUnary}), "-(-x)"},
        {Prefix("!", sum), "!(a + b)"},
        {Prefix("!", Expr{"a<b", kPrecRelational}), "a>=b"},
        {Prefix("!", Expr{"a instanceof B", kPrecRelational}), "!(a instanceof B)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.e.text, c.text);
}

// An existing ! is taken off, together with the pair it needed, instead of being doubled. For &&
// the operands are not negated one by one: the whole is wrapped.
TEST(ExprTextTest, NegationFollowsTheTopOperator) {
    struct Case {
        Expr e;
        const char* text;
    } cases[] = {
        {{"!x", kPrecUnary}, "x"},
        {{"!(a + b)", kPrecUnary}, "a + b"},
        {{"!!x", kPrecUnary}, "!x"},
        {{"a<b", kPrecRelational}, "a>=b"},
        {{"a>=b", kPrecRelational}, "a<b"},
        {{"a<=b", kPrecRelational}, "a>b"},
        {{"a>b", kPrecRelational}, "a<=b"},
        {{"a==b", kPrecEquality}, "a!=b"},
        {{"a!=b", kPrecEquality}, "a==b"},
        {{"a===b", kPrecEquality}, "a!==b"},
        {{"a!==b", kPrecEquality}, "a===b"},
        // The top operator is the last of its level; the ones inside operands stay.
        {{"(a<b)==c", kPrecEquality}, "(a<b)!=c"},
        {{"a==b==c", kPrecEquality}, "a==b!=c"},
        {{"a<<2<b", kPrecRelational}, "a<<2>=b"},
        {{"\"<\"<s", kPrecRelational}, "\"<\">=s"},
        {{"a&&b", kPrecAnd}, "!(a&&b)"},
        {{"x", kPrecPrimary}, "!x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Negate(c.e).text, c.text) << c.e.text;
}

TEST(ExprTextTest, TopLevelOperatorsAndNames) {
    // f(a===b) fills offsets 0 to 7, so the operator outside the brackets is at 8; the one at 3 is
    // inside the call.
    EXPECT_EQ(FindTopLevel("f(a===b)===c", {"==="}, false), 8u);
    EXPECT_EQ(FindTopLevel("a[\"===\"]", {"==="}, false), std::string::npos);
    EXPECT_EQ(FindTopLevel("5.e-002-x", {"-"}, true), 7u); // the exponent's sign is no operator
    // Half of a shift must not match, or a<<b would be taken for a comparison.
    EXPECT_EQ(FindTopLevel("a<<b", {"<"}, false), std::string::npos);
    EXPECT_TRUE(IsWrapped("(a + b)"));
    // An opening first and a closing last character are not enough, since the first pair already
    // ends after a. In the next check the parenthesis inside the quotes must not count as that
    // end.
    EXPECT_FALSE(IsWrapped("(a)+(b)"));
    EXPECT_FALSE(IsWrapped("(\")\")+(b)"));

    EXPECT_TRUE(IsPath("_root.clip_1.$x"));
    EXPECT_FALSE(IsPath("a..b"));
    EXPECT_FALSE(IsPath("1a"));
    EXPECT_FALSE(IsPath("o.default"));
    for (const char* k : {"add",        "or",     "lt",   "and",        "break",     "default",   "do", "dynamic",
                          "implements", "import", "in",   "instanceof", "interface", "intrinsic", "ne", "new",
                          "not",        "null",   "true", "try",        "typeof",    "with"})
        EXPECT_TRUE(IsKeyword(k)) << k;
    // These words can stand as names in an expression, so taking them for keywords would force
    // needless brackets or eval.
    for (const char* k : {"this", "super", "undefined", "get", "set", "x", "doit", "_global"})
        EXPECT_FALSE(IsKeyword(k)) << k;
    std::string inner;
    EXPECT_TRUE(IsQuotedIdentifier("\"length\"", inner));
    EXPECT_EQ(inner, "length");
    EXPECT_FALSE(IsQuotedIdentifier("\"a b\"", inner));
    EXPECT_FALSE(IsQuotedIdentifier("\"class\"", inner));
    EXPECT_FALSE(IsQuotedIdentifier("length", inner));

    // The last argument allows the dot form; without it the quoted name stays in brackets. A
    // number as the object is wrapped, because in 1.x the dot would be read as a decimal point.
    EXPECT_EQ(MemberAccess({"o", kPrecPrimary}, {"\"x\"", kPrecPrimary}, true), "o.x");
    EXPECT_EQ(MemberAccess({"o", kPrecPrimary}, {"\"x\"", kPrecPrimary}, false), "o[\"x\"]");
    EXPECT_EQ(MemberAccess({"1", kPrecPrimary}, {"\"x\"", kPrecPrimary}, true), "(1).x");
    EXPECT_EQ(MemberAccess({"a?b:c", kPrecConditional}, {"i", kPrecPrimary}, false), "(a?b:c)[i]");
}
