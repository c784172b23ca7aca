/*
 * Turns expression and statement trees into one line of nested lists. The three Dump functions
 * each start a fresh Dumper, whose recursive methods append to one shared string, so the order of
 * the appends is the order of the text. The writer of a list puts the space before a child, and
 * the child writes its own text without a leading or trailing space. Expressions and statements
 * call each other through function and class nodes, and operator enums are spelled by lookup
 * functions. The dumper only reads the tree, and it dereferences without a test the children it
 * takes as required.
 */
#include "compiler/syntax/tree_dump.h"

#include "compiler/syntax/handler_events.h"

#include <charconv>

namespace scriptloom {
namespace {

// clang-format off
const char* UnaryName(UnaryOp op) {
    // Without a default label, a compiler that warns about unhandled enumerators can point here
    // when an operator is added to the enum.
    switch (op) {
    case UnaryOp::Negate: return "-";
    case UnaryOp::Plus: return "+";
    case UnaryOp::Not: return "!";
    case UnaryOp::BitNot: return "~";
    case UnaryOp::Typeof: return "typeof";
    case UnaryOp::Void: return "void";
    case UnaryOp::Delete: return "delete";
    // Spelled apart from Not, so a dump tells which of the two operators the tree holds: "(not a)"
    // against "(! a)".
    case UnaryOp::LegacyNot: return "not";
    }
    // Reached only by a value that matches no case. It keeps the return value a valid string,
    // which the caller appends directly.
    return "?";
}
// clang-format on

// clang-format off
const char* BinaryName(BinaryOp op) {
    switch (op) {
    case BinaryOp::Add: return "+";
    case BinaryOp::Sub: return "-";
    case BinaryOp::Mul: return "*";
    case BinaryOp::Div: return "/";
    case BinaryOp::Mod: return "%";
    case BinaryOp::Shl: return "<<";
    case BinaryOp::Shr: return ">>";
    case BinaryOp::UShr: return ">>>";
    case BinaryOp::Less: return "<";
    case BinaryOp::Greater: return ">";
    case BinaryOp::LessEqual: return "<=";
    case BinaryOp::GreaterEqual: return ">=";
    case BinaryOp::InstanceOf: return "instanceof";
    case BinaryOp::Equal: return "==";
    case BinaryOp::NotEqual: return "!=";
    case BinaryOp::StrictEqual: return "===";
    case BinaryOp::StrictNotEqual: return "!==";
    case BinaryOp::BitAnd: return "&";
    case BinaryOp::BitXor: return "^";
    case BinaryOp::BitOr: return "|";
    case BinaryOp::LogicalAnd: return "&&";
    case BinaryOp::LogicalOr: return "||";
    // From here on the operators are words, which keeps them apart from their symbol counterparts:
    // StringAdd gives "(add a b)" where Add gives "(+ a b)", and LegacyAnd gives "and" where
    // LogicalAnd gives "&&".
    case BinaryOp::StringAdd: return "add";
    case BinaryOp::StringEqual: return "eq";
    case BinaryOp::StringNotEqual: return "ne";
    case BinaryOp::StringLess: return "lt";
    case BinaryOp::StringGreater: return "gt";
    case BinaryOp::StringLessEqual: return "le";
    case BinaryOp::StringGreaterEqual: return "ge";
    case BinaryOp::LegacyAnd: return "and";
    case BinaryOp::LegacyOr: return "or";
    }
    return "?";
}
// clang-format on

// clang-format off
const char* AssignName(AssignOp op) {
    switch (op) {
    case AssignOp::Assign: return "=";
    case AssignOp::Add: return "+=";
    case AssignOp::Sub: return "-=";
    case AssignOp::Mul: return "*=";
    case AssignOp::Div: return "/=";
    case AssignOp::Mod: return "%=";
    case AssignOp::Shl: return "<<=";
    case AssignOp::Shr: return ">>=";
    case AssignOp::UShr: return ">>>=";
    case AssignOp::BitAnd: return "&=";
    case AssignOp::BitOr: return "|=";
    case AssignOp::BitXor: return "^=";
    }
    return "?";
}
// clang-format on

class Dumper {
public:
    // The text so far. It is public because the Dump functions return it and DumpScript adds its
    // own separators to it.
    std::string out;

