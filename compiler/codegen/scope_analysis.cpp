#include "compiler/codegen/scope_analysis.h"

namespace scriptloom {

namespace {

class Analyzer {
public:
    explicit Analyzer(ScopeInfo& info) : m_info(info) {}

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
        case StmtKind::Block:
            Body(s.as<BlockStmt>().body);
            break;
        case StmtKind::Expression:
            Expression(*s.as<ExpressionStmt>().expression);
            break;
        case StmtKind::Var:
            for (const auto& b : s.as<VarStmt>().bindings) {
                Declare(b.name);
                if (b.init)
                    Expression(*b.init);
            }
            break;
        case StmtKind::Function: {
            const Function& f = *s.as<FunctionStmt>().function;
            if (!f.name.empty()) {
                Declare(f.name);
                m_info.functionNames.insert(f.name);
            }
            Nested(f);
            break;
        }
        case StmtKind::If: {
            const auto& i = s.as<IfStmt>();
            Expression(*i.test);
            Statement(*i.consequent);
            if (i.alternate)
                Statement(*i.alternate);
            break;
        }
        case StmtKind::While:
        case StmtKind::DoWhile: {
            const auto& w = s.as<WhileStmt>();
            Expression(*w.test);
            Statement(*w.body);
            break;
        }
        case StmtKind::For: {
            const auto& f = s.as<ForStmt>();
            if (f.init)
                Statement(*f.init);
            if (f.test)
                Expression(*f.test);
            if (f.update)
                Expression(*f.update);
            Statement(*f.body);
            break;
        }
        case StmtKind::ForIn: {
            const auto& f = s.as<ForInStmt>();
            if (f.declares)
                Declare(f.target->as<IdentifierExpr>().name);
            else
                Expression(*f.target);
            Expression(*f.object);
            Statement(*f.body);
            break;
        }
        case StmtKind::Switch: {
            const auto& sw = s.as<SwitchStmt>();
            Expression(*sw.discriminant);
            for (const auto& c : sw.cases) {
                if (c.test)
                    Expression(*c.test);
                Body(c.body);
            }
            break;
        }
        case StmtKind::Return:
        case StmtKind::Throw:
            if (const auto& v = s.as<ValueStmt>().value)
                Expression(*v);
            break;
        case StmtKind::With:
            m_info.dynamic = true;
            [[fallthrough]];
        case StmtKind::TellTarget: {
            const auto& w = s.as<WithStmt>();
            Expression(*w.object);
            Statement(*w.body);
            break;
        }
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
        case StmtKind::IfFrameLoaded: {
            const auto& f = s.as<IfFrameLoadedStmt>();
            if (f.scene)
                Expression(*f.scene);
            Expression(*f.frame);
            Statement(*f.body);
            break;
        }
        case StmtKind::Handler:
            Body(s.as<HandlerStmt>().body);
            break;
        default:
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
        case ExprKind::Super:
            m_info.usesSuper = true;
            m_info.usesThis = true;
            break;
        case ExprKind::Array:
            for (const auto& x : e.as<ArrayExpr>().elements)
                Expression(*x);
            break;
        case ExprKind::Object:
            for (const auto& p : e.as<ObjectExpr>().properties)
                Expression(*p.value);
            break;
        case ExprKind::Function:
            Nested(*e.as<FunctionExpr>().function);
            break;
        case ExprKind::Member:
            Expression(*e.as<MemberExpr>().object);
            break;
        case ExprKind::Index:
            Expression(*e.as<IndexExpr>().object);
            Expression(*e.as<IndexExpr>().index);
            break;
        case ExprKind::Call:
        case ExprKind::New: {
            const auto& c = e.as<CallExpr>();
            if (c.callee->kind == ExprKind::Identifier) {
                const std::string& n = c.callee->as<IdentifierExpr>().name;
                if (e.kind == ExprKind::Call && (n == "eval" || n == "set"))
                    m_info.dynamic = true;
            }
            Expression(*c.callee);
            for (const auto& a : c.args)
                Expression(*a);
            break;
        }
        case ExprKind::Unary: {
            const auto& u = e.as<UnaryExpr>();
            if (u.op == UnaryOp::Delete && u.operand->kind == ExprKind::Identifier)
                m_info.captured.insert(u.operand->as<IdentifierExpr>().name);
            Expression(*u.operand);
            break;
        }
        case ExprKind::Update:
            Expression(*e.as<UpdateExpr>().target);
            break;
        case ExprKind::Binary:
            Expression(*e.as<BinaryExpr>().left);
            Expression(*e.as<BinaryExpr>().right);
            break;
        case ExprKind::Conditional: {
            const auto& c = e.as<ConditionalExpr>();
            Expression(*c.test);
            Expression(*c.consequent);
            Expression(*c.alternate);
            break;
        }
        case ExprKind::Assign:
            Expression(*e.as<AssignExpr>().target);
            Expression(*e.as<AssignExpr>().value);
            break;
        case ExprKind::Sequence:
            for (const auto& x : e.as<SequenceExpr>().expressions)
                Expression(*x);
            break;
        default:
            break;
        }
    }

    // Every identifier a nested function mentions may refer to one of ours: those stay named.
    void Nested(const Function& f);

private:
    ScopeInfo& m_info;
};

// Collects every identifier inside a nested function (and the functions nested in it).
class NameCollector {
public:
    explicit NameCollector(std::unordered_set<std::string>& names) : m_names(names) {}

