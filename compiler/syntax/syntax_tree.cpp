#include "compiler/syntax/syntax_tree.h"

namespace scriptloom {

FunctionExpr::FunctionExpr(SourcePos p, std::unique_ptr<Function> f)
    : Expr(ExprKind::Function, p), function(std::move(f)) {}

FunctionExpr::~FunctionExpr() = default;

bool IsAssignable(const Expr& e) {
    switch (e.kind) {
    case ExprKind::Identifier:
    case ExprKind::Member:
    case ExprKind::Index:
    case ExprKind::SlashPath:
        return true;
    case ExprKind::Call: {
        const auto& call = e.as<CallExpr>();
        return call.callee->kind == ExprKind::Identifier && call.callee->as<IdentifierExpr>().name == "eval" &&
               call.args.size() == 1;
    }
    default:
        return false;
    }
}

} // namespace scriptloom
