// Taking an expression tree apart. A chain of operators (a & b & c ...) hangs off its
// first operands as deep as it is long; destroying it by recursion would spend a call per
// term, so the subtrees are moved out and destroyed one by one.
#include "script/syntax_tree.h"

namespace rivov::script {

Expr::~Expr() {
  std::vector<ExprPtr> pending;
  auto take = [&pending](Expr& expr) {
    for (ExprPtr& child : expr.operands) pending.push_back(std::move(child));
    for (ExprPtr& child : expr.arguments) pending.push_back(std::move(child));
  };
  take(*this);
  while (!pending.empty()) {
    ExprPtr next = std::move(pending.back());
    pending.pop_back();
    if (next) take(*next);
  }  // `next` goes with no children left
}

}  // namespace rivov::script
