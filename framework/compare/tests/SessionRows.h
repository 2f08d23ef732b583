// The pairs of a comparison session as rows "left | right: exact,significant", depth first
// and indented two blanks per level; a missing side shows as "-". Pairs not yet built are
// opened as a user opens them.
#pragma once
#include <string>
#include <vector>

#include "compare/pairs/DIFFParentTree.h"

inline void CollectSessionRows(CDIFFParentTree& session, ATreeNode* parent, const std::string& indent,
                               std::vector<std::string>& rows) {
  if (!parent->firstChild) session.SetNodeState(parent, TVE_EXPAND);
  for (ATreeNode* node = parent->firstChild; node; node = node->next) {
    const CDIFFNode* pair = PairOfNode(node);
    const auto key = [](const CDIFFNodeData& side) {
      return side.GetKind() == NODE_KIND_MISSING ? std::string("-") : std::string(side.GetKey().GetText());
    };
    rows.push_back(indent + key(*pair->m_left) + " | " + key(*pair->m_right) + ": " + std::to_string(pair->m_exact) +
                   "," + std::to_string(pair->m_significant));
    CollectSessionRows(session, node, indent + "  ", rows);
  }
}
