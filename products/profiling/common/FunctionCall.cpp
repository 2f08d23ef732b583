#include "common/FunctionCall.h"

CFunctionCall::~CFunctionCall() {
  FunctionCallList pending = std::move(children);
  while (!pending.empty()) {
    std::unique_ptr<CFunctionCall> call = std::move(pending.back());
    pending.pop_back();
    for (auto& child : call->children) pending.push_back(std::move(child));
    call->children.clear();
  }
}
