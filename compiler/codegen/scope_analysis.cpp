/*
 * Walks a function's body once and records which names it declares and uses, so that the generator
 * can tell which variables may live in registers. Analyzer covers the function's own statements
 * and fills one ScopeInfo as it goes. At a nested function it hands over to NameCollector, which
 * adds the names found there to the captured set. The results err on the side of keeping a
 * variable named, since a name looked up at run time cannot be found in a register.
 * CollectFunctionNames is a separate, shallower search for function statements.
 */
#include "compiler/codegen/scope_analysis.h"

#include "compiler/syntax/tree_walk.h"

namespace scriptloom {

namespace {

class Analyzer {
public:
    explicit Analyzer(ScopeInfo& info) : m_info(info) {}

    // The set filters out repeats while the vector keeps the order of first declaration, so "var
    // a; var b; var a;" records a, b.
    void Declare(const std::string& name) {
        if (m_info.declaredSet.insert(name).second)
            m_info.declared.push_back(name);
    }

    void Body(const StmtList& list) {
        for (const auto& s : list)
            Statement(*s);
    }

    void Statement(const Stmt& s) {
        switch (s.kind) {
        case StmtKind::Var:
            for (const auto& b : s.as<VarStmt>().bindings) {
                Declare(b.name);
                if (b.init)
                    Expression(*b.init);
            }
            break;
        // The function's own name belongs to this scope, but its body does not: it is searched
        // only for names it might share with this one.
        case StmtKind::Function: {
            const Function& f = *s.as<FunctionStmt>().function;
            if (!f.name.empty()) {
                Declare(f.name);
                m_info.functionNames.insert(f.name);
            }
            Nested(f);
            break;
        }
        case StmtKind::ForIn:
            if (s.as<ForInStmt>().declares)
                Declare(s.as<ForInStmt>().target->as<IdentifierExpr>().name);
            Children(s);
            break;
        case StmtKind::With:
            m_info.dynamic = true;
            Children(s);
            break;
        // Walked by hand because each catch name has to be declared in the enclosing function.
        case StmtKind::Try: {
            const auto& t = s.as<TryStmt>();
            Body(t.body);
            for (const auto& c : t.catches) {
                Declare(c.name);
                Body(c.body);
            }
            Body(t.finallyBody);
            break;
        }
        default:
            Children(s);
            break;
        }
    }

    void Expression(const Expr& e) {
        switch (e.kind) {
        case ExprKind::Identifier: {
            const std::string& n = e.as<IdentifierExpr>().name;
            m_info.used.insert(n);
            if (n == "arguments")
                m_info.usesArguments = true;
            break;
        }
        case ExprKind::This:
            m_info.usesThis = true;
            break;
        // super counts as a use of this as well, so both flags are set.
        case ExprKind::Super:
            m_info.usesSuper = true;
            m_info.usesThis = true;
            break;
        case ExprKind::Function:
            Nested(*e.as<FunctionExpr>().function);
            break;
        case ExprKind::Call:
        case ExprKind::New: {
            const auto& c = e.as<CallExpr>();
            if (c.callee->kind == ExprKind::Identifier) {
                const std::string& n = c.callee->as<IdentifierExpr>().name;
                // Only a direct call by the bare name counts; "new eval()" does not set the flag.
                if (e.kind == ExprKind::Call && (n == "eval" || n == "set"))
                    m_info.dynamic = true;
            }
            Children(e);
            break;
        }
        case ExprKind::Unary: {
            const auto& u = e.as<UnaryExpr>();
            // Deleting works on a named variable, so the name is marked as captured, which rules
            // it out as a register. The operand is still visited and counts as used.
            if (u.op == UnaryOp::Delete && u.operand->kind == ExprKind::Identifier)
                m_info.captured.insert(u.operand->as<IdentifierExpr>().name);
            Expression(*u.operand);
            break;
        }
        default:
            Children(e);
            break;
        }
    }

    // Every identifier a nested function mentions may refer to one of ours: those stay named.
    void Nested(const Function& f);

private:
    void Children(const Stmt& s) {
        ForEachChild(s, [this](const Stmt& x) { Statement(x); }, [this](const Expr& x) { Expression(x); });
    }
    void Children(const Expr& e) {
        ForEachChild(e, [this](const Expr& x) { Expression(x); });
    }

    ScopeInfo& m_info;
};

// Collects every identifier inside a nested function (and the functions nested in it).
class NameCollector {
public:
    explicit NameCollector(std::unordered_set<std::string>& names) : m_names(names) {}

    // Takes names from the body only, not from the parameter list. It does not check whether a
    // name is the nested function's own local, so an outer variable of the same name stays named
    // too.
    void Function(const scriptloom::Function& f) {
        for (const auto& s : f.body)
            Visit(*s);
    }

private:
    void Visit(const Stmt& s) {
        switch (s.kind) {
        case StmtKind::Function:
            Function(*s.as<FunctionStmt>().function);
            break;
        case StmtKind::ForIn: {
            // Its target counts even when the loop declares it: a name too many only keeps a variable named.
            const auto& f = s.as<ForInStmt>();
            Expr(*f.target);
            Expr(*f.object);
            Visit(*f.body);
            break;
        }
        case StmtKind::Handler: // handlers stand at the top level only, never in a function
            break;
        default:
            ForEachChild(s, [this](const Stmt& x) { Visit(x); }, [this](const scriptloom::Expr& x) { Expr(x); });
            break;
        }
    }

    void Expr(const scriptloom::Expr& e) {
        switch (e.kind) {
        case ExprKind::Identifier:
            m_names.insert(e.as<IdentifierExpr>().name);
            break;
        case ExprKind::Function:
            Function(*e.as<FunctionExpr>().function);
            break;
        default:
            ForEachChild(e, [this](const scriptloom::Expr& x) { Expr(x); });
            break;
        }
    }

    std::unordered_set<std::string>& m_names;
};

// Only the captured set is filled: a nested function's use of this, super or arguments does not
// set the outer function's flags.
void Analyzer::Nested(const Function& f) {
    NameCollector collector(m_info.captured);
    collector.Function(f);
}

} // namespace

// Parameters are declared before the body is walked, which puts them first in the declared list
// even if a var repeats one.
ScopeInfo AnalyzeFunction(const Function& f) {
    ScopeInfo info;
    Analyzer a(info);
    for (const auto& p : f.params)
        a.Declare(p.name);
    a.Body(f.body);
    return info;
}

void CollectFunctionNames(const StmtList& body, std::unordered_set<std::string>& names) {
    for (const auto& s : body)
        CollectFunctionNames(*s, names);
}

// Looks inside plain blocks but not into loops, conditions or function bodies, so a function
// statement under an if is not listed here.
void CollectFunctionNames(const Stmt& s, std::unordered_set<std::string>& names) {
    if (s.kind == StmtKind::Function && !s.as<FunctionStmt>().function->name.empty())
        names.insert(s.as<FunctionStmt>().function->name);
    else if (s.kind == StmtKind::Block)
        CollectFunctionNames(s.as<BlockStmt>().body, names);
}

} // namespace scriptloom