    // Appends one expression and recurses into its operands, so the brackets show how the tree
    // nests: a - b - c, grouped from the left, becomes "(- (- a b) c)". Leaves are written bare,
    // without brackets.
    void Expression(const Expr& e) {
        switch (e.kind) {
        case ExprKind::Number: {
            char buf[32];
            // to_chars ignores the locale and writes no terminating null, so the append must stop
            // at r.ptr.
            auto r = std::to_chars(buf, buf + sizeof buf, e.as<NumberExpr>().value);
            out.append(buf, r.ptr);
            break;
        }
        case ExprKind::String:
            // The quotes keep the string "1" apart from the number 1, and the string "a" apart
            // from the identifier a.
            Quoted(e.as<StringExpr>().value);
            break;
        case ExprKind::Boolean:
            out += e.as<BooleanExpr>().value ? "true" : "false";
            break;
        case ExprKind::Null:
            out += "null";
            break;
        case ExprKind::Undefined:
            out += "undefined";
            break;
        case ExprKind::This:
            out += "this";
            break;
        case ExprKind::Super:
            out += "super";
            break;
        case ExprKind::Identifier:
            out += e.as<IdentifierExpr>().name;
            break;
        case ExprKind::SlashPath:
            out += e.as<SlashPathExpr>().path;
            break;
        case ExprKind::Array:
            // The head of the list is a lone "[", which differs from the "[]" of an index
            // expression: [1, 2] gives "([ 1 2)" and an empty array gives "([)".
            out += "([";
            for (const auto& x : e.as<ArrayExpr>().elements)
                Space(), Expression(*x);
            out += ')';
            break;
        case ExprKind::Object:
            // Properties are written in stored order as key and value pairs, with the key
            // unquoted: {a: 1, b: 2} gives "({ (a 1) (b 2))".
            out += "({";
            for (const auto& p : e.as<ObjectExpr>().properties) {
                out += " (";
                out += p.key.view();
                Space();
                Expression(*p.value);
                out += ')';
            }
            out += ')';
            break;
        case ExprKind::Function:
            FunctionNode(*e.as<FunctionExpr>().function);
            break;
        case ExprKind::Member: {
            const auto& m = e.as<MemberExpr>();
            out += "(. ";
            Expression(*m.object);
            Space();
            out += m.name;
            out += ')';
            break;
        }
        case ExprKind::Index: {
            const auto& m = e.as<IndexExpr>();
            out += "([] ";
            Expression(*m.object);
            Space();
            Expression(*m.index);
            out += ')';
            break;
        }
        // Both kinds are stored as a CallExpr, so only the kind tells them apart: f(1, 2) gives
        // "(call f 1 2)" and new f(1, 2) gives "(new f 1 2)".
        case ExprKind::Call:
        case ExprKind::New: {
            const auto& c = e.as<CallExpr>();
            out += e.kind == ExprKind::Call ? "(call " : "(new ";
            Expression(*c.callee);
            for (const auto& a : c.args)
                Space(), Expression(*a);
            out += ')';
            break;
        }
        case ExprKind::Unary: {
            const auto& u = e.as<UnaryExpr>();
            out += '(';
            out += UnaryName(u.op);
            Space();
            Expression(*u.operand);
            out += ')';
            break;
        }
        case ExprKind::Update: {
            const auto& u = e.as<UpdateExpr>();
            // Position and direction are joined into one head: i++ gives "(post++ i)" and --i
            // gives "(pre-- i)".
            out += u.prefix ? "(pre" : "(post";
            out += u.increment ? "++ " : "-- ";
            Expression(*u.target);
            out += ')';
            break;
        }
        case ExprKind::Binary: {
            const auto& b = e.as<BinaryExpr>();
            out += '(';
            out += BinaryName(b.op);
            Space();
            Expression(*b.left);
            Space();
            Expression(*b.right);
            out += ')';
            break;
        }
        case ExprKind::Conditional: {
            const auto& c = e.as<ConditionalExpr>();
            out += "(?: ";
            Expression(*c.test);
            Space();
            Expression(*c.consequent);
            Space();
            Expression(*c.alternate);
            out += ')';
            break;
        }
        case ExprKind::Assign: {
            const auto& a = e.as<AssignExpr>();
            out += '(';
            out += AssignName(a.op);
            Space();
            Expression(*a.target);
            Space();
            Expression(*a.value);
            out += ')';
            break;
        }
        case ExprKind::Sequence:
            out += "(,";
            for (const auto& x : e.as<SequenceExpr>().expressions)
                Space(), Expression(*x);
            out += ')';
            break;
        }
    }

