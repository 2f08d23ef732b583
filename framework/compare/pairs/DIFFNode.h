// CDIFFNode: one row of a comparison, the payloads of the left and the right side at the
// same place of the two trees with the outcome of comparing them. Pairs form the tree the
// compare session holds; a pair builds its child pairs by matching its payloads' children
// with the line difference over their keys.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "afxcmn.h"
#include "compare/diff/LineDiff.h"
#include "compare/nodes/DIFFNodeData.h"
#include "core/trees/ATree.h"

class CDIFFParentTree;
class CompareOptions;

class CDIFFNode {
 public:
  // Takes both payloads; a missing side is a CDIFFNullNodeData, never null. States 0.
  CDIFFNode(std::unique_ptr<CDIFFNodeData> left, std::unique_ptr<CDIFFNodeData> right);
  virtual ~CDIFFNode() = default;
  CDIFFNode(const CDIFFNode&) = delete;
  CDIFFNode& operator=(const CDIFFNode&) = delete;

  // Building: appends the pair to the session's tree below `parent` (null: the root) and
  // decides its states; answers its tree node.
  ATreeNode* InsertTreeItem(CDIFFParentTree* session, ATreeNode* parent);
  // The states from the payloads' comparison, else from the direct children.
  void ResolveStates(CDIFFParentTree* session);
  // Builds the child pairs.
  void Expand(CDIFFParentTree* session);
  // Turns the blocks of the line difference (the closing block last) into child pairs.
  virtual void BuildChildren(CDIFFParentTree* session, const std::vector<MatchingBlock>& blocks,
                             NodeDataList& leftChildren, NodeDataList& rightChildren);
  // Compares the payloads as at insertion (their contents, not the children).
  void CompareAtInsert(CDIFFParentTree* session);

  // Tree events: true keeps the tree node's expanded state (TVE_EXPAND / TVE_COLLAPSE).
  bool OnStateChanging(UINT mode, CDIFFParentTree* session);
  // Whether the visible trees show the pair under the options' display flags.
  bool IsShown(const CompareOptions& options) const;

  // Each payload that is not missing builds its children as soon as the pair is inserted.
  bool ExpandsAtInsert() const;
  // The parent pair, or null at the top.
  CDIFFNode* GetParentPair() const;

  // Visible trees: inserts the side's item as the last child of `parent`, its children
  // asked from the tree later; remembered as the pair's item of that side.
  HTREEITEM InsertSideItem(CTreeCtrl* tree, bool leftSide, HTREEITEM parent);
  // Opening a pair: a nested comparison of its notes, else its details.
  void OpenDetails(CDIFFParentTree* session);
  void OpenNoteCompare(CDIFFParentTree* session);
  CDIFFNodeData& Side(bool leftSide) const { return leftSide ? *m_left : *m_right; }
  HTREEITEM& SideItem(bool leftSide) { return leftSide ? m_leftItem : m_rightItem; }
  HTREEITEM SideItem(bool leftSide) const { return leftSide ? m_leftItem : m_rightItem; }

  int32_t m_exact = COMPARE_STATE_NOT_COMPARED;
  int32_t m_significant = COMPARE_STATE_NOT_COMPARED;
  ATreeNode* m_treeNode = nullptr;
  HTREEITEM m_leftItem = nullptr;
  HTREEITEM m_rightItem = nullptr;
  std::unique_ptr<CDIFFNodeData> m_left;
  std::unique_ptr<CDIFFNodeData> m_right;
};

// The two payloads' property lines side by side; both stay their owners'.
void ShowPayloadDetails(CDIFFParentTree* session, CDIFFNodeData& left, CDIFFNodeData& right);

// The pair a session tree node holds, or null.
inline CDIFFNode* PairOfNode(const ATreeNode* node) {
  return node ? reinterpret_cast<CDIFFNode*>(node->item.lParam) : nullptr;
}

// Whether `pair` is `ancestor` or lies below it in the session tree.
inline bool IsAtOrBelow(const CDIFFNode* pair, const CDIFFNode* ancestor) {
  for (const ATreeNode* node = pair->m_treeNode; node; node = node->parent)
    if (PairOfNode(node) == ancestor) return true;
  return false;
}
