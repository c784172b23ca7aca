#pragma once

#include "compiler/syntax/syntax_tree.h"

#include <type_traits>

// The children of a node, for the passes that recurse through the tree and act only on some kinds of node:
// such a pass handles its own kinds and hands every other node to ForEachChild. Children come in source
// order but for a do-while, whose test comes before its body; the passes' messages follow this order.
//
// Not children here: the body of a function (a statement or an expression) and the members of a class,
// which each pass enters in its own way, and an #include, which is spliced in before the other passes.
namespace scriptloom {

// A const Expr or a plain one: the mutating passes walk the same way.
template <class E>
concept ExprNode = std::is_same_v<std::remove_const_t<E>, Expr>;
template <class S>
concept StmtNode = std::is_same_v<std::remove_const_t<S>, Stmt>;

// Calls onExpr(child) for each sub-expression of e.
template <ExprNode E, class OnExpr> inline void ForEachChild(E& e, OnExpr&& onExpr) {
    switch (e.kind) {
    case ExprKind::Array:
        for (auto& x : e.template as<ArrayExpr>().elements)
            onExpr(*x);
        break;
    case ExprKind::Object:
        for (auto& p : e.template as<ObjectExpr>().properties)
            onExpr(*p.value);
        break;
    case ExprKind::Member:
        onExpr(*e.template as<MemberExpr>().object);
        break;
    case ExprKind::Index:
        onExpr(*e.template as<IndexExpr>().object);
        onExpr(*e.template as<IndexExpr>().index);
        break;
    case ExprKind::Call:
    case ExprKind::New:
        onExpr(*e.template as<CallExpr>().callee);
        for (auto& a : e.template as<CallExpr>().args)
            onExpr(*a);
        break;
    case ExprKind::Unary:
        onExpr(*e.template as<UnaryExpr>().operand);
        break;
    case ExprKind::Update:
        onExpr(*e.template as<UpdateExpr>().target);
        break;
    case ExprKind::Binary:
        onExpr(*e.template as<BinaryExpr>().left);
        onExpr(*e.template as<BinaryExpr>().right);
        break;
    case ExprKind::Conditional:
        onExpr(*e.template as<ConditionalExpr>().test);
        onExpr(*e.template as<ConditionalExpr>().consequent);
        onExpr(*e.template as<ConditionalExpr>().alternate);
        break;
    case ExprKind::Assign:
        onExpr(*e.template as<AssignExpr>().target);
        onExpr(*e.template as<AssignExpr>().value);
        break;
    case ExprKind::Sequence:
        for (auto& x : e.template as<SequenceExpr>().expressions)
            onExpr(*x);
        break;
    case ExprKind::Function: // its body: see above
    case ExprKind::Number:
    case ExprKind::String:
    case ExprKind::Boolean:
    case ExprKind::Null:
    case ExprKind::Undefined:
    case ExprKind::Identifier:
    case ExprKind::This:
    case ExprKind::Super:
    case ExprKind::SlashPath:
        break;
    }
}

// Calls onList(list) for each statement list of s, onSlot(pointer) for each statement that stands alone (the
// body of an if or a loop; may be null: an if without else, a for without init) and onExpr(child) for each
// of its expressions, interleaved as they stand: for the passes that replace statements in place. A
// for-in's target counts only when the loop does not declare it ("for (var k in o)" names a new variable
// rather than using one).
template <StmtNode S, class OnList, class OnSlot, class OnExpr>
inline void ForEachChildSlot(S& s, OnList&& onList, OnSlot&& onSlot, OnExpr&& onExpr) {
    switch (s.kind) {
    case StmtKind::Block:
        onList(s.template as<BlockStmt>().body);
        break;
    case StmtKind::Expression:
        onExpr(*s.template as<ExpressionStmt>().expression);
        break;
    case StmtKind::Var:
        for (auto& b : s.template as<VarStmt>().bindings)
            if (b.init)
                onExpr(*b.init);
        break;
    case StmtKind::If: {
        auto& i = s.template as<IfStmt>();
        onExpr(*i.test);
        onSlot(i.consequent);
        onSlot(i.alternate);
        break;
    }
    case StmtKind::While:
    case StmtKind::DoWhile: {
        auto& w = s.template as<WhileStmt>();
        onExpr(*w.test);
        onSlot(w.body);
        break;
    }
    case StmtKind::For: {
        auto& f = s.template as<ForStmt>();
        onSlot(f.init);
        if (f.test)
            onExpr(*f.test);
        if (f.update)
            onExpr(*f.update);
        onSlot(f.body);
        break;
    }
    case StmtKind::ForIn: {
        auto& f = s.template as<ForInStmt>();
        if (!f.declares)
            onExpr(*f.target);
        onExpr(*f.object);
        onSlot(f.body);
        break;
    }
    case StmtKind::Switch: {
        auto& w = s.template as<SwitchStmt>();
        onExpr(*w.discriminant);
        for (auto& c : w.cases) {
            if (c.test)
                onExpr(*c.test);
            onList(c.body);
        }
        break;
    }
    case StmtKind::Return:
    case StmtKind::Throw:
        if (auto& v = s.template as<ValueStmt>().value)
            onExpr(*v);
        break;
    case StmtKind::With:
    case StmtKind::TellTarget: {
        auto& w = s.template as<WithStmt>();
        onExpr(*w.object);
        onSlot(w.body);
        break;
    }
    case StmtKind::Try: {
        auto& t = s.template as<TryStmt>();
        onList(t.body);
        for (auto& c : t.catches)
            onList(c.body);
        onList(t.finallyBody);
        break;
    }
    case StmtKind::IfFrameLoaded: {
        auto& f = s.template as<IfFrameLoadedStmt>();
        if (f.scene)
            onExpr(*f.scene);
        onExpr(*f.frame);
        onSlot(f.body);
        break;
    }
    case StmtKind::Handler:
        onList(s.template as<HandlerStmt>().body);
        break;
    case StmtKind::Function: // its body and a class's members: see above
    case StmtKind::Class:
    case StmtKind::Include:
    case StmtKind::Empty:
    case StmtKind::Break:
    case StmtKind::Continue:
    case StmtKind::Import:
    case StmtKind::InitClip:
        break;
    }
}

// The same with each child statement on its own: onStmt(child) for the statements of the lists one by one
// and for each statement that stands alone.
template <StmtNode S, class OnStmt, class OnExpr> inline void ForEachChild(S& s, OnStmt&& onStmt, OnExpr&& onExpr) {
    ForEachChildSlot(
        s,
        [&](auto& list) {
            for (auto& x : list)
                onStmt(*x);
        },
        [&](auto& slot) {
            if (slot)
                onStmt(*slot);
        },
        onExpr);
}

} // namespace scriptloom