    // Appends one statement under the same spacing rule as Expression. Kinds that share a node
    // type, such as While and DoWhile, share a case and differ in their head word.
    void Statement(const Stmt& s) {
        switch (s.kind) {
        case StmtKind::Empty:
            out += "(empty)";
            break;
        case StmtKind::Break:
            out += "(break)";
            break;
        case StmtKind::Continue:
            out += "(continue)";
            break;
        case StmtKind::Block:
            List("block", s.as<BlockStmt>().body);
            break;
        case StmtKind::Expression:
            // An expression statement gets no wrapper, so f(); dumps exactly like the call f()
            // inside a larger expression.
            Expression(*s.as<ExpressionStmt>().expression);
            break;
        case StmtKind::Var:
            // One list per binding, with the type and the initial value left out when absent: var
            // a, b:Number = 1 gives "(var (a) (b:Number = 1))".
            out += "(var";
            for (const auto& b : s.as<VarStmt>().bindings) {
                out += " (";
                out += b.name;
                Type(b.type);
                if (b.init) {
                    out += " = ";
                    Expression(*b.init);
                }
                out += ')';
            }
            out += ')';
            break;
        case StmtKind::Function:
            FunctionNode(*s.as<FunctionStmt>().function);
            break;
        case StmtKind::If: {
            const auto& i = s.as<IfStmt>();
            out += "(if ";
            Expression(*i.test);
            Space();
            Statement(*i.consequent);
            // Without an else nothing is written, so an if with two parts has no alternate. An
            // else holding an empty statement still shows as "(empty)".
            if (i.alternate)
                Space(), Statement(*i.alternate);
            out += ')';
            break;
        }
        // The test comes first for both loops, although a do-while has it last in the source: do
        // f(); while (a) gives "(do a (call f))".
        case StmtKind::While:
        case StmtKind::DoWhile: {
            const auto& w = s.as<WhileStmt>();
            out += s.kind == StmtKind::While ? "(while " : "(do ";
            Expression(*w.test);
            Space();
            Statement(*w.body);
            out += ')';
            break;
        }
        case StmtKind::For: {
            const auto& f = s.as<ForStmt>();
            out += "(for ";
            // A dash stands for a missing part, so the body is the fourth item whichever parts are
            // absent: for (;;); gives "(for - - - (empty))". The cast to void gives both branches
            // of the conditional the same type.
            f.init ? Statement(*f.init) : void(out += '-');
            Space();
            f.test ? Expression(*f.test) : void(out += '-');
            Space();
            f.update ? Expression(*f.update) : void(out += '-');
            Space();
            Statement(*f.body);
            out += ')';
            break;
        }
        case StmtKind::ForIn: {
            const auto& f = s.as<ForInStmt>();
            // The type belongs to the loop variable and so follows the target directly: for (var
            // k:String in o) starts "(for-in var k:String o".
            out += f.declares ? "(for-in var " : "(for-in ";
            Expression(*f.target);
            Type(f.type);
            Space();
            Expression(*f.object);
            Space();
            Statement(*f.body);
            out += ')';
            break;
        }
        case StmtKind::Switch: {
            const auto& sw = s.as<SwitchStmt>();
            out += "(switch ";
            Expression(*sw.discriminant);
            for (const auto& c : sw.cases) {
                // A case without a test is the default. It keeps its place among the others, since
                // falling through depends on that order.
                if (c.test) {
                    out += " (case ";
                    Expression(*c.test);
                } else {
                    out += " (default";
                }
                for (const auto& b : c.body)
                    Space(), Statement(*b);
                out += ')';
            }
            out += ')';
            break;
        }
        case StmtKind::Return:
        case StmtKind::Throw: {
            const auto& v = s.as<ValueStmt>();
            out += s.kind == StmtKind::Return ? "(return" : "(throw";
            // The value may be null: a bare return gives "(return)".
            if (v.value)
                Space(), Expression(*v.value);
            out += ')';
            break;
        }
        case StmtKind::With:
        case StmtKind::TellTarget: {
            const auto& w = s.as<WithStmt>();
            out += s.kind == StmtKind::With ? "(with " : "(tellTarget ";
            Expression(*w.object);
            Space();
            Statement(*w.body);
            out += ')';
            break;
        }
        case StmtKind::Try: {
            const auto& t = s.as<TryStmt>();
            out += "(try ";
            // The try body is a plain statement list, not a Block node, so the "block" head is
            // supplied here.
            List("block", t.body);
            for (const auto& c : t.catches) {
                out += " (catch ";
                out += c.name;
                Type(c.type);
                for (const auto& b : c.body)
                    Space(), Statement(*b);
                out += ')';
            }
            // The flag is tested instead of the list, so an empty finally gives "(finally)" and a
            // missing one gives nothing.
            if (t.hasFinally)
                Space(), List("finally", t.finallyBody);
            out += ')';
            break;
        }
        case StmtKind::IfFrameLoaded: {
            const auto& f = s.as<IfFrameLoadedStmt>();
            out += "(ifFrameLoaded ";
            // The scene is optional and comes before the frame. Without it the frame is the first
            // item.
            if (f.scene)
                Expression(*f.scene), Space();
            Expression(*f.frame);
            Space();
            Statement(*f.body);
            out += ')';
            break;
        }
        case StmtKind::Handler: {
            const auto& h = s.as<HandlerStmt>();
            out += h.clipEvent ? "(onClipEvent" : "(on";
            for (const auto& e : h.events) {
                Space();
                out += EventName(e.event);
                // KeyPress alone carries a key, written as its number after a colon. A key code of
                // 65 adds ":65" to the event's name.
                if (e.event == HandlerEvent::KeyPress)
                    out += ':' + std::to_string(e.keyCode);
            }
            for (const auto& b : h.body)
                Space(), Statement(*b);
            out += ')';
            break;
        }
        case StmtKind::Import: {
            const auto& i = s.as<ImportStmt>();
            out += "(import " + i.name + (i.wildcard ? ".*)" : ")");
            break;
        }
        case StmtKind::Include:
            out += "(include ";
            // Shows the directive with its path. The included file is not opened here.
            Quoted(s.as<IncludeStmt>().path);
            out += ')';
            break;
        case StmtKind::InitClip: {
            const auto& i = s.as<InitClipStmt>();
            out += i.end ? "(endinitclip" : "(initclip";
            // A negative order means that none is written. Zero is a real order and gives
            // "(initclip 0)".
            if (i.order >= 0)
                out += ' ' + std::to_string(i.order);
            out += ')';
            break;
        }
        case StmtKind::Class:
            ClassNode(*s.as<ClassStmt>().decl);
            break;
        }
    }

