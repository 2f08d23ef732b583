// The pairs a compare session builds under chosen items of two notes, as rows the tests
// compare: "left | right: exact,significant" ("-" for a missing side), depth first and
// indented by level, pairs not yet built opened as a user opens them.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "compare/pairs/DIFFParentTree.h"

inline void CollectPairRows(CDIFFParentTree& session, ATreeNode* parent, const std::string& indent,
                            std::vector<std::string>& rows) {
  if (!parent->firstChild) session.SetNodeState(parent, TVE_EXPAND);
  for (ATreeNode* node = parent->firstChild; node; node = node->next) {
    const CDIFFNode* pair = PairOfNode(node);
    const auto key = [](const CDIFFNodeData& side) {
      return side.GetKind() == NODE_KIND_MISSING ? std::string("-") : std::string(side.GetKey().GetText());
    };
    rows.push_back(indent + key(*pair->m_left) + " | " + key(*pair->m_right) + ": " + std::to_string(pair->m_exact) +
                   "," + std::to_string(pair->m_significant));
    CollectPairRows(session, node, indent + "  ", rows);
  }
}

// The rows under the items named `items` (upper case, in the session's item order) of the
// root pair of `left` and `right`, built while note comparison runs.
inline std::vector<std::string> ItemPairRows(CDIFFParentTree& session, NOTEHANDLE left, NOTEHANDLE right,
                                             std::initializer_list<std::string_view> items) {
  session.Initialize(false);
  NoteCompareRunning = 1;
  EXPECT_EQ(session.BuildRootPair(left, right, 0, nullptr, nullptr), NOERROR);
  std::vector<std::string> rows;
  for (ATreeNode* node = session.RootPair()->m_treeNode->firstChild; node; node = node->next) {
    const std::string_view item = PairOfNode(node)->m_left->GetKey().GetText();
    for (std::string_view wanted : items)
      if (item == wanted) CollectPairRows(session, node, "", rows);
  }
  return rows;
}