    void Function(const scriptloom::Function& f) {
        for (const auto& s : f.body)
            Visit(*s);
    }

private:
    void Visit(const Stmt& s) {
        switch (s.kind) {
        case StmtKind::Block:
            for (const auto& x : s.as<BlockStmt>().body)
                Visit(*x);
            break;
        case StmtKind::Expression:
            Expr(*s.as<ExpressionStmt>().expression);
            break;
        case StmtKind::Var:
            for (const auto& b : s.as<VarStmt>().bindings)
                if (b.init)
                    Expr(*b.init);
            break;
        case StmtKind::Function:
            Function(*s.as<FunctionStmt>().function);
            break;
        case StmtKind::If: {
            const auto& i = s.as<IfStmt>();
            Expr(*i.test);
            Visit(*i.consequent);
            if (i.alternate)
                Visit(*i.alternate);
            break;
        }
        case StmtKind::While:
        case StmtKind::DoWhile:
            Expr(*s.as<WhileStmt>().test);
            Visit(*s.as<WhileStmt>().body);
            break;
        case StmtKind::For: {
            const auto& f = s.as<ForStmt>();
            if (f.init)
                Visit(*f.init);
            if (f.test)
                Expr(*f.test);
            if (f.update)
                Expr(*f.update);
            Visit(*f.body);
            break;
        }
        case StmtKind::ForIn: {
            const auto& f = s.as<ForInStmt>();
            Expr(*f.target);
            Expr(*f.object);
            Visit(*f.body);
            break;
        }
        case StmtKind::Switch: {
            const auto& sw = s.as<SwitchStmt>();
            Expr(*sw.discriminant);
            for (const auto& c : sw.cases) {
                if (c.test)
                    Expr(*c.test);
                for (const auto& x : c.body)
                    Visit(*x);
            }
            break;
        }
        case StmtKind::Return:
        case StmtKind::Throw:
            if (const auto& v = s.as<ValueStmt>().value)
                Expr(*v);
            break;
        case StmtKind::With:
        case StmtKind::TellTarget:
            Expr(*s.as<WithStmt>().object);
            Visit(*s.as<WithStmt>().body);
            break;
        case StmtKind::Try: {
            const auto& t = s.as<TryStmt>();
            for (const auto& x : t.body)
                Visit(*x);
            for (const auto& c : t.catches)
                for (const auto& x : c.body)
                    Visit(*x);
            for (const auto& x : t.finallyBody)
                Visit(*x);
            break;
        }
        case StmtKind::IfFrameLoaded: {
            const auto& f = s.as<IfFrameLoadedStmt>();
            if (f.scene)
                Expr(*f.scene);
            Expr(*f.frame);
            Visit(*f.body);
            break;
        }
        default:
            break;
        }
    }

    void Expr(const scriptloom::Expr& e) {
        switch (e.kind) {
        case ExprKind::Identifier:
            m_names.insert(e.as<IdentifierExpr>().name);
            break;
        case ExprKind::Array:
            for (const auto& x : e.as<ArrayExpr>().elements)
                Expr(*x);
            break;
        case ExprKind::Object:
            for (const auto& p : e.as<ObjectExpr>().properties)
                Expr(*p.value);
            break;
        case ExprKind::Function:
            Function(*e.as<FunctionExpr>().function);
            break;
        case ExprKind::Member:
            Expr(*e.as<MemberExpr>().object);
            break;
        case ExprKind::Index:
            Expr(*e.as<IndexExpr>().object);
            Expr(*e.as<IndexExpr>().index);
            break;
        case ExprKind::Call:
        case ExprKind::New:
            Expr(*e.as<CallExpr>().callee);
            for (const auto& a : e.as<CallExpr>().args)
                Expr(*a);
            break;
        case ExprKind::Unary:
            Expr(*e.as<UnaryExpr>().operand);
            break;
        case ExprKind::Update:
            Expr(*e.as<UpdateExpr>().target);
            break;
        case ExprKind::Binary:
            Expr(*e.as<BinaryExpr>().left);
            Expr(*e.as<BinaryExpr>().right);
            break;
        case ExprKind::Conditional:
            Expr(*e.as<ConditionalExpr>().test);
            Expr(*e.as<ConditionalExpr>().consequent);
            Expr(*e.as<ConditionalExpr>().alternate);
            break;
        case ExprKind::Assign:
            Expr(*e.as<AssignExpr>().target);
            Expr(*e.as<AssignExpr>().value);
            break;
        case ExprKind::Sequence:
            for (const auto& x : e.as<SequenceExpr>().expressions)
                Expr(*x);
            break;
        default:
            break;
        }
    }

    std::unordered_set<std::string>& m_names;
};

void Analyzer::Nested(const Function& f) {
    NameCollector collector(m_info.captured);
    collector.Function(f);
}

} // namespace

ScopeInfo AnalyzeFunction(const Function& f) {
    ScopeInfo info;
    Analyzer a(info);
    for (const auto& p : f.params)
        a.Declare(p.name);
    a.Body(f.body);
    return info;
}

void CollectFunctionNames(const StmtList& body, std::unordered_set<std::string>& names) {
    for (const auto& s : body) {
        if (s->kind == StmtKind::Function && !s->as<FunctionStmt>().function->name.empty())
            names.insert(s->as<FunctionStmt>().function->name);
        else if (s->kind == StmtKind::Block)
            CollectFunctionNames(s->as<BlockStmt>().body, names);
    }
}

} // namespace scriptloom
