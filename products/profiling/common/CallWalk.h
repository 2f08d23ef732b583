// Visits the calls of a call list in call order, each before the calls made from it, with
// the key of the call it was made from ((0, 0) for the list's own calls). A stack of its
// own keeps deep trees from recursing.
#pragma once
#include <utility>
#include <vector>

#include "common/FunctionCall.h"

template <class Visit>
void WalkCalls(const FunctionCallList& calls, bool recurse, Visit&& visit) {
  std::vector<std::pair<FunctionKey, const CFunctionCall*>> pending;
  for (auto call = calls.rbegin(); call != calls.rend(); ++call) pending.emplace_back(FunctionKey{}, &*call);
  while (!pending.empty()) {
    const auto [parent, call] = pending.back();
    pending.pop_back();
    visit(parent, *call);
    if (!recurse) continue;
    for (auto child = call->children.rbegin(); child != call->children.rend(); ++child)
      pending.emplace_back(call->Key(), &*child);
  }
}
