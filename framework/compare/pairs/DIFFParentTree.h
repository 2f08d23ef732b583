// CDIFFParentTree: the compare session as the holder of the pair tree. Each node of its
// tree holds one pair, which the tree deletes with the node; it asks the pair before the
// node expands or collapses, and brings pairs' states up to date after merges and matches.
#pragma once
#include <cstdint>

#include "afxcmn.h"
#include "compare/pairs/DIFFNode.h"
#include "core/trees/ADesignerTree.h"

// Session flags the payloads' comparison passes on (as compare flags 2 and 4).
enum : uint32_t { SESSION_FLAG_COMPARE_100 = 0x100, SESSION_FLAG_COMPARE_200 = 0x200 };

class CDIFFParentTree : public ADesignerTree {
 public:
  CDIFFParentTree();
  ~CDIFFParentTree() override;

  // The compare flags 2 and 4 of the session flags.
  uint32_t SessionCompareFlags() const;

  // Tree events: the node's pair decides; the pair goes with its node.
  BOOL OnItemExpanding(UINT action, TVITEMW* item) override;
  void OnDeleteNode(ATreeNode* node) override;

  // Deletes every descendant of the node (null: the root), deepest first.
  void DeleteChildren(ATreeNode* node);
  // Brings the states of two changed pairs and of their ancestors up to date; a pair whose
  // payloads both became missing leaves both visible trees and the session.
  void RefreshPairs(CDIFFNode* a, CDIFFNode* b, CTreeCtrl* leftTree, CTreeCtrl* rightTree, bool rebuild);

  uint32_t m_sessionFlags = 0;

 private:
  enum class Refresh { Kept, Deleted, Rebuilt };
  Refresh RefreshPair(CDIFFNode* pair, CTreeCtrl* leftTree, CTreeCtrl* rightTree, bool rebuild);
};