    // Shared by function expressions, function statements and class methods. The parameter list is
    // written even when empty, and the body follows without a block of its own: function
    // f(a:Number, b):Void { return; } gives "(function f (a:Number b):Void (return))".
    void FunctionNode(const Function& f) {
        out += "(function";
        if (!f.name.empty())
            out += ' ' + f.name;
        out += " (";
        for (size_t i = 0; i < f.params.size(); ++i) {
            if (i)
                Space();
            out += (f.params[i].rest ? "..." : "") + f.params[i].name;
            Type(f.params[i].type);
        }
        out += ')';
        Type(f.returnType);
        // Separates a bare declaration, such as an interface method, from a function with an empty
        // body, which would otherwise dump the same.
        if (!f.hasBody)
            out += " nobody";
        for (const auto& b : f.body)
            Space(), Statement(*b);
        out += ')';
    }

    // Writes modifiers, name, bases and then one list per member in stored order. Modifiers are
    // left out when not set, so a plain class T without members gives "(class T)".
    void ClassNode(const ClassDecl& c) {
        out += '(';
        if (c.intrinsic)
            out += "intrinsic ";
        if (c.dynamic)
            out += "dynamic ";
        out += c.isInterface ? "interface " : "class ";
        out += c.name;
        if (!c.superClass.empty())
            out += " extends " + c.superClass.name;
        // The keyword is repeated for each name: a class that implements A and B gives "
        // implements A implements B". For an interface the same list holds what it extends.
        for (const auto& i : c.interfaces)
            out += (c.isInterface ? " extends " : " implements ") + i.name;
        for (const auto& m : c.members) {
            out += " (";
            // Any access value other than these two writes nothing.
            if (m.access == Access::Public)
                out += "public ";
            if (m.access == Access::Private)
                out += "private ";
            if (m.isStatic)
                out += "static ";
            // A member that is not a variable must have a function, which is dereferenced below.
            // Its dump nests inside the member's list, as in "(static (function f ()))".
            if (m.kind == ClassMember::Kind::Variable) {
                out += "var " + m.name;
                Type(m.type);
                if (m.init) {
                    out += " = ";
                    Expression(*m.init);
                }
            } else {
                if (m.accessor == Accessor::Getter)
                    out += "get ";
                if (m.accessor == Accessor::Setter)
                    out += "set ";
                FunctionNode(*m.function);
            }
            out += ')';
        }
        out += ')';
    }

private:
    void Space() { out += ' '; }
    // Writes nothing for an empty type, so an untyped x stays distinct from x:Object.
    void Type(const TypeRef& t) {
        if (!t.empty())
            out += ":" + t.name;
    }
    // Writes a headed list of statements. An empty one is the head alone, as in "(block)".
    void List(const char* head, const StmtList& list) {
        out += '(';
        out += head;
        for (const auto& s : list)
            Space(), Statement(*s);
        out += ')';
    }
    // Escapes what would end the string or break the single line. Since a backslash is doubled, a
    // real line break and a backslash followed by the letter n stay different. Other characters,
    // tabs included, pass through unchanged.
    void Quoted(const std::string& text) {
        out += '"';
        for (char c : text) {
            if (c == '"' || c == '\\')
                out += '\\';
            if (c == '\n')
                out += "\\n";
            else
                out += c;
        }
        out += '"';
    }
};

} // namespace

std::string DumpExpr(const Expr& e) {
    Dumper d;
    d.Expression(e);
    return d.out;
}

std::string DumpStmt(const Stmt& s) {
    Dumper d;
    d.Statement(s);
    return d.out;
}

std::string DumpScript(const Script& script) {
    Dumper d;
    for (size_t i = 0; i < script.statements.size(); ++i) {
        // Separates the top-level statements with one space and adds no outer brackets. An empty
        // script gives an empty string.
        if (i)
            d.out += ' ';
        d.Statement(*script.statements[i]);
    }
    return d.out;
}

} // namespace scriptloom
